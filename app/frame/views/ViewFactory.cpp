#include "app/frame/views/ViewFactory.h"

#include "app/frame/Views.h"

namespace kestravo3 {

void RegisterViews() {
    setViewFactory([](ViewKind kind) -> std::shared_ptr<IGUIView> {
        switch (kind) {
        default:
            return nullptr;
        }
    });
}

}  // namespace kestravo3
