/*
 * Forwards method calls, property gets and property lets by member name to Dispatch::invoke, after
 * one shared check that turns a null object into error 91 naming the member. getObject builds on
 * getProperty and checks the returned value as well, so its result is never null. Errors raised by
 * invoke pass through to the caller.
 */
#include "bridge/common/LateBound.h"

#include "platform/automation/ComError.h"

namespace bridge {

using platform::automation::CallKind;
using platform::automation::ComError;
using platform::automation::Dispatch;

namespace {

Dispatch& target(const DispatchPtr& object, std::string_view member) {
    if (!object)
        throw ComError(kErrObjectNotSet, std::string(member), "Object variable or With block variable not set");
    return *object;
}

}  // namespace

Variant callMethod(const DispatchPtr& object, std::string_view member, std::initializer_list<Arg> args) {
    return target(object, member).invoke(member, CallKind::Method, args);
}

Variant getProperty(const DispatchPtr& object, std::string_view member, std::initializer_list<Arg> args) {
    return target(object, member).invoke(member, CallKind::PropertyGet, args);
}

void letProperty(const DispatchPtr& object, std::string_view member, std::initializer_list<Arg> args) {
    target(object, member).invoke(member, CallKind::PropertyLet, args);
}

DispatchPtr getObject(const DispatchPtr& object, std::string_view member, std::initializer_list<Arg> args) {
    const Variant value = getProperty(object, member, args);
    // A plain value and a null object both end as null here and share the error below.
    DispatchPtr result = value.isObject() ? value.toObject() : nullptr;
    if (!result)
        throw ComError(kErrObjectNotSet, std::string(member), "Object variable or With block variable not set");
    return result;
}

}  // namespace bridge
