#include "mix/app/frm_PopUp.h"

#include <QCloseEvent>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QGuiApplication>
#include <QScreen>
#include <QTimer>

#include <algorithm>

#include "mix/app/mod_Globals.h"
#include "mix/app/mod_Utililty.h"
#include "platform/forms/Twips.h"
#include "platform/system/YieldHook.h"

namespace ovvanto1 {

using platform::system::yieldEvents;

frm_PopUp::frm_PopUp(QWidget* parent) : QWidget(parent, Qt::Tool | Qt::WindowTitleHint | Qt::WindowCloseButtonHint) {
    setObjectName("frm_PopUp");
    wbReport = createPagePane(PaneRole::PopUp, this);
    wbReport->widget()->setObjectName("wbReport");
    wbReport->widget()->move(0, 0);
    wbReport->onDocumentComplete = [this] { DocumentComplete(); };
    wbReport->onPainted = [this] { Painted(); };
}

frm_PopUp::~frm_PopUp() = default;

void frm_PopUp::Load() { ShowResourcePage(104); }

void frm_PopUp::ShowResourcePage(int iPage) {
    const std::string address = PageAddress(iPage);
    painted_ = false;
    if (pageReady_ && wbReport->LocationURL() == address) {
        // The page is shown already: its status text is set again and its next frame reported.
        DocumentComplete();
        return;
    }
    pageReady_ = false;
    wbReport->Navigate(address);
}

void frm_PopUp::SetPopUpStatus(const std::string& sText) {
    if (!sText.empty()) sStatusText_ = sText;
    yieldEvents();
    // Set whether or not the page reported its elements: a page without the element ignores it.
    if (!wbReport->LocationURL().empty()) wbReport->SetElementText("statustext", sStatusText_);
}

void frm_PopUp::DocumentComplete() {
    pageReady_ = true;
    SetPopUpStatus("");
    // The report comes once a frame with the status text is drawn (a hidden page draws none).
    wbReport->ReportNextPaint();
}

void frm_PopUp::Painted() {
    painted_ = true;
    if (waiting_) waiting_->quit();
}

void frm_PopUp::WaitUntilDrawn(int timeoutMs) {
    QElapsedTimer clock;
    clock.start();
    const auto left = [&] { return static_cast<int>(std::max<qint64>(0, timeoutMs - clock.elapsed())); };
    if (!(pageReady_ && painted_)) {
        // Events run as they come (the page's load is many rounds between the browser's threads
        // and this one) until the page reports its frame drawn.
        QEventLoop wait;
        QTimer limit;
        limit.setSingleShot(true);
        QObject::connect(&limit, &QTimer::timeout, &wait, &QEventLoop::quit);
        limit.start(left());
        waiting_ = &wait;
        wait.exec();
        waiting_ = nullptr;
    }
    // The frame reaches this window some event rounds after the page drew it; it is drawn here
    // at once, before the caller's work keeps this thread from drawing.
    const auto untilContent = [&] {
        while (left() > 0 && !showsContent()) {
            QEventLoop round;
            QTimer::singleShot(5, &round, &QEventLoop::quit);
            round.exec();
        }
    };
    untilContent();
    if (testAttribute(Qt::WA_DontShowOnScreen)) {
        drawnOnce_ = showsContent();
        putOnScreen();  // drawn already: on the screen with its page
        untilContent();
    }
    repaint();
}

bool frm_PopUp::showsContent() const { return isVisible() && wbReport->ShowsContent(); }
void frm_PopUp::ShowOver(QWidget* owner) {
    if (owner && parentWidget() != owner) setParent(owner, windowFlags());
    if (const QScreen* screen = QGuiApplication::primaryScreen())
        move(screen->availableGeometry().center() - rect().center());
    // Until its page has drawn once the window is shown for drawing only, not on the screen:
    // its first frame on the screen then holds the page (WaitUntilDrawn puts it there).
    if (!drawnOnce_) setAttribute(Qt::WA_DontShowOnScreen, true);
    show();
    if (drawnOnce_) raise();
}

void frm_PopUp::putOnScreen() {
    if (!testAttribute(Qt::WA_DontShowOnScreen)) return;
    hide();
    setAttribute(Qt::WA_DontShowOnScreen, false);
    show();
    raise();
}

void frm_PopUp::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    sizePane();
}

void frm_PopUp::sizePane() {
    QWidget* pane = wbReport->widget();
    SetControlSize(*pane, static_cast<float>(platform::forms::pixelsToTwips(width())),
                   static_cast<float>(platform::forms::pixelsToTwips(height() - pane->y())));
}

void frm_PopUp::closeEvent(QCloseEvent* event) {
    if (bBusy_) {
        event->ignore();
        return;
    }
    if (!programUnload_) {
        // Closed by the user: only hidden, and the main window is usable again.
        HidePopUp();
        event->ignore();
        return;
    }
    yieldEvents();
    event->accept();
}

}  // namespace ovvanto1
