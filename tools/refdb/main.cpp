// ovrefdb: the reference database viewer.
#include <QApplication>

#include "platform/browser/BrowserEngine.h"
#include "platform/system/YieldHook.h"
#include "tools/refdb/frm_Main.h"

int main(int argc, char** argv) {
    platform::browser::initBrowserEngine();
    QApplication app(argc, argv);
    platform::system::setYieldHook([] {
        QCoreApplication::processEvents();
        return 0;
    });
    ovrefdb::frm_Main window(QCoreApplication::applicationDirPath().toStdString());
    window.FormLoad();
    const int rc = QApplication::exec();
    platform::system::setYieldHook({});
    return rc;
}
