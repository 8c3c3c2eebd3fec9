// ovvanto1: the concrete mix optimisation program.
#include <QApplication>

#include <filesystem>
#include <string>
#include <vector>

#include "mix/app/ProgramPages.h"
#include "mix/app/frm_Main.h"
#include "mix/app/mod_Globals.h"
#include "mix/app/mod_Main.h"
#include "platform/browser/BrowserEngine.h"
#include "shared/utility/CommandLineText.h"
#include "shared/utility/PathText.h"

int main(int argc, char** argv) {
    platform::browser::initBrowserEngine();
    QApplication app(argc, argv);
    ovvanto1::InstallEventHooks(true);
    // The document model and its installed data live in the library folder beside the programs.
    const std::filesystem::path programs(QCoreApplication::applicationDirPath().toStdString());
    ovvanto1::RegisterLinkedClasses(ovutillib::pathtext::AddDirSep((programs.parent_path() / "lib").string()));
    ovvanto1::RegisterProgramPages();
    const std::vector<std::string> arguments(argv + 1, argv + argc);
    ovvanto1::Main(arguments.empty() ? std::string() : ovutillib::QuoteCommandLine(arguments));
    int rc = 0;
    if (ovvanto1::go_frmMain) rc = QApplication::exec();
    ovvanto1::InstallEventHooks(false);
    return rc;
}
