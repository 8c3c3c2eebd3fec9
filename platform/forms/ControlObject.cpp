/*
 * Gets from an automation object to its window through a run-time cast.
 */
#include "platform/forms/ControlObject.h"

#include "platform/automation/Dispatch.h"

namespace platform::forms {

ControlObject::~ControlObject() = default;

QWidget* controlWidget(const std::shared_ptr<automation::Dispatch>& object) {
    // An empty pointer also casts to null.
    auto* control = dynamic_cast<ControlObject*>(object.get());
    return control ? control->widget() : nullptr;
}

}  // namespace platform::forms
