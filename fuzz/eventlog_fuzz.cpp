// Event log files (appdesk.xml) from outside: loaded, and saved back when they loaded.
#include "fuzz/FuzzSupport.h"
#include "platform/xml/XmlObjects.h"
#include "shared/eventlog/clsEventLog.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
    static const bool registered = (platform::xml::registerXmlClasses(), true);
    (void)registered;
    static ovfuzz::InputFile file("appdesk.xml");
    const std::string& path = file.write(data, size);
    ovevent::clsEventLog log;
    if (log.LoadEvents(path)) {
        log.AddEvent(std::nullopt, "fuzz", "an event", 48);
        log.SaveEvents(true, path);
    }
    return 0;
}
