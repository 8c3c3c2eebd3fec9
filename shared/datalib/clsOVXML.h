#pragma once
// One DOM document created with chosen parser options, failures logged to the shared event log.
#include <memory>
#include <optional>

#include "platform/automation/Dispatch.h"
#include "shared/datalib/Export.h"
#include "shared/datalib/mod_XML.h"

namespace ovdatlib {

class OVDAT_API clsOVXML : public platform::automation::Dispatch {
public:
    using DispatchPtr = std::shared_ptr<platform::automation::Dispatch>;
    ~clsOVXML() override;

    DOMDocumentPtr XMLDOMDocument() const { return document_; }
    EventLogPtr clsEventLog() const { return eventLog_; }
    void setClsEventLog(EventLogPtr eventLog) { eventLog_ = std::move(eventLog); }

    // Loads into a new document: an object's xml, a text holding "<", or else a local file
    // (no URL is fetched).
    bool OVLoadXMLData(platform::automation::Variant& vData, std::optional<bool> ab_Async = std::nullopt,
                       std::optional<bool> ab_FreeThreaded = std::nullopt,
                       std::optional<bool> ab_CrossThreadedCompatible = std::nullopt,
                       std::optional<bool> ab_ValidateOnParse = std::nullopt,
                       std::optional<bool> ab_ResolveExternals = std::nullopt,
                       std::optional<bool> ab_PreserveWhiteSpace = std::nullopt);
    bool OVCreateXMLDOM(std::optional<bool> ab_Async = std::nullopt, std::optional<bool> ab_FreeThreaded = std::nullopt,
                        std::optional<bool> ab_CrossThreadedCompatible = std::nullopt,
                        std::optional<bool> ab_ValidateOnParse = std::nullopt,
                        std::optional<bool> ab_ResolveExternals = std::nullopt,
                        std::optional<bool> ab_PreserveWhiteSpace = std::nullopt);

    const platform::automation::MemberTable& memberTable() const override;

private:
    DOMDocumentPtr document_;
    EventLogPtr eventLog_;
};

}  // namespace ovdatlib
