// The XML layer's parser: any input either fails with a parse error or gives a document whose
// text, XPath string values and saved form stay bounded, and whatever it writes loads again.
#include <cstdlib>

#include "fuzz/FuzzSupport.h"
#include "platform/xml/Document.h"
#include "platform/xml/XmlError.h"

using platform::xml::Document;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
    auto doc = Document::create();
    doc->setPreserveWhiteSpace(size > 0 && (data[0] & 1));
    if (!doc->loadXML(ovfuzz::text(data, size))) return 0;
    try {
        (void)doc->documentElement().text();
        for (const char* query : {"//*", "//@*", "//text()", "string(/)", "//*[1]"}) {
            const auto nodes = doc->selectNodes(query);
            for (long i = 0; i < nodes.length() && i < 64; ++i) (void)nodes.item(i).text();
        }
    } catch (const platform::xml::XmlError&) {
    }
    const std::string saved = doc->xml();
    auto again = Document::create();
    again->setPreserveWhiteSpace(true);
    if (!again->loadXML(saved)) std::abort();  // what the layer writes must load again
    return 0;
}
