#pragma once
// The tooltips of the grid's buttons and two window routines the grid uses. One tip window
// serves every button of a thread; it is made when the first button needs it and ends with the
// last button of the thread, so that a later button makes a new one. A hooked button's widget
// gets an event filter (in place of a replaced window procedure) that finds the button from the
// widget itself, answers the tip's text request from the button's ToolTipText and relays the
// mouse to the tip while the button is enabled.
#include <QLabel>
#include <QPointer>

#include "controls/grid/Export.h"
#include "platform/forms/WindowHandles.h"

class QWidget;

namespace OVIGrid {

class OVIGridButton;

class OVIGRID_API ButtonToolTips {
public:
    // The thread's count of buttons and its tip window (nullptr while none is made).
    static void countIn();
    static void countOut();
    static int buttonCount();
    static QLabel* toolTipWindow();
    static QLabel* ensureToolTipWindow();

    static void hookWindow(OVIGridButton& button);
    static void unhookWindow(OVIGridButton& button);
    static OVIGridButton* ButtonFromWindow(QObject* window);
};

// Whether the window shows its horizontal or vertical scroll bar now.
OVIGRID_API bool HasHScrollBar(platform::forms::HWnd hWnd);
OVIGRID_API bool HasVScrollBar(platform::forms::HWnd hWnd);

// Sizes a control in twips: a width or height of zero or less keeps that size; nothing moves
// when the size is already right.
OVIGRID_API void SizeControl(QWidget& ctl, float Width, float Height);

}  // namespace OVIGrid
