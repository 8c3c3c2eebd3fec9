/*
 * Makes the layer's documents and style sheet templates available to late-bound callers. One
 * table, kClasses, pairs each ProgID with a creator function, and the ProgID list, the in-process
 * registration and the exported class list are all read from it, so a new row reaches all three. A
 * creator returns a fresh object that wraps its own Document or XslTemplate, and calls by name
 * then go through that object's member table.
 */
#include "platform/xml/XmlObjects.h"

#include <array>

#include "platform/automation/Component.h"
#include "platform/automation/ObjectFactory.h"
#include "platform/xml/XmlError.h"

namespace platform::xml {

using namespace automation;

// The flag is only kept for freeThreaded() to report; both kinds hold a Document made the same
// way.
DOMDocumentObject::DOMDocumentObject(bool freeThreaded) : document_(Document::create()), freeThreaded_(freeThreaded) {}

// Sets all four options, not just those the caller changed: a default ParserOptions turns each of
// them off.
void DOMDocumentObject::setParserOptions(const ParserOptions& options) {
    setAsync(options.async);
    setValidateOnParse(options.validateOnParse);
    setResolveExternals(options.resolveExternals);
    setPreserveWhiteSpace(options.preserveWhiteSpace);
}

void DOMDocumentObject::save(std::string path) {
    try {
        document_->save(path);
    } catch (const XmlError& error) {
        // Late-bound callers receive a ComError, which keeps the number and text of the XmlError.
        // Exceptions of other types pass through as they are.
        throw ComError(error.number(), "platform.xml.DOMDocument", error.what());
    }
}

const MemberTable& DOMDocumentObject::memberTable() const {
    // Built on the first call and shared by all objects of the class. A property takes two entries
    // under one name, a getter to read it and a letter to assign it.
    static const MemberTable table("DOMDocument",
                                   {
                                       getter<&DOMDocumentObject::async>("async"),
                                       letter<&DOMDocumentObject::setAsync>("async"),
                                       getter<&DOMDocumentObject::validateOnParse>("validateOnParse"),
                                       letter<&DOMDocumentObject::setValidateOnParse>("validateOnParse"),
                                       getter<&DOMDocumentObject::resolveExternals>("resolveExternals"),
                                       letter<&DOMDocumentObject::setResolveExternals>("resolveExternals"),
                                       getter<&DOMDocumentObject::preserveWhiteSpace>("preserveWhiteSpace"),
                                       letter<&DOMDocumentObject::setPreserveWhiteSpace>("preserveWhiteSpace"),
                                       method<&DOMDocumentObject::Load>("Load"),
                                       method<&DOMDocumentObject::loadXML>("loadXML"),
                                       method<&DOMDocumentObject::save>("save"),
                                       getter<&DOMDocumentObject::xml>("xml"),
                                   });
    return table;
}

XSLTemplateObject::XSLTemplateObject() : template_(XslTemplate::create()) {}

const MemberTable& XSLTemplateObject::memberTable() const {
    // The table has no entries: a template is used from C++ through xslTemplate().
    static const MemberTable table("XSLTemplate", {});
    return table;
}

namespace {

std::shared_ptr<Dispatch> createDocument() { return std::make_shared<DOMDocumentObject>(false); }
std::shared_ptr<Dispatch> createFreeThreadedDocument() { return std::make_shared<DOMDocumentObject>(true); }
std::shared_ptr<Dispatch> createTemplate() { return std::make_shared<XSLTemplateObject>(); }

// The one table of the layer's classes; class ids are derived from the ProgIDs.
const OvComponentClass kClasses[] = {
    {"MSXML2.DOMDocument.4.0", nullptr, "XML document", &createDocument},
    {"MSXML2.DOMDocument.3.0", nullptr, "XML document", &createDocument},
    {"MSXML2.DOMDocument", nullptr, "XML document", &createDocument},
    {"MSXML.DOMDocument", nullptr, "XML document", &createDocument},
    {"MSXML2.FreeThreadedDOMDocument.4.0", nullptr, "XML document, free-threaded", &createFreeThreadedDocument},
    {"MSXML2.FreeThreadedDOMDocument.3.0", nullptr, "XML document, free-threaded", &createFreeThreadedDocument},
    {"MSXML2.FreeThreadedDOMDocument", nullptr, "XML document, free-threaded", &createFreeThreadedDocument},
    {"MSXML.FreeThreadedDOMDocument", nullptr, "XML document, free-threaded", &createFreeThreadedDocument},
    {"MSXML2.XSLTemplate.4.0", nullptr, "XSL template", &createTemplate},
    {"MSXML2.XSLTemplate.3.0", nullptr, "XSL template", &createTemplate},
    {"MSXML2.XSLTemplate", nullptr, "XSL template", &createTemplate},
};

// Filled from kClasses in row order, so it must stay below that table. The views point at the
// table's own strings.
const std::array<std::string_view, std::size(kClasses)> kProgIds = [] {
    std::array<std::string_view, std::size(kClasses)> ids{};
    for (std::size_t i = 0; i < std::size(kClasses); ++i) ids[i] = kClasses[i].progId;
    return ids;
}();

}  // namespace

// The span refers to a static array, so callers may keep it without copying.
std::span<const std::string_view> xmlClassProgIds() { return kProgIds; }

void registerXmlClasses() {
    // Several ProgIDs share a creator, and each is registered under its own name.
    for (const OvComponentClass& c : kClasses) registerClass(c.progId, c.create);
}

}  // namespace platform::xml

// The library's class list for the object factory and the registration tool (Component.h).
// Written out rather than with OV_COMPONENT_CLASSES so that the table above stays the only one.
extern "C" __attribute__((visibility("default"))) const OvComponentClass* ov_component_classes(int32_t* count) {
    *count = static_cast<int32_t>(std::size(platform::xml::kClasses));
    // The caller gets the static table itself and must not free it; count is written
    // unconditionally, so it must not be null.
    return platform::xml::kClasses;
}
