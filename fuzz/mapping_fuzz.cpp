// The data library's XML object reader: a document from outside fills an object tree.
#include "fuzz/FuzzSupport.h"
#include "platform/xml/XmlObjects.h"
#include "shared/datalib/clsXMLFunctions.h"
#include "shared/datalib/tests/MappingClasses.h"
#include "shared/eventlog/clsEventLog.h"

using namespace datalib_test;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
    static const bool registered = (platform::xml::registerXmlClasses(), true);
    (void)registered;
    auto xml = std::make_shared<ovdatlib::clsXMLFunctions>();
    auto log = std::make_shared<ovevent::clsEventLog>();
    xml->setClsEventLog(log);
    const std::string text = ovfuzz::text(data, size);
    if (text.find('<') == std::string::npos) return 0;  // a text without "<" is a file name
    platform::automation::Variant input(text);
    if (!xml->LoadXMLData(input)) return 0;
    platform::xml::Node root = xml->clsXMLDOM()->document()->documentElement();
    auto project = std::make_shared<TestProject>();
    xml->ReadFromDOM(project, {}, &root);
    return 0;
}
