#pragma once
// Converts one value or an array of values between unit ids through the unit library
// (liborf_unitcv.so in this library's own folder, loaded with the object and bound by name on
// first use). A missing library or export is logged and makes the conversions return False;
// nothing is raised.
#include <cstdint>
#include <string>

#include "platform/automation/Dispatch.h"
#include "platform/system/SharedLibrary.h"
#include "shared/utility/Export.h"

namespace ovutillib {

class OVUTIL_API UnitConversion : public platform::automation::Dispatch {
public:
    using Variant = platform::automation::Variant;
    using SafeArray = platform::automation::SafeArray;

    UnitConversion();
    // A library file other than the one beside this library (tests).
    explicit UnitConversion(const std::string& libraryPath);
    ~UnitConversion() override;
    UnitConversion(const UnitConversion&) = delete;
    UnitConversion& operator=(const UnitConversion&) = delete;

    // The old value is the number at the start of vOldValue's text ("12.5 in" gives 12.5).
    bool ConvertUnit(int32_t OldUnitType, int32_t NewUnitType, const Variant& vOldValue, float& afNewValue);
    // ab_UseNewArray True: the results go into ax_NewArray; False: ax_OldArray is converted in
    // place. Equal units need no library.
    bool ConvertUnitArray(bool ab_UseNewArray, int32_t ai_OldUnit, int32_t ai_NewUnit, SafeArray& ax_OldArray,
                          SafeArray& ax_NewArray);

    // The library file this object loads.
    static std::string defaultLibraryPath();

    const platform::automation::MemberTable& memberTable() const override;

private:
    void* bind(const char* name);

    platform::system::SharedLibrary library_;
    void* convertOne_ = nullptr;
    void* convertArray_ = nullptr;
};

}  // namespace ovutillib
