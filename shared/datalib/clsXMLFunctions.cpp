/*
 * Holds one DOM document and works on it: loading, XPath selection, attribute changes and filling
 * live objects from XML. Public calls trap their errors and turn them into events on the shared
 * log, so callers see only false, an empty value or no node. LogXMLEvent adds the held document's
 * parse error to an event, while addEventDirectly leaves it out. The object reader runs in
 * xmlreader and comes back into this class through Steps, which supplies attribute reading, typed
 * values, calls by name and logging.
 */
#include "shared/datalib/clsXMLFunctions.h"

#include <string_view>
#include <vector>

#include "platform/automation/ComError.h"
#include "platform/xml/XmlObjects.h"
#include "shared/datalib/XmlReaderRules.h"

namespace ovdatlib {

using namespace platform::automation;
namespace xml = platform::xml;

namespace {

// The event type used when no parse error is involved; parse errors keep the type the caller
// passed.
constexpr int32_t kEventWarning = 48;

using xmlreader::raiseObjectNotSet;

// Turns a null handle into the object-not-set error, so that a missing object is handled like any
// other failed call instead of being dereferenced.
Dispatch& requireObject(const std::shared_ptr<Dispatch>& object) {
    if (!object) raiseObjectNotSet();
    return *object;
}

std::string typeNameOf(const std::shared_ptr<Dispatch>& object) { return TypeName(Variant(object)); }

}  // namespace

clsXMLFunctions::~clsXMLFunctions() {
    eventLog_.reset();
    document_.reset();
}

// ---- Loading and selecting ----

bool clsXMLFunctions::LoadXMLData(Variant& vData) {
    static const std::string source = "clsXMLFunctions.LoadXMLData";
    try {
        // The held document is replaced before the input is read. After a failed load, clsXMLDOM
        // therefore gives the new document with its parse error, or none if creation failed, and
        // not the earlier document.
        if (!CreateXMLDOM(document_)) {
            addEventDirectly(std::nullopt, source, "Could not create XML Document");
            // The raise lands in the catch below, so a failed creation gives two events: the
            // direct one above and the object-not-set error.
            raiseObjectNotSet();  // the load below has no document: the event of a false load
        }
        // A document object's tree is copied, not written out and parsed, where it copies exactly.
        if (vData.isObject())
            if (const auto source = std::dynamic_pointer_cast<xml::DOMDocumentObject>(vData.toObject()))
                if (document_->document()->loadCopyOf(*source->document())) return true;
        // A document object whose exact copy was refused also comes here, and its tree is then
        // written out as text and parsed again.
        const xmldata::Source data = xmldata::classify(vData);
        // Kept before the load starts, because LogXMLEvent passes the file name on when it
        // describes a failure.
        if (data.kind == xmldata::SourceKind::File) lastFile_ = data.text;
        if (xmldata::load(*document_->document(), data)) return true;
        // A load that returns false has thrown nothing, so there is no error to pass; the details
        // come from the parse error left in the held document.
        LogXMLEvent(std::nullopt, source);
    } catch (...) {
        LogXMLEvent(currentError(), source);
    }
    return false;
}

// The held document is replaced first, so a false result leaves a new document, or none if
// creation failed. Unlike LoadXMLData this has no catch: an error thrown by the copy reaches the
// caller.
bool clsXMLFunctions::LoadCopyOf(const xml::DOMDocumentObject& source, const std::vector<Node>& emptied) {
    if (!CreateXMLDOM(document_)) return false;
    return document_->document()->loadCopyOf(*source.document(), emptied);
}

// A given node wins even when it belongs to another document; the held document is needed only
// without one. The error raised here is meant for the callers' catch blocks, which log it under
// their own source.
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

// Removes only the first match of the pattern. False without an event means there was nothing to
// remove, and false with an event means an error was trapped.
bool clsXMLFunctions::RemoveNode(const std::string& sPattern, const Node& ao_SearchNode) {
    try {
        Node found = searchRoot(ao_SearchNode).selectSingleNode(sPattern);
        if (!found) return false;
        Node parent = found.parentNode();
        // A node without a parent, such as the document node itself, has nothing to be removed
        // from.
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
        return xmlreader::attributeText(ao_XMLDOMNode, sAttributeName);
    } catch (...) {
        // The attribute name goes into the event's source, so the log shows which attribute failed
        // while the description stays free for the error.
        LogXMLEvent(currentError(), "DataLibrary.GetAttribute - " + sAttributeName);
    }
    return {};
}

// Changes the text of an existing attribute. A missing one is created only with bAutoCreate;
// otherwise nothing changes and no event is logged, and with no result to return the caller cannot
// tell.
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
            // Until this call the new attribute belongs to no element, so without it the value
            // would never show up in the XML.
            attributes.setNamedItem(attribute);
        }
    } catch (...) {
        LogXMLEvent(currentError(), "DataLibrary.SetAttribute - " + sAttributeName);
    }
}

