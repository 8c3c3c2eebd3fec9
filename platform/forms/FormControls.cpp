/*
 * Searches a form's controls in the order they were added and derives a control's container from
 * its widget's parents.
 */
#include "platform/forms/FormControls.h"

namespace platform::forms {

const FormControl* FormControls::find(std::string_view name, int index) const {
    for (const auto& c : controls_)
        if (c.name == name && c.index == index) return &c;
    return nullptr;
}

const FormControl* FormControls::ofWidget(const QWidget* widget) const {
    // A destroyed control leaves a null pointer in its entry, which a null argument would
    // otherwise match.
    if (!widget) return nullptr;
    for (const auto& c : controls_)
        if (c.widget == widget) return &c;
    return nullptr;
}

QWidget* FormControls::Container(const FormControl& control) const {
    if (!control.widget) return form_;
    for (QWidget* p = control.widget->parentWidget(); p && p != form_; p = p->parentWidget())
        if (ofWidget(p)) return p;
    return form_;
}

}  // namespace platform::forms
