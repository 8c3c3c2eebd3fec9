/*
 * Drives a strategy's view from a table of contents rows: each row gives a tree node, and the form
 * or hint page that selecting it shows. A derived view makes its forms in its constructor, loads
 * them, then binds a strategy through bindStep and ends with finishBinding. Binding stores the
 * strategy's key and the results flag, and later selections and clearings rely on both. The
 * selected key is remembered apart from the tree widget, so the selection can be shown again after
 * the tree is rebuilt. On destruction the forms go in an order that the derived view supplies.
 */
#include "app/frame/views/StrategyViewBase.h"

#include <QFont>
#include <QTreeWidget>

#include <algorithm>
#include <cstring>

#include "app/frame/frm_Helper.h"
#include "app/frame/frm_MDI.h"
#include "app/frame/mod_Main.h"
#include "app/frame/services/MainWindowHost.h"
#include "app/frame/services/ProgramValues.h"
#include "app/frame/services/mod_Main.h"
#include "app/frame/ContentsTreeNodes.h"
#include "app/views/design/frm_DevInputs.h"
#include "app/views/design/frm_Geometry.h"
#include "app/views/design/frm_SlabSupport.h"
#include "app/views/design/frm_StrategyInfo.h"
#include "app/views/results/EarlyAgeResultForm.h"
#include "app/views/results/frm_AnalysisEvap.h"
#include "model/core/Application.h"
#include "model/inputs/clsDevInputs.h"
#include "model/inputs/clsGeometry.h"
#include "model/inputs/clsSlabSupport.h"
#include "model/inputs/clsStrategy.h"
#include "model/inputs/clsStrategyInfo.h"
#include "model/inputs/colStrategies.h"
#include "platform/chart/ChartWidget.h"
#include "platform/system/YieldHook.h"

