// ovregsvr: registers (or with -u unregisters) the classes of component libraries in the
// registry's classes root.
//
//   ovregsvr [-u] [-s] [--install] <library>...
//   ovregsvr [-s] [--install] --server <ProgID> <program>
//
// --server registers the ProgID as a class served by the program (an out-of-process server).
// -u unregisters, -s prints nothing on success, --install writes the install's machine hive
// (OV_MACHINE_REGISTRY_DIR) itself instead of the user's overlay, as the build does for the
// build tree. Exit status: 0 success, 1 a library failed, 2 bad usage.
#include <cstdio>
#include <string>
#include <string_view>
#include <vector>

#include "platform/automation/ComponentRegistration.h"

namespace {

int usage() {
    std::fprintf(stderr,
                 "usage: ovregsvr [-u] [-s] [--install] <library>...\n"
                 "       ovregsvr [-s] [--install] --server <ProgID> <program>\n");
    return 2;
}

}  // namespace

int main(int argc, char** argv) {
    bool unregister = false, silent = false;
    platform::registry::Locations locations = platform::registry::Locations::fromEnvironment();
    std::vector<std::string> libraries;
    std::string serverProgId;
    for (int i = 1; i < argc; ++i) {
        std::string_view a = argv[i];
        if (a == "--server" && i + 1 < argc) serverProgId = argv[++i];
        else if (a == "-u" || a == "/u") unregister = true;
        else if (a == "-s" || a == "/s") silent = true;
        else if (a == "--install") locations.writeMachineInstall = true;
        else if (!a.empty() && a[0] == '-') return usage();
        else libraries.emplace_back(a);
    }
    if (libraries.empty()) return usage();

    platform::registry::Store store(locations);
    if (!serverProgId.empty()) {
        if (unregister || libraries.size() != 1) return usage();
        try {
            const auto c = platform::automation::registerLocalServer(serverProgId, {}, libraries[0], store);
            if (!silent) std::printf("registered %s %s\n", c.progId.c_str(), c.classId.c_str());
            return 0;
        } catch (const std::exception& e) {
            std::fprintf(stderr, "ovregsvr: %s: %s\n", libraries[0].c_str(), e.what());
            return 1;
        }
    }
    int status = 0;
    for (const std::string& library : libraries) {
        try {
            auto classes = unregister ? platform::automation::unregisterComponent(library, store)
                                      : platform::automation::registerComponent(library, store);
            if (!silent)
                for (const auto& c : classes)
                    std::printf("%s %s %s\n", unregister ? "unregistered" : "registered", c.progId.c_str(),
                                c.classId.c_str());
        } catch (const std::exception& e) {
            std::fprintf(stderr, "ovregsvr: %s: %s\n", library.c_str(), e.what());
            status = 1;
        }
    }
    return status;
}
