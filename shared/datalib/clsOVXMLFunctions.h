#pragma once
// Attribute accessors and XML failure logging, with the log passed on every call: the plain
// members log to the shared event log, those ending in 2 to the application manager's log.
#include <cstdint>
#include <memory>
#include <string>

#include "platform/automation/Dispatch.h"
#include "platform/xml/Node.h"
#include "shared/datalib/ErrObject.h"
#include "shared/datalib/LogLink.h"
#include "shared/datalib/Export.h"

namespace ovdatlib {

enum OVXMLResults : int32_t {
    OVSuccess = 1,           // found, set or removed
    OVFailed = 2,            // a failure, logged
    OVAttributeNothing = 3,  // the attribute is missing
    OVNodeNothing = 3,       // the node or its attribute map is missing
};

class OVDAT_API clsOVXMLFunctions : public platform::automation::Dispatch {
public:
    using DispatchPtr = std::shared_ptr<platform::automation::Dispatch>;
    using Node = platform::xml::Node;

    void OVLogXMLEvent(const EventLogPtr& ao_EventLog, const ErrInfo& ao_ErrObject, const Node& ao_XMLNode,
                       const std::string& sSource = {}, const std::string& sDescription = {}, int32_t iType = -1) const;
    OVXMLResults OVXMLGetAttribute(const Node& ao_XMLNode, const std::string& as_AttributeName,
                                   std::string& as_AttributeValue, const EventLogPtr& ao_EventLog = nullptr) const;
    // A missing attribute gives 3, also when ab_AutoCreate has just created it.
    OVXMLResults OVXMLSetAttribute(const Node& ao_XMLNode, const std::string& as_AttributeName,
                                   const std::string& as_AttributeValue, const EventLogPtr& ao_EventLog = nullptr,
                                   bool ab_AutoCreate = false) const;
    void OVLogXMLEvent2(const DispatchPtr& ao_AppManager, const EventLogPtr& ao_EventLog, const ErrInfo& ao_ErrObject,
                        const Node& ao_XMLNode, const std::string& sSource = {}, const std::string& sDescription = {},
                        int32_t iType = -1) const;
    OVXMLResults OVXMLGetAttribute2(const Node& ao_XMLNode, const std::string& as_AttributeName,
                                    std::string& as_AttributeValue, const EventLogPtr& ao_EventLog = nullptr,
                                    const DispatchPtr& ao_AppManager = nullptr) const;
    OVXMLResults OVXMLSetAttribute2(const Node& ao_XMLNode, const std::string& as_AttributeName,
                                    const std::string& as_AttributeValue, const DispatchPtr& ao_AppManager = nullptr,
                                    bool ab_AutoCreate = false) const;
    // 1 when the node has attributes, also when that attribute was not there.
    OVXMLResults OVXMLRemoveAttribute(const Node& ao_XMLNode, const std::string& as_AttributeName,
                                      const DispatchPtr& ao_AppManager = nullptr) const;

    const platform::automation::MemberTable& memberTable() const override;
};

}  // namespace ovdatlib
