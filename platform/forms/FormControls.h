#pragma once
// A form's Controls collection, as the forms toolkit kept it: every control of the form with its
// name, its index in a control array (-1 for a single control) and its kind's TypeName
// ("CommandButton", "TextBox", "Frame" ...). A control's Container is the control it lies in
// (a frame or a picture box of the form), or the form itself.
#include <QPointer>
#include <QWidget>

#include <string>
#include <string_view>
#include <vector>

namespace platform::forms {

struct FormControl {
    std::string name;
    int index = -1;
    std::string typeName;
    QPointer<QWidget> widget;
};

class FormControls {
public:
    explicit FormControls(QWidget* form = nullptr) : form_(form) {}

    void add(FormControl control) { controls_.push_back(std::move(control)); }
    int Count() const { return static_cast<int>(controls_.size()); }
    const FormControl& at(int i) const { return controls_.at(static_cast<std::size_t>(i)); }
    auto begin() const { return controls_.begin(); }
    auto end() const { return controls_.end(); }

    // The control of that name (and index, for an element of a control array); nullptr for none.
    const FormControl* find(std::string_view name, int index = -1) const;
    const FormControl* ofWidget(const QWidget* widget) const;
    // The control's container: the nearest enclosing widget that is a control of the
    // collection, else the form.
    QWidget* Container(const FormControl& control) const;
    QWidget* form() const { return form_; }

private:
    QWidget* form_;
    std::vector<FormControl> controls_;
};

}  // namespace platform::forms
