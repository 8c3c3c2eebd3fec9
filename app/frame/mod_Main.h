#pragma once
// The start of the pavement program: one instance per user, the program-wide objects, the data
// folders, the document model's installed data, the main window, the environment data, and the
// project files named on the command line.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace kestravo3 {

class frm_MDI;
class frm_PopUp;
class frm_Helper;

// The forms that exist once each.
extern std::unique_ptr<frm_MDI> gMDI;
extern std::unique_ptr<frm_PopUp> gPopUpForm;
extern std::unique_ptr<frm_Helper> gHelperForm;
// The application's help file (the program folder's "Kestravo II.chm").
extern std::string gsHelpFile;

// What the start takes from outside: the program folder, the program file's name (empty: the
// running executable's), the command line (the arguments as one line, an argument holding a
// blank in double quotes) and the main window to build.
struct StartupSettings {
    std::string programFolder;
    std::string programName;
    std::string commandLine;
    std::function<std::unique_ptr<frm_MDI>()> createMainWindow;  // empty: the program's own
};

// Registers the classes the program carries itself (the document model, linked into the
// program) under their ProgIDs in this process.
void RegisterProgramClasses();

// The program's command line from its arguments: joined by blanks, an argument that holds a
// blank (or is empty) in double quotes.
std::string CommandLineOf(const std::vector<std::string>& arguments);

namespace mod_Main {

// The start routine. Returns when the program is running in its main window (gMDI set) or
// when it ended early (gMDI none).
void Main(const StartupSettings& settings);

// True when a running instance of this program took the command line.
bool PassToRunningInstance(const std::string& commandLine);
// The program folder and the data folders (made below the user's data folder when missing);
// "" when they are set, else why the data folder could not be made (the folders are then unset).
std::string InitPaths(const std::string& programFolder);
bool InitAppDesk();
// Splits the command line into file names (a quoted text is one name, text outside quotes
// splits at blanks; parts of 3 characters or fewer are dropped) and opens them.
void OpenCommandLineFiles(const std::string& commandLine);
// The names OpenCommandLineFiles hands over.
std::vector<std::string> CommandLineFileNames(const std::string& commandLine);

// Opens the options dialog on a page ("filelocations"); the dialog is set by the program once
// it has one (an empty function: nothing opens).
using OptionsDialog = std::function<void(const std::string& page)>;
void setOptionsDialog(OptionsDialog dialog);
void ShowOptions(const std::string& page);

// Creates the project and comparisons views once the main window stands; set by the views.
using ViewCreation = std::function<void()>;
void setViewCreation(ViewCreation create);

// Releases the program-wide objects and forms (the main window's unload).
void EndProgram();

}  // namespace mod_Main
}  // namespace kestravo3
