#pragma once
// The white strip that holds the main window's toolbar, with its four lines in the button
// shadow colour drawn after every resize.
#include <QWidget>

class QToolBar;

namespace ovvanto1 {

class ToolbarStrip : public QWidget {
    Q_OBJECT
public:
    explicit ToolbarStrip(QWidget* parent = nullptr);
    void setToolbar(QToolBar* toolbar) { toolbar_ = toolbar; }
    // After a resize: the toolbar takes the strip's inner width less 4 pixels, the lines are
    // drawn again.
    void StripResized();

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QToolBar* toolbar_ = nullptr;
};

}  // namespace ovvanto1
