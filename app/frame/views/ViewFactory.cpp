#include "app/frame/views/ViewFactory.h"

#include "app/frame/Views.h"
#include "app/frame/views/clsEACRCP.h"
#include "app/frame/views/clsEAJPCP.h"
#include "app/frame/views/clsLTJPCP.h"

namespace kestravo3 {

void RegisterViews() {
    setViewFactory([](ViewKind kind) -> std::shared_ptr<IGUIView> {
        switch (kind) {
        case ViewKind::EarlyAgeJPCP:
            return std::make_shared<clsEAJPCP>();
        case ViewKind::EarlyLifeCRCP:
            return std::make_shared<clsEACRCP>();
        case ViewKind::LongTermJPCP:
            return std::make_shared<clsLTJPCP>();
        default:
            return nullptr;
        }
    });
}

}  // namespace kestravo3
