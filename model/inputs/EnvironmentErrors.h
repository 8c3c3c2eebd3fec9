#pragma once
// The run-time errors that the station classes raise to their callers.
#include "platform/automation/ComError.h"

namespace kv3dom {

// An index or row outside its table.
[[noreturn]] inline void raiseSubscriptOutOfRange() {
    throw platform::automation::ComError(platform::automation::errors::SubscriptOutOfRange, "kv3dom",
                                         "Subscript out of range");
}
// A needed object (the station list, a record set) that is not there.
[[noreturn]] inline void raiseObjectNotSet() {
    constexpr int32_t kObjectVariableNotSet = 91;
    throw platform::automation::ComError(kObjectVariableNotSet, "kv3dom",
                                         "Object variable or With block variable not set");
}

}  // namespace kv3dom
