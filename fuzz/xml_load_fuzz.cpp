// The XML layer's parser: any input either fails with a parse error or gives a document whose
// text, XPath string values and saved form stay bounded, and whatever it writes loads again.
// What the layer's own writer writes is byte for byte what libxml2's serialiser writes.
#include <cstdlib>
#include <string>

#include "fuzz/FuzzSupport.h"
#include "platform/xml/Document.h"
#include "platform/xml/XmlError.h"
#include "platform/xml/detail/DocState.h"
#include "platform/xml/detail/XmlWriter.h"
#include "platform/xml/tests/Libxml2Text.h"

using platform::xml::Document;
using platform::xml::testing::libxml2Text;

namespace {

// Ends the run where the layer's writer wrote a top-level node or the document otherwise than
// libxml2 does.
void expectLibxml2Text(const Document& doc) {
    const xmlDocPtr raw = doc.state()->doc;
    for (xmlNodePtr top = raw->children; top; top = top->next) {
        std::string own;
        if (platform::xml::detail::appendNodeXml(own, top) && own != libxml2Text(top)) std::abort();
    }
    std::string own;
    if (platform::xml::detail::appendDocumentXml(own, raw, "UTF-8") &&
        own != libxml2Text(reinterpret_cast<xmlNodePtr>(raw)))
        std::abort();
}

}  // namespace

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
    expectLibxml2Text(*doc);
    const std::string saved = doc->xml();
    auto again = Document::create();
    again->setPreserveWhiteSpace(true);
    if (!again->loadXML(saved)) std::abort();  // what the layer writes must load again
    return 0;
}
