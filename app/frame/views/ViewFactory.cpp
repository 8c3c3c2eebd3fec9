/*
 * Connects the view classes to the main window through two callbacks, one that makes a view for a
 * requested kind and one that fills the global project and comparisons views.
 */
#include "app/frame/views/ViewFactory.h"

#include "app/frame/Views.h"
#include "app/frame/mod_Main.h"
#include "app/frame/views/clsEACRCP.h"
#include "app/frame/views/clsEAJPCP.h"
#include "app/frame/views/clsGUIComparisons.h"
#include "app/frame/views/clsGUIProject.h"
#include "app/frame/views/clsLTJPCP.h"

namespace kestravo3 {

void RegisterViews() {
    // Each call makes a new view owned by the caller, and a kind without a case gives null. The
    // early-age views come back with their forms made but not loaded, so LoadForms must follow.
    setViewFactory([](ViewKind kind) -> std::shared_ptr<IGUIView> {
        switch (kind) {
        case ViewKind::Project: return std::make_shared<clsGUIProject>();
        case ViewKind::Comparisons: return std::make_shared<clsGUIComparisons>();
        case ViewKind::EarlyAgeJPCP: return std::make_shared<clsEAJPCP>();
        case ViewKind::EarlyLifeCRCP: return std::make_shared<clsEACRCP>();
        case ViewKind::LongTermJPCP: return std::make_shared<clsLTJPCP>();
        default: return nullptr;
        }
    });
    // The start's views: the project view with its forms loaded, and the comparisons view.
    mod_Main::setViewCreation([] {
        gProjectView = createView(ViewKind::Project);
        if (gProjectView) gProjectView->LoadForms();
        gComparisonsView = createView(ViewKind::Comparisons);
    });
}

}  // namespace kestravo3
