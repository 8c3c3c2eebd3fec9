// The contents tree's click and the validation tree's tooltip: the limits of the item under the mouse, written only when they
// differ from what the tip shows.
#include <QTreeWidget>

#include "app/frame/Views.h"
#include "app/frame/ContentsTreeNodes.h"
#include "app/frame/frm_MDI.h"
#include "model/core/clsValidation.h"
#include "model/inputs/clsStrategy.h"
#include "shared/utility/clsOVTooltip.h"

namespace kestravo3 {

// Answers the mouse in the two trees: a click in the contents tree opens the node's page in the
// current view, and moving over the validation tree shows the limits of the row below the pointer.
// The hovered row's position leads to the validation item of the same number.
void frm_MDI::tvContents_NodeClick(QTreeWidgetItem* node) {
    if (gCurrentView && node) gCurrentView->NodeSelect(contentsNodeKey(*node));
}

void frm_MDI::tvValidation_MouseMove(const QPoint& position) {
    previousHoveredNode_ = hoveredNode_;
    hoveredNode_ = tvValidation_->itemAt(position);
    // Leaving the rows empties the tip once; further moves over the blank area find no previous
    // node and do nothing.
    if (previousHoveredNode_ && !hoveredNode_) {
        previousHoveredNode_ = nullptr;
        if (validationTip_ && !validationTip_->sTipText().empty()) validationTip_->SetsTipText("");
        return;
    }
    if (!hoveredNode_) return;
    ShowValidationTip(tvValidation_->indexOfTopLevelItem(hoveredNode_));
}

void frm_MDI::ShowValidationTip(int32_t iIndex) {
    if (!mo_Strategy || !validationTip_) return;
    const auto validation = mo_Strategy->validation();
    // Rows and items share one numbering, laid down by FillValidationTree. A result that has
    // become shorter than the tree is caught here, as is -1 for a node that is not top-level.
    if (!validation || iIndex < 0 || iIndex >= validation->iNumItems()) return;
    const kv3dom::tKV3Validation item = validation->Item(iIndex);
    const std::string title = item.sSection + " - " + item.sPropString;
    std::string text =
        "Minimum: " + item.sMin + " " + item.sUnits + "\r\n" + "Maximum: " + item.sMax + " " + item.sUnits;
    if (!item.sReason.empty()) text += "\r\n" + item.sReason;
    if (validationTip_->sTitle() != title) validationTip_->SetsTitle(title);
    if (validationTip_->sTipText() != text) validationTip_->SetsTipText(text);
}

}  // namespace kestravo3
