// The second instance of the hand-over test: looks for the running instance of a program and
// hands it a text.
//   ovutillib_handover_helper <program> <class> <title> args <argument>...   quoted command line
//   ovutillib_handover_helper <program> <class> <title> raw <text>           the text as it is
// Exit code 0 when a window was found (and the text sent), 2 when none was found.
#include <QCoreApplication>

#include <cstdio>
#include <string>
#include <vector>

#include "shared/utility/CommandLineText.h"
#include "shared/utility/clsOVWindowLibrary.h"

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    if (argc < 5) return 3;
    const std::string program = argv[1], cls = argv[2], title = argv[3], mode = argv[4];
    std::vector<std::string> args(argv + 5, argv + argc);
    std::string text =
        mode == "raw" ? (args.empty() ? std::string() : args.front()) : ovutillib::QuoteCommandLine(args);

    ovutillib::clsOVWindowLibrary library;
    const int32_t hWnd = library.OVFindWindowByCaption(cls, title, program);
    if (hWnd <= 0) return 2;
    const bool result = library.SendStringData(hWnd, text);  // the receiver answers 0: False
    std::printf("%s\n", result ? "True" : "False");
    return 0;
}
