#pragma once
// One QApplication for a test program that loads the browser engine (started before the
// application is made), and waiting for a pane's page to finish loading.
#include <QApplication>
#include <QElapsedTimer>
#include <QSignalSpy>
#include <QWebEnginePage>
#include <QWebEngineView>

#include "platform/browser/BrowserEngine.h"
#include "platform/browser/BrowserPane.h"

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

}  // namespace platform::browser::testing
