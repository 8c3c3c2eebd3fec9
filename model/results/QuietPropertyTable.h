#pragma once
// The property table of the early-age result classes, whose SetPropValue raises nothing: a
// scalar (index -1 or left out) is stored when it differs, an element only of a Single array
// (an index outside it is logged by the element routine and stores nothing).
#include <optional>

#include "model/core/PropertyTableObject.h"
#include "model/core/mod_Utility.h"

namespace kv3dom {

class QuietPropertyTable : public PropertyTableObject {
public:
    void SetPropValue(int32_t ai_ID, const Variant& Value, std::optional<int32_t> iIndex = std::nullopt) override {
        if (!iIndex || *iIndex == -1) {
            storeValue(ai_ID, Value);
            return;
        }
        const tProperty& p = propertyAt(ai_ID);
        if (p.iDataType == DataTypeSingle) SetArrayElementValue(arrayAt(ai_ID), *iIndex, p.iDataType, Value);
    }
};

}  // namespace kv3dom
