#pragma once
// The grid's list editor: a list box whose Click follows every change of the selection, made by
// code, keys or the mouse, and a mouse click on the item already selected, as the forms
// toolkit's list box raised it; DblClick on a double click.
#include <QListWidget>
#include <QMouseEvent>

#include <functional>

namespace OVIGrid {

class LookupList : public QListWidget {
public:
    explicit LookupList(QWidget* parent) : QListWidget(parent) {
        connect(this, &QListWidget::currentRowChanged, this, [this](int row) {
            if (row >= 0 && onClick) onClick();
        });
    }
    std::function<void()> onClick, onDblClick;

protected:
    void mousePressEvent(QMouseEvent* e) override {
        rowAtPress_ = currentRow();
        QListWidget::mousePressEvent(e);
    }
    void mouseReleaseEvent(QMouseEvent* e) override {
        QListWidget::mouseReleaseEvent(e);
        if (currentRow() >= 0 && currentRow() == rowAtPress_ && itemAt(e->position().toPoint()) && onClick) onClick();
    }
    void mouseDoubleClickEvent(QMouseEvent* e) override {
        QListWidget::mouseDoubleClickEvent(e);
        if (onDblClick) onDblClick();
    }

private:
    int rowAtPress_ = -1;
};

}  // namespace OVIGrid
