#pragma once
// The descriptive data of a project: name, id, section, stations, comments, project type and
// view settings, on the property-table base (no units, arrays or ranges).
#include <cstdint>

#include "model/core/PropertyTableObject.h"

namespace kv3dom {

enum ePropsProjectInfo : int32_t {
    sProjectName = 1,
    sProjectID = 2,
    sSectionName = 3,
    sBeginStation = 4,
    sEndStation = 5,
    sComments = 6,
    iProjectType = 7,
    iView = 8,
    sActiveStrategyEA = 9,
    sActiveStrategyLT = 10,
};

enum eProjectTypes : int32_t { CRCP = 1, BCO_CRCP = 2, JPCP = 3, BCO_JPCP = 4 };

class clsProjectInfo : public PropertyTableObject {
public:
    // The property's vValue; iIndex is ignored.
    Variant GetPropValue(int32_t ai_ID, std::optional<int32_t> iIndex = std::nullopt) const override;
    // Stores a value that differs (text case-sensitively, others by inequality) as it came and
    // raises DataChange (ai_ID, Value) with no indexes; iIndex is ignored. Nothing is trapped.
    void SetPropValue(int32_t ai_ID, const Variant& Value, std::optional<int32_t> iIndex = std::nullopt) override;

    const platform::automation::MemberTable& memberTable() const override;
};

}  // namespace kv3dom
