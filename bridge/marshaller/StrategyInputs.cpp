/*
 * Reads strategy objects through late-bound calls by member name and property id, and turns the
 * returned variants into the types the engine's fields need. Plain values go through the document
 * model's coercion, while values with a unit go through the context's conversion. Failures are
 * raised to the caller, which has to trap them.
 */
#include "bridge/marshaller/StrategyInputs.h"

#include <string>

#include "bridge/common/LateBound.h"
#include "platform/automation/ComError.h"

namespace KV3WrapperZEHA {

using platform::automation::Arg;
using platform::automation::ComError;

namespace {
// The platform's "Invalid property value", which a step's own input checks raise.
constexpr int32_t kErrBadInput = 380;
}  // namespace

DispatchPtr inputObject(const DispatchPtr& strategy, std::string_view member) {
    return bridge::getObject(strategy, member);
}

Variant propValue(const DispatchPtr& object, int32_t id, int32_t index) {
    return bridge::callMethod(object, "GetPropValue", {Arg(id), Arg(index)});
}

tProperty propRecord(const DispatchPtr& object, int32_t id) {
    return bridge::callMethod(object, "GetPropUDT", {Arg(id)}).recordAs<tProperty>();
}

tArray propArray(const DispatchPtr& object, int32_t id) {
    return bridge::callMethod(object, "GetArrayUDT", {Arg(id)}).recordAs<tArray>();
}

// The coercion comes first so that the model's rules decide how a text or a fraction becomes a
// Long; toLong then just unpacks the result.
int32_t longValue(const DispatchPtr& object, int32_t id, int32_t index) {
    return MarshalContext::CoerceToType(kv3dom::DataTypeLong, propValue(object, id, index)).toLong();
}

float singleValue(const DispatchPtr& object, int32_t id, int32_t index) {
    return MarshalContext::CoerceToType(kv3dom::DataTypeSingle, propValue(object, id, index)).toSingle();
}

bool boolValue(const DispatchPtr& object, int32_t id) {
    return MarshalContext::CoerceToType(kv3dom::DataTypeBoolean, propValue(object, id)).toBoolean();
}

// Fetches the whole record because the conversion needs the property's own unit beside its value.
// It takes the context because the unit library is bound there.
float valueIn(MarshalContext& context, const DispatchPtr& object, int32_t id, int32_t unit) {
    return context.GetConvertedValue(propRecord(object, id), kv3dom::DataTypeSingle, unit).toSingle();
}

void badInput(const std::string& text) { throw ComError(kErrBadInput, "KV3WrapperZEHA", text); }

// Both bounds are valid indexes: with 1 to 5, an index of 5 passes and 6 raises. The 64-bit
// parameters let a caller pass a wider computed index without narrowing it first.
void checkIndex(int64_t index, int64_t first, int64_t last, std::string_view what) {
    if (index < first || index > last)
        throw ComError(platform::automation::errors::SubscriptOutOfRange, "KV3WrapperZEHA",
                       "Subscript out of range: " + std::string(what) + " " + std::to_string(index));
}

}  // namespace KV3WrapperZEHA
