#pragma once
// One QApplication for a test program that loads the browser engine (started before the
// application is made), and waiting for a pane's page to finish loading.
#include <QApplication>
#include <QElapsedTimer>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <QScrollBar>
#include <QSignalSpy>
#include <QWebEnginePage>
#include <QWebEngineView>

#include <algorithm>
#include <functional>

#include "platform/browser/BrowserEngine.h"
#include "platform/browser/BrowserPane.h"
#include "platform/browser/PdfPreviewDialog.h"

namespace platform::browser::testing {

inline QApplication& browserTestApplication() {
    static int argc = 1;
    static char name[] = "ov_browser_test";
    static char* argv[] = {name, nullptr};
    static QApplication* app = [] {
        initBrowserEngine();
        QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
        return new QApplication(argc, argv);
    }();
    return *app;
}

struct WithBrowserApplication {
    WithBrowserApplication() { browserTestApplication(); }
};

// Navigates and waits for the page; false when it was refused or did not load in time (two
// minutes by default: a page loads in a second as a rule, far slower on a busy machine).
inline bool navigateAndWait(BrowserPane& pane, const std::string& address, int timeoutMs = 120000) {
    QSignalSpy done(&pane, &BrowserPane::documentComplete);
    if (!pane.navigate(address)) return false;
    if (!done.wait(timeoutMs)) return false;
    return done.takeFirst().at(0).toBool();
}

// Runs script in the page's own world and gives its result as text (empty when the page has not
// answered within a minute, far longer than it takes on a busy machine).
inline QString pageEval(BrowserPane& pane, const QString& script) {
    QString result;
    bool done = false;
    pane.view()->page()->runJavaScript(script, [&](const QVariant& v) {
        result = v.toString();
        done = true;
    });
    QElapsedTimer t;
    t.start();
    while (!done && t.elapsed() < 60000) QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    return result;
}

// Lets the engine deliver its reports.
inline void settle(int ms = 300) {
    QElapsedTimer t;
    t.start();
    while (t.elapsed() < ms) QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
}

// Scrolls the preview from its first page to its last, so that the viewer draws every page
// once; false when there was nothing to scroll.
inline bool scrollThroughEveryPage(PdfPreviewDialog& dialog) {
    QScrollBar* bar = dialog.pageScrollBar();
    for (int at = 0; at <= bar->maximum(); at += std::max(1, bar->pageStep())) {
        bar->setValue(at);
        settle(20);
    }
    bar->setValue(bar->maximum());
    settle(20);
    return bar->maximum() > 0 && bar->value() > 0;
}

// Asks for a preview with `request` (which returns when the preview closes), waits for the
// dialog's pages, hands the dialog to `onPages` and then closes it with a click on its Close
// button. The status text the dialog showed first; empty when no preview dialog opened.
inline QString withPreviewPages(const std::function<void()>& request,
                                const std::function<void(PdfPreviewDialog&)>& onPages, int timeoutMs = 120000) {
    QString first;
    QTimer look;
    look.setInterval(10);
    QObject::connect(&look, &QTimer::timeout, [&] {
        auto* dialog = qobject_cast<PdfPreviewDialog*>(QApplication::activeModalWidget());
        if (!dialog) return;
        if (first.isEmpty()) first = dialog->statusText();
        if (dialog->pageCount() == 0) return;
        look.stop();
        onPages(*dialog);
        QTest::mouseClick(dialog->findChild<QPushButton*>("previewClose"), Qt::LeftButton);
    });
    QTimer guard;  // a preview whose pages never come is closed
    guard.setSingleShot(true);
    QObject::connect(&guard, &QTimer::timeout, [] {
        if (QWidget* modal = QApplication::activeModalWidget()) modal->close();
    });
    look.start();
    guard.start(timeoutMs);
    request();
    return first;
}

}  // namespace platform::browser::testing
