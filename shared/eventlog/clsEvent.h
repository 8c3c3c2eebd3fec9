#pragma once
// One logged event: what happened, where, when, how severe, and whether it is in the log file.
#include <cstdint>
#include <string>

#include "platform/automation/Dispatch.h"
#include "platform/automation/Variant.h"
#include "shared/eventlog/Export.h"

namespace ovevent {

// Severities of an event (any other number is stored as given).
enum eEventTypes : int32_t {
    EventError = 16,
    EventWarning = 48,
    EventInformation = 64,
};

class OVEVENT_API clsEvent : public platform::automation::Dispatch {
public:
    const std::string& sDescription() const noexcept { return sDescription_; }
    void sDescription(std::string v) { sDescription_ = std::move(v); }
    int32_t iHelpContext() const noexcept { return iHelpContext_; }
    void iHelpContext(int32_t v) noexcept { iHelpContext_ = v; }
    const std::string& sHelpFile() const noexcept { return sHelpFile_; }
    void sHelpFile(std::string v) { sHelpFile_ = std::move(v); }
    const std::string& sSource() const noexcept { return sSource_; }
    void sSource(std::string v) { sSource_ = std::move(v); }
    // Days since 30 December 1899; the fraction is the time of day.
    double dDate() const noexcept { return dDate_; }
    void dDate(double v) noexcept { dDate_ = v; }
    bool bSaved() const noexcept { return bSaved_; }
    void bSaved(bool v) noexcept { bSaved_ = v; }
    int32_t iType() const noexcept { return iType_; }
    void iType(int32_t v) noexcept { iType_ = v; }
    const std::string& sKey() const noexcept { return sKey_; }
    void sKey(std::string v) { sKey_ = std::move(v); }
    int32_t iNumber() const noexcept { return iNumber_; }
    void iNumber(int32_t v) noexcept { iNumber_ = v; }
    int32_t iLastDLLError() const noexcept { return iLastDLLError_; }
    void iLastDLLError(int32_t v) noexcept { iLastDLLError_ = v; }

    // The date as late-bound callers see it: a Date value.
    platform::automation::Variant dDateValue() const { return platform::automation::Variant::fromDate(dDate_); }
    void setDDateValue(const platform::automation::Variant& v) { dDate_ = v.toDate(); }

    const platform::automation::MemberTable& memberTable() const override;

private:
    std::string sDescription_;
    int32_t iHelpContext_ = 0;
    std::string sHelpFile_;
    std::string sSource_;
    double dDate_ = 0.0;
    bool bSaved_ = false;
    int32_t iType_ = 0;
    std::string sKey_;
    int32_t iNumber_ = 0;
    int32_t iLastDLLError_ = 0;
};

}  // namespace ovevent