// ---- Logging ----

void clsXMLFunctions::addEventDirectly(const ErrInfo& err, const std::string& source, const std::string& description) {
    // Logs without looking at the held document, for failures where its parse error would say
    // nothing, such as a failed creation or a call by name.
    try {
        if (eventLog_) eventLog_->AddEvent(err, source, description, kEventWarning);
    } catch (...) {
        // Without a usable log the failure stays silent.
    }
}

// Adds one event, in one of two forms. If the description builder reports a parse error, the event
// keeps the caller's iType and can take the parser's number; otherwise it is logged as a warning
// and iType is ignored.
void clsXMLFunctions::LogXMLEvent(const ErrInfo& ao_ErrObject, const std::string& sSource, int32_t iType,
                                  const std::string& sDescription) {
    try {
        if (!eventLog_) return;
        // Points into the held document and is null without one. It is dereferenced below only
        // when isParseError is true, so the builder must never report a parse error for a null
        // pointer.
        const xml::ParseError* parseError = document_ ? &document_->document()->parseError() : nullptr;
        bool isParseError = false;
        const std::string description =
            xmlreader::xmlEventDescription(parseError, ao_ErrObject, sDescription, lastFile_, isParseError);
        if (isParseError) {
            auto event = eventLog_->AddEvent(ao_ErrObject, sSource, description, iType);
            // An event whose number is 0, as can happen when a load simply returned false, takes
            // the parser's error code. An event that already has a number keeps it.
            if (event && event->iNumber() == 0) event->iNumber(parseError->errorCode);
        } else {
            eventLog_->AddEvent(ao_ErrObject, sSource, description, kEventWarning);
        }
    } catch (...) {
        // No error leaves the object.
    }
}

// ---- Calls by name ----

Variant clsXMLFunctions::OVCallByName(const DispatchPtr& ao_cls, const std::string& sProcName, int32_t CallType,
                                      SafeArray* sArgs) {
    // A failed call comes back through the callback and becomes a direct event, so an old parse
    // error of the held document is not mixed into it.
    return xmlreader::callByName(ao_cls, sProcName, CallType, sArgs,
                                 [this](const ErrInfo& err, const std::string& description) {
                                     addEventDirectly(err, "DataLibrary.OVCallByName", description);
                                 });
}

clsXMLFunctions::DispatchPtr clsXMLFunctions::OVCallByNameObject(const DispatchPtr& target, const std::string& name) {
    // An empty name yields no object and no event; only a name that is really tried can be logged
    // as a failure.
    if (name.empty()) return nullptr;
    return xmlreader::childObject(target, name, [this](const ErrInfo& err, const std::string& description) {
        addEventDirectly(err, "DataLibrary.OVCallByNameObject", description);
    });
}

// Calls with arguments owned by the call itself, for values read from the XML. Whatever the member
// returns is dropped, and failures are logged under the same source as OVCallByName.
void clsXMLFunctions::callByName(const DispatchPtr& target, const std::string& name, int32_t callType,
                                 std::vector<Variant> values) {
    xmlreader::callByNameWith(target, name, callType, std::move(values),
                              [this](const ErrInfo& err, const std::string& description) {
                                  addEventDirectly(err, "DataLibrary.OVCallByName", description);
                              });
}

void clsXMLFunctions::letByName(const DispatchPtr& target, const std::string& name, std::vector<Variant> values) {
    callByName(target, name, 4, std::move(values));
}

// ---- The XML-to-object reader ----

