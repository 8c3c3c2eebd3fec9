#pragma once
// Member-table entries made from C++ member functions: method<&C::F>(name, id) and getter,
// letter and setter alike. The thunk converts each Variant argument to the parameter's declared
// type by the platform's rules and the result back to a Variant.
//
// Parameter types: Variant (by value, const or non-const reference: a non-const Variant& is the
// caller's own Variant when it was passed by reference), int16_t, int32_t, float, double, bool,
// uint8_t, std::string, SafeArray, a record type (AutomationRecord, carried as a copy),
// std::shared_ptr<Dispatch> or of a class derived from it, each
// by value, const reference, or non-const reference (written back to an argument passed by
// reference after the call); std::optional<T> of these marks an optional argument (trailing
// parameters only), left out or passed as Variant::missing(). Results: void or any of the above.
// Included by Dispatch.h.
#include <optional>
#include <tuple>
#include <type_traits>
#include <utility>

namespace platform::automation {

namespace binding {

[[noreturn]] void raiseWrongArgumentCount(const Dispatch& self);
[[noreturn]] void raiseArgumentNotOptional(const Dispatch& self);
[[noreturn]] void raiseTypeMismatch();

template <class T>
struct IsOptional : std::false_type {};
template <class T>
struct IsOptional<std::optional<T>> : std::true_type {};

template <class T>
struct IsObjectPtr : std::false_type {};
template <class D>
struct IsObjectPtr<std::shared_ptr<D>> : std::is_base_of<Dispatch, D> {};

// A Variant as a value of type T.
template <class T>
T convert(const Variant& v) {
    if constexpr (std::is_same_v<T, Variant>) return v;
    else if constexpr (std::is_same_v<T, int16_t>) return v.toInteger();
    else if constexpr (std::is_same_v<T, int32_t>) return v.toLong();
    else if constexpr (std::is_same_v<T, float>) return v.toSingle();
    else if constexpr (std::is_same_v<T, double>) return v.toDouble();
    else if constexpr (std::is_same_v<T, bool>) return v.toBoolean();
    else if constexpr (std::is_same_v<T, uint8_t>) return v.toByte();
    else if constexpr (std::is_same_v<T, std::string>) return v.toString();
    else if constexpr (std::is_same_v<T, SafeArray>) return v.array();
    else if constexpr (std::is_same_v<T, std::shared_ptr<Dispatch>>) return v.toObject();
    else if constexpr (AutomationRecord<T>) return v.template recordAs<T>();
    else if constexpr (IsObjectPtr<T>::value) {
        auto object = v.toObject();
        if (!object) return nullptr;
        auto typed = std::dynamic_pointer_cast<typename T::element_type>(object);
        if (!typed) raiseTypeMismatch();
        return typed;
    } else {
        static_assert(sizeof(T) == 0, "no automation conversion for this parameter type");
    }
}

// A value of type T as a Variant.
template <class T>
Variant toVariant(T&& value) {
    using U = std::decay_t<T>;
    if constexpr (IsObjectPtr<U>::value && !std::is_same_v<U, std::shared_ptr<Dispatch>>)
        return Variant(std::static_pointer_cast<Dispatch>(std::forward<T>(value)));
    else if constexpr (std::is_same_v<U, Variant> || std::is_same_v<U, int16_t> || std::is_same_v<U, int32_t> ||
                       std::is_same_v<U, float> || std::is_same_v<U, double> || std::is_same_v<U, bool> ||
                       std::is_same_v<U, uint8_t> || std::is_same_v<U, std::string> || std::is_same_v<U, SafeArray> ||
                       std::is_same_v<U, std::shared_ptr<Dispatch>>)
        return Variant(std::forward<T>(value));
    else if constexpr (AutomationRecord<U>) return Variant::record<U>(std::forward<T>(value));
    else static_assert(sizeof(U) == 0, "no automation conversion for this result type");
}

// How one parameter of type P is taken from its argument (null when the caller left it out),
// handed to the member and written back.
template <class P>
struct Param {
    using T = std::remove_cvref_t<P>;
    static constexpr bool optional = IsOptional<T>::value;
    static constexpr bool writesBack = std::is_lvalue_reference_v<P> && !std::is_const_v<std::remove_reference_t<P>>;
    using Stored = T;

