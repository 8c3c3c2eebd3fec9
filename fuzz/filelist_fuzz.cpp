// The application manager's file list (appdesk.xml) from outside, loaded into its file
// collection as the manager loads it at start.
#include "fuzz/FuzzSupport.h"
#include "platform/xml/XmlObjects.h"
#include "shared/utility/MessageBoxHook.h"
#include "tools/appmanager/AppState.h"
#include "tools/appmanager/mod_Main.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
    static ovfuzz::InputFile file("appdesk.xml");
    static const bool ready = [] {
        platform::xml::registerXmlClasses();
        ovutillib::setMessageBoxHook([](const std::string&, int32_t, const std::string&) { return 1; });
        return true;
    }();
    (void)ready;
    file.write(data, size);
    appdesk::mod_Main::LoadAppDeskFile(file.path());
    return 0;
}
