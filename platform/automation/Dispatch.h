#pragma once
// The late-bound object base. A class that is reached by member name or by dispatch id derives
// from Dispatch and describes its members in one MemberTable: name, dispatch id, call kind and a
// thunk that converts the Variant arguments to the member's declared types and calls it. Only
// members in that table can be called late-bound; C++ callers keep calling the class directly.
//
//   class Widget : public Dispatch {
//   public:
//       int32_t Add(int32_t a, int32_t b);
//       std::string Caption() const;
//       void SetCaption(std::string text);
//       const MemberTable& memberTable() const override {
//           static const MemberTable table("Widget", {
//               method<&Widget::Add>("Add", 0x60030000),
//               getter<&Widget::Caption>("Caption"),      // dispatch ids may be left to the table
//               letter<&Widget::SetCaption>("Caption"),
//           });
//           return table;
//       }
//   };
//
// Names compare without regard to case. A get and a let (or set) of one property share a name
// and a dispatch id. For a let or set, the new value is the last argument.
#include <cstdint>
#include <initializer_list>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "platform/automation/ComError.h"
#include "platform/automation/ObjectErrors.h"
#include "platform/automation/Variant.h"

namespace platform::automation {

// The kinds of a late-bound call, numbered as the platform's call types.
enum class CallKind : uint16_t { Method = 1, PropertyGet = 2, PropertyLet = 4, PropertySet = 8 };

using DispId = int32_t;
namespace dispids {
inline constexpr DispId Value = 0;              // the default member
inline constexpr DispId NewEnum = -4;           // the enumerator
inline constexpr DispId Automatic = INT32_MIN;  // a MemberTable entry whose id the table assigns
}  // namespace dispids

// One argument of a late-bound call: a value of its own, or a reference to the caller's
// Variant, which the callee may change.
class Arg {
public:
    Arg(Variant value) : own_(std::move(value)) {}  // by value
    template <class T>
    requires std::is_constructible_v<Variant, T&&> &&(!std::is_same_v<std::decay_t<T>, Variant>)Arg(T&& value)
        : own_(Variant(std::forward<T>(value))) {}
    static Arg byRef(Variant& target) {
        Arg a{Variant{}};
        a.ref_ = &target;
        return a;
    }

    Variant& value() noexcept { return ref_ ? *ref_ : own_; }
    const Variant& value() const noexcept { return ref_ ? *ref_ : own_; }
    bool isByRef() const noexcept { return ref_ != nullptr; }

private:
    Variant own_;
    Variant* ref_ = nullptr;
};

inline Arg byRef(Variant& target) { return Arg::byRef(target); }

class Dispatch;
using Thunk = Variant (*)(Dispatch& self, std::span<Arg> args);

struct Member {
    std::string_view name;
    DispId id = dispids::Automatic;
    CallKind kind = CallKind::Method;
    Thunk call = nullptr;
};

class MemberTable {
public:
    // Checks the table once: one id per name and one name per id; each (name, kind) once.
    // Automatic ids are numbered from 1 in table order, skipping ids in use. A faulty table is a
    // programming error and throws std::logic_error.
    MemberTable(std::string className, std::initializer_list<Member> members);
    MemberTable(std::string className, std::vector<Member> members);

    const std::string& className() const noexcept { return className_; }
    std::optional<DispId> idOf(std::string_view name) const;
    const Member* find(DispId id, CallKind kind) const;
    const Member* findByName(std::string_view name, CallKind kind) const;
    std::span<const Member> members() const noexcept { return members_; }

private:
    std::string className_;
    std::vector<Member> members_;
    std::unordered_map<std::string, DispId> idsByName_;  // upper-case names
    std::unordered_map<uint64_t, std::size_t> byIdAndKind_;
};

class Dispatch : public std::enable_shared_from_this<Dispatch> {
public:
    virtual ~Dispatch();

    virtual const MemberTable& memberTable() const = 0;
    // The object's class name, which the platform's TypeName gives (from the member table by
    // default).
    virtual std::string className() const;

    std::optional<DispId> idOfName(std::string_view name) const { return memberTable().idOf(name); }

    // Late-bound calls. An unknown member raises Object doesn't support this property or method
    // (438); a wrong number of arguments 450; a missing required argument 449; an argument that
    // does not convert to the declared type Type mismatch (13) or Overflow (6); and whatever the
    // member raises reaches the caller as it was raised. A method call falls back to the
    // property get of the same member and the other way round, as the platform's late binding does.
    Variant invoke(DispId id, CallKind kind, std::span<Arg> args = {});
    Variant invoke(std::string_view name, CallKind kind, std::span<Arg> args = {});
    Variant invoke(DispId id, CallKind kind, std::initializer_list<Arg> args);
    Variant invoke(std::string_view name, CallKind kind, std::initializer_list<Arg> args);
    // The call by name with the name's id looked up beforehand (idOfName): the same call and the
    // same errors, named by `name`, without looking the name up again.
    Variant invokeNamed(DispId id, std::string_view name, CallKind kind, std::span<Arg> args = {});

    // The call by dispatch id that never throws: the platform's result code (dispatchResults:
    // 0 success, negative failure), the member's result in *result and, for a failure that
    // carries one, the error in *error.
    int32_t tryInvoke(DispId id, CallKind kind, std::span<Arg> args, Variant* result,
                      std::optional<ComError>* error = nullptr) noexcept;

protected:
    // Answers one late-bound call: by default the member the table names for the id and kind.
    // A class whose members live elsewhere (the proxy of an object in another process) answers
    // calls itself.
    virtual Variant dispatchCall(DispId id, CallKind kind, std::span<Arg> args, std::string_view nameForError);

private:
    const Member& resolve(DispId id, CallKind kind, std::string_view nameForError) const;
};

// The platform's TypeName of a value: the class name of an object, "Nothing" for an Object value
// that holds none, and the kind's name otherwise ("Long", "String", "Empty" ...).
std::string TypeName(const Variant& value);

// Error raised for a member that is not in the table.
[[noreturn]] void raiseMemberNotFound(const Dispatch& object, std::string_view member);

}  // namespace platform::automation

#include "platform/automation/detail/DispatchBinding.h"
