// Style sheets from outside: compiled and applied to a fixed document within a time limit.
#include <chrono>

#include "fuzz/FuzzSupport.h"
#include "platform/xml/Document.h"
#include "platform/xml/XmlError.h"
#include "platform/xml/XslTemplate.h"

using namespace platform::xml;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
    // Built once and reused as the source of each transformation, so runs differ only in their
    // style sheet.
    static const std::shared_ptr<Document> input = [] {
        auto d = Document::create();
        d->loadXML("<r><a n='1'>x</a><a n='2'>y<b/></a><c>z</c></r>");
        return d;
    }();
    auto sheet = Document::create();
    // Input that does not parse as XML is dropped here, before anything is compiled.
    if (!sheet->loadXML(ovfuzz::text(data, size))) return 0;
    try {
        auto templ = XslTemplate::create();
        templ->setStylesheet(sheet->node());
        auto processor = templ->createProcessor();
        // Has to be set before transform(): a style sheet can call its own templates without end,
        // and 500 ms bounds such a run.
        processor->setTimeLimit(std::chrono::milliseconds(500));
        processor->setInput(input->node());
        processor->transform();
        (void)processor->outputText();
    } catch (const XmlError&) {
    }
    return 0;
}
