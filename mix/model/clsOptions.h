#pragma once
// The mix program's options in the current user's registry ("Software\The Orvell Group\Vanto"):
// loaded when the object is made, saved when it is released; whether the unit system or the
// default data folder changed; the recent-file list's set-up; and window positions in twips.
#include <cstdint>
#include <memory>
#include <string>

#include "platform/automation/Dispatch.h"
#include "platform/automation/Variant.h"

class QWidget;

namespace platform::forms {
class MenuItemArray;
}
namespace ovutillib {
class clsOVMRU;
class clsOVRegistry;
}  // namespace ovutillib

namespace ovvantodom {

inline constexpr const char* kVantoRegistryKey = "Software\\The Orvell Group\\Vanto";

class clsOptions : public platform::automation::Dispatch {
public:
    using Variant = platform::automation::Variant;

    clsOptions();
    ~clsOptions() override;  // saves the options
    clsOptions(const clsOptions&) = delete;
    clsOptions& operator=(const clsOptions&) = delete;

    void LoadOptions();
    void SaveOptions();
    void InitMRU(ovutillib::clsOVMRU& ao_OVMRUFileList, platform::forms::MenuItemArray& ao_Menu) const;
    // Places a window as it was saved under sFormKey; any failure leaves it where it was.
    void GetRegFormPosition(QWidget& frm, const std::string& sFormKey) const;
    // Saves a window's normal rectangle (only while it is normal) and its state.
    void SaveRegFormPosition(const QWidget& frm, const std::string& sFormKey) const;

    const std::string& sDefaultDataPath() const noexcept { return sDefaultDataPath_; }
    void SetsDefaultDataPath(const std::string& value);
    bool bMetric() const noexcept { return bMetric_; }
    void SetbMetric(bool value);
    bool bUSCS() const noexcept { return bUSCS_; }
    void SetbUSCS(bool value);
    bool bHasPrintPreview() const noexcept { return bHasPrintPreview_; }
    void SetbHasPrintPreview(bool value) { bHasPrintPreview_ = value; }
    bool bCreateNewProject() const noexcept { return bCreateNewProject_; }
    void SetbCreateNewProject(bool value) { bCreateNewProject_ = value; }
    int32_t iNumMRUFiles() const noexcept { return iNumMRUFiles_; }
    void SetiNumMRUFiles(int32_t value) { iNumMRUFiles_ = value; }
    bool bHints() const noexcept { return bHints_; }
    void SetbHints(bool value) { bHints_ = value; }
    bool bDefaultPathChanged() const noexcept { return bDefaultPathChanged_; }

    // The unit system changed since the last conversion (read and cleared by Project.SetUnits).
    bool bUnitsChanged() const noexcept { return bUnitsChanged_; }
    void SetbUnitsChanged(bool value) { bUnitsChanged_ = value; }

    // The stored text of an option converted by the type code (11 Boolean, 8 text, 3 Long); the
    // default when it is empty or absent, or when it does not read as a value of the type.
    Variant ReadOption(const std::string& sName, const Variant& vDefault, int32_t iType) const;
    // A value that is not a text, or a non-empty text, is written as text; an empty text
    // deletes the value.
    void WriteOption(const std::string& sName, const Variant& vValue);

    const platform::automation::MemberTable& memberTable() const override;

private:
    std::shared_ptr<ovutillib::clsOVRegistry> registry_;
    bool bHasPrintPreview_ = false;
    bool bCreateNewProject_ = true;
    std::string sDefaultDataPath_;
    int32_t iNumMRUFiles_ = 4;
    bool bMetric_ = true;
    bool bUSCS_ = false;
    bool bHints_ = true;
    bool bDefaultPathChanged_ = false;
    bool bUnitsChanged_ = false;
};

}  // namespace ovvantodom
