/*
 * Reads and writes property values held as child elements of an XML node, and sizes a node's
 * array. The readers and the writer share one lookup, so a null node and a missing child have the
 * same outcome for a caller.
 */
#include "mix/model/mod_XML.h"

#include "mix/model/ApplicationServices.h"
#include "mix/model/mod_Utility.h"
#include "platform/xml/Document.h"
#include "shared/eventlog/ErrObject.h"

namespace ovvantodom {

using platform::automation::Variant;
using platform::xml::Node;

namespace {

constexpr const char* kArrayElement = "ArrayElement";

Node childOf(const Node& node, const std::string& sName) {
    if (!node) return {};
    return node.selectSingleNode(sName);
}

}  // namespace

// On False, or when the conversion raises, value keeps its former content.
bool GetNodeValue(const Node& node, const std::string& sName, int32_t iType, Variant& value) {
    const Node child = childOf(node, sName);
    if (!child) return false;
    value = ConvertToType(Variant(child.text()), iType);
    return true;
}

void SetNodeText(const Node& node, const std::string& sName, const std::string& sText) {
    Node child = childOf(node, sName);
    if (child) child.setText(sText);
}

// Empty can also come from a child that is present, such as a text that is no date read as type 7;
// GetNodeValue tells the two cases apart.
Variant GetChildValue(const Node& node, const std::string& sName, int32_t iType) {
    const Node child = childOf(node, sName);
    if (!child) return Variant();
    return ConvertToType(Variant(child.text()), iType);
}

void CreateXMLArrayElements(const ApplicationServices& app, const Node& node, int32_t n) {
    if (!node) return;
    Node target = node;
    try {
        std::vector<Node> elements = target.selectNodes(kArrayElement).toVector();
        auto count = static_cast<int32_t>(elements.size());
        if (count < n) {
            // A Document node has no owner document, so it has to supply itself as the maker of
            // the element.
            const auto document =
                node.nodeType() == platform::xml::NodeType::Document ? node.document() : node.ownerDocument();
            const Node first = target.appendChild(document->createElement(kArrayElement));
            // The element just appended counts as one: with count 1 and n 4, i takes 2 and 3,
            // which gives 1 + 1 + 2 = 4.
            for (int32_t i = count + 1; i < n; ++i) target.appendChild(first.cloneNode(true));
        }
        // The second condition ends the loop at no children when n is negative.
        while (count > n && count > 0) {
            target.removeChild(elements[static_cast<std::size_t>(count - 1)]);
            --count;
        }
    } catch (...) {
        app.logEvent(ovevent::currentErrObject(), "mod_XML.CreateXMLArrayElements", "");
    }
}

}  // namespace ovvantodom
