/*
 * Gives the log's attribute work a numeric answer instead of an exception: each attribute routine
 * calls the platform's accessor, maps the outcome through resultOf and turns anything thrown into
 * kXmlFailure. SetChildText and CreateXMLDOM have no such guard, so a caller must be ready for
 * their exceptions.
 */
#include "shared/applog/mod_Utility.h"

#include "platform/automation/ObjectFactory.h"
#include "platform/xml/AttributeAccess.h"
#include "platform/xml/XmlObjects.h"

namespace OVAppManager {

using platform::xml::Node;
using platform::xml::NodeType;

namespace {

// The module's result codes for the outcome of an attribute operation.
int32_t resultOf(platform::xml::AttributeOutcome outcome) {
    switch (outcome) {
    case platform::xml::AttributeOutcome::Found:
    case platform::xml::AttributeOutcome::Created: return kXmlDone;
    case platform::xml::AttributeOutcome::NoAttributes:
    case platform::xml::AttributeOutcome::Missing: return kXmlMissing;
    }
    // Reached only by an outcome outside the four named above.
    return kXmlFailure;
}

}  // namespace

int32_t GetAttributeText(const Node& node, const std::string& name, std::string& text) {
    try {
        return resultOf(platform::xml::readAttribute(node, name, text));
    } catch (...) {
        return kXmlFailure;
    }
}

int32_t SetAttributeText(const Node& node, const std::string& name, const std::string& text, bool ab_Create) {
    try {
        // A document node has no attributes of its own, like every node that is not an element.
        return resultOf(platform::xml::writeAttribute(node, name, text, ab_Create));
    } catch (...) {
        return kXmlFailure;
    }
}

int32_t RemoveAttribute(const Node& node, const std::string& name) {
    try {
        return resultOf(platform::xml::removeAttribute(node, name));
    } catch (...) {
        return kXmlFailure;
    }
}

void SetChildText(const Node& node, const std::string& childName, const std::string& text) {
    if (!node) return;
    for (Node child = node.firstChild(); child; child = child.nextSibling()) {
        // The type test skips text nodes, such as the white space that a document loaded with
        // preserveWhiteSpace keeps between its elements.
        if (child.nodeType() == NodeType::Element && child.nodeName() == childName) {
            child.setText(text);
            return;
        }
    }
}

std::shared_ptr<platform::xml::DOMDocumentObject> CreateXMLDOM(bool async, bool validateOnParse, bool resolveExternals,
                                                               bool preserveWhiteSpace) {
    auto document = platform::automation::firstCreatedAs<platform::xml::DOMDocumentObject>(kDocumentProgIds);
    // Set before the caller loads anything, because the options govern how the text is parsed.
    if (document) document->setParserOptions({async, validateOnParse, resolveExternals, preserveWhiteSpace});
    return document;
}

}  // namespace OVAppManager
