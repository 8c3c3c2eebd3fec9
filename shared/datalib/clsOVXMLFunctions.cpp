/*
 * Reads, writes and removes single XML attributes and turns each outcome, including a raised
 * error, into one result code. A public method hands guarded two things: the operation on the
 * node, and a logger bound to an event log or an application manager. The operation runs first,
 * and resultOf translates its outcome; the logger is called only when something is raised. The
 * class methods keep no state of their own, so log or manager comes in with each call.
 */
#include "shared/datalib/clsOVXMLFunctions.h"

#include <functional>

#include "platform/xml/AttributeAccess.h"
#include "shared/datalib/mod_XML.h"

namespace ovdatlib {

using namespace platform::automation;
namespace xml = platform::xml;

namespace {

using Logger = std::function<void(const ErrInfo&)>;

// Runs an attribute operation; a failure is handed to the logger and gives OVFailed.
template <class Body>
OVXMLResults guarded(Body body, const Logger& log) {
    try {
        return body();
    } catch (...) {
        // currentError takes no argument and describes the exception being handled, so it has to
        // be called inside this catch block.
        log(currentError());
    }
    return OVFailed;
}

// The logger holds the log and the node by reference and owns only the source text. It must not
// outlive the call it is made for; the methods below pass it straight to guarded, which finishes
// before their arguments go away.
Logger toEventLog(const EventLogPtr& eventLog, const xml::Node& node, std::string source) {
    return [&eventLog, &node, source = std::move(source)](const ErrInfo& err) {
        LogXMLEventToEventLog(eventLog, err, node, source, {}, -1);
    };
}

// The same lifetime rule holds here for the manager and the node.
Logger toAppManager(const std::shared_ptr<Dispatch>& appManager, const xml::Node& node, std::string source) {
    return [&appManager, &node, source = std::move(source)](const ErrInfo& err) {
        LogXMLEventToAppManager(appManager, err, node, source, {}, -1);
    };
}

// The class's result codes for the outcome of an attribute operation. Creating a missing
// attribute reports it as missing.
OVXMLResults resultOf(xml::AttributeOutcome outcome) {
    // Only Found counts as success. When a write with automatic creation adds the attribute, the
    // caller receives OVAttributeNothing, the same code as for an attribute that was missing and
    // not created, so the code alone does not tell the two apart.
    switch (outcome) {
    case xml::AttributeOutcome::NoAttributes: return OVNodeNothing;
    case xml::AttributeOutcome::Missing: return OVAttributeNothing;
    case xml::AttributeOutcome::Found: return OVSuccess;
    case xml::AttributeOutcome::Created: return OVAttributeNothing;
    }
    // Reached only by a value outside the four listed outcomes.
    return OVFailed;
}

OVXMLResults getResult(const xml::Node& node, const std::string& name, std::string& value) {
    // The output is emptied first, so text from an earlier call cannot be taken for the
    // attribute's value when the attribute is missing or the read raises an error.
    value.clear();
    return resultOf(xml::readAttribute(node, name, value));
}

// autoCreate is handed to writeAttribute, which reports whether it found, created or missed the
// attribute.
OVXMLResults setResult(const xml::Node& node, const std::string& name, const std::string& value, bool autoCreate) {
    return resultOf(xml::writeAttribute(node, name, value, autoCreate));
}

OVXMLResults removeResult(const xml::Node& node, const std::string& name) {
    return resultOf(xml::removeAttribute(node, name));
}

}  // namespace

void clsOVXMLFunctions::OVLogXMLEvent(const EventLogPtr& ao_EventLog, const ErrInfo& ao_ErrObject,
                                      const Node& ao_XMLNode, const std::string& sSource,
                                      const std::string& sDescription, int32_t iType) const {
    LogXMLEventToEventLog(ao_EventLog, ao_ErrObject, ao_XMLNode, sSource, sDescription, iType);
}

// The event log parameter has no name and is ignored; the event goes to the application manager
// alone.
void clsOVXMLFunctions::OVLogXMLEvent2(const DispatchPtr& ao_AppManager, const EventLogPtr&,
                                       const ErrInfo& ao_ErrObject, const Node& ao_XMLNode, const std::string& sSource,
                                       const std::string& sDescription, int32_t iType) const {
    LogXMLEventToAppManager(ao_AppManager, ao_ErrObject, ao_XMLNode, sSource, sDescription, iType);
}

// An absent attribute is an ordinary result and is not logged. Only an exception produces an
// event, whose source text ends with the attribute name.
OVXMLResults clsOVXMLFunctions::OVXMLGetAttribute(const Node& ao_XMLNode, const std::string& as_AttributeName,
                                                  std::string& as_AttributeValue,
                                                  const EventLogPtr& ao_EventLog) const {
    return guarded([&] { return getResult(ao_XMLNode, as_AttributeName, as_AttributeValue); },
                   toEventLog(ao_EventLog, ao_XMLNode, "clsOVXMLFunctions.GetAttribute - " + as_AttributeName));
}

OVXMLResults clsOVXMLFunctions::OVXMLSetAttribute(const Node& ao_XMLNode, const std::string& as_AttributeName,
                                                  const std::string& as_AttributeValue, const EventLogPtr& ao_EventLog,
                                                  bool ab_AutoCreate) const {
    return guarded([&] { return setResult(ao_XMLNode, as_AttributeName, as_AttributeValue, ab_AutoCreate); },
                   toEventLog(ao_EventLog, ao_XMLNode, "clsOVXMLFunctions.SetAttribute - " + as_AttributeName));
}

// Differs from OVXMLGetAttribute only in where errors go: the event log argument is ignored and
// the manager receives them.
OVXMLResults clsOVXMLFunctions::OVXMLGetAttribute2(const Node& ao_XMLNode, const std::string& as_AttributeName,
                                                   std::string& as_AttributeValue, const EventLogPtr&,
                                                   const DispatchPtr& ao_AppManager) const {
    return guarded([&] { return getResult(ao_XMLNode, as_AttributeName, as_AttributeValue); },
                   toAppManager(ao_AppManager, ao_XMLNode, "clsOVXMLFunctions.GetAttribute2 - " + as_AttributeName));
}

OVXMLResults clsOVXMLFunctions::OVXMLSetAttribute2(const Node& ao_XMLNode, const std::string& as_AttributeName,
                                                   const std::string& as_AttributeValue,
                                                   const DispatchPtr& ao_AppManager, bool ab_AutoCreate) const {
    return guarded([&] { return setResult(ao_XMLNode, as_AttributeName, as_AttributeValue, ab_AutoCreate); },
                   toAppManager(ao_AppManager, ao_XMLNode, "clsOVXMLFunctions.SetAttribute2 - " + as_AttributeName));
}

// Gives OVSuccess when the outcome is Found, and OVAttributeNothing when there was no such
// attribute to remove.
OVXMLResults clsOVXMLFunctions::OVXMLRemoveAttribute(const Node& ao_XMLNode, const std::string& as_AttributeName,
                                                     const DispatchPtr& ao_AppManager) const {
    return guarded(
        [&] { return removeResult(ao_XMLNode, as_AttributeName); },
        toAppManager(ao_AppManager, ao_XMLNode, "clsOVXMLFunctions.OVXMLRemoveAttribute - " + as_AttributeName));
}

const MemberTable& clsOVXMLFunctions::memberTable() const {
    // Every member takes XML nodes, which are reached from C++ only.
    static const MemberTable table("clsOVXMLFunctions", {});
    return table;
}

}  // namespace ovdatlib
