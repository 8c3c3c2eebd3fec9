#pragma once
// The main window's view objects and the project-wide values beside them: the project view
// (made anew for every project), the strategy views of the open project's type, the
// comparisons view (for the life of the window) and the one now shown.
#include <cstdint>
#include <functional>
#include <memory>

#include "app/frame/IGUIView.h"

namespace kestravo3 {

extern std::shared_ptr<IGUIView> gProjectView;
extern std::shared_ptr<IGUIView> gShortTermView;  // the early-age view: CRCP or JPCP
extern std::shared_ptr<IGUIView> gLongTermView;   // JPCP projects only
extern std::shared_ptr<IGUIView> gComparisonsView;
extern std::shared_ptr<IGUIView> gCurrentView;
// The project type (eProjectTypes: 1 CRCP, 3 JPCP) and the strategy type chosen in the
// new-project dialog.
extern int32_t giProjectType;
extern int32_t giNewStrategyType;

// The kinds of view the window makes.
enum class ViewKind { Project, Comparisons, EarlyLifeCRCP, EarlyAgeJPCP, LongTermJPCP };

// Makes the views; until the views are set, none is made (the window works without).
using ViewFactory = std::function<std::shared_ptr<IGUIView>(ViewKind)>;
void setViewFactory(ViewFactory factory);
std::shared_ptr<IGUIView> createView(ViewKind kind);

}  // namespace kestravo3
