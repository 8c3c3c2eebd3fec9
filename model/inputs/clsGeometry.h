#pragma once
// A strategy's pavement geometry: lane width, slab thicknesses, joint spacing, the crack limits
// of a continuously reinforced slab (mirrored into the early-life CRCP results) and the
// early-age dowel inputs.
#include "model/core/clsDefinitions.h"
#include "model/inputs/InputObject.h"

namespace kv3dom {

enum ePropsGeometry : int32_t {
    sLaneWidth = 1,
    sSlabThicknessNew = 2,
    sTransverseJointSpacing = 3,
    sSlabThicknessExisting = 4,
    sCrackSpacingMin = 5,
    sAvgCrackWidth = 6,
    sCrackSpacingMax = 7,
    iEADowelSize = 10,
    sPoisson = 11,
    sEADowelModulus = 12,
    sEAEffectiveModulus = 13,
    bIncludeDowels = 14,
    sCrackWidthMax = 15,
};

// The properties of the early-life CRCP results that the geometry and the steel write.
namespace crcpLimits {
enum : int32_t {
    sLimitCrackSpacingMin = 10,
    sLimitCrackWidth = 11,
    sLimitGrade = 12,
    sLimitCrackSpacingMax = 13,
};
}  // namespace crcpLimits

class clsGeometry : public InputObject {
public:
    clsGeometry();
    const platform::automation::MemberTable& memberTable() const override;

protected:
    void afterChange(int32_t id, const Variant& value, std::optional<int32_t> iIndex) override;
    void afterUnit(int32_t id, int32_t iNewUnit, bool bConvertValue) override;
};

// The CRCP results' limit that a geometry property mirrors, or 0.
int32_t mirroredCrackLimit(int32_t geometryId);

// The strategy's early-life CRCP results (none raises Object variable not set), the unit of one
// of their limits, and storing a limit through their SetPropValue.
std::shared_ptr<platform::automation::Dispatch> CRCPResults(clsStrategy& strategy);
int32_t CRCPLimitUnit(const std::shared_ptr<platform::automation::Dispatch>& results, int32_t limitId);
void StoreCRCPLimit(const std::shared_ptr<platform::automation::Dispatch>& results, int32_t limitId,
                    const Variant& value);

// Writes a value into a limit of the strategy's CRCP results: as the text given when the
// source's unit is the limit's, else converted into the limit's unit (a Single).
void WriteCRCPLimit(clsStrategy& strategy, int32_t limitId, const Variant& value, int32_t fromUnit);

}  // namespace kv3dom
