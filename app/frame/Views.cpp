#include "app/frame/Views.h"

namespace kestravo3 {

std::shared_ptr<IGUIView> gProjectView;
std::shared_ptr<IGUIView> gShortTermView;
std::shared_ptr<IGUIView> gLongTermView;
std::shared_ptr<IGUIView> gComparisonsView;
std::shared_ptr<IGUIView> gCurrentView;
int32_t giProjectType = 0;
int32_t giNewStrategyType = 0;

namespace {
ViewFactory& viewFactory() {
    static ViewFactory factory;
    return factory;
}
}  // namespace

void setViewFactory(ViewFactory factory) { viewFactory() = std::move(factory); }

std::shared_ptr<IGUIView> createView(ViewKind kind) { return viewFactory() ? viewFactory()(kind) : nullptr; }

void ReleaseViews() {
    gCurrentView.reset();
    gShortTermView.reset();
    gLongTermView.reset();
    gComparisonsView.reset();
    gProjectView.reset();
}

}  // namespace kestravo3
