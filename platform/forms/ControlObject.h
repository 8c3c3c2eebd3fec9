#pragma once
// A control created by ProgID: an automation object with a window of its own that the form
// holding it places (parent, geometry) and removes again.
#include <memory>

class QWidget;

namespace platform::automation {
class Dispatch;
}

namespace platform::forms {

class ControlObject {
public:
    virtual ~ControlObject();
    virtual QWidget* widget() const = 0;
};

// The window of a control object; nullptr for an object that is no control.
QWidget* controlWidget(const std::shared_ptr<automation::Dispatch>& object);

}  // namespace platform::forms
