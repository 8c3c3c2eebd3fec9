/*
 * Each function goes from the node to its attribute map and stops with NoAttributes when either is
 * empty. Reading and writing then look the name up, so Missing is reported only for a node that
 * can hold attributes. Results are returned as outcomes, and errors raised by the calls underneath
 * pass through.
 */
#include "platform/xml/AttributeAccess.h"

#include "platform/xml/Document.h"

namespace platform::xml {

AttributeOutcome readAttribute(const Node& node, const std::string& name, std::string& value) {
    if (!node) return AttributeOutcome::NoAttributes;
    const NamedNodeMap attributes = node.attributes();
    if (!attributes) return AttributeOutcome::NoAttributes;
    const Node attribute = attributes.getNamedItem(name);
    if (!attribute) return AttributeOutcome::Missing;
    value = attribute.text();
    return AttributeOutcome::Found;
}

AttributeOutcome writeAttribute(const Node& node, const std::string& name, const std::string& value, bool create) {
    if (!node) return AttributeOutcome::NoAttributes;
    NamedNodeMap attributes = node.attributes();
    if (!attributes) return AttributeOutcome::NoAttributes;
    Node attribute = attributes.getNamedItem(name);
    if (attribute) {
        attribute.setText(value);
        return AttributeOutcome::Found;
    }
    // Nothing has been changed up to here, so a refused creation leaves the node as it was.
    if (!create) return AttributeOutcome::Missing;
    // The node's own document creates it (document() is the node itself for a document).
    attribute = node.document()->createAttribute(name);
    // The attribute gets its text while still outside the element; setNamedItem is what puts it
    // there.
    attribute.setText(value);
    attributes.setNamedItem(attribute);
    return AttributeOutcome::Created;
}

AttributeOutcome removeAttribute(const Node& node, const std::string& name) {
    if (!node) return AttributeOutcome::NoAttributes;
    NamedNodeMap attributes = node.attributes();
    if (!attributes) return AttributeOutcome::NoAttributes;
    attributes.removeNamedItem(name);
    return AttributeOutcome::Found;
}

}  // namespace platform::xml
