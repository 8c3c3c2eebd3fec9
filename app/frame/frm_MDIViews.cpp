// The main window's areas and its left list: showing the project, strategies or comparisons
// view, filling the list, making a strategy or comparison current and showing the current
// strategy's validation result.
#include <QAction>
#include <QComboBox>
#include <QLabel>
#include <QTreeWidget>

#include <algorithm>

#include "app/frame/StrategyListRows.h"
#include "app/frame/Views.h"
#include "app/frame/frm_MDI.h"
#include "app/frame/services/IGUIForm.h"
#include "app/frame/services/ProgramState.h"
#include "app/frame/services/ProgramValues.h"
#include "app/frame/services/clsKV3Options.h"
#include "app/frame/services/mod_Main.h"
#include "model/core/Application.h"
#include "model/core/Project.h"
#include "model/core/clsProjectInfo.h"
#include "model/core/clsValidation.h"
#include "model/inputs/clsStrategy.h"
#include "model/inputs/clsStrategyInfo.h"
#include "model/inputs/colStrategies.h"
#include "model/results/clsComparison.h"
#include "platform/automation/Format.h"
#include "platform/system/YieldHook.h"

namespace kestravo3 {
namespace {

using platform::automation::Variant;
using platform::system::yieldEvents;

// Switches the main window between its three areas and binds the chosen strategy or comparison to
// the view. SetView sets gCurrentView and giCurrentView first, then fills the list and passes a
// row to SetCurrentStrategy, which uses both to decide what the row's key refers to. Rows are tied
// to the model by that key alone, and giStrategyType filters which ones are listed.
// AddStrategyToList and CreateComparison follow the same path for a single new row, and the
// validation tree is refilled when the current strategy changes.
QString statusText(int32_t iStatus) { return QString::fromStdString(kv3dom::ConvertStatusText(iStatus)); }

// A new row at the end of the list.
QTreeWidgetItem* addListRow(QTreeWidget& list, const std::string& key, const std::string& title) {
    // The list owns the row from here on. The key goes into column 0's user data, where
    // lvStrategies_AfterLabelEdit reads it back; titles may repeat, so they cannot identify a row.
    auto* row = new QTreeWidgetItem(&list, {QString::fromStdString(title)});
    row->setData(0, Qt::UserRole, QString::fromStdString(key));
    return row;
}

void selectRow(QTreeWidget& list, QTreeWidgetItem* row) {
    // Current and selected are two states in Qt, and the navigation bar's selectedRow accepts a
    // row only when both hold.
    list.setCurrentItem(row);
    row->setSelected(true);
}

// The project information's remembered current strategy of the strategy type's group.
int32_t activeStrategyProperty(int32_t strategyType) {
    // The early-age types share one remembered key, so choosing a strategy of one such type
    // replaces the key remembered for another.
    return strategyType == kv3dom::LT_JPCP ? kv3dom::sActiveStrategyLT : kv3dom::sActiveStrategyEA;
}

}  // namespace

void frm_MDI::FillStrategyList(int32_t iView) {
    if (iView == 2) {
        const QAction* batch = menuItem("mnuStrategyBatch");
        const bool checkBoxes = batch && batch->isChecked();
        lvStrategies_->headerItem()->setText(0, QStringLiteral("Strategy"));
        // Clearing deletes the old rows, so pointers to them must not be kept over a refill, and
        // ticks set for a batch are lost.
        lvStrategies_->clear();
        const int32_t count = mo_Strategies ? mo_Strategies->Count() : 0;
        // The model's collections count from 1, while the tree's rows count from 0. Strategies of
        // the other types are skipped, so a row's position says nothing about the position in the
        // collection.
        for (int32_t i = 1; i <= count; ++i) {
            auto strategy = mo_Strategies->Item(Variant(i));
            if (!strategy || strategy->GetPropValue(kv3dom::iStrategyType).toLong() != giStrategyType) continue;
            QTreeWidgetItem* row =
                addListRow(*lvStrategies_, strategy->sKey(), strategy->GetPropValue(kv3dom::sTitle).toString());
            row->setText(1, statusText(strategy->GetPropValue(kv3dom::iStatus).toLong()));
            if (checkBoxes) row->setCheckState(0, Qt::Unchecked);
        }
    } else if (iView == 3) {
        lvStrategies_->headerItem()->setText(0, QStringLiteral("Comparison"));
        lvStrategies_->clear();
        const int32_t count = mo_Comparisons ? mo_Comparisons->Count() : 0;
        for (int32_t i = 1; i <= count; ++i) {
            auto comparison = mo_Comparisons->Item(Variant(i));
            if (!comparison || comparison->GetPropValue(kv3dom::compStrategyType).toLong() != giStrategyType) continue;
            QTreeWidgetItem* row =
                addListRow(*lvStrategies_, comparison->sKey(), comparison->GetPropValue(kv3dom::compTitle).toString());
            row->setText(1, statusText(comparison->GetPropValue(kv3dom::compStatus).toLong()));
        }
    }
}

// A number outside 1 to 3 is ignored. In each branch the current view is set before
// SetCurrentStrategy is called, since that method branches on giCurrentView and hands the model to
// gCurrentView.
void frm_MDI::SetView(int32_t iView) {
    if (iView < 1 || iView > 3) return;
    for (int i = 1; i <= 3; ++i)
        if (QAction* button = viewButton(i)) button->setChecked(i == iView);
    yieldEvents();
    const bool running = mo_Project && mo_Project->bRunning();
    QAction* validationItem = menuItem("mnuViewValidationWindow");
    // Views 1 and 3 hide the validation pane, yet the strategies view shows it again as wanted.
    auto hideValidation = [this, validationItem] {
        const bool wanted = mbShowValidation_;
        ShowValidationWindow(false);
        mbShowValidation_ = wanted;
        if (validationItem) setCommandEnabled(*validationItem, false);
    };
    // Stays false when the list is empty: the hint is on show then, and filling the tree and
    // showing a node at the end would replace it.
    bool fillTree = false;
    if (iView == 1) {
        hideValidation();
        ShowStrategyList(false);
        cboStrategy_->setEnabled(false);
        SetNavBarButtons("env");
        gCurrentView = gProjectView;
        giCurrentView = 1;
        fillTree = true;
    } else if (iView == 2) {
        if (validationItem) setCommandEnabled(*validationItem, true);
        ShowValidationWindow(mbShowValidation_);
        ShowStrategyList(true);
        // The early-age types form one range and share the short-term view; LT_JPCP has the
        // long-term view.
        if (giStrategyType >= kv3dom::EA_CRCP && giStrategyType <= kv3dom::EA_BCO_JPCP) {
            gCurrentView = gShortTermView;
            giCurrentView = 2;
        } else if (giStrategyType == kv3dom::LT_JPCP) {
            gCurrentView = gLongTermView;
            giCurrentView = 2;
        }
        FillStrategyList(2);
        tvContents_->clear();
        yieldEvents();
        if (lvStrategies_->topLevelItemCount() > 0) {
            auto info = mo_Project ? mo_Project->clsProjectInfo() : nullptr;
            const std::string key =
                info ? info->GetPropValue(activeStrategyProperty(giStrategyType)).toString() : std::string();
            // A remembered key the list no longer holds opens the first strategy, as an empty one.
            QTreeWidgetItem* row = key.empty() ? nullptr : itemWithKey(*lvStrategies_, key);
            // The remembered row is selected before it is made current, because SetCurrentStrategy
            // moves the highlight only when there was no current strategy.
            if (row) {
                selectRow(*lvStrategies_, row);
                SetCurrentStrategy(row);
            } else {
                SetCurrentStrategy(lvStrategies_->topLevelItem(0));
            }
            fillTree = true;
        } else {
            showNoItemsHint(1);  // "No Strategies"
            // Nothing of the old strategy may remain: its events are cut off, the reference is
            // dropped and its validation rows are removed.
            releaseCurrentStrategy();
            tvValidation_->clear();
        }
        EnableStrategyTools(true, mo_Strategies && mo_Strategies->Count() > 0, running);
        SetNavBarButtons("strategy");
    } else {
        hideValidation();
        ShowStrategyList(true);
        gCurrentView = gComparisonsView;
        giCurrentView = 3;
        SetNavBarButtons("compare");
        FillStrategyList(3);
        if (lvStrategies_->topLevelItemCount() > 0) {
            SetCurrentStrategy(lvStrategies_->topLevelItem(0));
            fillTree = true;
        } else {
            tvContents_->clear();
            yieldEvents();
            showNoItemsHint(2);  // "No Comparisons"
        }
        EnableComparisonTools(mo_Project != nullptr, mo_Comparisons && mo_Comparisons->Count() > 0, running);
    }
    static constexpr const char* kViewItems[] = {"mnuViewProjectInfo", "mnuViewStrategies", "mnuViewComparisons"};
    for (int i = 0; i < 3; ++i)
        if (QAction* item = menuItem(kViewItems[i])) {
            item->setCheckable(true);
            item->setChecked(i + 1 == iView);
        }
    if (fillTree && gCurrentView) {
        // The nodes must be there before the current one can be shown, hence this order.
        gCurrentView->InitTreeView(tvContents_);
        gCurrentView->ShowCurrentNode();
    }
    EnableControls();
    if (mo_Project && mo_Project->clsProjectInfo())
        mo_Project->clsProjectInfo()->SetPropValue(kv3dom::iView, Variant(iView));
}

// The order matters: the row exists before the strategy becomes current, the links are set before
// the forms receive it, and the status is written last. oStrategy must not be null, as it is used
// without a test.
void frm_MDI::AddStrategyToList(const std::shared_ptr<kv3dom::clsStrategy>& oStrategy, bool bNew) {
    QTreeWidgetItem* row = itemWithKey(*lvStrategies_, oStrategy->sKey());
    // A strategy that already has a row keeps it, so adding one twice does not double it.
    if (!row) {
        row = addListRow(*lvStrategies_, oStrategy->sKey(), oStrategy->GetPropValue(kv3dom::sTitle).toString());
        // In batch mode every row has its check box.
        const QAction* batch = menuItem("mnuStrategyBatch");
        if (batch && batch->isChecked()) row->setCheckState(0, Qt::Unchecked);
    }
    selectRow(*lvStrategies_, row);
    row->setText(1, statusText(oStrategy->GetPropValue(kv3dom::iStatus).toLong()));
    lvStrategies_->scrollToItem(row);
    row->setSelected(true);
    auto info = oStrategy->strategyInfo();
    if (bNew && info && oStrategy->GetPropValue(kv3dom::iStrategyType).toLong() == kv3dom::LT_JPCP && mo_Strategies) {
        // A new long-term strategy builds on the first two early-age JPCP strategies.
        const int32_t links[] = {kv3dom::sEAStrategyKeyBase, kv3dom::sEAStrategyKeyComparison};
        // Counts the links filled and doubles as the index into links. With early-age JPCP
        // strategies A, B and C in the collection, A becomes the base and B the comparison, and
        // the loop ends before C; with A alone the comparison link is left untouched.
        int found = 0;
        for (int32_t i = 1; i <= mo_Strategies->Count() && found < 2; ++i) {
            auto other = mo_Strategies->Item(Variant(i));
            if (!other || other->GetPropValue(kv3dom::iStrategyType).toLong() != kv3dom::EA_JPCP) continue;
            // The strategy's events are off for the single link write and on again straight after
            // it, so the later property changes are reported.
            oStrategy->setBAllowEvents(false);
            info->SetPropValue(links[found++], Variant(other->sKey()));
            oStrategy->setBAllowEvents(true);
        }
    }
    SetCurrentStrategy(row);
    if (bNew && info)
        info->SetPropValue(kv3dom::sEngineerName, Variant(gOptions ? gOptions->sEngineerName() : std::string()));
    // Written after SetCurrentStrategy has connected the sink, so that mo_Strategy_DataChange
    // hears of it. For a copy of an analysed strategy this replaces the status text set above and
    // drops the view's analysis state.
    oStrategy->SetPropValue(kv3dom::iStatus, Variant(int32_t{kv3dom::StatusNew}));
    // One row means the list was empty before; its contents tree had been cleared for the hint and
    // has to be built now.
    if (lvStrategies_->topLevelItemCount() == 1 && gCurrentView) gCurrentView->InitTreeView(tvContents_);
    if (gCurrentView) gCurrentView->ShowCurrentNode();
}

void frm_MDI::CreateComparison(const std::shared_ptr<kv3dom::clsComparison>& oComparison) {
    // Each step is tried on its own; one that fails is passed over.
    auto step = [](auto&& run) {
        try {
            run();
        } catch (...) {
        }
    };
    QTreeWidgetItem* row = nullptr;
    step([&] {
        row = itemWithKey(*lvStrategies_, oComparison->sKey());
        if (!row)
            row = addListRow(*lvStrategies_, oComparison->sKey(),
                             oComparison->GetPropValue(kv3dom::compTitle).toString());
        selectRow(*lvStrategies_, row);
    });
    // The later steps ask the list for its selection instead of using row, which is still null if
    // the first step failed early.
    step([&] {
        QTreeWidgetItem* selected = selectedItem(*lvStrategies_);
        if (!selected) return;
        selected->setText(1, statusText(oComparison->GetPropValue(kv3dom::compStatus).toLong()));
        lvStrategies_->scrollToItem(selected);
        selected->setSelected(true);
    });
    step([&] {
        if (QTreeWidgetItem* selected = selectedItem(*lvStrategies_)) SetCurrentStrategy(selected);
    });
    step([&] {
        if (lvStrategies_->topLevelItemCount() == 1 && gCurrentView) gCurrentView->InitTreeView(tvContents_);
    });
    step([&] {
        if (gCurrentView) gCurrentView->ShowCurrentNode();
    });
}

void frm_MDI::UpdateComparisonListStatus() {
    // Without a current comparison there is nothing to update, which is the case when the
    // comparison command is given with an empty list.
    if (!mo_Comparison) return;
    if (QTreeWidgetItem* row = itemWithKey(*lvStrategies_, mo_Comparison->sKey()))
        row->setText(1, statusText(mo_Comparison->GetPropValue(kv3dom::compStatus).toLong()));
}

// Makes the row's strategy or comparison the one the forms work on; in the project view it does
// nothing. For a strategy the old sink is cut, the new one connected, the key remembered in the
// project, and then the forms and the validation tree are filled.
void frm_MDI::SetCurrentStrategy(QTreeWidgetItem* oItem) {
    if (!oItem) return;
    const std::string key = listRowKey(*oItem).toStdString();
    if (giCurrentView == 2) {
        // Choosing the current strategy again ends here, so repeated clicks and key releases do
        // not rebind the forms.
        if (mo_Strategy && mo_Strategy->sKey() == key) return;
        if (!mo_Strategy) selectRow(*lvStrategies_, oItem);
        // Cut before the reference changes, so that events of the earlier strategy can no longer
        // be taken for the new one's.
        mo_StrategySink_.disconnect();
        // A key the collection does not hold gives no strategy; the forms then receive null and
        // the validation tree is emptied.
        mo_Strategy = mo_Strategies ? mo_Strategies->Item(Variant(key)) : nullptr;
        if (mo_Strategy)
            mo_StrategySink_ =
                mo_Strategy->DataChange.connect([this](int32_t iPropID, const Variant& vData, const Variant&) {
                    mo_Strategy_DataChange(iPropID, vData);
                });
        if (mo_Project && mo_Project->clsProjectInfo())
            mo_Project->clsProjectInfo()->SetPropValue(activeStrategyProperty(giStrategyType),
                                                       Variant(mo_Strategy ? mo_Strategy->sKey() : key));
        // The view gets a strategy or a comparison, not both: here the third argument is null, and
        // in the comparisons view the first.
        if (gCurrentView) gCurrentView->SetFormClasses(mo_Strategy, mo_Project, nullptr);
        FillValidationTree();
    } else if (giCurrentView == 3) {
        if (!mo_Comparison || mo_Comparison->sKey() != key)
            mo_Comparison = mo_Comparisons ? mo_Comparisons->Item(Variant(key)) : nullptr;
        // Runs even if the comparison has not changed, unlike the strategy side, so choosing the
        // same row hands it to the forms again.
        if (gCurrentView) gCurrentView->SetFormClasses(nullptr, mo_Project, mo_Comparison);
    }
}

void frm_MDI::SetViewHasAnalysis(IGUIView& view, bool bHasAnalysis) {
    // A view without the strategy interface is passed over, so callers need not check what kind
    // they hold.
    if (auto* strategyView = dynamic_cast<IStrategyView*>(&view)) strategyView->setBHasAnalysis(bHasAnalysis);
}

void frm_MDI::InitProjectMap() {
    // The cast of an empty pointer gives null, so this also does nothing before there is a project
    // view.
    if (auto* projectView = dynamic_cast<IProjectView*>(gProjectView.get())) projectView->InitMap();
}

std::vector<IGUIForm*> frm_MDI::loadedForms() const {
    std::vector<IGUIForm*> forms;
    const auto add = [&forms](IGUIForm* form) {
        // Drops null and forms already listed. If one view holds forms A and B and B is also the
        // shown form, the result is A, B.
        if (form && std::find(forms.begin(), forms.end(), form) == forms.end()) forms.push_back(form);
    };
    for (const auto& view : {gProjectView, gShortTermView, gLongTermView, gComparisonsView})
        if (const auto* owner = dynamic_cast<const IViewForms*>(view.get()))
            for (IGUIForm* form : owner->loadedForms()) add(form);
    // Added last, so it takes the final place unless one of the views has already listed it.
    add(gCurrentForm);  // the shown form, whoever loaded it
    return forms;
}

// Row i must stand for validation item i, because ShowValidationTip uses the row's position as the
// item's index. Sorting these rows or leaving one out would show the wrong limits.
void frm_MDI::FillValidationTree() {
    tvValidation_->clear();
    const auto validation = mo_Strategy ? mo_Strategy->validation() : nullptr;
    // Without a strategy, or with one not yet validated, the tree stays empty and the label loses
    // the time of the earlier result.
    if (validation && validation->bValidated()) {
        lblValidation_->setText(QString::fromStdString(
            " Validated - " + platform::automation::Format(validation->dValidationDate(), "h:mm:ss AM/PM")));
        // Validation items count from 0, unlike the model's collections; the keys therefore run
        // V0, V1 and so on.
        for (int32_t i = 0; i < validation->iNumItems(); ++i) {
            const kv3dom::tKV3Validation item = validation->Item(i);
            auto* node =
                new QTreeWidgetItem(tvValidation_, {QString::fromStdString(item.sSection + " - " + item.sPropString)});
            node->setData(0, Qt::UserRole, QStringLiteral("V%1").arg(i));
        }
    } else {
        lblValidation_->setText(QStringLiteral(" Validation"));
    }
}

}  // namespace kestravo3
