/*
 * Turns a form's existing push button into an information button and keeps its icon in proportion
 * when the button is resized. A name that yields no push button is ignored.
 */
#include "app/views/design/InformationButton.h"

#include <QEvent>
#include <QPushButton>
#include <QStyle>

#include <algorithm>

#include "app/frame/services/ProgramValues.h"
#include "app/views/design/ChildForm.h"

namespace kestravo3 {

namespace {

// Keeps the picture as large as the button's face allows, at every font scale.
class PictureFit : public QObject {
public:
    using QObject::QObject;
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::Resize)
            if (auto* button = qobject_cast<QPushButton*>(watched)) {
                // The smaller side less 12 pixels, but at least 16: a button 84 by 38 gets a
                // 26-pixel icon.
                const int side = std::max(16, std::min(button->width(), button->height()) - 12);
                button->setIconSize(QSize(side, side));
            }
        // The event is only observed; the button still handles its own resize.
        return false;
    }
};

}  // namespace

void SetUpInformationButton(ChildForm& form, std::string_view name) {
    auto* button = form.control<QPushButton>(name);
    if (!button) return;
    button->setText(QString());
    button->setToolTip("Click for More Infromation...");
    button->setIcon(form.style()->standardIcon(QStyle::SP_MessageBoxInformation));
    // The button is the filter's parent and deletes it.
    button->installEventFilter(new PictureFit(button));
    form.setDesignHeight(*button, giTwipsPerPixelY * 38);
}

}  // namespace kestravo3
