/*
 * Declares a scriptable holder of one DOM document whose two filling methods return success as a
 * Boolean and leave the document to be fetched separately. The manager given to the setter is
 * shared by both methods as the target for their failures.
 */
#pragma once
// One DOM document created with chosen parser options, failures logged to the application
// manager's log.
#include <memory>
#include <optional>
#include <string>

#include "platform/automation/Dispatch.h"
#include "shared/datalib/Export.h"
#include "shared/datalib/mod_XML.h"

namespace ovdatlib {

class OVDAT_API clsOVXML2 : public platform::automation::Dispatch {
public:
    using DispatchPtr = std::shared_ptr<platform::automation::Dispatch>;
    ~clsOVXML2() override;

    // Shares ownership, so the document a caller has fetched stays alive after this object is
    // destroyed. The pointer is null until a document has been made.
    DOMDocumentPtr XMLDOMDocument() const { return document_; }
    void setClsOVAppManager(DispatchPtr appManager) { appManager_ = std::move(appManager); }

    // Settings left out arrive as nullopt, which keeps "not given" distinct from an explicit
    // False.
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
    // Held by shared pointer, so the manager lives at least as long as this object refers to it.
    DispatchPtr appManager_;
    // Passed to the loader on each OVLoadXMLData call; it starts empty.
    std::string lastFile_;
};

}  // namespace ovdatlib
