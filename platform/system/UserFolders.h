#pragma once
// The shell's special folders, mapped to the XDG folders of the user:
//   5  documents            XDG_DOCUMENTS_DIR of user-dirs.dirs, else ~/Documents when it is a
//                           folder, else the home folder
//   26 roaming app data     $XDG_DATA_HOME (default ~/.local/share)
//   28 local app data       $XDG_DATA_HOME
//   35 all users' app data  $XDG_DATA_HOME: nothing is written for all users, and installed
//                           data is found through the install folder
//   43 common program files the install prefix: the folder above the one this library is in
// Paths come without a trailing separator; any other id gives an empty text.
#include <cstdint>
#include <string>

namespace platform::system {

namespace folders {
inline constexpr int32_t Documents = 5;
inline constexpr int32_t AppData = 26;
inline constexpr int32_t LocalAppData = 28;
inline constexpr int32_t CommonAppData = 35;
inline constexpr int32_t ProgramFilesCommon = 43;
}  // namespace folders

std::string specialFolder(int32_t id);

// $HOME, else the home folder of the user's account; empty when neither is known.
std::string homeFolder();
// $XDG_DATA_HOME when absolute, else ~/.local/share.
std::string userDataFolder();
// Makes the folder and every missing folder above it, each new one with mode 0700 (only this
// user may see the data the programs keep there); existing folders are left as they are.
// Returns 0, or the errno of the step that failed (ENOTDIR when a file stands in the way).
int makeUserFolder(const std::string& path);
// $XDG_CONFIG_HOME when absolute, else ~/.config.
std::string userConfigFolder();
// The user's documents folder (see above).
std::string documentsFolder();
// The folder above the one that holds this library (the build tree, or the install prefix).
std::string installPrefix();

}  // namespace platform::system
