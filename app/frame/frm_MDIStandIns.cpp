// Stand-ins of the main window's members that the project documents and the pop-up fill: they
// do nothing until those land (each then replaces its stand-in here).
#include "app/frame/frm_MDI.h"
#include "app/frame/services/mod_Main.h"

namespace kestravo3 {

void frm_MDI::ShowReport() {}
void frm_MDI::SetPopUpScroll(bool) {}
bool frm_MDI::popUpShown() const { return false; }
void frm_MDI::InitProjectMap() {}
void frm_MDI::SetViewHasAnalysis(IGUIView&, bool) {}
std::vector<IGUIForm*> frm_MDI::loadedForms() const {
    if (gCurrentForm) return {gCurrentForm};
    return {};
}

}  // namespace kestravo3
