#pragma once
// One XSLT template, made anew on every load; failures logged to the application manager's log.
#include <memory>

#include "platform/automation/Dispatch.h"
#include "shared/datalib/Export.h"
#include "shared/datalib/mod_XML.h"

namespace ovdatlib {

class OVDAT_API clsOVXSLTemplate2 : public platform::automation::Dispatch {
public:
    using DispatchPtr = std::shared_ptr<platform::automation::Dispatch>;
    ~clsOVXSLTemplate2() override;

    XSLTemplatePtr XSLTemplate() const { return template_; }
    void setClsOVAppManager(DispatchPtr appManager) { appManager_ = std::move(appManager); }
    bool LoadStylesheet(platform::automation::Variant& vData);

    const platform::automation::MemberTable& memberTable() const override;

private:
    XSLTemplatePtr template_;
    DispatchPtr appManager_;
};

}  // namespace ovdatlib
