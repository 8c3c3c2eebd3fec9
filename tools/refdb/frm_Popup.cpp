#include "tools/refdb/frm_Popup.h"

#include <QLabel>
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
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(lblStatus);
    setFixedSize(platform::forms::twipsToPixels(3528), platform::forms::twipsToPixels(1080));
    if (owner) move(owner->geometry().center() - QPoint(width() / 2, height() / 2));
}

}  // namespace ovrefdb
