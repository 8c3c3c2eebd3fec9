// XPath expressions from outside against a fixed project document.
#include "fuzz/FuzzSupport.h"
#include "platform/xml/Document.h"
#include "platform/xml/XmlError.h"

using platform::xml::Document;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
    // Parsed once, on the first input, and kept for all later ones, which only query it.
    static const std::shared_ptr<Document> doc = [] {
        auto d = Document::create();
        d->loadXML(
            "<Project a='1'><Class sName='clsProjectEnv'><Property sName='sSiteName'><vValue>Austin</vValue>"
            "</Property></Class><Class sName='x'><Property/><Property b='2'>t</Property></Class></Project>");
        return d;
    }();
    try {
        const auto nodes = doc->selectNodes(ovfuzz::text(data, size));
        // Reads at most 64 matches, items 0 to 63. An XmlError ends the input quietly; an
        // exception of another type would leave the function and stop the run.
        for (long i = 0; i < nodes.length() && i < 64; ++i) (void)nodes.item(i).text();
    } catch (const platform::xml::XmlError&) {
    }
    return 0;
}
