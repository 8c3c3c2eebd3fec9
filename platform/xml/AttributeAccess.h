#pragma once
// Reading, writing and removing one attribute of a node by name, telling apart a node that has
// no attributes (none, or not an element) from an attribute that is missing. Callers turn the
// outcome into their own result codes. Errors of the layer are raised as XmlError.
#include <string>

#include "platform/xml/Node.h"

namespace platform::xml {

enum class AttributeOutcome {
    NoAttributes,  // no node, or a node without an attribute map
    Missing,       // the node has no attribute of that name (and none was created)
    Found,         // the attribute was there: read, written or removed
    Created,       // the attribute was missing and has been created with the value
};

// The attribute's text into value when Found; value is left alone otherwise.
AttributeOutcome readAttribute(const Node& node, const std::string& name, std::string& value);
// Sets an existing attribute's text; a missing one is created only when create is true (by the
// node's own document).
AttributeOutcome writeAttribute(const Node& node, const std::string& name, const std::string& value, bool create);
// Removes the attribute; a missing one counts as removed (Found).
AttributeOutcome removeAttribute(const Node& node, const std::string& name);

}  // namespace platform::xml