    static Stored take(const Dispatch& self, Arg* arg) {
        if constexpr (optional) {
            if (!arg || arg->value().isMissing()) return std::nullopt;
            return convert<typename T::value_type>(arg->value());
        } else {
            if (!arg || (arg->value().isMissing() && !std::is_same_v<T, Variant>)) raiseArgumentNotOptional(self);
            return convert<T>(arg->value());
        }
    }
    static Stored& pass(Stored& s) { return s; }
    static void writeBack(Arg* arg, Stored& s) {
        if constexpr (writesBack && optional) {
            // An optional by-reference argument: written back when it was passed by reference
            // and holds a value after the call.
            if (arg && arg->isByRef() && s) arg->value() = toVariant(*s);
        } else if constexpr (writesBack) {
            if (arg && arg->isByRef()) arg->value() = toVariant(s);
        } else {
            (void)arg;
            (void)s;
        }
    }
};

// The caller's Variant itself: changes reach a by-reference argument directly.
template <>
struct Param<Variant&> {
    static constexpr bool optional = false;
    using Stored = Variant*;
    static Stored take(const Dispatch& self, Arg* arg) {
        if (!arg) raiseArgumentNotOptional(self);
        return &arg->value();
    }
    static Variant& pass(Stored s) { return *s; }
    static void writeBack(Arg*, Stored) {}
};

template <>
struct Param<const Variant&> {
    static constexpr bool optional = false;
    using Stored = const Variant*;
    static Stored take(const Dispatch& self, Arg* arg) {
        if (!arg) raiseArgumentNotOptional(self);
        return &arg->value();
    }
    static const Variant& pass(Stored s) { return *s; }
    static void writeBack(Arg*, Stored) {}
};

template <class... Ps>
constexpr std::size_t requiredCount() {
    constexpr bool opt[] = {Param<Ps>::optional..., false};
    std::size_t n = sizeof...(Ps);
    while (n > 0 && opt[n - 1]) --n;
    return n;
}

template <class F>
struct FnTraits;
template <class C, class R, class... Ps>
struct FnTraits<R (C::*)(Ps...)> {
    using Class = C;
    using Result = R;
    using Params = std::tuple<Ps...>;
};
template <class C, class R, class... Ps>
struct FnTraits<R (C::*)(Ps...) const> : FnTraits<R (C::*)(Ps...)> {
    using Class = const C;
};
template <class C, class R, class... Ps>
struct FnTraits<R (C::*)(Ps...) noexcept> : FnTraits<R (C::*)(Ps...)> {};
template <class C, class R, class... Ps>
struct FnTraits<R (C::*)(Ps...) const noexcept> : FnTraits<R (C::*)(Ps...) const> {};

template <auto Fn, class C, class R, class... Ps, std::size_t... I>
Variant callBound(Dispatch& self, std::span<Arg> args, std::tuple<Ps...>*, std::index_sequence<I...>) {
    constexpr std::size_t count = sizeof...(Ps);
    if (args.size() > count) raiseWrongArgumentCount(self);
    if (args.size() < requiredCount<Ps...>()) raiseArgumentNotOptional(self);
    auto argAt = [&](std::size_t i) -> Arg* { return i < args.size() ? &args[i] : nullptr; };
    [[maybe_unused]] std::tuple<typename Param<Ps>::Stored...> stored{Param<Ps>::take(self, argAt(I))...};
    C& object = static_cast<C&>(self);
    if constexpr (std::is_void_v<R>) {
        (object.*Fn)(Param<Ps>::pass(std::get<I>(stored))...);
        (Param<Ps>::writeBack(argAt(I), std::get<I>(stored)), ...);
        return Variant();
    } else {
        R result = (object.*Fn)(Param<Ps>::pass(std::get<I>(stored))...);
        (Param<Ps>::writeBack(argAt(I), std::get<I>(stored)), ...);
        return toVariant(std::move(result));
    }
}

template <auto Fn>
Variant thunk(Dispatch& self, std::span<Arg> args) {
    using Traits = FnTraits<decltype(Fn)>;
    using Params = typename Traits::Params;
    static_assert(std::is_base_of_v<Dispatch, std::remove_const_t<typename Traits::Class>>,
                  "members must belong to a class derived from Dispatch");
    return callBound<Fn, typename Traits::Class, typename Traits::Result>(
        self, args, static_cast<Params*>(nullptr), std::make_index_sequence<std::tuple_size_v<Params>>{});
}

}  // namespace binding

template <auto Fn>
constexpr Member method(std::string_view name, DispId id = dispids::Automatic) {
    return Member{name, id, CallKind::Method, &binding::thunk<Fn>};
}
template <auto Fn>
constexpr Member getter(std::string_view name, DispId id = dispids::Automatic) {
    return Member{name, id, CallKind::PropertyGet, &binding::thunk<Fn>};
}
template <auto Fn>
constexpr Member letter(std::string_view name, DispId id = dispids::Automatic) {
    return Member{name, id, CallKind::PropertyLet, &binding::thunk<Fn>};
}
template <auto Fn>
constexpr Member setter(std::string_view name, DispId id = dispids::Automatic) {
    return Member{name, id, CallKind::PropertySet, &binding::thunk<Fn>};
}

}  // namespace platform::automation
