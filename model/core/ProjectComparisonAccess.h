#pragma once
// A comparison's key and the comparison object of its type, over both shapes a comparison has
// had in the model (a plain key and type object, or the comparison class's members).
#include <memory>
#include <string>

#include "model/inputs/clsStrategy.h"
#include "platform/automation/Dispatch.h"

namespace kv3dom {

template <class C>
std::string comparisonKeyOf(const C& c) {
    if constexpr (requires { c.sKey(); }) return c.sKey();
    else return c.sKey;
}

template <class C>
std::shared_ptr<platform::automation::Dispatch> comparisonTypeObjectOf(const C& c, int32_t type) {
    if constexpr (requires { c.clsComparisonEACRCPObject(); })
        return type == EA_CRCP ? c.clsComparisonEACRCPObject() : c.clsComparisonEAJPCPObject();
    else return c.typeObject;
}

}  // namespace kv3dom
