#pragma once
// The child-form protocol of the pavement program: what the main window calls on whichever
// child form it shows. Every member has a default that does what the main window does with a
// form lacking that member (it calls members by name and ignores a form without them): nothing,
// or a size of 0. Forms built on the child-form kit (app/views/design/ChildForm.h) get all of
// them from the kit; the hint form and other plain windows override only what they have.
#include <QWidget>

#include <string>

namespace kestravo3 {

class IGUIForm {
public:
    virtual ~IGUIForm();

    // The form's window, which the main window places in its client area.
    virtual QWidget* formWindow() = 0;
    // The form class's name ("frm_ProjectInfo"): two forms of one class replace each other in
    // the client area without being hidden first.
    virtual std::string formTypeName() const = 0;

    // Writes the form's fixed title into the main window's location label.
    virtual void SetLocationTitle() {}
    // Refreshes every control from the bound object(s); also called after a unit-system switch.
    virtual void LoadAllData() {}
    // The smallest client area, in twips, at which the form shows all its controls.
    virtual float xMinWidth() const { return 0; }
    virtual float xMinHeight() const { return 0; }
    // Set by the main window just before it gives cmdTab the focus.
    virtual bool bExternalTab() const { return false; }
    virtual void setBExternalTab(bool) {}
    // The hidden tab button that the main window focuses; nullptr: the form is left alone.
    virtual QWidget* cmdTab() const { return nullptr; }
};

}  // namespace kestravo3
