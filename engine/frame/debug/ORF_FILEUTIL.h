#pragma once
// The engine's text files on numbered units: debug files named from the general record's
// folder, the scratch file and temporary files. Every routine takes the first free unit from
// 11 to 99 and reports failures through the error state (severity 2); callers test ORF_ERR.
//
// Units are process-wide and not re-entrant, like the rest of an engine run.
#include <cstdint>
#include <cstdio>
#include <optional>
#include <string>
#include <string_view>

namespace orfkv3::debug {

inline constexpr int32_t kFirstUnit = 11;
inline constexpr int32_t kLastUnit = 99;
// Length of the folder text of the general record; a folder that fills it may have been cut.
inline constexpr std::size_t kFolderLength = 80;
// Length of the text that holds a built file name.
inline constexpr std::size_t kFileNameLength = 128;
// What the unit routines return on failure.
inline constexpr int32_t kUnitFailed = 3;

// Debug file name: the folder without trailing blanks, a separator unless the folder is empty
// or already ends in one ("/" or "\", the folder's own kind), "0", the stem without trailing
// blanks, ".txt". Empty when the folder text fills all folderLength characters.
std::string debug_file_name(std::string_view folder, std::string_view stem, std::size_t folderLength = kFolderLength);

// How FILE_OPEN opens a file, by the optional season and time index.
enum class OpenMode { New, Append, Invalid };
OpenMode file_open_mode(std::optional<int32_t> cumseason, std::optional<int32_t> timeidx);

// Opens the debug file named from folder and stem on a free unit (out; -1 on any failure).
// A new file when neither season nor time index is given, when the season is 1 without time
// index, or when both are 1; otherwise appends to the existing file. Writes the banner unless
// banner is given and not 1. Failures: folder of 80 characters, no free unit, time index
// without season (101); a new file that cannot be opened (102); an existing file that cannot
// be opened for appending (103).
void FILE_OPEN(std::string_view folder, std::string_view stem, int32_t& unit,
               std::optional<int32_t> cumseason = std::nullopt, std::optional<int32_t> timeidx = std::nullopt,
               std::optional<int32_t> banner = std::nullopt);

// FILE_OPEN of a new debug file with its banner, for a folder text of folderLength characters
// (the mix engine's folder has 128): a folder that fills all of them may have been cut and is
// refused (101), nothing written; otherwise as FILE_OPEN.
void FILE_OPEN_IN(std::string_view folder, std::size_t folderLength, std::string_view stem, int32_t& unit);

// Creates a new private scratch file (mkstemp, mode 0600) in the user's temporary folder and
// returns its unit; 3 on failure. Closing the unit removes the file.
int32_t SCRATCH_UNIT_GET();

// Opens (creating or rewriting) the file of that plain name in the user's temporary folder;
// returns its unit, 3 on failure. A name with a separator is refused.
int32_t IO_TMP_FILE(std::string_view name);

// As IO_TMP_FILE, with the file named by the given path itself.
int32_t IO_LC_FILE(std::string_view name);

// The open file of a unit, or nullptr when the unit is not connected.
std::FILE* unit_file(int32_t unit);
// The path a connected unit has open (empty when not connected).
std::string unit_path(int32_t unit);

// Closes a unit; Delete also removes its file. A scratch file is removed whatever is asked.
// Closing a unit that is not connected does nothing.
enum class CloseStatus { Keep, Delete };
void FILE_CLOSE(int32_t unit, CloseStatus status = CloseStatus::Keep);

// Closes every connected unit (scratch files removed); the end of a run calls it.
void CLOSE_ALL_UNITS();

// The last built file name (a 128-character text, blank-padded).
const std::string& last_file_name();

}  // namespace orfkv3::debug
