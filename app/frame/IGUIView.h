#pragma once
// The view protocol of the main window: one view object stands behind each area (the project,
// the strategies of one kind, the comparisons). It owns the area's child forms, fills the
// contents tree, binds the document objects to its forms and shows the form of a selected node.
// Members in slot order.
#include <memory>
#include <string>

#include "platform/automation/Variant.h"

class QTreeWidget;

namespace kv3dom {
class Project;
class clsStrategy;
class clsComparison;
}  // namespace kv3dom

namespace kestravo3 {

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

}  // namespace kestravo3