bool clsXMLFunctions::ReadFromDOM(const DispatchPtr& ao_TargetObject, const std::string& sFile, Node* ao_XMLDOMNode) {
    try {
        Node start = ao_XMLDOMNode ? *ao_XMLDOMNode : Node();
        // A file takes precedence over a node passed in: the node is then only the place where the
        // root element is returned.
        if (!sFile.empty()) {
            Variant file(sFile);
            // The name goes through the same classification as other input, so a text such as
            // "<a/>" is parsed as XML and not opened as a file.
            if (!LoadXMLData(file)) return false;
            start = document_->document()->documentElement();
            if (ao_XMLDOMNode) *ao_XMLDOMNode = start;
        }
        // Failures at the levels below are logged rather than returned, which is why the result is
        // then asked of the log.
        ReadNextNode(start, ao_TargetObject);
        // Without a log there is no marker to return, and nowhere to report that.
        return eventLog_ && eventLog_->bClear();
    } catch (...) {
        // The levels trap their own failures; nothing else is left to fail.
    }
    return false;
}

// The steps of this reader: keys from the file when the collection asks for them, "none"
// skipped, failures as "DataLibrary." events.
class clsXMLFunctions::Steps final : public xmlreader::ReaderSteps {
public:
    // Holds a plain reference, so the reader must outlive this object; ReadNextNode ensures that
    // by creating it on the stack for one call.
    explicit Steps(clsXMLFunctions& reader) : reader_(reader) {}
    std::string attribute(const Node& node, const std::string& name) override {
        return reader_.GetAttribute(node, name);
    }
    bool usesSavedKeys(const std::string& useSavedKeys) override { return Variant(useSavedKeys).toBoolean(); }
    // Calls the collection's Add by name and returns the new item for the reader to fill. The key
    // is the item's "Key" attribute when saved keys are used, or else empty text, which is still
    // passed as an argument. A null collection raises the object-not-set error.
    DispatchPtr addItem(const DispatchPtr& collection, const Node& item, bool useSavedKeys) override {
        const std::string key = useSavedKeys ? reader_.GetAttribute(item, "Key") : std::string();
        return requireObject(collection).invoke("Add", CallKind::Method, {Arg(key)}).toObject();
    }
    void let(const DispatchPtr& target, const std::string& name, std::vector<Variant> values) override {
        reader_.letByName(target, name, std::move(values));
    }
    void callMethod(const Node& node, const DispatchPtr& target) override { reader_.CallNodeMethod(node, target); }
    Variant typedValue(const Node& node) override { return reader_.GetTypedNodeValue(node); }
    DispatchPtr childObject(const DispatchPtr& target, const std::string& name) override {
        return reader_.OVCallByNameObject(target, name);
    }
    void readFailed(const DispatchPtr& target, const std::string& childName) override {
        // Uses the error being handled, so it must be called from within a catch. The description
        // names the place: a target of type "Order" with child "Lines" gives "Order.Lines".
        reader_.LogXMLEvent(currentError(), "DataLibrary.ReadNextNode", -1, typeNameOf(target) + "." + childName);
    }
    bool skipsNone() const override { return true; }

private:
    clsXMLFunctions& reader_;
};

void clsXMLFunctions::ReadNextNode(const Node& node, const DispatchPtr& target) {
    Steps steps(*this);
    xmlreader::readNextNode(node, target, steps);
}

// The element's name without its prefix is the method name, so an element "x:Refresh" calls
// Refresh. Its arguments are typed values made from child nodes; if no argument list can be made,
// the call is skipped.
void clsXMLFunctions::CallNodeMethod(const Node& node, const DispatchPtr& target) {
    auto values = xmlreader::methodArguments(node, [this](const Node& child) { return GetTypedNodeValue(child); });
    if (values) callByName(target, node.baseName(), 1, std::move(*values));
}

Variant clsXMLFunctions::GetTypedNodeValue(const Node& node) {
    // Failing to read DataType is logged by GetAttribute and gives an empty type, so the
    // conversion is still tried.
    return xmlreader::typedValue(node.text(), GetAttribute(node, "DataType"), true);
}

// ---- Late binding ----

bool clsXMLFunctions::ReadFromDOMLate(DispatchPtr ao_TargetObject, std::optional<std::string> sFile) {
    // A file argument left out becomes the empty text that ReadFromDOM takes to mean no file.
    return ReadFromDOM(ao_TargetObject, sFile.value_or(std::string()));
}

Variant clsXMLFunctions::OVCallByNameLate(DispatchPtr ao_cls, std::string sProcName, int32_t CallType, Variant& sArgs) {
    // The Variant's own array is passed, not a copy, so changes a member makes to its arguments
    // reach the caller. Anything but an array counts as no arguments.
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
