#pragma once
// The container's store of a control's design-time settings: named values in the order they
// were written. Writing passes a key, a value and a default: a value equal to its default is not
// stored (and an earlier value of the key goes). Reading passes a key and a default: a key that
// is not stored yields the default. Keys compare without regard to case.
//
// Equal means: numbers, texts and Booleans by the platform's comparison (of the same kind
// family); font objects by name, size and style; pictures by handle (an empty picture equals
// nothing); other objects by identity.
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/automation/Variant.h"

namespace platform::forms {

class PropertyBag {
public:
    void WriteProperty(std::string_view name, const automation::Variant& value,
                       const automation::Variant& defaultValue = automation::Variant());
    automation::Variant ReadProperty(std::string_view name,
                                     const automation::Variant& defaultValue = automation::Variant()) const;

    bool contains(std::string_view name) const { return find(name) != nullptr; }
    // The stored keys in the order they were written.
    std::vector<std::string> keys() const;
    std::size_t size() const { return entries_.size(); }
    void clear() { entries_.clear(); }
    // Stores a value whatever its default (for bags made by hand, as a stored file holds them).
    void set(std::string_view name, const automation::Variant& value);

private:
    const automation::Variant* find(std::string_view name) const;
    std::vector<std::pair<std::string, automation::Variant>> entries_;
};

// The bag's rule of equality (see above).
bool sameSetting(const automation::Variant& a, const automation::Variant& b);

}  // namespace platform::forms
