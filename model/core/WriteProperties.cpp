/*
 * Copies an object's property values into the matching Property elements, reading the object only
 * through late-bound calls. For each element the property record decides whether units and a
 * lookup id are written, and the element's own bIsArray child decides between one vValue and a run
 * of ArrayElement texts. Errors end the loop and are logged, not passed on, so the caller gets no
 * signal.
 */
#include "model/core/WriteProperties.h"

#include <span>

#include "model/core/ModelEvents.h"
#include "model/core/PropertyRecords.h"
#include "model/core/mod_XML.h"

namespace kv3dom {

using namespace platform::automation;
using platform::xml::Node;

namespace {

// Turns an absent child into error 91 that names it, instead of working on an empty node.
Node requiredChild(const Node& node, const char* name) {
    Node child = node.selectSingleNode(name);
    if (!child) throw ComError(91, "", std::string("The Property element has no ") + name + " child");
    return child;
}

// A member of the written object called by dispatch id: its name is looked up at the first
// call and kept for the others; the call and its errors are those of the call by name.
class MemberCall {
public:
    // Keeps a reference and the bare name pointer, so the object and the name text must outlive
    // this helper; the callers here pass string literals.
    MemberCall(Dispatch& object, const char* name, CallKind kind) : object_(object), name_(name), kind_(kind) {}

    Variant operator()(std::span<Arg> args = {}) {
        if (!id_) {
            id_ = object_.idOfName(name_);
            if (!id_) raiseMemberNotFound(object_, name_);
        }
        return object_.invokeNamed(*id_, name_, kind_, args);
    }

private:
    Dispatch& object_;
    const char* name_;
    CallKind kind_;
    std::optional<DispId> id_;
};

}  // namespace

void WriteProperties(const std::optional<platform::xml::NodeList>& nodes, const std::shared_ptr<Dispatch>& object,
                     bool bFormat, ovdatlib::clsXMLFunctions& x) {
    if (!nodes || !object) return;
    // Declared outside the try so the handler can name the element being written; it is still
    // empty if the failure comes before the loop.
    Node current;
    try {
        const int32_t count = object->invoke("iNumProperties", CallKind::PropertyGet).toLong();
        MemberCall getPropUDT(*object, "GetPropUDT", CallKind::Method);
        MemberCall getPropValue(*object, "GetPropValue", CallKind::Method);
        MemberCall getArrayUDT(*object, "GetArrayUDT", CallKind::Method);
        for (const Node node : *nodes) {
            current = node;
            const int32_t id = Variant(node.getAttribute("iID").value_or("")).toLong();
            if (id > count) continue;
            const Node arrayFlag = node.selectSingleNode("bIsArray");
            // Any non-empty text marks an array, whatever the text says.
            const bool isArray = arrayFlag && !arrayFlag.text().empty();
            Arg idArg[]{Arg(id)};
            const tProperty p = getPropUDT(idArg).recordAs<tProperty>();
            if (!isArray) {
                Node value = requiredChild(node, "vValue");
                Arg args[]{Arg(id)};
                value.setText(getPropValue(args).toString());
            }
            if (p.bHasUnits) requiredChild(node, "iUnit").setText(std::to_string(p.iUnit));
            if (!isArray) {
                // Lookup ids are written for single values only; arrays go on to their elements.
                if (p.iLookupID > 0) requiredChild(node, "iLookupID").setText(std::to_string(p.iLookupID));
                continue;
            }
            Arg arrayArg[]{Arg(id)};
            const int32_t n = getArrayUDT(arrayArg).recordAs<tArray>().iNumElements;
            // Brought to exactly n elements, so a reload gives the same array.
            if (node.selectNodes("ArrayElement").length() != n) CreateXMLArrayElements(node, n);
            // Selected again after the resize, because the earlier selection may hold a different
            // number of elements.
            const auto elements = node.selectNodes("ArrayElement");
            for (int32_t i = 0; i < n; ++i) {
                Arg args[]{Arg(id), Arg(i)};
                const Variant v = getPropValue(args);
                // bFormat affects array values only; a single value above is written with toString
                // in both cases.
                const std::string text = bFormat ? Format(v, kResultValueFormat) : v.toString();
                elements.item(i).setText(text);
            }
        }
    } catch (...) {
        // Elements written before the failure keep their new texts.
        x.LogXMLEvent(currentError(), "Project.WriteProperties", 48,
                      object->className() + "." + (current ? current.nodeName() : std::string()));
    }
}

}  // namespace kv3dom
