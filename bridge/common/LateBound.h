#pragma once
// Late-bound calls on the document model's objects (strategies, input and result objects), by
// member name, as the bridge reaches them: the classes are not linked here, only their member
// names and property ids are relied on.
#include <initializer_list>
#include <memory>
#include <string_view>

#include "platform/automation/Dispatch.h"

namespace bridge {

using platform::automation::Arg;
using platform::automation::Variant;
using DispatchPtr = std::shared_ptr<platform::automation::Dispatch>;

// Error 91, "Object variable or With block variable not set": a member called on no object.
inline constexpr int32_t kErrObjectNotSet = 91;

// Calls a method, or reads a property, of the object by name; no object raises error 91.
Variant callMethod(const DispatchPtr& object, std::string_view member, std::initializer_list<Arg> args = {});
Variant getProperty(const DispatchPtr& object, std::string_view member, std::initializer_list<Arg> args = {});
void letProperty(const DispatchPtr& object, std::string_view member, std::initializer_list<Arg> args);

// The object that a property get returns; an empty or non-object value raises error 91.
DispatchPtr getObject(const DispatchPtr& object, std::string_view member, std::initializer_list<Arg> args = {});

}  // namespace bridge
