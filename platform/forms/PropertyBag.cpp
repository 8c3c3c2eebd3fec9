/*
 * Stores only the settings that differ from their defaults, in a plain list searched from the
 * front. WriteProperty asks sameSetting whether to keep or drop a value, and ReadProperty falls
 * back on the default its caller passes. A dropped value therefore comes back only if reading
 * passes the same default as writing did.
 */
#include "platform/forms/PropertyBag.h"

#include "platform/forms/StdFont.h"
#include "platform/forms/StdPicture.h"
#include "platform/system/AsciiText.h"

namespace platform::forms {

namespace automation = platform::automation;
using automation::Variant;

namespace {

bool sameKey(std::string_view a, std::string_view b) { return platform::system::equalsNoCase(a, b); }

// An empty variant, a null object and a picture with handle 0 all count as nothing; a number or
// text does not.
bool isNothingLike(const Variant& v) {
    if (v.isEmpty()) return true;
    if (!v.isObject()) return false;
    auto object = v.toObject();
    if (!object) return true;
    auto picture = std::dynamic_pointer_cast<StdPicture>(object);
    return picture && picture->Handle() == 0;
}

}  // namespace

bool sameSetting(const Variant& a, const Variant& b) {
    if (a.isObject() || b.isObject()) {
        // Tested before the kinds are compared, because an empty variant is no object and yet
        // equals a null one.
        if (isNothingLike(a) && isNothingLike(b)) return true;
        if (!a.isObject() || !b.isObject()) return false;
        auto oa = a.toObject();
        auto ob = b.toObject();
        if (oa == ob) return true;
        auto fa = std::dynamic_pointer_cast<StdFont>(oa);
        auto fb = std::dynamic_pointer_cast<StdFont>(ob);
        if (fa && fb) return fa->sameAs(*fb);
        auto pa = std::dynamic_pointer_cast<StdPicture>(oa);
        auto pb = std::dynamic_pointer_cast<StdPicture>(ob);
        if (pa && pb) return pa->Handle() == pb->Handle();
        return false;
    }
    if (a.isString() != b.isString()) return false;
    // These are unequal even to themselves, so such a value is stored whatever its default.
    if (a.isArray() || b.isArray() || a.isNull() || b.isNull() || a.isError() || b.isError()) return false;
    return a == b;
}

const Variant* PropertyBag::find(std::string_view name) const {
    for (const auto& [key, value] : entries_)
        if (sameKey(key, name)) return &value;
    return nullptr;
}

void PropertyBag::set(std::string_view name, const Variant& value) {
    for (auto& [key, stored] : entries_) {
        if (sameKey(key, name)) {
            // The entry keeps its place and the spelling of its first writing: "Caption" written
            // again as "caption" stays "Caption".
            stored = value;
            return;
        }
    }
    entries_.emplace_back(std::string(name), value);
}

void PropertyBag::WriteProperty(std::string_view name, const Variant& value, const Variant& defaultValue) {
    if (sameSetting(value, defaultValue)) {
        // An older value must go, or reading would return it instead of the default.
        std::erase_if(entries_, [&](const auto& e) { return sameKey(e.first, name); });
        return;
    }
    set(name, value);
}

Variant PropertyBag::ReadProperty(std::string_view name, const Variant& defaultValue) const {
    const Variant* v = find(name);
    return v ? *v : defaultValue;
}

std::vector<std::string> PropertyBag::keys() const {
    std::vector<std::string> out;
    for (const auto& e : entries_) out.push_back(e.first);
    return out;
}

}  // namespace platform::forms
