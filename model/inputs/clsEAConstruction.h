#pragma once
// The early-age construction inputs: mix and support temperatures, curing, saw-cutting and the
// opening to traffic. Keeps the environment's days before full strength in step with the
// opening inputs, and the lower limit of the saw-cut timing with a user-defined saw-cut time.
#include "model/inputs/InputObject.h"

namespace kv3dom {

enum ePropsEAConstruction : int32_t {
    sInitialMixTemp = 2,
    sSupportTemp = 3,
    iCuringMethod = 4,
    sCuringApplied = 5,
    sCuringRemoved = 6,
    bGreenSawcutting = 7,
    bUserDefinedSawing = 8,
    bSkipSawcutting = 9,
    sUserDefinedSawing = 10,
    iSkipSawcutting = 11,
    sTiming = 12,
    bEnableTraffic = 13,
    sDaysBeforeWheelLoad = 14,
    sWheelLoad = 15,
    sWheelRadius = 16,
    bNoSawing = 17,
    sStrengthOpening = 18,
    iStrengthType = 19,
    bDisplayOpening = 20,
};

// The early-age environment's property that follows the opening inputs.
inline constexpr int32_t kEnvDaysBeforeFullStrength = 6;

class clsEAConstruction : public InputObject {
public:
    clsEAConstruction();
    // The public set of Parent: how the strategy gives the back-reference.
    void setParentObject(const std::shared_ptr<clsStrategy>& parent) { SetParent(parent); }
    const platform::automation::MemberTable& memberTable() const override;

protected:
    void afterChange(int32_t id, const Variant& value, std::optional<int32_t> iIndex) override;

private:
    void setDaysBeforeFullStrength(const Variant& value);
};

}  // namespace kv3dom
