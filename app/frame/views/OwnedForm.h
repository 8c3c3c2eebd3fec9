#pragma once
// A child form a view owns for its whole life. The form is parented to the main window's client
// area while it shows, so the window may have destroyed it first; the holder then forgets it.
// Releasing a form that is the shown child form also clears gCurrentForm, so that nothing is
// left pointing at a destroyed form.
#include <QPointer>

#include <memory>

#include "app/frame/services/mod_Main.h"

namespace kestravo3 {

template <class Form>
class OwnedForm {
public:
    explicit OwnedForm(std::unique_ptr<Form> form) : form_(form.release()) {}
    ~OwnedForm() { release(); }
    OwnedForm(const OwnedForm&) = delete;
    OwnedForm& operator=(const OwnedForm&) = delete;

    Form& operator*() const { return *form_; }
    Form* operator->() const { return form_.data(); }
    Form* get() const { return form_.data(); }
    explicit operator bool() const { return !form_.isNull(); }

    // The form loaded (Form_Load once), for the views whose forms load on first use.
    Form& loaded() const {
        if (!form_->isLoaded()) form_->Load();
        return *form_;
    }
    // Unloads a loaded form (its Form_Unload, then hidden).
    void unload() const {
        if (form_ && form_->isLoaded()) form_->Unload();
    }
    // Destroys the form.
    void release() {
        Form* form = form_.data();
        form_ = nullptr;
        if (!form) return;
        if (gCurrentForm == static_cast<IGUIForm*>(form)) gCurrentForm = nullptr;
        delete form;
    }

private:
    QPointer<Form> form_;
};

}  // namespace kestravo3
