/*
 * Keeps one tip label and a button count for each thread, and drives the label from an event
 * filter on hooked buttons. countIn and countOut bound the label's life, while ensureToolTipWindow
 * makes it on demand. hookWindow installs the filter and sets the button's flag; the filter acts
 * only on objects that ButtonFromWindow accepts by that flag. The routines at the end look for
 * visible scroll bars and resize controls in twips.
 */
#include "controls/grid/modToolTip.h"

#include <QAbstractScrollArea>
#include <QCursor>
#include <QEvent>
#include <QHelpEvent>
#include <QScrollBar>

#include "controls/grid/OVIGridButton.h"
#include "platform/forms/OleColors.h"
#include "platform/forms/Twips.h"

namespace OVIGrid {

namespace forms = platform::forms;

namespace {

// The tooltip state of one user-interface thread.
struct ThreadToolTips {
    // QPointer turns null if the label is deleted elsewhere, which lets ensureToolTipWindow notice
    // and make another.
    QPointer<QLabel> window;
    bool created = false;
    int buttonCount = 0;
};

ThreadToolTips& state() {
    thread_local ThreadToolTips s;
    return s;
}

// Stands in for the replaced window procedure of a hooked button: answers the tip's text
// request and relays the mouse while the button is enabled; every event then goes on to the
// widget's own handling.
class ButtonFilter : public QObject {
public:
    static ButtonFilter& instance() {
        thread_local ButtonFilter* f = new ButtonFilter;  // lives as long as the thread
        return *f;
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        OVIGridButton* button = ButtonToolTips::ButtonFromWindow(watched);
        if (!button) return false;
        QLabel* tip = ButtonToolTips::toolTipWindow();
        switch (event->type()) {
        case QEvent::ToolTip: {
            // With no tip window made, the request is left to the widget's own handling.
            if (!tip) break;
            std::string text;
            // The button is asked for its text only while enabled. Returning true below ends the
            // request here, so the widget shows no second tip.
            if (!button->Enabled() || !button->answerToolTip(text) || text.empty()) {
                tip->hide();
                return true;
            }
            tip->setText(QString::fromStdString(text));
            tip->adjustSize();
            // The tip goes below the pointer: a request at (100, 50) puts it at (102, 68).
            tip->move(static_cast<QHelpEvent*>(event)->globalPos() + QPoint(2, 18));
            tip->show();
            return true;
        }
        case QEvent::MouseButtonPress:
        case QEvent::MouseButtonRelease:
        case QEvent::Leave:
            if (tip && button->Enabled()) tip->hide();
            break;
        default: break;
        }
        return false;
    }
};

}  // namespace

void ButtonToolTips::countIn() { ++state().buttonCount; }

// The call that brings the count to zero deletes the label; a surplus call is clamped to zero, so
// that the next countIn gives 1 again.
void ButtonToolTips::countOut() {
    ThreadToolTips& s = state();
    if (--s.buttonCount <= 0) {
        s.buttonCount = 0;
        if (s.created) {
            delete s.window.data();
            s.created = false;
        }
    }
}

int ButtonToolTips::buttonCount() { return state().buttonCount; }

QLabel* ButtonToolTips::toolTipWindow() { return state().window.data(); }

QLabel* ButtonToolTips::ensureToolTipWindow() {
    ThreadToolTips& s = state();
    if (!s.created || !s.window) {
        s.created = true;
        // Without a parent no other widget owns the label, so countOut has to delete it.
        auto* w = new QLabel(nullptr, Qt::ToolTip | Qt::WindowStaysOnTopHint);
        w->setObjectName("tooltips_class32");
        w->setMargin(2);
        w->setFrameShape(QFrame::Box);
        w->setAutoFillBackground(true);
        QPalette pal = w->palette();
        pal.setColor(QPalette::Window, forms::toQColor(platform::automation::sysColor::InfoBackground));
        w->setPalette(pal);
        s.window = w;
    }
    return s.window.data();
}

// Unhooking first keeps a repeated call from depending on the earlier hook. Hook and unhook must
// run on the same thread, because the filter instance belongs to the thread.
void ButtonToolTips::hookWindow(OVIGridButton& button) {
    unhookWindow(button);
    button.installEventFilter(&ButtonFilter::instance());
    // Qt otherwise shows tooltips only for widgets in an active window.
    button.setAttribute(Qt::WA_AlwaysShowToolTips);
    button.hooked_ = true;
}

void ButtonToolTips::unhookWindow(OVIGridButton& button) {
    if (!button.hooked_) return;
    button.removeEventFilter(&ButtonFilter::instance());
    button.hooked_ = false;
}

OVIGridButton* ButtonToolTips::ButtonFromWindow(QObject* window) {
    auto* b = dynamic_cast<OVIGridButton*>(window);
    return b && b->hooked() ? b : nullptr;
}

namespace {
bool showsBar(forms::HWnd hWnd, Qt::Orientation o) {
    QWidget* w = forms::windowFromHandle(hWnd);
    if (!w) return false;
    // Searches descendants at every depth. isVisibleTo ignores whether w itself is shown, so a bar
    // in a hidden window still counts if it would appear with it.
    for (QScrollBar* bar : w->findChildren<QScrollBar*>())
        if (bar->orientation() == o && bar->isVisibleTo(w)) return true;
    return false;
}
}  // namespace

bool HasHScrollBar(forms::HWnd hWnd) { return showsBar(hWnd, Qt::Horizontal); }
bool HasVScrollBar(forms::HWnd hWnd) { return showsBar(hWnd, Qt::Vertical); }

void SizeControl(QWidget& ctl, float Width, float Height) {
    const auto g = forms::geometryTwips(ctl);
    // Fractions are cut off, so 1200.9 becomes 1200 before it is compared with the current size.
    const int w = static_cast<int>(Width), h = static_cast<int>(Height);
    if (Width > 0 && Height > 0) {
        if (w != g.width || h != g.height) forms::setGeometryTwips(ctl, {g.left, g.top, w, h});
    } else if (Width > 0) {
        if (w != g.width) forms::setGeometryTwips(ctl, {g.left, g.top, w, g.height});
    } else if (Height > 0) {
        if (h != g.height) forms::setGeometryTwips(ctl, {g.left, g.top, g.width, h});
    }
}

}  // namespace OVIGrid
