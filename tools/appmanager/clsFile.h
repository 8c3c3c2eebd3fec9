#pragma once
// One file of the file checker's list: where it belongs, what it should look like, the COM
// classes it serves and, after a check, what was found and the verdict. Reached by the XML
// reader through its member table.
#include <cstdint>
#include <string>
#include <vector>

#include "platform/automation/Dispatch.h"

namespace appdesk {

class clsFile : public platform::automation::Dispatch {
public:
    using Variant = platform::automation::Variant;

    // Sets entry iIndex of the three class lists; an index outside them raises Subscript out of
    // range (9), also before the lists exist.
    void DefineObject(int16_t iIndex, const std::string& as_ObjectName, const std::string& as_ObjectStatus,
                      bool bControl);

    int32_t iNumObjects() const noexcept { return iNumObjects_; }
    // n <= 0 changes nothing; n > 0 replaces the three lists by n empty entries.
    void iNumObjects(int32_t n);

    const std::string& sFileName() const noexcept { return sFileName_; }
    void sFileName(std::string v) { sFileName_ = std::move(v); }
    const std::string& sPath() const noexcept { return sPath_; }
    void sPath(std::string v) { sPath_ = std::move(v); }
    const std::string& sVersion() const noexcept { return sVersion_; }
    void sVersion(std::string v) { sVersion_ = std::move(v); }
    double dDate() const noexcept { return dDate_; }
    void dDate(double v) noexcept { dDate_ = v; }
    bool bReadOnly() const noexcept { return bReadOnly_; }
    void bReadOnly(bool v) noexcept { bReadOnly_ = v; }
    const std::string& sInstalledLocation() const noexcept { return sInstalledLocation_; }
    void sInstalledLocation(std::string v) { sInstalledLocation_ = std::move(v); }
    bool bCorrectLocation() const noexcept { return bCorrectLocation_; }
    void bCorrectLocation(bool v) noexcept { bCorrectLocation_ = v; }
    const std::string& sVersionFound() const noexcept { return sVersionFound_; }
    void sVersionFound(std::string v) { sVersionFound_ = std::move(v); }
    double dDateFound() const noexcept { return dDateFound_; }
    void dDateFound(double v) noexcept { dDateFound_ = v; }
    bool bReadOnlyFound() const noexcept { return bReadOnlyFound_; }
    void bReadOnlyFound(bool v) noexcept { bReadOnlyFound_ = v; }

    // Indexed entries of the class lists; an index outside them raises 9.
    std::string sObjectName(int16_t index) const;
    void sObjectName(int16_t index, std::string v);
    std::string sObjectStatus(int16_t index) const;
    void sObjectStatus(int16_t index, std::string v);
    bool bObjectIsControl(int16_t index) const;
    void bObjectIsControl(int16_t index, bool v);

    const std::string& sKey() const noexcept { return sKey_; }
    void sKey(std::string v) { sKey_ = std::move(v); }
    const std::string& sStatus() const noexcept { return sStatus_; }
    void sStatus(std::string v) { sStatus_ = std::move(v); }
    const std::string& sRegistration() const noexcept { return sRegistration_; }
    void sRegistration(std::string v) { sRegistration_ = std::move(v); }

    const platform::automation::MemberTable& memberTable() const override;

private:
    std::size_t entry(int16_t index) const;  // raises 9 outside the lists
    // Late-bound faces: dates as Date values.
    Variant dDateValue() const { return Variant::fromDate(dDate_); }
    void letDDate(const Variant& v) { dDate_ = v.toDate(); }
    Variant dDateFoundValue() const { return Variant::fromDate(dDateFound_); }
    void letDDateFound(const Variant& v) { dDateFound_ = v.toDate(); }
    std::string getSObjectName(int16_t index) const { return sObjectName(index); }
    void letSObjectName(int16_t index, std::string v) { sObjectName(index, std::move(v)); }
    std::string getSObjectStatus(int16_t index) const { return sObjectStatus(index); }
    void letSObjectStatus(int16_t index, std::string v) { sObjectStatus(index, std::move(v)); }
    bool getBObjectIsControl(int16_t index) const { return bObjectIsControl(index); }
    void letBObjectIsControl(int16_t index, bool v) { bObjectIsControl(index, v); }

    std::string sKey_;
    std::string sFileName_;
    std::string sPath_;
    std::string sVersion_;
    double dDate_ = 0.0;
    bool bReadOnly_ = false;
    std::string sInstalledLocation_;
    bool bCorrectLocation_ = false;
    std::string sVersionFound_;
    double dDateFound_ = 0.0;
    bool bReadOnlyFound_ = false;
    std::string sStatus_;
    std::string sRegistration_;
    std::vector<std::string> sObjectName_;
    std::vector<std::string> sObjectStatus_;
    int32_t iNumObjects_ = 0;
    std::vector<bool> bObjectIsControl_;
};

}  // namespace appdesk
