#pragma once
// The property-table base of the two environment objects: the unit change with conversion that
// both make (convert, record the unit, raise), so a failed conversion keeps value and unit.
#include <cstdint>

#include "model/core/PropertyTableObject.h"
#include "model/core/mod_Utility.h"

namespace kv3dom {

class EnvironmentInput : public PropertyTableObject {
protected:
    // An array raises (id, 0, -1), a scalar (id, its new value, nothing); a conversion that
    // fails changes nothing and raises nothing.
    void convertUnit(int32_t ai_ID, int32_t iNewUnit) {
        tProperty& p = propertyAt(ai_ID);
        if (p.bIsArray) {
            if (!ConvertPropValueArray(p, arrayAt(ai_ID), iNewUnit)) return;
            p.iUnit = iNewUnit;
            raiseDataChange(ai_ID, Variant(int32_t{0}), Variant(int32_t{-1}));
            return;
        }
        if (!ConvertPropValue(p, iNewUnit)) return;
        p.iUnit = iNewUnit;
        raiseDataChange(ai_ID, p.vValue, nothing());
    }
};

}  // namespace kv3dom
