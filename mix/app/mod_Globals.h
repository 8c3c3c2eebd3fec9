#pragma once
// The mix program's program-wide objects and values, set at start-up (mod_Main) and released
// at shut-down (frm_Main's unload).
#include <QPointer>

#include <memory>
#include <string>

namespace OVAppManager {
class clsOVAppManager;
}
namespace ovutillib {
class clsOVFileDialog;
class clsOVMRU;
class clsOVWindowLibrary;
namespace instance {
class InstanceClaim;
}
}  // namespace ovutillib
namespace ovvantodom {
class Application;
}

namespace ovvanto1 {

class frm_Main;
class frm_PopUp;

inline constexpr const char* kProgramTitle = "Vanto 1";
// The program file as the pages' addresses and the single-instance hand-over name it.
inline constexpr const char* kProgramFile = "ovvanto1";

extern std::shared_ptr<ovvantodom::Application> go_Application;
extern std::shared_ptr<OVAppManager::clsOVAppManager> go_AppManager;
extern std::shared_ptr<ovutillib::clsOVWindowLibrary> go_WindowLibrary;
// This process's claim to be the user's one running instance (held from start-up).
extern std::unique_ptr<ovutillib::instance::InstanceClaim> go_InstanceClaim;
extern std::shared_ptr<ovutillib::clsOVMRU> go_MRU;
extern std::shared_ptr<ovutillib::clsOVFileDialog> go_FileDialog;
extern QPointer<frm_Main> go_frmMain;
extern QPointer<frm_PopUp> go_frmPopUp;
// "res://" + program folder + program file + "/": page N is gs_PageBase + N.
extern std::string gs_PageBase;
// The folder the open and save dialogs start in.
extern std::string gs_LastPath;
extern float gx_TwipsPerPixelX;
extern float gx_TwipsPerPixelY;
extern std::string gs_ProgramTitle;

// The program's folder (with its separator), where its page addresses point.
std::string ProgramFolder();
// The address of resource page N.
std::string PageAddress(int page);

// Back to the state before start-up (every object released); for a second start in one process.
void ResetGlobals();

}  // namespace ovvanto1
