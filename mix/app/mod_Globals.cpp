/*
 * Holds the objects and values that start-up fills and the other units share, and builds page
 * addresses from gs_PageBase. The two windows sit in QPointers, which turn null once a window is
 * deleted, so code tests them before use.
 */
#include "mix/app/mod_Globals.h"

#include <QCoreApplication>

#include "mix/app/frm_Main.h"
#include "mix/app/frm_PopUp.h"
#include "mix/model/Application.h"
#include "shared/utility/InstanceChannel.h"
#include "shared/utility/PathText.h"
#include "shared/utility/clsOVFileDialog.h"
#include "shared/utility/clsOVMRU.h"
#include "shared/utility/clsOVWindowLibrary.h"

namespace ovvanto1 {

std::shared_ptr<ovvantodom::Application> go_Application;
std::shared_ptr<OVAppManager::clsOVAppManager> go_AppManager;
std::shared_ptr<ovutillib::clsOVWindowLibrary> go_WindowLibrary;
std::unique_ptr<ovutillib::instance::InstanceClaim> go_InstanceClaim;
std::shared_ptr<ovutillib::clsOVMRU> go_MRU;
std::shared_ptr<ovutillib::clsOVFileDialog> go_FileDialog;
QPointer<frm_Main> go_frmMain;
QPointer<frm_PopUp> go_frmPopUp;
std::string gs_PageBase;
std::string gs_LastPath;
// 1440 twips an inch at 96 pixels an inch make 15; startUp sets both again.
float gx_TwipsPerPixelX = 15.0F;
float gx_TwipsPerPixelY = 15.0F;
std::string gs_ProgramTitle;

std::string ProgramFolder() {
    return ovutillib::pathtext::AddDirSep(QCoreApplication::applicationDirPath().toStdString());
}

std::string PageAddress(int page) { return gs_PageBase + std::to_string(page); }

void ResetGlobals() {
    // The windows go first, while the model and libraries still exist; for a window already gone
    // data() is null and the delete does nothing.
    delete go_frmPopUp.data();
    delete go_frmMain.data();
    go_MRU.reset();
    go_Application.reset();
    go_AppManager.reset();
    go_WindowLibrary.reset();
    go_FileDialog.reset();
    go_InstanceClaim.reset();
    gs_PageBase.clear();
    gs_LastPath.clear();
    gs_ProgramTitle.clear();
}

}  // namespace ovvanto1
