#pragma once
// What the three strategy views share: the contents tree built from a view's node table, the
// node selection (forms, folder hints, the analysis rule), the remembered node, the results
// flag's bold analysis nodes, the property query, and the child forms the view owns with their
// loading, unloading and release.
#include <QPointer>

#include <cstdint>
#include <functional>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "app/frame/IGUIView.h"
#include "app/frame/views/OwnedForm.h"
#include "app/views/design/ChildForm.h"

class QTreeWidget;
class QTreeWidgetItem;

namespace kv3dom {
class clsStrategy;
class clsAnalysisEvap;
}  // namespace kv3dom

namespace kestravo3 {

class EarlyAgeResultForm;
class frm_StrategyInfo;
class frm_DevInputs;
class frm_SlabSupport;
class frm_Geometry;
class frm_AnalysisEvap;

// A strategy's object as the class its form binds (none for another class).
template <class T>
std::shared_ptr<T> objectAs(const std::shared_ptr<platform::automation::Dispatch>& object) {
    return std::dynamic_pointer_cast<T>(object);
}
// The chart of a result page, as the result objects take it.
std::shared_ptr<platform::automation::Dispatch> chartOf(EarlyAgeResultForm& form);

// When a folder node of the contents tree is set expanded.
enum class NodeExpansion { None, WhenAdded, AfterChildren };

// One node of a view's contents tree and what selecting it shows.
struct ContentsNode {
    const char* key;
    const char* caption;
    const char* image;      // key in the main window's tree image list
    const char* parent;     // nullptr: a top-level node
    const char* form;       // the child form shown (its class name); nullptr for a folder
    int32_t hintPage = 0;   // a folder's hint page
    bool analysis = false;  // shown by the analysis rule, bold by the results flag
    NodeExpansion expansion = NodeExpansion::None;
    bool dowelsOnly = false;  // only for a geometry with dowels
    int32_t axleType = 0;     // the axle type the spectra form is told first
};

// Tests follow the views' steps (a form made, loaded, bound, unloaded, released) through one
// optional observer; an empty one ends the recording.
using ViewStepObserver = std::function<void(const std::string& step)>;
void setViewStepObserver(ViewStepObserver observer);

class StrategyViewBase : public IGUIView, public IViewForms, public IStrategyView {
public:
    // The view's tree, and the order in which its forms are unloaded and then released.
    StrategyViewBase(std::span<const ContentsNode> tree, std::vector<const char*> endOrder, bool analysisWhileRunning);
    ~StrategyViewBase() override;
    StrategyViewBase(const StrategyViewBase&) = delete;
    StrategyViewBase& operator=(const StrategyViewBase&) = delete;

    // --- IGUIView
    void NodeSelect(const std::string& sKey) override;
    void InitTreeView(QTreeWidget* tree) override;
    void ShowCurrentNode() override;
    platform::automation::Variant GetPropValue(const std::string& sName) override;
    void ButtonPress(const std::string&) override {}

    // --- IViewForms: the loaded forms, in the order they were made
    std::vector<IGUIForm*> loadedForms() const override;

    // --- IStrategyView
    bool bHasAnalysis() const override { return bHasAnalysis_; }
    void setBHasAnalysis(bool bValue) override;
    std::string sCurrentNode() const override { return sCurrentNode_; }
    std::string sCurrentStrategyKey() const { return sCurrentStrategyKey_; }

    // The node of the contents tree with the key; nullptr for none.
    QTreeWidgetItem* contentsNode(const std::string& key) const;

protected:
    // Makes a child form, not yet loaded; the view owns it for its whole life.
    template <class Form>
    Form* makeForm() {
        auto form = std::make_unique<Form>();
        Form* made = form.get();
        adopt(std::move(form));
        return made;
    }
    // Loads a form as a child window of the main window's client area.
    void loadForm(ChildForm& form);
    // One binding step: run, recorded under its name, then pending window messages run.
    void bindStep(const char* name, const std::function<void()>& step);
    // What both early-age views do alike: the slab support, strategy information and geometry
    // pages loaded, each told the project's strategy type; the binding's first four steps; the
    // evaporation object's chart and page bound; and its results emptied.
    void loadDesignForms(frm_SlabSupport& support, frm_StrategyInfo& info, frm_Geometry& geometry, int32_t type);
    void bindDesignForms(const kv3dom::clsStrategy& strategy, frm_StrategyInfo& info, frm_DevInputs& inputs,
                         frm_SlabSupport& support, frm_Geometry& geometry);
    void bindEvaporation(const std::shared_ptr<kv3dom::clsAnalysisEvap>& evap, frm_AnalysisEvap& form);
    static void clearEvaporation(const std::shared_ptr<kv3dom::clsAnalysisEvap>& evap, frm_AnalysisEvap& form);
    // Steps 23 to 25 of every binding: the strategy's key, the results flag from its status,
    // then the analysis node shown again.
    void finishBinding(const kv3dom::clsStrategy& strategy);

    // The strategy whose objects are bound, looked up in the open project; none without one.
    std::shared_ptr<kv3dom::clsStrategy> boundStrategy() const;
    // Empties the bound strategy's results and the analysis forms (the results flag set False).
    virtual void clearResults() = 0;
    // Whether the bound geometry includes dowels (the early-age JPCP view only).
    virtual bool includesDowels() const { return false; }
    // Before a node's form is shown (the long-term view tells the spectra form the axle type).
    virtual void prepareNode(const ContentsNode&) {}

    void showForm(const char* formName);
    static void showHint(int32_t page);
    static void recordStep(const std::string& step);

private:
    void adopt(std::unique_ptr<ChildForm> form);
    OwnedForm<ChildForm>* owned(const char* formName) const;
    const ContentsNode* node(const std::string& key) const;
    QTreeWidget* contents() const;
    void addNode(QTreeWidget& tree, const ContentsNode& row);
    void showAnalysis(const ContentsNode& row, bool available);

    std::span<const ContentsNode> tree_;
    std::vector<const char*> endOrder_;
    bool analysisWhileRunning_;
    std::vector<std::unique_ptr<OwnedForm<ChildForm>>> forms_;
    QPointer<QTreeWidget> contents_;
    std::string sCurrentNode_;
    std::string sCurrentStrategyKey_;
    bool bHasAnalysis_ = false;
};

}  // namespace kestravo3
