/*
 * Holds the shared view pointers and project values, and makes views through an installed factory.
 * The pointers start empty, so users must allow for a view that does not exist.
 */
#include "app/frame/Views.h"

namespace kestravo3 {

IGUIView::~IGUIView() = default;

std::shared_ptr<IGUIView> gProjectView;
std::shared_ptr<IGUIView> gShortTermView;
std::shared_ptr<IGUIView> gLongTermView;
std::shared_ptr<IGUIView> gComparisonsView;
std::shared_ptr<IGUIView> gCurrentView;
int32_t giProjectType = 0;
int32_t giNewStrategyType = 0;

namespace {
ViewFactory& factory() {
    static ViewFactory f;
    return f;
}
}  // namespace

void setViewFactory(ViewFactory f) { factory() = std::move(f); }

// Without a factory the result is nullptr, which callers have to expect.
std::shared_ptr<IGUIView> createView(ViewKind kind) { return factory() ? factory()(kind) : nullptr; }

}  // namespace kestravo3
