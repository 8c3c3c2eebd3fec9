#pragma once
// Reading the strategy's input objects by member name for the fill steps: the input object of
// a class, a property's value, record or array, and the value as the engine's field takes it
// (a Long flag, a Single as stored, or a Single converted into the field's unit).
#include <cstdint>
#include <string_view>

#include "bridge/marshaller/MarshalContext.h"

namespace KV3WrapperZEHA {

// The input or result object the strategy's getter of that name returns.
DispatchPtr inputObject(const DispatchPtr& strategy, std::string_view member);

// GetPropValue (index -1 for a scalar), GetPropUDT and GetArrayUDT.
Variant propValue(const DispatchPtr& object, int32_t id, int32_t index = -1);
tProperty propRecord(const DispatchPtr& object, int32_t id);
tArray propArray(const DispatchPtr& object, int32_t id);

// A value as a Long, a Single or a Boolean by the coercion rules (raises on overflow).
int32_t longValue(const DispatchPtr& object, int32_t id, int32_t index = -1);
float singleValue(const DispatchPtr& object, int32_t id, int32_t index = -1);
bool boolValue(const DispatchPtr& object, int32_t id);
// A property's value as a Single in the unit (the property's record, converted).
float valueIn(MarshalContext& context, const DispatchPtr& object, int32_t id, int32_t unit);

// Raises a bad-input failure of the step with the text.
[[noreturn]] void badInput(const std::string& text);
// Raises a bounds failure when index lies outside first..last.
void checkIndex(int64_t index, int64_t first, int64_t last, std::string_view what);

}  // namespace KV3WrapperZEHA
