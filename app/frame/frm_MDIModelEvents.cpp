// The main window's handling of the model's events, and the user's side of the strategy list
// and the strategy-type combo: renaming in place, its keys, choosing the strategy type.
#include <QComboBox>
#include <QMenu>
#include <QTreeWidget>

#include "app/frame/StrategyListRows.h"
#include "app/frame/Views.h"
#include "app/frame/frm_Helper.h"
#include "app/frame/frm_MDI.h"
#include "app/frame/mod_Main.h"
#include "app/frame/services/mod_Main.h"
#include "app/frame/services/ProgramValues.h"
#include "model/core/Application.h"
#include "model/core/Project.h"
#include "model/core/clsProjectInfo.h"
#include "model/inputs/clsStrategy.h"
#include "model/inputs/clsStrategyInfo.h"
#include "model/inputs/colStrategies.h"
#include "model/results/clsComparison.h"
#include "platform/forms/Twips.h"
#include "platform/system/YieldHook.h"

namespace kestravo3 {
namespace forms = platform::forms;
namespace {

using platform::automation::Variant;
// Carries changes between the model and the left list in both directions. Model events arrive in
// the DataChange handlers, which delete or relabel rows, choose the next current item and drop a
// view's analysis state. The list's mouse, key and label handlers go the other way, to
// SetCurrentStrategy or to a title written into the model. Both sides share bListEditAccepted_,
// which is false while the window writes labels itself, so a label set from the model is not
// written back to it. giCurrentView tells whether the rows are strategies (2) or something else.
constexpr int32_t kEventColRemove = 2;
constexpr int32_t kStatusModified = 2;

}  // namespace

void frm_MDI::mo_Projects_DataChange(const std::string& PropertyName) {
    if (PropertyName == "Remove") CloseProjectView(true);
}

void frm_MDI::mo_Project_DataChange(const std::string& PropertyName) {
    if (PropertyName == "bChanged") {
        EnableControls();
        UpdateMainCaption(mo_Project.get());
    } else if (PropertyName == "RunAnalysisStart" || PropertyName == "RunAnalysisEnd") {
        EnableControls();
    }
}

// Leaves the contents tree empty, so whoever shows an item afterwards has to fill it again, as
// AddStrategyToList does for the first row.
void frm_MDI::showNoItemsHint(int32_t contents) {
    tvContents_->clear();
    if (gHelperForm) {
        gHelperForm->SetContents(contents);
        gHelperForm->setVisible(true);
        ShowChildForm(*gHelperForm);
    }
}

void frm_MDI::releaseCurrentStrategy() {
    // Disconnected before the reference is dropped: the strategy is shared, and one still held
    // elsewhere would go on calling mo_Strategy_DataChange.
    mo_StrategySink_.disconnect();
    mo_Strategy.reset();
}

// vData holds the removed strategy's key. The row is deleted first, so the selection read next is
// the one the tree has left, and that row becomes current; with nothing selected the window falls
// back to the hint and no current strategy.
void frm_MDI::mo_Strategies_DataChange(int32_t iPropID, const Variant& vData) {
    if (iPropID != kEventColRemove) return;
    const std::string key = vData.toString();
    delete itemWithKey(*lvStrategies_, key);
    if (QTreeWidgetItem* selected = selectedItem(*lvStrategies_)) {
        // In the other views the list does not show strategies, so its selected row must not be
        // taken for one.
        if (giCurrentView == 2) {
            selected->setSelected(true);
            SetCurrentStrategy(selected);
        }
    } else {
        showNoItemsHint(1);  // "No Strategies"
        releaseCurrentStrategy();
        // The remembered key is emptied in the group of the type on show: 5 has its own property,
        // and the other types share the early-age one.
        if (mo_Project && mo_Project->clsProjectInfo())
            mo_Project->clsProjectInfo()->SetPropValue(
                giStrategyType == 5 ? kv3dom::sActiveStrategyLT : kv3dom::sActiveStrategyEA, Variant(std::string()));
    }
    EnableControls();
    // A long-term strategy never keeps a reference to a deleted early-age strategy.
    if (!mo_Strategies) return;
    // The collection counts from 1. The two links are tested separately: if the base is S2 and the
    // comparison S3, removing S2 empties the base and leaves S3 in place.
    for (int32_t i = 1; i <= mo_Strategies->Count(); ++i) {
        auto strategy = mo_Strategies->Item(Variant(i));
        if (!strategy || strategy->GetPropValue(kv3dom::iStrategyType).toLong() != 5) continue;
        auto info = strategy->strategyInfo();
        if (!info) continue;
        for (int32_t id : {kv3dom::sEAStrategyKeyBase, kv3dom::sEAStrategyKeyComparison})
            if (info->GetPropValue(id).toString() == key) info->SetPropValue(id, Variant(std::string()));
    }
}

void frm_MDI::mo_Comparisons_DataChange(int32_t iPropID, const Variant& vData) {
    if (iPropID != kEventColRemove) return;
    delete itemWithKey(*lvStrategies_, vData.toString());
    if (QTreeWidgetItem* selected = selectedItem(*lvStrategies_)) {
        selected->setSelected(true);
        SetCurrentStrategy(selected);
    } else {
        showNoItemsHint(2);  // "No Comparisons"
        // Dropping the reference is enough here, as SetCurrentStrategy connects no event sink to a
        // comparison.
        mo_Comparison.reset();
    }
    EnableControls();
}

void frm_MDI::mo_Strategy_DataChange(int32_t iPropID, const Variant& vData) {
    // Labels written here are never taken for the user's edits.
    const bool accepted = bListEditAccepted_;
    // Cleared because writing a label can set off lvStrategies_AfterLabelEdit, which returns at
    // once while this is false.
    bListEditAccepted_ = false;
    UpdateStrategyListItem(iPropID, vData);
    const bool notAnalysed =
        iPropID == kv3dom::iStatus && (vData.toLong() == kStatusModified || vData.toLong() == kv3dom::StatusNew);
    if (notAnalysed && mo_Strategy && gCurrentView) {
        // The view of the strategy's own kind drops its analysis state (also for a copy, which
        // starts New however its source stood).
        const int32_t type = mo_Strategy->GetPropValue(kv3dom::iStrategyType).toLong();
        // Types 1 and 3 share the short-term view, so they must also match the project type; type
        // 5 has a view to itself. While the comparisons view is shown none of the three cases
        // holds and no analysis state is dropped.
        const bool ownView = (type == 3 && giProjectType == 3 && gCurrentView == gShortTermView) ||
                             (type == 5 && gCurrentView == gLongTermView) ||
                             (type == 1 && giProjectType == 1 && gCurrentView == gShortTermView);
        if (ownView) SetViewHasAnalysis(*gCurrentView, false);
    }
    // Puts back the earlier value, not plain true: during a rename lvStrategies_AfterLabelEdit has
    // already cleared the flag, and it must stay cleared until that method is done.
    bListEditAccepted_ = accepted;
}

void frm_MDI::UpdateStrategyListItem(int32_t iPropID, const Variant& vData) {
    if (!mo_Strategy) return;
    // Rows are found by key, not by selection, so a current strategy without a row in the list
    // changes nothing here.
    QTreeWidgetItem* item = itemWithKey(*lvStrategies_, mo_Strategy->sKey());
    if (!item) return;
    if (iPropID == kv3dom::sTitle) {
        item->setText(0, QString::fromStdString(vData.toString()));
    } else if (iPropID == kv3dom::iStatus) {
        const QString status = QString::fromStdString(kv3dom::ConvertStatusText(vData.toLong()));
        if (item->text(1) != status) item->setText(1, status);
    }
}

// Project type 1 has the single strategy type 1; in type 3 the combo's index 0 means 3 and index 1
// means 5. Choosing index 0 while the type is already 3 gives refresh = false and the view is left
// alone, while index 1 sets 5 and rebuilds view 2 or 3. View 1 is not rebuilt by the combo.
void frm_MDI::cboStrategy_Click() {
    bool refresh = true;
    if (giProjectType == 1) {
        giStrategyType = 1;
    } else if (giProjectType == 3) {
        const int index = cboStrategy_->currentIndex();
        if (index == 0 || index == 1) {
            const int32_t type = index == 0 ? 3 : 5;
            refresh = type != giStrategyType;
            giStrategyType = type;
        }
    }
    if (refresh && (giCurrentView == 2 || giCurrentView == 3)) SetView(giCurrentView);
}

void frm_MDI::lvStrategies_AfterLabelEdit(const std::string& NewString) {
    if (!bListEditAccepted_) return;  // the window's own label change: the model stays
    // Held false while the title is written, because the property's event comes back through
    // mo_Strategy_DataChange and sets the row's text again.
    bListEditAccepted_ = false;
    QTreeWidgetItem* selected = selectedItem(*lvStrategies_);
    const std::string key = selected ? selected->data(0, Qt::UserRole).toString().toStdString() : std::string();
    if (giCurrentView == 2) {
        if (auto strategy = mo_Strategies ? mo_Strategies->Item(Variant(key)) : nullptr)
            strategy->SetPropValue(kv3dom::sTitle, Variant(NewString));
    } else if (auto comparison = mo_Comparisons ? mo_Comparisons->Item(Variant(key)) : nullptr) {
        comparison->SetPropValue(kv3dom::compTitle, Variant(NewString));
    }
    bListEditAccepted_ = true;
    // The renamed row moves to its sorted place.
    const bool sorted = lvStrategies_->isSortingEnabled();
    lvStrategies_->setSortingEnabled(false);
    lvStrategies_->setSortingEnabled(sorted);
}

void frm_MDI::lvStrategies_MouseUp(Qt::MouseButton button, const QPoint& position) {
    // The clicked row is made current before the menu opens, so the menu's commands act on it. A
    // right click on the empty area changes no selection but still opens the menu.
    if (QTreeWidgetItem* item = lvStrategies_->itemAt(position)) {
        SetCurrentStrategy(item);
        platform::system::yieldEvents();
    }
    if (button != Qt::RightButton) return;
    QMenu* menu = menuItem(giCurrentView == 2 ? "mnuStrategy" : "mnuCompare")->menu();
    if (menu) menu->popup(lvStrategies_->viewport()->mapToGlobal(position));
}

void frm_MDI::lvStrategies_KeyUp(int32_t KeyCode) {
    QTreeWidgetItem* selected = selectedItem(*lvStrategies_);
    switch (KeyCode) {
    case 93:
        if (selected) {
            QMenu* menu = menuItem(giCurrentView == 2 ? "mnuStrategy" : "mnuCompare")->menu();
            const QRect r = lvStrategies_->visualItemRect(selected);
            // The offsets are in twips: at 15 twips to the pixel, 600 is 40 pixels and 120 is 8. A
            // row at left 0 and top 20 under a toolbar 30 high then opens the menu at (40, 58) in
            // the window's coordinates.
            const int x = forms::twipsToPixels(forms::pixelsToTwips(r.left()) + 600);
            const int y = r.top() + picOuterToolbar_->height() + forms::twipsToPixels(120);
            if (menu) menu->popup(mapToGlobal(QPoint(x, y)));
        }
        break;
    case 113: mnuStrategyRename_Click(); break;
    case 38:
    case 40:
        // The tree has already moved its current item by the time the key is released; this makes
        // the model's side follow.
        if (QTreeWidgetItem* current = lvStrategies_->currentItem()) SetCurrentStrategy(current);
        break;
    default: break;
    }
}

}  // namespace kestravo3
