/*
 * Loads an XML document and walks its elements to set properties, call methods and add items on
 * live objects by name. ReadFromDOM drives this: LoadXMLData fills the document, its root element
 * becomes the start, and ReadNextNode hands the walk to the shared reader rules, which call back
 * through Steps into this class. The document, the last file name and the event log are shared by
 * these calls. Failures become log events and an empty or false result instead of reaching the
 * caller.
 */
#include "tools/appmanager/clsXMLFunctions.h"

#include <array>
#include <string_view>
#include <vector>

#include "platform/automation/ComError.h"
#include "shared/datalib/XmlReaderRules.h"
#include "shared/datalib/mod_XML.h"
#include "shared/utility/clsOVFileLibrary.h"

namespace appdesk {

using namespace platform::automation;
namespace xml = platform::xml;
namespace rules = ovdatlib::xmlreader;

namespace {

constexpr int32_t kWarning = 48;
// Tried in this order; the first class that yields a usable document wins.
constexpr std::array<std::string_view, 3> kDocumentClasses = {"MSXML2.DOMDocument.4.0", "MSXML2.DOMDocument.3.0",
                                                              "MSXML.DOMDocument"};

std::string typeNameOf(const std::shared_ptr<Dispatch>& object) { return TypeName(Variant(object)); }

}  // namespace

// ---- Loading and selecting ----

bool clsXMLFunctions::LoadXMLData(const Variant& vData) {
    static const std::string source = "AppManager.LoadXMLData";
    try {
        if (vData.isObject()) {
            auto document = std::dynamic_pointer_cast<xml::DOMDocumentObject>(vData.toObject());
            // A null object or one of another class fails the cast and ends in the handler below,
            // with the current document still in place.
            if (!document) rules::raiseObjectNotSet();
            document_ = std::move(document);
            return true;
        }
        // Runs for the first text or path only; later loads refill the same document, also one
        // that was handed in as an object.
        if (!document_) {
            for (std::string_view progId : kDocumentClasses) {
                document_ = std::dynamic_pointer_cast<xml::DOMDocumentObject>(ovutillib::OVUtilCreateObject(progId));
                if (document_) break;
            }
            if (!document_) {
                addOwnEvent(std::nullopt, source, "Could not create XML Document");
                return false;
            }
        }
        // The load must finish before its result is tested, so asynchronous loading is switched
        // off each time, also for a document handed in by a client.
        document_->setAsync(false);
        const ovdatlib::xmldata::Source data = ovdatlib::xmldata::classify(vData);
        // Stored before the load, so that the event of a failing load is given this file's name
        // and not an earlier one.
        if (data.kind == ovdatlib::xmldata::SourceKind::File) lastFile_ = data.text;
        if (ovdatlib::xmldata::load(*document_->document(), data)) return true;
        // The load failed without raising, so there is no error to pass; LogXMLEvent supplies the
        // document's parse error instead.
        LogXMLEvent(std::nullopt, source, kWarning, {});
    } catch (...) {
        LogXMLEvent(ovdatlib::currentError(), source, kWarning, {});
    }
    return false;
}

// A given node is the base of the search; without one the whole document is searched, which needs
// an earlier load. A failure gives an empty node and an event.
clsXMLFunctions::Node clsXMLFunctions::SelectNode(const std::string& sPattern, const Node& ao_SearchNode) {
    try {
        if (ao_SearchNode) return ao_SearchNode.selectSingleNode(sPattern);
        if (!document_) rules::raiseObjectNotSet();
        return document_->document()->selectSingleNode(sPattern);
    } catch (...) {
        LogXMLEvent(ovdatlib::currentError(), "AppManager.SelectNode", kWarning, {});
    }
    return {};
}

// Unlike SelectNode, a failure can be told from a search without matches: it gives nullopt, not an
// empty list.
std::optional<clsXMLFunctions::NodeList> clsXMLFunctions::SelectNodes(const std::string& sPattern,
                                                                      const Node& ao_SearchNode) {
    try {
        if (ao_SearchNode) return ao_SearchNode.selectNodes(sPattern);
        if (!document_) rules::raiseObjectNotSet();
        return document_->document()->selectNodes(sPattern);
    } catch (...) {
        LogXMLEvent(ovdatlib::currentError(), "AppManager.SelectNodes", kWarning, {});
    }
    return std::nullopt;
}

std::string clsXMLFunctions::GetAttribute(const Node& ao_XMLDOMNode, const std::string& sAttributeName) {
    try {
        return rules::attributeText(ao_XMLDOMNode, sAttributeName);
    } catch (...) {
        // The attribute name goes into the event's source, so the log shows which read failed; the
        // caller carries on with empty text.
        LogXMLEvent(ovdatlib::currentError(), "AppManager.GetAttribute - " + sAttributeName, kWarning, {});
    }
    return {};
}

// ---- Logging ----

void clsXMLFunctions::addOwnEvent(const ErrInfo& err, const std::string& source, const std::string& description) {
    try {
        if (eventLog_) eventLog_->AddEvent(err, source, description, kWarning);
    } catch (...) {
        // Without a usable log the failure stays silent.
    }
}

// Called from inside catch handlers, so an exception from the log itself must end here or it would
// escape the method that is reporting.
void clsXMLFunctions::LogXMLEvent(const ErrInfo& ao_ErrObject, const std::string& sSource, int32_t iType,
                                  const std::string& sDescription) {
    try {
        const auto& log = eventLog_;
        if (!log) return;
        // Null until a document exists. The error code below is read through this pointer only
        // when xmlEventDescription sets isParseError, which therefore must stay false for a null
        // parse error.
        const xml::ParseError* parseError = document_ ? &document_->document()->parseError() : nullptr;
        bool isParseError = false;
        const std::string description =
            rules::xmlEventDescription(parseError, ao_ErrObject, sDescription, lastFile_, isParseError);
        log->AddEvent(ao_ErrObject, sSource, description, iType, isParseError ? parseError->errorCode : 0);
    } catch (...) {
        // No error leaves the reader.
    }
}

// ---- Calls by name ----

Variant clsXMLFunctions::OVCallByName(const DispatchPtr& ao_cls, const std::string& sProcName, int32_t CallType,
                                      SafeArray* sArgs) {
    return rules::callByName(ao_cls, sProcName, CallType, sArgs,
                             [this](const ErrInfo& err, const std::string& description) {
                                 addOwnEvent(err, "AppManager.OVCallByName", description);
                             });
}

// Takes ready-made values instead of a SafeArray and drops the call's result; failures are logged
// under the same source as OVCallByName.
void clsXMLFunctions::callWith(const DispatchPtr& object, const std::string& name, int32_t callType,
                               std::vector<Variant> values) {
    rules::callByNameWith(object, name, callType, std::move(values),
                          [this](const ErrInfo& err, const std::string& description) {
                              addOwnEvent(err, "AppManager.OVCallByName", description);
                          });
}

clsXMLFunctions::DispatchPtr clsXMLFunctions::OVCallByNameObject(const DispatchPtr& object, const std::string& name) {
    return rules::childObject(object, name, [this](const ErrInfo& err, const std::string& description) {
        addOwnEvent(err, "AppManager.OVCallByNameObject", description);
    });
}

// ---- The XML-to-object reader ----

bool clsXMLFunctions::ReadFromDOM(const DispatchPtr& ao_TargetObject, const std::string& sFile, Node* ao_XMLDOMNode) {
    try {
        Node start = ao_XMLDOMNode ? *ao_XMLDOMNode : Node();
        if (!sFile.empty()) {
            // Sets the flag that is returned at the end, so the result speaks for this read.
            // Without a file the flag is left alone and still reflects earlier events.
            if (eventLog_) eventLog_->bClear(true);
            // A failed load returns before the caller's node is replaced and before the target is
            // touched.
            if (!LoadXMLData(Variant(sFile))) return false;
            start = document_->document()->documentElement();
            if (ao_XMLDOMNode) *ao_XMLDOMNode = start;
        }
        ReadNextNode(start, ao_TargetObject);
        // Failures inside the walk do not surface as exceptions, so the log's flag is the verdict;
        // without a log the result is false even when the target was filled.
        return eventLog_ && eventLog_->bClear();
    } catch (...) {
        // Each level traps its own failures; nothing else is left to fail.
    }
    return false;
}

// The steps of this reader: items made by Add without arguments, saved keys and "none"
// without meaning, failures as "AppManager." events.
class clsXMLFunctions::Steps final : public rules::ReaderSteps {
public:
    // Keeps a plain reference: a Steps object must not outlive its reader, which holds because
    // ReadNextNode makes it on the stack.
    explicit Steps(clsXMLFunctions& reader) : reader_(reader) {}
    std::string attribute(const Node& node, const std::string& name) override {
        return reader_.GetAttribute(node, name);
    }
    bool usesSavedKeys(const std::string&) override { return false; }
    DispatchPtr addItem(const DispatchPtr& collection, const Node&, bool) override {
        // Raising here turns a missing collection into a trapped read error instead of a call
        // through a null pointer.
        if (!collection) rules::raiseObjectNotSet();
        return collection->invoke("Add", CallKind::Method).toObject();
    }
    void let(const DispatchPtr& target, const std::string& name, std::vector<Variant> values) override {
        reader_.callWith(target, name, 4, std::move(values));
    }
    void callMethod(const Node& node, const DispatchPtr& target) override { reader_.CallNodeMethod(node, target); }
    Variant typedValue(const Node& node) override { return reader_.GetTypedNodeValue(node); }
    DispatchPtr childObject(const DispatchPtr& target, const std::string& name) override {
        return reader_.OVCallByNameObject(target, name);
    }
    void readFailed(const DispatchPtr& target, const std::string& childName) override {
        // The text names the spot: type clsFile and child sPath give "clsFile.sPath".
        reader_.LogXMLEvent(ovdatlib::currentError(), "AppManager.ReadNextNode", kWarning,
                            typeNameOf(target) + "." + childName);
    }
    bool skipsNone() const override { return false; }

private:
    clsXMLFunctions& reader_;
};

void clsXMLFunctions::ReadNextNode(const Node& node, const DispatchPtr& object) {
    Steps steps(*this);
    rules::readNextNode(node, object, steps);
}

// Child elements become the arguments, each converted by its own DataType, and the element's name
// without namespace prefix is the method. When methodArguments yields no list, no call is made.
void clsXMLFunctions::CallNodeMethod(const Node& node, const DispatchPtr& object) {
    auto values = rules::methodArguments(node, [this](const Node& child) { return GetTypedNodeValue(child); });
    if (values) callWith(object, node.baseName(), 1, std::move(*values));
}

// DataType steers the conversion of the node's text. If reading the attribute fails, GetAttribute
// logs it and the conversion goes on with an empty type.
Variant clsXMLFunctions::GetTypedNodeValue(const Node& node) {
    return rules::typedValue(node.text(), GetAttribute(node, "DataType"), false);
}

}  // namespace appdesk
