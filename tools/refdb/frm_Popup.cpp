/*
 * Turns both ways of stopping, the Cancel button and closing the window, into one flag held by a
 * shared pointer. Code that polls the function from cancelCheck() sees that flag, while the window
 * stays open until its owner removes it.
 */
#include "tools/refdb/frm_Popup.h"

#include <QCloseEvent>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include "platform/forms/Twips.h"

namespace ovrefdb {

frm_Popup::frm_Popup(QWidget* owner)
    : QWidget(owner, Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::CustomizeWindowHint | Qt::WindowTitleHint) {
    setWindowTitle("Reference Database Update");
    setAttribute(Qt::WA_ShowWithoutActivating, false);
    lblStatus = new QLabel(this);
    lblStatus->setObjectName("lblStatus");
    lblStatus->setAlignment(Qt::AlignCenter);
    cmdCancel = new QPushButton(QStringLiteral("Cancel"), this);
    cmdCancel->setObjectName("cmdCancel");
    connect(cmdCancel, &QPushButton::clicked, this, [this] { cancel(); });
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(lblStatus);
    layout->addWidget(cmdCancel, 0, Qt::AlignHCenter);
    // The designed size, and below it the room of the Cancel button.
    setFixedSize(platform::forms::twipsToPixels(3528),
                 platform::forms::twipsToPixels(1080) + cmdCancel->sizeHint().height() + layout->spacing());
    // Needs the fixed size set above, since width() and height() give the offset from the owner's
    // centre.
    if (owner) move(owner->geometry().center() - QPoint(width() / 2, height() / 2));
}

std::function<bool()> frm_Popup::cancelCheck() const {
    // The function holds its own reference to the flag, so it may outlive the window.
    return [flag = cancelled_] { return flag->load(); };
}

void frm_Popup::cancel() {
    // Nothing sets the flag back, so one window serves one update.
    cancelled_->store(true);
    cmdCancel->setEnabled(false);
    lblStatus->setText(QStringLiteral("Cancelling."));
}

void frm_Popup::closeEvent(QCloseEvent* event) {
    cancel();
    event->ignore();  // it closes when the update has ended
}

}  // namespace ovrefdb
