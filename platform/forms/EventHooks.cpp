#include "platform/forms/EventHooks.h"

#include <QAbstractEventDispatcher>
#include <QCoreApplication>
#include <QEventLoop>

#include "platform/system/YieldHook.h"

namespace platform::forms {

void installEventHooks(bool installed) {
    using namespace platform::system;
    if (!installed) {
        setYieldHook({});
        setEventWaitHooks({}, {});
        return;
    }
    setYieldHook([] {
        QCoreApplication::processEvents();
        return 0;
    });
    // The dispatcher of this (the main) thread: its wake-up may come from any thread.
    QAbstractEventDispatcher* dispatcher = QAbstractEventDispatcher::instance();
    setEventWaitHooks([] { QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents); },
                      [dispatcher] { dispatcher->wakeUp(); });
}

}  // namespace platform::forms
