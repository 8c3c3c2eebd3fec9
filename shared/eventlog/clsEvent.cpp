/*
 * Builds the table through which late-bound callers reach an event's fields by name. Each field is
 * entered twice under one name, once for reading and once for writing. The C++ accessors are
 * overloaded on that same name, so the aliases below spell out the signature that picks one of the
 * two.
 */
#include "shared/eventlog/clsEvent.h"

namespace ovevent {

using namespace platform::automation;

namespace {
// Late-bound forms of the accessors (the overloaded C++ names are told apart here).
using C = clsEvent;
// For accessors that return by value. They are noexcept, but such a member pointer converts to
// this plain type, so the cast still finds them.
template <class T>
using Get = T (C::*)() const;
// The text accessors return a const reference, which the by-value form would not match.
template <class T>
using GetRef = const T& (C::*)() const;
template <class T>
using Let = void (C::*)(T);
}  // namespace

// The table is built at the first call and shared by all events; it holds accessors, not values of
// one event.
const MemberTable& clsEvent::memberTable() const {
    // dDate goes through its Variant accessors, so that callers get a Date and not a plain number.
    static const MemberTable table("clsEvent",
                                   {
                                       getter<static_cast<GetRef<std::string>>(&C::sDescription)>("sDescription"),
                                       letter<static_cast<Let<std::string>>(&C::sDescription)>("sDescription"),
                                       getter<static_cast<Get<int32_t>>(&C::iHelpContext)>("iHelpContext"),
                                       letter<static_cast<Let<int32_t>>(&C::iHelpContext)>("iHelpContext"),
                                       getter<static_cast<GetRef<std::string>>(&C::sHelpFile)>("sHelpFile"),
                                       letter<static_cast<Let<std::string>>(&C::sHelpFile)>("sHelpFile"),
                                       getter<static_cast<GetRef<std::string>>(&C::sSource)>("sSource"),
                                       letter<static_cast<Let<std::string>>(&C::sSource)>("sSource"),
                                       getter<&C::dDateValue>("dDate"),
                                       letter<&C::setDDateValue>("dDate"),
                                       getter<static_cast<Get<bool>>(&C::bSaved)>("bSaved"),
                                       letter<static_cast<Let<bool>>(&C::bSaved)>("bSaved"),
                                       getter<static_cast<Get<int32_t>>(&C::iType)>("iType"),
                                       letter<static_cast<Let<int32_t>>(&C::iType)>("iType"),
                                       getter<static_cast<GetRef<std::string>>(&C::sKey)>("sKey"),
                                       letter<static_cast<Let<std::string>>(&C::sKey)>("sKey"),
                                       getter<static_cast<Get<int32_t>>(&C::iNumber)>("iNumber"),
                                       letter<static_cast<Let<int32_t>>(&C::iNumber)>("iNumber"),
                                       getter<static_cast<Get<int32_t>>(&C::iLastDLLError)>("iLastDLLError"),
                                       letter<static_cast<Let<int32_t>>(&C::iLastDLLError)>("iLastDLLError"),
                                   });
    return table;
}

}  // namespace ovevent
