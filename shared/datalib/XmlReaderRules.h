#pragma once
// The rules that the XML object readers (this library's clsXMLFunctions and the application
// manager's own) share: typed element values, the arguments of a "Method" element, calls by
// member name with their failure text, and the description of a logged XML failure.
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/automation/Dispatch.h"
#include "platform/xml/Document.h"
#include "platform/xml/Node.h"
#include "shared/datalib/ErrObject.h"
#include "shared/datalib/Export.h"

namespace ovdatlib::xmlreader {

// The most arguments a call by name passes; a longer list makes no call.
inline constexpr std::size_t kMaxCallArguments = 6;

// An element text as its DataType reads it: "String" the text, "Long" a 32-bit integer when the
// text is numeric, "Boolean" a Boolean when the text is not empty, "Date" a date when the text
// reads as one (en-US general dates and ISO 8601), "Single" (only withSingle) a single when
// numeric; anything else, and a text that does not read, Empty. A Long beyond the 32-bit range
// or a Boolean text that is neither a Boolean word nor a number raises, as the conversion does.
OVDAT_API platform::automation::Variant typedValue(const std::string& text, const std::string& dataType,
                                                   bool withSingle);

// The text of the node's attribute; empty for no node, a node without attributes or without
// that attribute.
OVDAT_API std::string attributeText(const platform::xml::Node& node, const std::string& name);

// The arguments of a "Method" element: none for no children, the children's texts for one to
// five, their typed values (typed(child)) for six; nothing (no call) for seven or more.
OVDAT_API std::optional<std::vector<platform::automation::Variant>> methodArguments(
    const platform::xml::Node& node,
    const std::function<platform::automation::Variant(const platform::xml::Node&)>& typed);

// A failed call by name: the error and the description to log, "CallByName" and the call's
// details after the error's own description.
using CallFailure = std::function<void(const ErrInfo& err, const std::string& description)>;

// Calls the member by name with call type 1 (method), 2 (get), 4 (let) or 8 (set), passing the
// elements of sArgs in order by reference (whatever the list's lower bound). No list or an
// empty one: no arguments; more than six elements: no call, no failure. The result is the
// member's value, or Empty after a failure, which goes to onFailure.
OVDAT_API platform::automation::Variant callByName(const std::shared_ptr<platform::automation::Dispatch>& object,
                                                   const std::string& name, int32_t callType,
                                                   platform::automation::SafeArray* sArgs,
                                                   const CallFailure& onFailure);

// A call by name with the values as its arguments (the list callByName takes).
OVDAT_API platform::automation::Variant callByNameWith(const std::shared_ptr<platform::automation::Dispatch>& object,
                                                       const std::string& name, int32_t callType,
                                                       std::vector<platform::automation::Variant> values,
                                                       const CallFailure& onFailure);

// The child object a property get by name returns; nothing after a failure, which goes to
// onFailure with "CallByNameObject", the object's type name, "." and the name.
OVDAT_API std::shared_ptr<platform::automation::Dispatch> childObject(
    const std::shared_ptr<platform::automation::Dispatch>& object, const std::string& name,
    const CallFailure& onFailure);

// The description of an XML failure: with a parse error, its reason (a reason ending in CR LF
// loses it and gets "File: ", "Line: " and "Column: " lines); otherwise the error's
// description, sDescription and "File: " on three lines. isParseError tells which it was.
OVDAT_API std::string xmlEventDescription(const platform::xml::ParseError* parseError, const ErrInfo& err,
                                          const std::string& sDescription, const std::string& lastFile,
                                          bool& isParseError);

// What a reader does at each step of reading an element tree into objects (readNextNode): the
// readers differ in how they read attributes and typed values, make collection items, log,
// and whether an element of ObjectType "none" is skipped.
class ReaderSteps {
public:
    using DispatchPtr = std::shared_ptr<platform::automation::Dispatch>;
    using Variant = platform::automation::Variant;
    virtual ~ReaderSteps() = default;

    virtual std::string attribute(const platform::xml::Node& node, const std::string& name) = 0;
    // Whether a collection's items take their saved keys, from its UseSavedKeys text.
    virtual bool usesSavedKeys(const std::string& useSavedKeys) = 0;
    // The new item of the collection for a "CollectionItem" element.
    virtual DispatchPtr addItem(const DispatchPtr& collection, const platform::xml::Node& item, bool useSavedKeys) = 0;
    // A property let (call type 4) by name with the values as arguments.
    virtual void let(const DispatchPtr& target, const std::string& name, std::vector<Variant> values) = 0;
    virtual void callMethod(const platform::xml::Node& node, const DispatchPtr& target) = 0;
    virtual Variant typedValue(const platform::xml::Node& node) = 0;
    virtual DispatchPtr childObject(const DispatchPtr& target, const std::string& name) = 0;
    // Called inside the catch of a failed element: its object and the name of the child in hand.
    virtual void readFailed(const DispatchPtr& target, const std::string& childName) = 0;
    virtual bool skipsNone() const = 0;
};

// Reads the element into the object by its ObjectType: "Collection" (items, raw-text
// properties, arrays, child objects), "Class" and "CollectionItem" (typed properties, arrays,
// methods, child objects), "Array" (an indexed let of the element's own name per child, index
// first). A failure ends the element's loop and goes to steps.readFailed.
OVDAT_API void readNextNode(const platform::xml::Node& node,
                            const std::shared_ptr<platform::automation::Dispatch>& target, ReaderSteps& steps);

// "Object variable or With block variable not set" (91), raised for a call on no object.
[[noreturn]] OVDAT_API void raiseObjectNotSet();

}  // namespace ovdatlib::xmlreader
