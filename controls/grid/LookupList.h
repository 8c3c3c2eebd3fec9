#pragma once
// The grid's list editor: a list box whose Click follows every change of the selection, made by
// code, keys or the mouse, and a mouse click on the item already selected, as the forms
// toolkit's list box raised it; DblClick on a double click. The toolkit's own move of the
// current item when the list takes the focus selects nothing and is no Click, nor is a
// selection the grid makes with selectQuietly.
#include <QListWidget>
#include <QMouseEvent>

#include <functional>

namespace OVIGrid {

class LookupList : public QListWidget {
public:
    explicit LookupList(QWidget* parent) : QListWidget(parent) {
        connect(this, &QListWidget::itemSelectionChanged, this, [this] {
            if (!quiet_ && !selectedItems().isEmpty() && onClick) onClick();
        });
    }
    std::function<void()> onClick, onDblClick;

    // Makes row current and selected (or none for -1) without a Click.
    void selectQuietly(int row) {
        quiet_ = true;
        if (row >= 0) setCurrentRow(row);
        else setCurrentRow(-1);
        quiet_ = false;
    }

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
    bool quiet_ = false;
};

}  // namespace OVIGrid
