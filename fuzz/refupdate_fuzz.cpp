// The update server's answer to the reference viewer: the body read as the HTTP layer's answer
// document (loadXML of the parser class), the root and its version read as the viewer reads
// them.
#include "fuzz/FuzzSupport.h"
#include "platform/automation/ObjectFactory.h"
#include "platform/xml/XmlObjects.h"
#include "tools/refdb/RefVersion.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
    static const bool registered = (platform::xml::registerXmlClasses(), true);
    (void)registered;
    auto object = platform::automation::createObject("MSXML2.DOMDocument.4.0");
    if (!object) ::abort();
    object->invoke("loadXML", platform::automation::CallKind::Method,
                   {platform::automation::Variant(ovfuzz::text(data, size))});
    const auto document = std::dynamic_pointer_cast<platform::xml::DOMDocumentObject>(object);
    if (!document) return 0;
    const auto root = document->document()->documentElement();
    if (!root) return 0;
    (void)root.nodeName();
    if (const auto version = root.selectSingleNode("version")) (void)ovrefdb::VersionNumber(version.text());
    return 0;
}
