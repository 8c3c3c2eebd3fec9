#include "model/core/WriteProperties.h"

#include "model/core/ModelEvents.h"
#include "model/core/PropertyRecords.h"
#include "model/core/mod_XML.h"

namespace kv3dom {

using namespace platform::automation;
using platform::xml::Node;

namespace {

Node requiredChild(const Node& node, const char* name) {
    Node child = node.selectSingleNode(name);
    if (!child) throw ComError(91, "", std::string("The Property element has no ") + name + " child");
    return child;
}

}  // namespace

void WriteProperties(const std::optional<platform::xml::NodeList>& nodes, const std::shared_ptr<Dispatch>& object,
                     bool bFormat, ovdatlib::clsXMLFunctions& x) {
    if (!nodes || !object) return;
    Node current;
    try {
        const int32_t count = object->invoke("iNumProperties", CallKind::PropertyGet).toLong();
        for (const Node node : *nodes) {
            current = node;
            const int32_t id = Variant(node.getAttribute("iID").value_or("")).toLong();
            if (id > count) continue;
            const Node arrayFlag = node.selectSingleNode("bIsArray");
            const bool isArray = arrayFlag && !arrayFlag.text().empty();
            Arg idArg[]{Arg(id)};
            const tProperty p =
                object->invoke("GetPropUDT", CallKind::Method, std::span<Arg>(idArg)).recordAs<tProperty>();
            if (!isArray) {
                Node value = requiredChild(node, "vValue");
                Arg args[]{Arg(id)};
                value.setText(object->invoke("GetPropValue", CallKind::Method, std::span<Arg>(args)).toString());
            }
            if (p.bHasUnits) requiredChild(node, "iUnit").setText(std::to_string(p.iUnit));
            if (!isArray) {
                if (p.iLookupID > 0) requiredChild(node, "iLookupID").setText(std::to_string(p.iLookupID));
                continue;
            }
            Arg arrayArg[]{Arg(id)};
            const int32_t n = object->invoke("GetArrayUDT", CallKind::Method, std::span<Arg>(arrayArg))
                                  .recordAs<tArray>()
                                  .iNumElements;
            // Brought to exactly n elements, so a reload gives the same array.
            if (node.selectNodes("ArrayElement").length() != n) CreateXMLArrayElements(node, n);
            const auto elements = node.selectNodes("ArrayElement");
            for (int32_t i = 0; i < n; ++i) {
                Arg args[]{Arg(id), Arg(i)};
                const Variant v = object->invoke("GetPropValue", CallKind::Method, std::span<Arg>(args));
                const std::string text = bFormat ? Format(v, kResultValueFormat) : v.toString();
                elements.item(i).setText(text);
            }
        }
    } catch (...) {
        x.LogXMLEvent(currentError(), "Project.WriteProperties", 48,
                      object->className() + "." + (current ? current.nodeName() : std::string()));
    }
}

}  // namespace kv3dom
