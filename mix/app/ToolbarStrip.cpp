/*
 * Paints a white strip with lines along its top, left and right edges and one below the toolbar.
 * That last line follows the toolbar's height at the time of painting, so StripResized sizes the
 * toolbar first and then asks for a repaint.
 */
#include "mix/app/ToolbarStrip.h"

#include <QPainter>
#include <QToolBar>

#include "mix/app/mod_Utililty.h"
#include "platform/automation/OleColor.h"
#include "platform/forms/OleColors.h"
#include "platform/forms/Twips.h"

namespace ovvanto1 {

ToolbarStrip::ToolbarStrip(QWidget* parent) : QWidget(parent) {
    setAutoFillBackground(true);
    QPalette p = palette();
    p.setColor(QPalette::Window, Qt::white);
    setPalette(p);
}

void ToolbarStrip::StripResized() {
    if (toolbar_) SetControlSize(*toolbar_, static_cast<float>(platform::forms::pixelsToTwips(width() - 4)), 0.0F);
    update();
}

void ToolbarStrip::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.fillRect(rect(), Qt::white);
    const int a = height() - 2;
    const int b = width() - 2;
    // Without a toolbar the lower line falls at y = 2; with one 22 pixels high it falls at y = 24.
    const int h = toolbar_ ? toolbar_->height() : 0;
    painter.setPen(platform::forms::toQColor(platform::automation::sysColor::ButtonShadow));
    painter.drawLine(0, 0, b, 0);
    painter.drawLine(b, 0, b, a + 1);
    painter.drawLine(0, h + 2, b + 1, h + 2);
    painter.drawLine(0, 0, 0, a);
}

}  // namespace ovvanto1
