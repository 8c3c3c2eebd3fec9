#include "shared/applog/mod_Utility.h"

#include "shared/eventlog/DocumentObjects.h"

namespace OVAppManager {

using platform::xml::Node;
using platform::xml::NodeType;

int32_t GetAttributeText(const Node& node, const std::string& name, std::string& text) {
    try {
        if (!node || !node.attributes()) return kXmlMissing;
        const auto value = node.getAttribute(name);
        if (!value) return kXmlMissing;
        text = *value;
        return kXmlDone;
    } catch (...) {
        return kXmlFailure;
    }
}

int32_t SetAttributeText(const Node& node, const std::string& name, const std::string& text, bool ab_Create) {
    try {
        // A document node has no attributes of its own, like every node that is not an element.
        if (!node || !node.attributes()) return kXmlMissing;
        if (node.getAttribute(name)) {
            Node(node).setAttribute(name, text);
            return kXmlDone;
        }
        if (!ab_Create) return kXmlMissing;
        Node attribute = node.document()->createAttribute(name);
        attribute.setText(text);
        node.attributes().setNamedItem(attribute);
        return kXmlDone;
    } catch (...) {
        return kXmlFailure;
    }
}

int32_t RemoveAttribute(const Node& node, const std::string& name) {
    try {
        if (!node || !node.attributes()) return kXmlMissing;
        node.attributes().removeNamedItem(name);
        return kXmlDone;
    } catch (...) {
        return kXmlFailure;
    }
}

void SetChildText(const Node& node, const std::string& childName, const std::string& text) {
    if (!node) return;
    for (Node child = node.firstChild(); child; child = child.nextSibling()) {
        if (child.nodeType() == NodeType::Element && child.nodeName() == childName) {
            child.setText(text);
            return;
        }
    }
}

std::shared_ptr<platform::xml::DOMDocumentObject> CreateXMLDOM(bool async, bool validateOnParse, bool resolveExternals,
                                                               bool preserveWhiteSpace) {
    auto document = ovevent::firstDocumentObject(kDocumentProgIds);
    if (!document) return nullptr;
    document->setAsync(async);
    document->setValidateOnParse(validateOnParse);
    document->setResolveExternals(resolveExternals);
    document->setPreserveWhiteSpace(preserveWhiteSpace);
    return document;
}

}  // namespace OVAppManager
