// appdesk: the application manager. Alone it shows the shared event log and checks the suite's
// installed files; started with "--serve" it serves projAppManager.clsAppManager to its
// clients (the pavement program) over the user's private socket.
#include <QApplication>

#include <string>

#include "platform/system/YieldHook.h"
#include "tools/appmanager/AppServer.h"
#include "tools/appmanager/clsAppManager.h"

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Application Manager"));
    platform::system::setYieldHook([] {
        QCoreApplication::processEvents();
        return 0;
    });
    appdesk::registerManagerClass();

    bool serving = false;
    std::string commandLine;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        if (arg == "--serve") {
            serving = true;
            continue;
        }
        commandLine += (commandLine.empty() ? "" : " ") + arg;
    }

    std::unique_ptr<appdesk::AppServer> server;
    if (serving) {
        QApplication::setQuitOnLastWindowClosed(false);
        server = std::make_unique<appdesk::AppServer>();
        if (!server->listen()) return 1;  // one server per user: another one serves already
    }
    std::shared_ptr<appdesk::clsAppManager> own;  // run alone: the program's own manager
    if (!appdesk::mod_Main::Main(serving, commandLine, own)) return 0;
    const int status = app.exec();
    own.reset();
    appdesk::appState() = appdesk::AppState{};
    return status;
}
