#pragma once
// The manager's XML object reader: holds the document of the application manager file, loads
// it (an object handed in becomes the document; else one document, made on first use and
// reused by every later load), selects nodes, reads attributes, and fills live objects from an
// element tree steered by ObjectType attributes. Members are called by the names the file
// gives, always through the target's member table, so a file reaches nothing else.
//
// Its failures (no document, calls by name, parse and read errors) go to its clsEventLog, the
// log of the manager that made it.
#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "platform/automation/Dispatch.h"
#include "platform/xml/Node.h"
#include "platform/xml/XmlObjects.h"
#include "tools/appmanager/EventLogPort.h"

namespace appdesk {

class clsXMLFunctions {
public:
    using DispatchPtr = std::shared_ptr<platform::automation::Dispatch>;
    using DOMDocumentPtr = std::shared_ptr<platform::xml::DOMDocumentObject>;
    using Variant = platform::automation::Variant;
    using SafeArray = platform::automation::SafeArray;
    using Node = platform::xml::Node;
    using NodeList = platform::xml::NodeList;

    DOMDocumentPtr clsXMLDOM() const { return document_; }
    const std::shared_ptr<EventLogPort>& clsEventLog() const noexcept { return eventLog_; }
    void clsEventLog(std::shared_ptr<EventLogPort> log) { eventLog_ = std::move(log); }

    // A document object becomes the document; a text holding "<" is loaded as XML; anything
    // else is a path, kept as the last file name. False, with an event, on any failure.
    bool LoadXMLData(const Variant& vData);
    Node SelectNode(const std::string& sPattern, const Node& ao_SearchNode = {});
    std::optional<NodeList> SelectNodes(const std::string& sPattern, const Node& ao_SearchNode = {});
    // Fills the target from the node (with a file: from its root element, which then replaces
    // *ao_XMLDOMNode). The result is its log's bClear.
    bool ReadFromDOM(const DispatchPtr& ao_TargetObject, const std::string& sFile = {}, Node* ao_XMLDOMNode = nullptr);
    std::string GetAttribute(const Node& ao_XMLDOMNode, const std::string& sAttributeName);
    // Calls a member by name (1 method, 2 get, 4 let); the list's elements (at most six) are
    // the arguments. Empty, and one event, on failure.
    Variant OVCallByName(const DispatchPtr& ao_cls, const std::string& sProcName, int32_t CallType,
                         SafeArray* sArgs = nullptr);

private:
    class Steps;
    void ReadNextNode(const Node& node, const DispatchPtr& object);
    void CallNodeMethod(const Node& node, const DispatchPtr& object);
    Variant GetTypedNodeValue(const Node& node);
    void LogXMLEvent(const ErrInfo& ao_ErrObject, const std::string& sSource, int32_t iType,
                     const std::string& sDescription);
    DispatchPtr OVCallByNameObject(const DispatchPtr& object, const std::string& name);
    void callWith(const DispatchPtr& object, const std::string& name, int32_t callType, std::vector<Variant> values);
    void addOwnEvent(const ErrInfo& err, const std::string& source, const std::string& description);

    DOMDocumentPtr document_;
    std::shared_ptr<EventLogPort> eventLog_;
    std::string lastFile_;
};

}  // namespace appdesk
