/*
 * Turns an XML element tree into calls by member name on a tree of objects. readNextNode walks the
 * elements and hands each action to the ReaderSteps it is given; typedValue, attributeText and
 * methodArguments read the XML for such steps, and callByName, callByNameWith and childObject make
 * the calls. A failed call goes to the caller's handler and comes back as Empty or null, so that a
 * read can go on past it. xmlEventDescription words a failure for a log. No state is kept between
 * calls.
 */
#include "shared/datalib/XmlReaderRules.h"

#include <span>
#include <string_view>

#include "platform/automation/ComError.h"

namespace ovdatlib::xmlreader {

using namespace platform::automation;
namespace xml = platform::xml;

namespace {

constexpr std::string_view kCrLf = "\r\n";

// Only the single values have a kind. A combination such as 3 (1 + 2) gives none, which callByName
// reports as an invalid procedure call.
std::optional<CallKind> callKindOf(int32_t callType) {
    switch (callType) {
    case 1: return CallKind::Method;
    case 2: return CallKind::PropertyGet;
    case 4: return CallKind::PropertyLet;
    case 8: return CallKind::PropertySet;
    default: return std::nullopt;
    }
}

// An argument's value as text for the log; values without a text form show their kind.
std::string argumentText(const Variant& value) {
    // A conversion that raises falls back to the type name, so one awkward argument does not cost
    // the log the rest of the message.
    try {
        if (value.isObject() || value.isArray() || value.isNull()) return TypeName(value);
        return value.toString();
    } catch (...) {
        return TypeName(value);
    }
}

}  // namespace

void raiseObjectNotSet() { throw ComError(91, "", "Object variable or With block variable not set"); }

Variant typedValue(const std::string& text, const std::string& dataType, bool withSingle) {
    // The type names are compared exactly: "long" matches nothing and gives Empty.
    const Variant value(text);
    if (dataType == "String") return value;
    // The test comes before the conversion, so "abc" gives Empty. "3000000000" passes the test but
    // is beyond 32 bits, so toLong raises.
    if (dataType == "Long") return IsNumeric(value) ? Variant(value.toLong()) : Variant();
    if (dataType == "Boolean") return text.empty() ? Variant() : Variant(value.toBoolean());
    if (dataType == "Date") return IsDate(value) ? Variant::fromDate(value.toDate()) : Variant();
    if (withSingle && dataType == "Single") return IsNumeric(value) ? Variant(value.toSingle()) : Variant();
    return {};
}

std::string attributeText(const xml::Node& node, const std::string& name) {
    if (!node) return {};
    const xml::NamedNodeMap attributes = node.attributes();
    if (!attributes) return {};
    const xml::Node attribute = attributes.getNamedItem(name);
    return attribute ? attribute.text() : std::string();
}

std::optional<std::vector<Variant>> methodArguments(const xml::Node& node,
                                                    const std::function<Variant(const xml::Node&)>& typed) {
    const xml::NodeList children = node.childNodes();
    const int32_t count = children.length();
    if (count > static_cast<int32_t>(kMaxCallArguments)) return std::nullopt;
    std::vector<Variant> values;
    for (int32_t i = 0; i < count; ++i) {
        const xml::Node child = children.item(i);
        // The choice depends on the total, not on the position: adding a sixth child turns the
        // first five from plain texts into typed values as well.
        values.push_back(count == static_cast<int32_t>(kMaxCallArguments) ? typed(child) : Variant(child.text()));
    }
    return values;
}

Variant callByName(const std::shared_ptr<Dispatch>& object, const std::string& name, int32_t callType, SafeArray* sArgs,
                   const CallFailure& onFailure) {
    // Both lists live outside the try because the handler below still reads the arguments, which
    // may refer to the copies.
    std::vector<Arg> args;
    std::vector<Variant> copies;  // elements of an array that does not hold Variants
    try {
        if (sArgs && sArgs->dims() > 0) {
            // Computed in 64 bits, since extreme bounds would overflow 32. Bounds 0 to 5 give 6
            // and make the call; 0 to 6 give 7 and return Empty before the call type or the object
            // is checked.
            const int64_t count = int64_t{sArgs->upperBound(1)} - sArgs->lowerBound(1) + 1;
            if (count > static_cast<int64_t>(kMaxCallArguments)) return {};
            if (sArgs->elementType() == VarType::Variant) {
                Variant* elements = sArgs->data<Variant>();
                // These refer to the caller's own elements, so a value the member writes back
                // reaches the caller's array.
                for (int64_t i = 0; i < count; ++i) args.push_back(Arg::byRef(elements[i]));
            } else {
                // All copies are made before any reference is taken, because a growing vector
                // moves its elements. Values written back stay in the copies and are lost to the
                // caller.
                for (int32_t i = 0; i < count; ++i) copies.push_back(sArgs->get({sArgs->lowerBound(1) + i}));
                for (Variant& copy : copies) args.push_back(Arg::byRef(copy));
            }
        }
        const auto kind = callKindOf(callType);
        if (!kind) throw ComError(errors::InvalidProcedureCall, "", "Invalid procedure call or argument");
        if (!object) raiseObjectNotSet();
        return object->invoke(name, *kind, std::span<Arg>(args));
    } catch (...) {
        const ErrInfo err = currentError();
        std::string values;
        for (std::size_t i = 0; i < args.size(); ++i) {
            if (i) values += '\t';
            values += argumentText(args[i].value());
        }
        if (onFailure)
            onFailure(err, errDescription(err) + std::string(kCrLf) + "CallByName" + std::string(kCrLf) +
                               TypeName(Variant(object)) + "." + name + std::string(kCrLf) +
                               "CallType: " + std::to_string(callType) + std::string(kCrLf) + values);
    }
    return {};
}

Variant callByNameWith(const std::shared_ptr<Dispatch>& object, const std::string& name, int32_t callType,
                       std::vector<Variant> values, const CallFailure& onFailure) {
    if (values.empty()) return callByName(object, name, callType, nullptr, onFailure);
    // The list is local, so values that the member writes back are dropped when this returns.
    SafeArray args = SafeArray::ofVariants(std::move(values));
    return callByName(object, name, callType, &args, onFailure);
}

std::shared_ptr<Dispatch> childObject(const std::shared_ptr<Dispatch>& object, const std::string& name,
                                      const CallFailure& onFailure) {
    try {
        if (!object) raiseObjectNotSet();
        // The conversion to an object is inside the try too, so an error it raises is reported
        // like a failed get.
        return object->invoke(name, CallKind::PropertyGet).toObject();
    } catch (...) {
        if (onFailure)
            onFailure(currentError(),
                      std::string("CallByNameObject") + std::string(kCrLf) + TypeName(Variant(object)) + "." + name);
    }
    return nullptr;
}

void readNextNode(const xml::Node& node, const std::shared_ptr<Dispatch>& target, ReaderSteps& steps) {
    // Declared outside the try so that the handler can name the child in hand; it is still empty
    // when the failure came before the first child.
    std::string childName;
    try {
        if (!node) return;
        const xml::NodeList children = node.childNodes();
        const int32_t count = children.length();
        const std::string objectType = steps.attribute(node, "ObjectType");
        const bool skipsNone = steps.skipsNone();

        if (objectType == "Collection") {
            const bool useSavedKeys = steps.usesSavedKeys(steps.attribute(node, "UseSavedKeys"));
            for (int32_t i = 0; i < count; ++i) {
                const xml::Node child = children.item(i);
                childName = child.baseName();
                const std::string childType = steps.attribute(child, "ObjectType");
                if (childType == "CollectionItem") {
                    // The item is made first and then filled by the recursion. Each level has its
                    // own try, so a failure inside the item ends that item's loop and this one
                    // goes on to the next child, unless readFailed itself raises.
                    readNextNode(child, steps.addItem(target, child, useSavedKeys), steps);
                } else if (childType == "Property") {
                    steps.let(target, childName, {Variant(child.text())});
                } else if (childType == "Array") {
                    // The target stays the same object, because an array element stands for an
                    // indexed property of its owner, not for an object of its own.
                    readNextNode(child, target, steps);
                } else if (!(skipsNone && childType == "none")) {
                    readNextNode(child, steps.childObject(target, childName), steps);
                }
            }
        } else if (objectType == "Class" || objectType == "CollectionItem") {
            for (int32_t i = 0; i < count; ++i) {
                const xml::Node child = children.item(i);
                childName = child.baseName();
                const std::string childType = steps.attribute(child, "ObjectType");
                if (childType == "Property") {
                    steps.let(target, childName, {steps.typedValue(child)});
                } else if (childType == "Array") {
                    readNextNode(child, target, steps);
                } else if (childType == "Method") {
                    steps.callMethod(child, target);
                } else if (!(skipsNone && childType == "none")) {
                    // A child without an ObjectType lands here as well and is read as a child
                    // object. A null result is passed on as the target, so the steps must cope
                    // with one.
                    readNextNode(child, steps.childObject(target, childName), steps);
                }
            }
        } else if (objectType == "Array") {
            const std::string arrayName = node.baseName();
            for (int32_t i = 0; i < count; ++i) {
                const xml::Node child = children.item(i);
                childName = child.baseName();
                // Both values go as text: under an element "Scores", a child with Index "2" and
                // text "90" becomes a let of Scores with "2", then "90".
                steps.let(target, arrayName, {Variant(steps.attribute(child, "Index")), Variant(child.text())});
            }
        }
    } catch (...) {
        steps.readFailed(target, childName);
    }
}

std::string xmlEventDescription(const xml::ParseError* parseError, const ErrInfo& err, const std::string& sDescription,
                                const std::string& lastFile, bool& isParseError) {
    const std::string reason = parseError ? parseError->reason : std::string();
    // A parse error with an empty reason counts as none. A reason that is not empty proves
    // parseError is not null, which the lines below rely on.
    isParseError = !reason.empty();
    if (!isParseError)
        return errDescription(err) + std::string(kCrLf) + sDescription + std::string(kCrLf) + "File: " + lastFile;
    std::string description = reason;
    if (description.size() >= 2 && std::string_view(description).substr(description.size() - 2) == kCrLf) {
        description.resize(description.size() - 2);
        description += std::string(kCrLf) + "File: " + lastFile;
        description += std::string(kCrLf) + "Line: " + std::to_string(parseError->Line);
        description += std::string(kCrLf) + "Column: " + std::to_string(parseError->linepos);
    }
    return description;
}

}  // namespace ovdatlib::xmlreader
