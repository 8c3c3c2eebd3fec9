#pragma once
// The grid control's own surface (the user control's window): it paints the border of the
// button strip and runs the layout when the container resizes it.
#include <QPainter>
#include <QResizeEvent>
#include <QWidget>

#include "controls/grid/OVIGrid.h"
#include "platform/forms/OleColors.h"

namespace OVIGrid {

// The control's drawing surface: its border painting and layout.
class GridSurface : public QWidget {
public:
    explicit GridSurface(OVIGrid* owner) : owner_(owner) {
        setAutoFillBackground(true);
        QPalette pal = palette();
        pal.setColor(QPalette::Window, platform::forms::toQColor(platform::automation::sysColor::ButtonFace));
        setPalette(pal);
    }
    OVIGrid* owner_;

protected:
    void paintEvent(QPaintEvent*) override {
        if (!owner_) return;
        QPainter p(this);
        owner_->paintBorder(p);
    }
    void resizeEvent(QResizeEvent*) override {
        if (owner_) owner_->Resize();
    }
};

}  // namespace OVIGrid
