/*
 * Passes unit conversions to functions of a separately loaded library, bound by name and called
 * through casts to the signatures above. The constructor looks up the single-value function at
 * once, the array function is looked up when first needed, and a pointer once found is kept in the
 * object. Exceptions inside the conversions end as a false result.
 */
#include "shared/utility/UnitConversion.h"

#include <iostream>

#include "numeric/unitconv/orf_unitcv.h"

namespace ovutillib {

using platform::automation::SafeArray;
using platform::automation::Variant;

namespace {

using OneFn = int32_t (*)(tUnitConversion*);
using ArrayFn = int32_t (*)(int32_t, int32_t, int32_t, int32_t, int32_t, ov_safearray**, ov_safearray**);

void logFailure(const std::string& what) { std::cerr << "UnitConversion: " << what << '\n'; }

}  // namespace

// The address of this very function tells moduleFolder which module to look for. The file name is
// appended directly, so the folder must end in a separator.
std::string UnitConversion::defaultLibraryPath() {
    const std::string folder =
        platform::system::moduleFolder(reinterpret_cast<const void*>(&UnitConversion::defaultLibraryPath));
    return folder.empty() ? std::string() : folder + "liborf_unitcv.so";
}

UnitConversion::UnitConversion() : UnitConversion(defaultLibraryPath()) {}

UnitConversion::UnitConversion(const std::string& libraryPath) : library_(libraryPath) {
    // Loaded with the object (only by its full path), so a missing library is reported at once.
    std::string why;
    convertOne_ = library_.symbol("unit_conv_wrapper", why);
    // The object stays usable without the library; ConvertUnit tries the binding again on each
    // call while the pointer is null.
    if (!convertOne_) logFailure(why);
}

UnitConversion::~UnitConversion() = default;

void* UnitConversion::bind(const char* name) {
    std::string why;
    void* f = library_.symbol(name, why);
    if (!f && library_.isLoaded()) logFailure(why);  // a missing library was reported at construction
    return f;
}

// The value travels as text and then as a float, so digits beyond float precision are lost.
// afNewValue is written only on success.
bool UnitConversion::ConvertUnit(int32_t OldUnitType, int32_t NewUnitType, const Variant& vOldValue,
                                 float& afNewValue) {
    try {
        tUnitConversion record{};
        record.iOldUnit = OldUnitType;
        record.iNewUnit = NewUnitType;
        record.iReserved = 0;
        record.xOldValue = static_cast<float>(platform::automation::Val(vOldValue.toString()));
        if (!convertOne_) convertOne_ = bind("unit_conv_wrapper");
        if (!convertOne_) return false;
        if (reinterpret_cast<OneFn>(convertOne_)(&record) != 1) return false;
        afNewValue = record.xNewValue;
        return true;
    } catch (...) {
        return false;
    }
}

bool UnitConversion::ConvertUnitArray(bool ab_UseNewArray, int32_t ai_OldUnit, int32_t ai_NewUnit,
                                      SafeArray& ax_OldArray, SafeArray& ax_NewArray) {
    try {
        if (ai_OldUnit == ai_NewUnit) {
            if (ab_UseNewArray) ax_NewArray = ax_OldArray;
            return true;
        }
        if (!convertArray_) convertArray_ = bind("unit_conv_arrwrapper");
        if (!convertArray_) return false;
        // Bounds are inclusive, so 1 to 3 gives 3 - 1 + 1 = 3 elements; an array without
        // dimensions has no bounds to ask for and counts as 0.
        const int32_t count = ax_OldArray.dims() == 0 ? 0 : ax_OldArray.upperBound() - ax_OldArray.lowerBound() + 1;
        ov_safearray* oldArray = ax_OldArray.descriptor();
        ov_safearray* newArray = ax_NewArray.descriptor();
        // The first argument selects the target, 1 for the new array and 2 for in place; a return
        // of 1 means success.
        return reinterpret_cast<ArrayFn>(convertArray_)(ab_UseNewArray ? 1 : 2, ai_OldUnit, ai_NewUnit, count, 0,
                                                        &oldArray, &newArray) == 1;
    } catch (...) {
        return false;
    }
}

const platform::automation::MemberTable& UnitConversion::memberTable() const {
    using namespace platform::automation;
    using C = UnitConversion;
    // Built on the first call and shared by all objects of the class.
    static const MemberTable table("UnitConversion", {
                                                         method<&C::ConvertUnit>("ConvertUnit"),
                                                         method<&C::ConvertUnitArray>("ConvertUnitArray"),
                                                     });
    return table;
}

}  // namespace ovutillib
