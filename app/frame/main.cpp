// kestravo3: the pavement analysis program.
#include <QApplication>

#include <string>
#include <vector>

#include "app/frame/frm_Options.h"
#include "app/frame/mod_Main.h"
#include "app/frame/views/ViewFactory.h"
#include "platform/system/YieldHook.h"

// Installs the hooks and registrations that start-up may rely on, runs start-up, and enters the
// event loop only if gMDI is set afterwards; otherwise the process ends with status 0.
int main(int argc, char** argv) {
    QApplication app(argc, argv);
    platform::system::setYieldHook([] {
        QCoreApplication::processEvents();
        return 0;
    });
    kestravo3::RegisterProgramClasses();
    kestravo3::RegisterViews();
    kestravo3::mod_Main::setOptionsDialog(&kestravo3::ShowOptionsDialog);
    kestravo3::StartupSettings settings;
    settings.programFolder = QCoreApplication::applicationDirPath().toStdString();
    // Skips argv[0], so "prog a b" passes on just a and b.
    settings.commandLine = kestravo3::CommandLineOf(std::vector<std::string>(argv + 1, argv + argc));
    kestravo3::mod_Main::Main(settings);
    int status = 0;
    if (kestravo3::gMDI) status = QApplication::exec();
    // Cleared while app still exists, so no later yield pumps events during its destruction.
    platform::system::setYieldHook({});
    return status;
}