namespace kestravo3 {

using platform::automation::Variant;

namespace {

ViewStepObserver& stepObserver() {
    static ViewStepObserver observer;
    return observer;
}

constexpr const char* kStartNode = "stratinfo";
// NodeSelect tests this key before it searches the table, so the developer inputs can be opened
// without a row in the tree.
constexpr const char* kDevInputsKey = "devinputs";
constexpr int32_t kNoAnalysisHint = 6;

void setBold(QTreeWidgetItem& item, bool bold) {
    QFont font = item.font(0);
    font.setBold(bold);
    item.setFont(0, font);
}

// The open project (item 1 of the application's projects); none before one is open.
std::shared_ptr<kv3dom::Project> openProject() {
    // The collection counts from 1, so a count of 1 is enough for item 1 to exist.
    if (!gApplication || !gApplication->Projects() || gApplication->Projects()->Count() < 1) return nullptr;
    return gApplication->Projects()->Item(Variant(int32_t{1}));
}

}  // namespace

std::shared_ptr<platform::automation::Dispatch> chartOf(EarlyAgeResultForm& form) {
    return std::static_pointer_cast<platform::automation::Dispatch>(form.chartAnalysis()->chart());
}

void setViewStepObserver(ViewStepObserver observer) { stepObserver() = std::move(observer); }

void StrategyViewBase::recordStep(const std::string& step) {
    if (stepObserver()) stepObserver()(step);
}

// The span does not copy the table, so the rows must outlive the view; the early-age views pass
// constant arrays at namespace scope. Names in endOrder must equal the forms' formTypeName(), or
// the destructor's two passes skip them.
StrategyViewBase::StrategyViewBase(std::span<const ContentsNode> tree, std::vector<const char*> endOrder,
                                   bool analysisWhileRunning)
    : tree_(tree), endOrder_(std::move(endOrder)), analysisWhileRunning_(analysisWhileRunning) {}

// The derived part is already gone here, but forms_ belongs to the base and is still whole.
StrategyViewBase::~StrategyViewBase() {
    // First every form unloads (releasing its bound objects), then every form is released, both
    // in the view's order. A form the main window already destroyed with its client area is
    // passed over.
    for (const char* name : endOrder_) {
        if (OwnedForm<ChildForm>* form = owned(name)) {
            form->unload();
            recordStep(std::string("unload ") + name);
        }
    }
    for (const char* name : endOrder_) {
        if (OwnedForm<ChildForm>* form = owned(name)) {
            form->release();
            recordStep(std::string("release ") + name);
        }
    }
}

void StrategyViewBase::adopt(std::unique_ptr<ChildForm> form) {
    // Recorded first, because the move on the next line leaves the pointer empty.
    recordStep("new " + form->formTypeName());
    forms_.push_back(std::make_unique<OwnedForm<ChildForm>>(std::move(form)));
}

// Returns the first form of that class name, so a view should hold one form per class. An entry
// whose form is gone is skipped, which makes the callers do nothing for it.
OwnedForm<ChildForm>* StrategyViewBase::owned(const char* formName) const {
    for (const auto& form : forms_)
        if (*form && (*form)->formTypeName() == formName) return form.get();
    return nullptr;
}

void StrategyViewBase::loadForm(ChildForm& form) {
    // Parented before loading, so that the form lays itself out at the main window's font.
    if (gMainWindow && gMainWindow->clientArea()) {
        form.setParent(gMainWindow->clientArea());
        // Hidden explicitly, since Qt would otherwise show the child together with its parent when
        // the parent is next shown.
        form.hide();
    }
    form.Load();
    recordStep("load " + form.formTypeName());
}

// The step runs before this returns, so callers may capture locals by reference. Because events
// are processed after each step, handlers can run while some forms hold the new strategy's objects
// and others still hold the previous ones.
void StrategyViewBase::bindStep(const char* name, const std::function<void()>& step) {
    step();
    recordStep(std::string("bind ") + name);
    platform::system::yieldEvents();
}

void StrategyViewBase::loadDesignForms(frm_SlabSupport& support, frm_StrategyInfo& info, frm_Geometry& geometry,
                                       int32_t type) {
    loadForm(support);
    support.setIStrategyType(type);
    loadForm(info);
    info.setIStrategyType(type);
    loadForm(geometry);
    geometry.setIStrategyType(type);
}

void StrategyViewBase::bindDesignForms(const kv3dom::clsStrategy& s, frm_StrategyInfo& info, frm_DevInputs& inputs,
                                       frm_SlabSupport& support, frm_Geometry& geometry) {
    bindStep("frm_StrategyInfo.clsStrategyInfo", [&] { info.setClsStrategyInfo(s.strategyInfo()); });
    bindStep("frm_DevInputs.clsDevInputs",
             [&] { inputs.setClsDevInputs(objectAs<kv3dom::clsDevInputs>(s.devInputs())); });
    bindStep("frm_SlabSupport.clsSlabSupport", [&] { support.setClsSlabSupport(s.slabSupport()); });
    bindStep("frm_Geometry.clsGeometry", [&] { geometry.setClsGeometry(s.geometry()); });
}

// Without an evaporation object both steps are still recorded and the form is given null, so it
// does not keep the previous strategy's object.
void StrategyViewBase::bindEvaporation(const std::shared_ptr<kv3dom::clsAnalysisEvap>& evap, frm_AnalysisEvap& form) {
    bindStep("clsAnalysisEvap.Chart", [&] {
        if (evap) evap->Chart(chartOf(form));
    });
    bindStep("frm_AnalysisEvap.clsAnalysisEvap", [&] { form.setClsAnalysisEvap(evap); });
}

// The object is reset before it is plotted, so the plots are drawn from the reset state. The grids
// are cleared even when there is no object.
void StrategyViewBase::clearEvaporation(const std::shared_ptr<kv3dom::clsAnalysisEvap>& evap, frm_AnalysisEvap& form) {
    if (evap) {
        evap->InitializeProperties(0, 0);
        evap->PlotAll();
    }
    form.ClearGrids();
}

std::vector<IGUIForm*> StrategyViewBase::loadedForms() const {
    std::vector<IGUIForm*> loaded;
    for (const auto& form : forms_)
        if (*form && (*form)->isLoaded()) loaded.push_back(form->get());
    return loaded;
}

const ContentsNode* StrategyViewBase::node(const std::string& key) const {
    const auto it = std::find_if(tree_.begin(), tree_.end(), [&](const ContentsNode& n) { return key == n.key; });
    return it == tree_.end() ? nullptr : &*it;
}

QTreeWidget* StrategyViewBase::contents() const { return ContentsTreeOf(contents_.data()); }

QTreeWidgetItem* StrategyViewBase::contentsNode(const std::string& key) const {
    QTreeWidget* tree = contents();
    return tree ? contentsNodeWithKey(*tree, key) : nullptr;
}

void StrategyViewBase::showForm(const char* formName) {
    if (OwnedForm<ChildForm>* form = owned(formName)) ShowChildForm(**form);
}

void StrategyViewBase::showHint(int32_t page) {
    if (!gHelperForm) return;
    gHelperForm->SetContents(page);
    ShowChildForm(*gHelperForm);
}

void StrategyViewBase::showAnalysis(const ContentsNode& row, bool available) {
    if (available) showForm(row.form);
    else showHint(kNoAnalysisHint);
}

// The folder test comes before the analysis test, so a row with a null form never reaches
// showForm. In the early-age trees "fdesign" shows hint page 3, while an analysis row with neither
// results nor a running project shows page 6. The key is remembered even when it matches no row.
void StrategyViewBase::NodeSelect(const std::string& sKey) {
    if (sKey == kDevInputsKey) {
        showForm("frm_DevInputs");
    } else if (const ContentsNode* row = node(sKey)) {
        if (!row->form) {
            showHint(row->hintPage);
        } else if (row->analysis) {
            const auto project = analysisWhileRunning_ ? openProject() : nullptr;
            // A running project opens the analysis form before the results flag is set, for views
            // constructed with analysisWhileRunning.
            showAnalysis(*row, bHasAnalysis_ || (project && project->bRunning()));
        } else {
            prepareNode(*row);
            showForm(row->form);
        }
    }
    sCurrentNode_ = sKey;
}

void StrategyViewBase::addNode(QTreeWidget& tree, const ContentsNode& row) {
    // The parent is looked up among the nodes already added, so a folder's row must stand before
    // its children in the table.
    QTreeWidgetItem* parent = row.parent ? contentsNodeWithKey(tree, row.parent) : nullptr;
    QTreeWidgetItem* item = AddContentsNode(tree, parent, row.key, row.caption, row.image);
    if (row.analysis) setBold(*item, bHasAnalysis_);
    if (row.expansion == NodeExpansion::WhenAdded) item->setExpanded(true);
}

void StrategyViewBase::InitTreeView(QTreeWidget* tree) {
    if (!tree) return;
    contents_ = tree;
    tree->clear();
    const bool dowels = includesDowels();
    // Children of one folder must stand together, because a row counts as the last child when the
    // next row has another parent, none, or does not exist. In the early-age tables "support" is
    // followed by the top-level "fmat", so "fdesign" is expanded right after "support" is added.
    // Parents are compared by text, as equal literals need not share an address.
    for (std::size_t i = 0; i < tree_.size(); ++i) {
        const ContentsNode& row = tree_[i];
        if (row.dowelsOnly && !dowels) continue;
        addNode(*tree, row);
        // A folder expanded after its children opens once its last child is in.
        const bool lastChild = row.parent && (i + 1 == tree_.size() || !tree_[i + 1].parent ||
                                              std::strcmp(tree_[i + 1].parent, row.parent) != 0);
        if (lastChild) {
            const ContentsNode* folder = node(row.parent);
            if (folder && folder->expansion == NodeExpansion::AfterChildren)
                if (QTreeWidgetItem* item = contentsNode(row.parent)) item->setExpanded(true);
        }
    }
}

void StrategyViewBase::ShowCurrentNode() {
    // NodeSelect stores the key it is given, so on a first showing the selection below already
    // looks for "stratinfo" and not for an empty key.
    NodeSelect(sCurrentNode_.empty() ? std::string(kStartNode) : sCurrentNode_);
    QTreeWidget* tree = contents();
    if (!tree) return;
    // A remembered key without a node (the developer inputs, a dowel analysis of a tree
    // without dowels) selects no node.
    if (!SelectContentsNode(*tree, sCurrentNode_)) {
        tree->setCurrentItem(nullptr);
        tree->clearSelection();
    }
}

Variant StrategyViewBase::GetPropValue(const std::string& sName) {
    if (sName == "sCurrentStrategyKey") return Variant(sCurrentStrategyKey_);
    return Variant();
}

// The flag is stored first, so a tree built later gets the same bold rows from addNode. Rows left
// out of the current tree have no item and are passed over. Setting False also empties the results
// of the strategy found by the stored key.
void StrategyViewBase::setBHasAnalysis(bool bValue) {
    bHasAnalysis_ = bValue;
    for (const ContentsNode& row : tree_)
        if (row.analysis)
            if (QTreeWidgetItem* item = contentsNode(row.key)) setBold(*item, bValue);
    if (!bValue) clearResults();
}

std::shared_ptr<kv3dom::clsStrategy> StrategyViewBase::boundStrategy() const {
    const auto project = openProject();
    if (!project || sCurrentStrategyKey_.empty()) return nullptr;
    const auto strategies = project->colStrategies();
    // Checked before Item, as the remembered key may no longer be in the collection.
    if (!strategies || !strategies->Exists(Variant(sCurrentStrategyKey_))) return nullptr;
    return strategies->Item(Variant(sCurrentStrategyKey_));
}

// The key must be stored before the flag: a strategy that is not analyzed sets the flag False, and
// clearResults then finds its strategy through this key. In the opposite order the previously
// bound strategy would lose its results.
void StrategyViewBase::finishBinding(const kv3dom::clsStrategy& strategy) {
    bindStep("sCurrentStrategyKey", [&] { sCurrentStrategyKey_ = strategy.sKey(); });
    bindStep("bHasAnalysis",
             [&] { setBHasAnalysis(strategy.GetPropValue(kv3dom::iStatus).toLong() == kv3dom::StatusAnalyzed); });
    // The analysis node on screen shows the new strategy's results, or the hint without them;
    // a dowel analysis of a strategy without dowels gives way to its information.
    const ContentsNode* row = node(sCurrentNode_);
    if (!row || !row->analysis) return;
    // With "dowelanalysis" remembered and no dowels in the new geometry, this shows the strategy
    // information and makes "stratinfo" the remembered node.
    if (row->dowelsOnly && !includesDowels()) NodeSelect(kStartNode);
    else showAnalysis(*row, bHasAnalysis_);
}

}  // namespace kestravo3
