// ovrefdb: the reference database viewer.
#include <QApplication>

#include "platform/browser/BrowserEngine.h"
#include "platform/forms/EventHooks.h"
#include "tools/refdb/frm_Main.h"

int main(int argc, char** argv) {
    platform::browser::initBrowserEngine();
    QApplication app(argc, argv);
    // Events run while the viewer waits (for the update site among others).
    platform::forms::installEventHooks(true);
    ovrefdb::frm_Main window(QCoreApplication::applicationDirPath().toStdString());
    window.FormLoad();
    const int rc = QApplication::exec();
    platform::forms::installEventHooks(false);
    return rc;
}
