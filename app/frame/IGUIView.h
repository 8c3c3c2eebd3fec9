#pragma once
// The views behind the main window's three areas (project, strategies, comparisons): each owns
// its child forms, fills the contents tree and binds its forms to the model objects. The view
// classes register themselves by class name; the main window creates them by that name.
#include <functional>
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
    virtual void InitTreeView(QTreeWidget& tree) = 0;
    virtual void LoadForms() = 0;
    virtual void ShowCurrentNode() = 0;
    // Each may be nothing.
    virtual void SetFormClasses(const std::shared_ptr<kv3dom::clsStrategy>& strategy,
                                const std::shared_ptr<kv3dom::Project>& project,
                                const std::shared_ptr<kv3dom::clsComparison>& comparison) = 0;
    virtual void ButtonPress(const std::string& sKey) = 0;
    virtual platform::automation::Variant GetPropValue(const std::string& sName) = 0;
};

// The program's views: the early-age (short-term) and long-term strategy views, the project
// and comparisons views, and the one of the shown area.
extern std::shared_ptr<IGUIView> gShortTermView;
extern std::shared_ptr<IGUIView> gLongTermView;
extern std::shared_ptr<IGUIView> gProjectView;
extern std::shared_ptr<IGUIView> gComparisonsView;
extern std::shared_ptr<IGUIView> gCurrentView;

using ViewFactory = std::function<std::shared_ptr<IGUIView>()>;
// Registers (or, with an empty factory, removes) the view class of a name ("clsEAJPCP").
void RegisterViewClass(const std::string& className, ViewFactory factory);
// A new view of the class; nothing for a class that is not registered.
std::shared_ptr<IGUIView> CreateViewObject(const std::string& className);
// Releases the five views.
void ReleaseViews();

}  // namespace kestravo3
