#pragma once
// The program-wide state of the pavement program: one copy, set up by the start routine and
// released when the main window unloads. The forms and the frame read these directly.
#include <cstdint>
#include <memory>
#include <string>

#include "platform/automation/Dispatch.h"

namespace kv3dom {
class Application;
}
namespace ovevent {
class clsEventLog;
}
namespace ovutillib {
class clsOVWindowLibrary;
class clsOVMRU;
class clsOVFileDialog;
}  // namespace ovutillib

namespace kestravo3 {

class clsKV3Options;

// The registry key of the program's options, window positions and recent files.
inline constexpr const char* kProgramRegistryKey = "Software\\The Orvell Group\\KV3";

// The program title ("Kestravo II"): application title, title of every message box, end of
// the main window's caption and the caption the running-instance search looks for.
extern std::string gsTitle;
extern std::string gsExeName;  // the program file's own name
extern int32_t giTwipsPerPixelX;
extern int32_t giTwipsPerPixelY;

extern std::shared_ptr<ovutillib::clsOVWindowLibrary> gWindowLibrary;
extern std::unique_ptr<clsKV3Options> gOptions;
extern std::shared_ptr<kv3dom::Application> gApplication;
extern std::shared_ptr<ovevent::clsEventLog> gEventLog;
extern std::shared_ptr<ovutillib::clsOVMRU> gMRU;
extern std::shared_ptr<ovutillib::clsOVFileDialog> gFileDialog;
// The application manager's object; none until InitAppDesk succeeded.
extern std::shared_ptr<platform::automation::Dispatch> gAppManager;

// Folders, each ending in a separator.
extern std::string gsPathApp;
extern std::string gsPathAppData;
extern std::string gsPathLocalAppData;
extern std::string gsPathDefaultData;  // start folder of the open and save dialogs

// Twips per pixel as the program keeps them: a whole number, halves to the even neighbour.
int32_t WholeTwipsPerPixel(double twipsPerPixel);

// Releases the program-wide objects in the order the main window's unload gives them up
// (the options last but one, so that they are written; the document model last).
void ReleaseProgramState();

}  // namespace kestravo3
