#pragma once
// The general XML class: one DOM document and the shared event log. It loads XML from another
// document, from text or from a file; selects nodes; reads, writes and removes attributes and
// nodes; logs XML failures with the parser's details; calls members of objects by name; and
// fills a live object graph from an XML subtree (ReadFromDOM).
//
// The reader calls members by the names the file gives, always late-bound, so it reaches only
// members in each object's member table: a file cannot call anything else. A member that is
// not there is logged like any failed call and the read goes on.
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/automation/Dispatch.h"
#include "platform/xml/Node.h"
#include "shared/datalib/ErrObject.h"
#include "shared/datalib/Export.h"
#include "shared/datalib/mod_XML.h"

namespace ovdatlib {

class OVDAT_API clsXMLFunctions : public platform::automation::Dispatch {
public:
    using DispatchPtr = std::shared_ptr<platform::automation::Dispatch>;
    using Variant = platform::automation::Variant;
    using SafeArray = platform::automation::SafeArray;
    using Node = platform::xml::Node;
    using NodeList = platform::xml::NodeList;

    ~clsXMLFunctions() override;

    // The held document (none before the first LoadXMLData).
    DOMDocumentPtr clsXMLDOM() const { return document_; }
    EventLogPtr clsEventLog() const { return eventLog_; }
    void setClsEventLog(EventLogPtr eventLog) { eventLog_ = std::move(eventLog); }

    // Loads into a new document: an object's xml, a text holding "<", or else a local file.
    bool LoadXMLData(Variant& vData);
    // Loads into a new document a copy of the source's tree without the children of the
    // elements in `emptied` (see Document::loadCopyOf). False, without an event, for a tree that
    // does not copy so.
    bool LoadCopyOf(const platform::xml::DOMDocumentObject& source, const std::vector<Node>& emptied);
    // XPath selections on the search node, or on the held document without one; nothing (an
    // empty handle, or no list) when nothing matches or on a logged failure.
    Node SelectNode(const std::string& sPattern, const Node& ao_SearchNode = {});
    std::optional<NodeList> SelectNodes(const std::string& sPattern, const Node& ao_SearchNode = {});
    // Fills the target from the subtree of the node (or, with a file, of the file's root
    // element, which then replaces *ao_XMLDOMNode). The result is the event log's bClear.
    bool ReadFromDOM(const DispatchPtr& ao_TargetObject, const std::string& sFile = {}, Node* ao_XMLDOMNode = nullptr);
    std::string GetAttribute(const Node& ao_XMLDOMNode, const std::string& sAttributeName);
    void SetAttribute(const Node& ao_XMLDOMNode, const std::string& sAttributeName, const std::string& sValue,
                      bool bAutoCreate = false);
    void LogXMLEvent(const ErrInfo& ao_ErrObject, const std::string& sSource = {}, int32_t iType = -1,
                     const std::string& sDescription = {});
    // Calls the member by name with call type 1 (method), 2 (get), 4 (let) or 8 (set); the
    // elements of sArgs (at most six) are passed by reference. Empty, and one event, on failure.
    Variant OVCallByName(const DispatchPtr& ao_cls, const std::string& sProcName, int32_t CallType,
                         SafeArray* sArgs = nullptr);
    bool RemoveNode(const std::string& sPattern, const Node& ao_SearchNode = {});

    const platform::automation::MemberTable& memberTable() const override;

private:
    class Steps;
    void ReadNextNode(const Node& node, const DispatchPtr& target);
    void CallNodeMethod(const Node& node, const DispatchPtr& target);
    Variant GetTypedNodeValue(const Node& node);
    DispatchPtr OVCallByNameObject(const DispatchPtr& target, const std::string& name);
    // One property let (call type 4) with the given values, through OVCallByName.
    void letByName(const DispatchPtr& target, const std::string& name, std::vector<Variant> values);
    void callByName(const DispatchPtr& target, const std::string& name, int32_t callType, std::vector<Variant> values);
    // The node to select on: the search node, or the held document (raises without one).
    Node searchRoot(const Node& ao_SearchNode) const;
    void addEventDirectly(const ErrInfo& err, const std::string& source, const std::string& description);

    // Late-bound faces of members whose C++ form takes nodes or pointers.
    bool ReadFromDOMLate(DispatchPtr ao_TargetObject, std::optional<std::string> sFile);
    Variant OVCallByNameLate(DispatchPtr ao_cls, std::string sProcName, int32_t CallType, Variant& sArgs);

    DOMDocumentPtr document_;
    EventLogPtr eventLog_;
    std::string lastFile_;
};

}  // namespace ovdatlib
