// Stand-ins of the main window's members that the project documents and the pop-up fill: they
// do nothing until those land (each then replaces its stand-in here).
#include "app/frame/frm_MDI.h"
#include "app/frame/services/mod_Main.h"

namespace kestravo3 {

void frm_MDI::ShowReport() {}
void frm_MDI::SetPopUpScroll(bool) {}
bool frm_MDI::popUpShown() const { return false; }
void frm_MDI::InitProjectMap() {}
void frm_MDI::SetCurrentStrategy(QTreeWidgetItem*) {}
void frm_MDI::SetViewHasAnalysis(IGUIView&, bool) {}
void frm_MDI::AddStrategyToList(const std::shared_ptr<kv3dom::clsStrategy>&, bool) {}
void frm_MDI::CreateComparison(const std::shared_ptr<kv3dom::clsComparison>&) {}
void frm_MDI::FillValidationTree() {}
std::vector<IGUIForm*> frm_MDI::loadedForms() const {
    if (gCurrentForm) return {gCurrentForm};
    return {};
}

}  // namespace kestravo3
