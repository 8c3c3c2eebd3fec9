#include "shared/datalib/clsXMLFunctions.h"

#include <string_view>
#include <vector>

#include "platform/automation/ComError.h"

namespace ovdatlib {

using namespace platform::automation;
namespace xml = platform::xml;

namespace {

constexpr const char* kCrLf = "\r\n";
constexpr int32_t kEventWarning = 48;
constexpr std::size_t kMaxCallArguments = 6;
constexpr int32_t kObjectNotSet = 91;

[[noreturn]] void raiseObjectNotSet() {
    throw ComError(kObjectNotSet, "", "Object variable or With block variable not set");
}

Dispatch& requireObject(const std::shared_ptr<Dispatch>& object) {
    if (!object) raiseObjectNotSet();
    return *object;
}

std::optional<CallKind> callKindOf(int32_t callType) {
    switch (callType) {
        case 1: return CallKind::Method;
        case 2: return CallKind::PropertyGet;
        case 4: return CallKind::PropertyLet;
        case 8: return CallKind::PropertySet;
        default: return std::nullopt;
    }
}

std::string typeNameOf(const std::shared_ptr<Dispatch>& object) { return TypeName(Variant(object)); }

// An argument's value as text for the log; values without a text form show their kind.
std::string argumentText(const Variant& value) {
    try {
        if (value.isObject() || value.isArray() || value.isNull()) return TypeName(value);
        return value.toString();
    } catch (...) {
        return TypeName(value);
    }
}

}  // namespace

clsXMLFunctions::~clsXMLFunctions() {
    eventLog_.reset();
    document_.reset();
}

// ---- Loading and selecting ----

bool clsXMLFunctions::LoadXMLData(Variant& vData) {
    static const std::string source = "clsXMLFunctions.LoadXMLData";
    try {
        if (!CreateXMLDOM(document_)) {
            addEventDirectly(std::nullopt, source, "Could not create XML Document");
            raiseObjectNotSet();  // the load below has no document: the event of a false load
        }
        const xmldata::Source data = xmldata::classify(vData);
        if (data.kind == xmldata::SourceKind::File) lastFile_ = data.text;
        if (xmldata::load(*document_->document(), data)) return true;
        LogXMLEvent(std::nullopt, source);
    } catch (...) {
        LogXMLEvent(currentError(), source);
    }
    return false;
}

clsXMLFunctions::Node clsXMLFunctions::searchRoot(const Node& ao_SearchNode) const {
    if (ao_SearchNode) return ao_SearchNode;
    if (!document_) raiseObjectNotSet();
    return document_->document()->node();
}

clsXMLFunctions::Node clsXMLFunctions::SelectNode(const std::string& sPattern, const Node& ao_SearchNode) {
    try {
        return searchRoot(ao_SearchNode).selectSingleNode(sPattern);
    } catch (...) {
        LogXMLEvent(currentError(), "DataLibrary.SelectNode");
    }
    return {};
}

std::optional<clsXMLFunctions::NodeList> clsXMLFunctions::SelectNodes(const std::string& sPattern,
                                                                      const Node& ao_SearchNode) {
    try {
        return searchRoot(ao_SearchNode).selectNodes(sPattern);
    } catch (...) {
        LogXMLEvent(currentError(), "DataLibrary.SelectNodes");
    }
    return std::nullopt;
}

bool clsXMLFunctions::RemoveNode(const std::string& sPattern, const Node& ao_SearchNode) {
    try {
        Node found = searchRoot(ao_SearchNode).selectSingleNode(sPattern);
        if (!found) return false;
        Node parent = found.parentNode();
        if (!parent) return false;
        parent.removeChild(found);
        return true;
    } catch (...) {
        LogXMLEvent(currentError(), "clsXMLFunctions.RemoveNode");
    }
    return false;
}

// ---- Attributes ----

std::string clsXMLFunctions::GetAttribute(const Node& ao_XMLDOMNode, const std::string& sAttributeName) {
    try {
        if (!ao_XMLDOMNode) return {};
        const xml::NamedNodeMap attributes = ao_XMLDOMNode.attributes();
        if (!attributes) return {};
        const Node attribute = attributes.getNamedItem(sAttributeName);
        return attribute ? attribute.text() : std::string();
    } catch (...) {
        LogXMLEvent(currentError(), "DataLibrary.GetAttribute - " + sAttributeName);
    }
    return {};
}

void clsXMLFunctions::SetAttribute(const Node& ao_XMLDOMNode, const std::string& sAttributeName,
                                   const std::string& sValue, bool bAutoCreate) {
    try {
        if (!ao_XMLDOMNode) raiseObjectNotSet();
        xml::NamedNodeMap attributes = ao_XMLDOMNode.attributes();
        Node attribute = attributes.getNamedItem(sAttributeName);
        if (attribute) {
            attribute.setText(sValue);
        } else if (bAutoCreate) {
            // The attribute always comes from the held document, whatever the node's document.
            if (!document_) raiseObjectNotSet();
            attribute = document_->document()->createAttribute(sAttributeName);
            attribute.setText(sValue);
            attributes.setNamedItem(attribute);
        }
    } catch (...) {
        LogXMLEvent(currentError(), "DataLibrary.SetAttribute - " + sAttributeName);
    }
}

// ---- Logging ----

void clsXMLFunctions::addEventDirectly(const ErrInfo& err, const std::string& source,
                                       const std::string& description) {
    try {
        if (eventLog_) eventLog_->AddEvent(err, source, description, kEventWarning);
    } catch (...) {
        // Without a usable log the failure stays silent.
    }
}

void clsXMLFunctions::LogXMLEvent(const ErrInfo& ao_ErrObject, const std::string& sSource, int32_t iType,
                                  const std::string& sDescription) {
    try {
        const xml::ParseError* parseError = document_ ? &document_->document()->parseError() : nullptr;
        const std::string reason = parseError ? parseError->reason : std::string();
        if (!reason.empty()) {
            std::string description = reason;
            if (description.size() >= 2 && description.compare(description.size() - 2, 2, kCrLf) == 0) {
                description.resize(description.size() - 2);
                description += kCrLf + std::string("File: ") + lastFile_;
                description += kCrLf + std::string("Line: ") + std::to_string(parseError->Line);
                description += kCrLf + std::string("Column: ") + std::to_string(parseError->linepos);
            }
            if (!eventLog_) return;
            auto event = eventLog_->AddEvent(ao_ErrObject, sSource, description, iType);
            if (event && event->iNumber() == 0) event->iNumber(parseError->errorCode);
        } else {
            const std::string description =
                errDescription(ao_ErrObject) + kCrLf + sDescription + kCrLf + "File: " + lastFile_;
            if (eventLog_) eventLog_->AddEvent(ao_ErrObject, sSource, description, kEventWarning);
        }
    } catch (...) {
        // No error leaves the object.
    }
}

// ---- Calls by name ----

Variant clsXMLFunctions::OVCallByName(const DispatchPtr& ao_cls, const std::string& sProcName, int32_t CallType,
                                      SafeArray* sArgs) {
    std::vector<Arg> args;
    std::vector<Variant> copies;  // elements of an array that does not hold Variants
    try {
        if (sArgs && sArgs->dims() > 0) {
            const int64_t count = int64_t{sArgs->upperBound(1)} - sArgs->lowerBound(1) + 1;
            if (count > static_cast<int64_t>(kMaxCallArguments)) return {};
            if (sArgs->elementType() == VarType::Variant) {
                Variant* elements = sArgs->data<Variant>();
                for (int64_t i = 0; i < count; ++i) args.push_back(Arg::byRef(elements[i]));
            } else {
                for (int32_t i = 0; i < count; ++i) copies.push_back(sArgs->get({sArgs->lowerBound(1) + i}));
                for (Variant& copy : copies) args.push_back(Arg::byRef(copy));
            }
        }
        const auto kind = callKindOf(CallType);
        if (!kind) throw ComError(errors::InvalidProcedureCall, "", "Invalid procedure call or argument");
        return requireObject(ao_cls).invoke(sProcName, *kind, std::span<Arg>(args));
    } catch (...) {
        const ErrInfo err = currentError();
        std::string values;
        for (std::size_t i = 0; i < args.size(); ++i) {
            if (i) values += '\t';
            values += argumentText(args[i].value());
        }
        addEventDirectly(err, "DataLibrary.OVCallByName",
                         errDescription(err) + kCrLf + "CallByName" + kCrLf + typeNameOf(ao_cls) + "." + sProcName +
                             kCrLf + "CallType: " + std::to_string(CallType) + kCrLf + values);
    }
    return {};
}

clsXMLFunctions::DispatchPtr clsXMLFunctions::OVCallByNameObject(const DispatchPtr& target, const std::string& name) {
    if (name.empty()) return nullptr;
    try {
        return requireObject(target).invoke(name, CallKind::PropertyGet).toObject();
    } catch (...) {
        addEventDirectly(currentError(), "DataLibrary.OVCallByNameObject",
                         std::string("CallByNameObject") + kCrLf + typeNameOf(target) + "." + name);
    }
    return nullptr;
}

void clsXMLFunctions::callByName(const DispatchPtr& target, const std::string& name, int32_t callType,
                                 std::vector<Variant> values) {
    if (values.empty()) {
        OVCallByName(target, name, callType);
        return;
    }
    SafeArray args = SafeArray::ofVariants(std::move(values));
    OVCallByName(target, name, callType, &args);
}

void clsXMLFunctions::letByName(const DispatchPtr& target, const std::string& name, std::vector<Variant> values) {
    callByName(target, name, 4, std::move(values));
}

// ---- The XML-to-object reader ----

bool clsXMLFunctions::ReadFromDOM(const DispatchPtr& ao_TargetObject, const std::string& sFile,
                                  Node* ao_XMLDOMNode) {
    try {
        Node start = ao_XMLDOMNode ? *ao_XMLDOMNode : Node();
        if (!sFile.empty()) {
            Variant file(sFile);
            if (!LoadXMLData(file)) return false;
            start = document_->document()->documentElement();
            if (ao_XMLDOMNode) *ao_XMLDOMNode = start;
        }
        ReadNextNode(start, ao_TargetObject);
        // Without a log there is no marker to return, and nowhere to report that.
        return eventLog_ && eventLog_->bClear();
    } catch (...) {
        // The levels trap their own failures; nothing else is left to fail.
    }
    return false;
}

void clsXMLFunctions::ReadNextNode(const Node& node, const DispatchPtr& target) {
    std::string childName;
    try {
        if (!node) return;
        const NodeList children = node.childNodes();
        const int32_t count = children.length();
        const std::string objectType = GetAttribute(node, "ObjectType");

        if (objectType == "Collection") {
            const bool useSavedKeys = Variant(GetAttribute(node, "UseSavedKeys")).toBoolean();
            for (int32_t i = 0; i < count; ++i) {
                const Node child = children.item(i);
                childName = child.baseName();
                const std::string childType = GetAttribute(child, "ObjectType");
                if (childType == "CollectionItem") {
                    const std::string key = useSavedKeys ? GetAttribute(child, "Key") : std::string();
                    const DispatchPtr item = requireObject(target).invoke("Add", CallKind::Method, {Arg(key)}).toObject();
                    ReadNextNode(child, item);
                } else if (childType == "Property") {
                    letByName(target, childName, {Variant(child.text())});
                } else if (childType == "Array") {
                    ReadNextNode(child, target);
                } else if (childType != "none") {
                    ReadNextNode(child, OVCallByNameObject(target, childName));
                }
            }
        } else if (objectType == "Class" || objectType == "CollectionItem") {
            for (int32_t i = 0; i < count; ++i) {
                const Node child = children.item(i);
                childName = child.baseName();
                const std::string childType = GetAttribute(child, "ObjectType");
                if (childType == "Property") {
                    letByName(target, childName, {GetTypedNodeValue(child)});
                } else if (childType == "Array") {
                    ReadNextNode(child, target);
                } else if (childType == "Method") {
                    CallNodeMethod(child, target);
                } else if (childType != "none") {
                    ReadNextNode(child, OVCallByNameObject(target, childName));
                }
            }
        } else if (objectType == "Array") {
            const std::string arrayName = node.baseName();
            for (int32_t i = 0; i < count; ++i) {
                const Node child = children.item(i);
                childName = child.baseName();
                letByName(target, arrayName, {Variant(GetAttribute(child, "Index")), Variant(child.text())});
            }
        }
    } catch (...) {
        LogXMLEvent(currentError(), "DataLibrary.ReadNextNode", -1,
                    typeNameOf(target) + "." + childName);
    }
}

void clsXMLFunctions::CallNodeMethod(const Node& node, const DispatchPtr& target) {
    const std::string name = node.baseName();
    const NodeList children = node.childNodes();
    const int32_t count = children.length();
    std::vector<Variant> values;
    if (count > static_cast<int32_t>(kMaxCallArguments)) return;
    for (int32_t i = 0; i < count; ++i) {
        const Node child = children.item(i);
        values.push_back(count == static_cast<int32_t>(kMaxCallArguments) ? GetTypedNodeValue(child)
                                                                          : Variant(child.text()));
    }
    callByName(target, name, 1, std::move(values));
}

Variant clsXMLFunctions::GetTypedNodeValue(const Node& node) {
    const Variant text(node.text());
    const std::string dataType = GetAttribute(node, "DataType");
    if (dataType == "String") return text;
    if (dataType == "Long") return IsNumeric(text) ? Variant(text.toLong()) : Variant();
    if (dataType == "Boolean") return text.text().empty() ? Variant() : Variant(text.toBoolean());
    if (dataType == "Single") return IsNumeric(text) ? Variant(text.toSingle()) : Variant();
    if (dataType == "Date") return IsDate(text) ? Variant::fromDate(text.toDate()) : Variant();
    return {};
}

// ---- Late binding ----

bool clsXMLFunctions::ReadFromDOMLate(DispatchPtr ao_TargetObject, std::optional<std::string> sFile) {
    return ReadFromDOM(ao_TargetObject, sFile.value_or(std::string()));
}

Variant clsXMLFunctions::OVCallByNameLate(DispatchPtr ao_cls, std::string sProcName, int32_t CallType,
                                          Variant& sArgs) {
    if (sArgs.isArray()) return OVCallByName(ao_cls, sProcName, CallType, &sArgs.array());
    return OVCallByName(ao_cls, sProcName, CallType);
}

const MemberTable& clsXMLFunctions::memberTable() const {
    static const MemberTable table("clsXMLFunctions", {
        getter<&clsXMLFunctions::clsXMLDOM>("clsXMLDOM"),
        getter<&clsXMLFunctions::clsEventLog>("clsEventLog"),
        setter<&clsXMLFunctions::setClsEventLog>("clsEventLog"),
        method<&clsXMLFunctions::LoadXMLData>("LoadXMLData"),
        method<&clsXMLFunctions::ReadFromDOMLate>("ReadFromDOM"),
        method<&clsXMLFunctions::OVCallByNameLate>("OVCallByName"),
    });
    return table;
}

}  // namespace ovdatlib
