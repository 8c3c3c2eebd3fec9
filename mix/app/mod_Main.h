#pragma once
// The mix program's start: the hand-over to a running instance, the document model, the main
// window and the busy pop-up, and what the command line opens.
#include <string>
#include <string_view>
#include <vector>

namespace ovvanto1 {

// The window class by which a second start finds the main window (with the caption "*Vanto 1*").
inline constexpr const char* kMainWindowClass = "ovFormWindow";

// The classes this program links and creates by ProgID, registered in this process: the
// document model's Application (on the installed data of modelFolder, which ends in a
// separator) and the utility library's window library, recent-file list and file dialog.
void RegisterLinkedClasses(const std::string& modelFolder);

// Letting events run from the program's code (platform/system/YieldHook.h) with Qt's event
// processing and its wait for events; false removes the hooks again.
void InstallEventHooks(bool installed);

// The start, in its order; the window is left shown (the caller runs the event loop while
// go_frmMain exists). commandLine: the program's arguments as one text (each in double quotes).
void Main(const std::string& commandLine);
// True when a running instance was found and handed the command line.
bool ActivatePrevInstance(const std::string& commandLine);
// Opens the files a command line names.
void OpenCommandLine(const std::string& sCommandLine);
// The names a command line holds: split at double quotes when it has one, else at blanks;
// parts of 3 characters or less dropped.
std::vector<std::string> CommandLineParts(std::string_view sCommandLine);

}  // namespace ovvanto1
