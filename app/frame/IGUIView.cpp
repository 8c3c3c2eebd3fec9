#include "app/frame/IGUIView.h"

#include <map>

namespace kestravo3 {

IGUIView::~IGUIView() = default;

std::shared_ptr<IGUIView> gShortTermView;
std::shared_ptr<IGUIView> gLongTermView;
std::shared_ptr<IGUIView> gProjectView;
std::shared_ptr<IGUIView> gComparisonsView;
std::shared_ptr<IGUIView> gCurrentView;

namespace {
std::map<std::string, ViewFactory>& viewClasses() {
    static std::map<std::string, ViewFactory> classes;
    return classes;
}
}  // namespace

void RegisterViewClass(const std::string& className, ViewFactory factory) {
    if (factory) viewClasses()[className] = std::move(factory);
    else viewClasses().erase(className);
}

std::shared_ptr<IGUIView> CreateViewObject(const std::string& className) {
    const auto it = viewClasses().find(className);
    return it == viewClasses().end() ? nullptr : it->second();
}

void ReleaseViews() {
    gCurrentView.reset();
    gShortTermView.reset();
    gLongTermView.reset();
    gComparisonsView.reset();
    gProjectView.reset();
}

}  // namespace kestravo3
