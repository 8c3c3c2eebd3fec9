#pragma once
// The event log of the mix side: one XML document, the mix program's appdesk.xml, into which
// every event is written as a copy of its template event and saved at once.
//
// Layout: root AppManager, child EventLog with the attribute iNextID (the next event's
// number), and Event children: the template (attribute original="True") and the logged events,
// each numbered in its iID attribute, with the children sDescription, sSource, iNumber, dDate
// and iType.
#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "platform/automation/Dispatch.h"
#include "platform/xml/XmlObjects.h"
#include "shared/applog/Export.h"
#include "shared/eventlog/ErrObject.h"

namespace OVAppManager {

using ovevent::ErrObject;

class OVAPPMANAGER_API clsOVAppManager : public platform::automation::Dispatch {
public:
    using Variant = platform::automation::Variant;

    clsOVAppManager() = default;
    // Writes the document back to the file it was loaded from, once more; a document whose
    // load failed is never written, and a failed write leaves the file as it was.
    ~clsOVAppManager() override;

    // Stores the path; a non-empty path also loads that file into a new document (a missing or
    // unreadable file leaves an empty document, to which nothing is ever written).
    void sAppDeskFile(const std::string& value);
    const std::string& sAppDeskFile() const noexcept { return sAppDeskFile_; }
    // The document object; none before a path was set.
    const std::shared_ptr<platform::xml::DOMDocumentObject>& XMLDOMAppManager() const noexcept { return document_; }

    // Appends one event and saves the file. Always returns the empty text; failures are silent.
    std::string EventLogAdd(const std::optional<ErrObject>& ao_ErrObject = std::nullopt,
                            const std::string& as_Source = {}, const std::string& as_Description = {},
                            int32_t ai_Type = -1, int32_t ai_Number = 0);
    // Removes every logged event (the template stays), numbers from 1 again and saves.
    bool EventLogClear();

    const platform::automation::MemberTable& memberTable() const override;

private:
    std::shared_ptr<platform::automation::Dispatch> XMLDOMAppManagerValue() const { return document_; }
    std::string EventLogAddValue(std::optional<Variant> ao_ErrObject, std::optional<std::string> as_Source,
                                 std::optional<std::string> as_Description, std::optional<int32_t> ai_Type,
                                 std::optional<int32_t> ai_Number);
    void appendEvent(const std::optional<ErrObject>& error, const std::string& source, const std::string& description,
                     int32_t type, int32_t number);
    void save() const;

    std::string sAppDeskFile_;
    std::shared_ptr<platform::xml::DOMDocumentObject> document_;
    std::string loadedFrom_;  // the file the document was loaded from; empty when the load failed
};

}  // namespace OVAppManager
