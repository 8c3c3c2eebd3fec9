#pragma once
// The view protocol of the main window: behind each area (the project, the strategies of one
// kind, the comparisons) stands a view that owns the area's child forms, fills the contents
// tree, binds the model objects to its forms and shows the form of a selected node.
#include <memory>
#include <string>
#include <vector>

#include "platform/automation/Variant.h"

class QTreeWidget;

namespace kv3dom {
class Project;
class clsStrategy;
class clsComparison;
}  // namespace kv3dom

namespace kestravo3 {

class IGUIForm;

class IGUIView {
public:
    virtual ~IGUIView();

    virtual void NodeSelect(const std::string& sKey) = 0;
    virtual void InitTreeView(QTreeWidget* tree) = 0;
    virtual void LoadForms() = 0;
    virtual void ShowCurrentNode() = 0;
    // Each object may be none.
    virtual void SetFormClasses(const std::shared_ptr<kv3dom::clsStrategy>& strategy,
                                const std::shared_ptr<kv3dom::Project>& project,
                                const std::shared_ptr<kv3dom::clsComparison>& comparison) = 0;
    virtual void ButtonPress(const std::string& sKey) = 0;
    virtual platform::automation::Variant GetPropValue(const std::string& sName) = 0;
};

// What the main window asks of a view beyond the protocol (found by a cast; a view without one
// of these simply lacks the member).
// The child forms a view has loaded, for the refresh after a unit-system switch.
class IViewForms {
public:
    virtual ~IViewForms();
    virtual std::vector<IGUIForm*> loadedForms() const = 0;
};

// The strategy views: the results flag (its let has side effects) and the remembered node.
class IStrategyView {
public:
    virtual ~IStrategyView();
    virtual bool bHasAnalysis() const = 0;
    virtual void setBHasAnalysis(bool bValue) = 0;
    virtual std::string sCurrentNode() const = 0;
};

// The project view: rebuilds the map layers from the environment data folder.
class IProjectView {
public:
    virtual ~IProjectView();
    virtual void InitMap() = 0;
};

}  // namespace kestravo3
