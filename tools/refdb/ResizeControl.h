#pragma once
// Resizing a control in twips the way the viewer's window does it.
class QWidget;

namespace ovrefdb {

// A side whose new value is 0 or less keeps its size; the control is resized (left and top
// kept) only when a side to be set differs from its current size by more than 20 twips.
void ResizeControl(QWidget& control, int widthTwips, int heightTwips);

}  // namespace ovrefdb
