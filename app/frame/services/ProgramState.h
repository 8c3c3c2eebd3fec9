#pragma once
// The program-wide state of the pavement program's start: one copy, set up by the start routine
// and released when the main window unloads (the values the child forms read as well are in
// ProgramValues.h).
#include <cstdint>
#include <memory>
#include <string>

#include "app/frame/services/ProgramValues.h"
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
namespace instance {
class InstanceClaim;
}
}  // namespace ovutillib

namespace kestravo3 {

class clsKV3Options;

// The registry key of the program's options, window positions and recent files.
inline constexpr const char* kProgramRegistryKey = "Software\\The Orvell Group\\KV3";

extern std::string gsExeName;  // the program file's own name
extern std::unique_ptr<clsKV3Options> gOptions;
extern std::shared_ptr<ovevent::clsEventLog> gEventLog;
extern std::shared_ptr<ovutillib::clsOVMRU> gMRU;
extern std::shared_ptr<ovutillib::clsOVFileDialog> gFileDialog;
// The application manager's object; none until InitAppDesk succeeded.
extern std::shared_ptr<platform::automation::Dispatch> gAppManager;
// This process's claim to be the user's one running instance (held from start-up).
extern std::unique_ptr<ovutillib::instance::InstanceClaim> gInstanceClaim;

// Folders, each ending in a separator (gsPathApp with the shared values).
extern std::string gsPathAppData;
extern std::string gsPathLocalAppData;
extern std::string gsPathDefaultData;  // start folder of the open and save dialogs

// Twips per pixel as the program keeps them: a whole number, halves to the even neighbour.
int32_t WholeTwipsPerPixel(double twipsPerPixel);

// Releases the program-wide objects in the order the main window's unload gives them up
// (the options last but one, so that they are written; the document model last).
void ReleaseProgramState();

}  // namespace kestravo3
