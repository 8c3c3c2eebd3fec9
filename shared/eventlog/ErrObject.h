#pragma once
// The error object that the logs take as their first argument: the fields of the error being
// handled (number, source, description, help file and context, last system error code).
// C++ callers build one from a caught error; late-bound callers pass any object that has the
// members Number, Source, Description, HelpFile, HelpContext and LastDllError, which
// errObjectFrom reads by name. Header-only, so that both logs share it without linking.
#include <cstdint>
#include <exception>
#include <new>
#include <optional>
#include <string>
#include <string_view>

#include "platform/automation/ComError.h"
#include "platform/automation/Dispatch.h"
#include "platform/xml/XmlError.h"

namespace ovevent {

struct ErrObject {
    int32_t Number = 0;
    std::string Source;
    std::string Description;
    std::string HelpFile;
    int32_t HelpContext = 0;
    int32_t LastDllError = 0;

    ErrObject() = default;
    ErrObject(int32_t number, std::string source, std::string description)
        : Number(number), Source(std::move(source)), Description(std::move(description)) {}
    // A caught automation error (implicit, so that AddEvent(e, ...) reads naturally).
    ErrObject(const platform::automation::ComError& e, int32_t lastDllError = 0)
        : Number(e.number()),
          Source(e.source()),
          Description(e.description()),
          HelpFile(e.helpFile()),
          HelpContext(e.helpContext()),
          LastDllError(lastDllError) {}
};

// The error being handled in a catch block: an automation error as it was raised, an XML
// layer error with its number, running out of memory as error 7, anything else as a general
// failure with its message.
inline ErrObject currentErrObject() {
    try {
        throw;
    } catch (const platform::automation::ComError& e) {
        return ErrObject(e);
    } catch (const platform::xml::XmlError& e) {
        return ErrObject(e.number(), {}, e.what());
    } catch (const std::bad_alloc&) {
        return ErrObject(7, {}, "Out of memory");
    } catch (const std::exception& e) {
        return ErrObject(platform::xml::errors::Fail, {}, e.what());
    } catch (...) {
        return ErrObject(platform::xml::errors::Fail, {}, "Unknown failure");
    }
}

namespace detail {
inline platform::automation::Variant memberValue(platform::automation::Dispatch& object, std::string_view name) {
    using namespace platform::automation;
    const auto id = object.idOfName(name);
    if (!id) return {};
    Variant result;
    if (object.tryInvoke(*id, CallKind::PropertyGet, {}, &result) != dispatchResults::Ok) return {};
    return result;
}
inline int32_t longOf(const platform::automation::Variant& v) {
    try {
        return v.isEmpty() ? 0 : v.toLong();
    } catch (const platform::automation::ComError&) {
        return 0;
    }
}
inline std::string textOf(const platform::automation::Variant& v) {
    try {
        return v.isEmpty() ? std::string() : v.toString();
    } catch (const platform::automation::ComError&) {
        return {};
    }
}
}  // namespace detail

// The error object a late-bound caller passed: nothing for a missing argument, Empty, Null or
// an Object value that holds none; members the object lacks read as 0 or empty text. A value
// that is not an object raises Type mismatch (13), as passing it to an object parameter would.
inline std::optional<ErrObject> errObjectFrom(const platform::automation::Variant& value) {
    using namespace platform::automation;
    if (value.isMissing() || value.isEmpty() || value.isNull()) return std::nullopt;
    if (!value.isObject()) throw ComError(errors::TypeMismatch, "ErrObject", "Type mismatch");
    const auto object = value.toObject();
    if (!object) return std::nullopt;
    ErrObject e;
    e.Number = detail::longOf(detail::memberValue(*object, "Number"));
    e.Source = detail::textOf(detail::memberValue(*object, "Source"));
    e.Description = detail::textOf(detail::memberValue(*object, "Description"));
    e.HelpFile = detail::textOf(detail::memberValue(*object, "HelpFile"));
    e.HelpContext = detail::longOf(detail::memberValue(*object, "HelpContext"));
    e.LastDllError = detail::longOf(detail::memberValue(*object, "LastDllError"));
    return e;
}

// An error object for late-bound calls: the six members, read-only.
class ErrObjectDispatch : public platform::automation::Dispatch {
public:
    explicit ErrObjectDispatch(ErrObject error) : error_(std::move(error)) {}
    int32_t Number() const { return error_.Number; }
    std::string Source() const { return error_.Source; }
    std::string Description() const { return error_.Description; }
    std::string HelpFile() const { return error_.HelpFile; }
    int32_t HelpContext() const { return error_.HelpContext; }
    int32_t LastDllError() const { return error_.LastDllError; }

    const platform::automation::MemberTable& memberTable() const override {
        using namespace platform::automation;
        using C = ErrObjectDispatch;
        static const MemberTable table("ErrObject", {
                                                        getter<&C::Number>("Number", dispids::Value),
                                                        getter<&C::Source>("Source"),
                                                        getter<&C::Description>("Description"),
                                                        getter<&C::HelpFile>("HelpFile"),
                                                        getter<&C::HelpContext>("HelpContext"),
                                                        getter<&C::LastDllError>("LastDllError"),
                                                    });
        return table;
    }

private:
    ErrObject error_;
};

}  // namespace ovevent
