#include "mix/app/frm_PopUp.h"

#include <QCloseEvent>
#include <QElapsedTimer>
#include <QGuiApplication>
#include <QScreen>
#include <QThread>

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
}

frm_PopUp::~frm_PopUp() = default;

void frm_PopUp::Load() { ShowResourcePage(104); }

void frm_PopUp::ShowResourcePage(int iPage) {
    pageReady_ = false;
    wbReport->Navigate(PageAddress(iPage));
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
}

void frm_PopUp::WaitUntilDrawn(int timeoutMs) {
    // The page's first frame reaches the window some event rounds after it loaded; until then
    // the pane is blank. The status text is set on the drawn page as well: the page's report of
    // itself can come later than its first frame.
    constexpr int kLookMs = 30;
    constexpr int kTextMs = 120;
    QElapsedTimer clock;
    clock.start();
    while (clock.elapsed() < timeoutMs && !(pageReady_ && showsContent())) {
        yieldEvents();
        QThread::msleep(kLookMs);
    }
    wbReport->SetElementText("statustext", sStatusText_);
    const qint64 textDrawn = clock.elapsed() + kTextMs;
    while (clock.elapsed() < textDrawn) {
        yieldEvents();
        QThread::msleep(10);
    }
}

bool frm_PopUp::showsContent() const { return isVisible() && wbReport->ShowsContent(); }
void frm_PopUp::ShowOver(QWidget* owner) {
    if (owner && parentWidget() != owner) setParent(owner, windowFlags());
    if (const QScreen* screen = QGuiApplication::primaryScreen())
        move(screen->availableGeometry().center() - rect().center());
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
