#pragma once
// The inner grid's widget: paints the cells of its FlexGrid (fixed rows and columns frozen while
// the rest scrolls), shows the scroll bars the grid needs, and turns the mouse, the keys, focus
// and drops into the grid's events.
#include <QPointer>
#include <QWidget>

#include <functional>

#include "controls/grid/Export.h"

class QDrag;
class QScrollBar;

namespace OVIGrid {

class FlexGrid;

class OVIGRID_API FlexGridView : public QWidget {
public:
    FlexGridView(FlexGrid& grid, QWidget* parent);

    // Re-lays the scroll bars for the grid's size and scroll position, then repaints.
    void relayout();
    QScrollBar* horizontalBar() const { return hbar_; }
    QScrollBar* verticalBar() const { return vbar_; }
    // The area the cells are drawn in (inside the frame, without the scroll bars), pixels.
    QRect cellArea() const;
    void detach() { grid_ = nullptr; }
    // The grid drawn here (none once detached).
    FlexGrid* grid() const { return grid_; }
    void startDrag();
    // How a drag runs (the toolkit's QDrag::exec unless a test sets another); empty restores it.
    using DragRunner = std::function<Qt::DropAction(QDrag& drag, Qt::DropActions allowed)>;
    static void setDragRunner(DragRunner runner);

protected:
    void paintEvent(QPaintEvent*) override;
    void resizeEvent(QResizeEvent*) override;
    void mousePressEvent(QMouseEvent*) override;
    void mouseMoveEvent(QMouseEvent*) override;
    void mouseReleaseEvent(QMouseEvent*) override;
    void mouseDoubleClickEvent(QMouseEvent*) override;
    void wheelEvent(QWheelEvent*) override;
    void keyPressEvent(QKeyEvent*) override;
    void keyReleaseEvent(QKeyEvent*) override;
    void focusInEvent(QFocusEvent*) override;
    void focusOutEvent(QFocusEvent*) override;
    void dragEnterEvent(QDragEnterEvent*) override;
    void dragMoveEvent(QDragMoveEvent*) override;
    void dragLeaveEvent(QDragLeaveEvent*) override;
    void dropEvent(QDropEvent*) override;

private:
    void paintCell(QPainter& p, int r, int c, const QRect& rect);
    void onScrollBar();
    void mouseEventOf(QMouseEvent* e, int kind);
    int resizeColumnAt(QPoint p) const;
    bool moveByKey(int16_t code, bool extend);

    FlexGrid* grid_;
    QScrollBar* hbar_;
    QScrollBar* vbar_;
    bool laying_ = false;
    bool pressedOnCells_ = false;
    bool afterDoubleClick_ = false;
    int resizingCol_ = -1;
    int resizeStartX_ = 0;
    int resizeStartWidth_ = 0;
};

}  // namespace OVIGrid
