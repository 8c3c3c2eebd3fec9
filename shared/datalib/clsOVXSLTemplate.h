#pragma once
// One XSLT template loaded from a DOM document, XML text or a local file; failures logged to
// the shared event log. The template is kept across loads of text and files.
#include <memory>

#include "platform/automation/Dispatch.h"
#include "shared/datalib/Export.h"
#include "shared/datalib/mod_XML.h"

namespace ovdatlib {

class OVDAT_API clsOVXSLTemplate : public platform::automation::Dispatch {
public:
    using DispatchPtr = std::shared_ptr<platform::automation::Dispatch>;
    ~clsOVXSLTemplate() override;

    XSLTemplatePtr XSLTemplate() const { return template_; }
    EventLogPtr clsEventLog() const { return eventLog_; }
    void setClsEventLog(EventLogPtr eventLog) { eventLog_ = std::move(eventLog); }
    bool LoadStylesheet(platform::automation::Variant& vData);

    const platform::automation::MemberTable& memberTable() const override;

private:
    XSLTemplatePtr template_;
    EventLogPtr eventLog_;
};

}  // namespace ovdatlib
