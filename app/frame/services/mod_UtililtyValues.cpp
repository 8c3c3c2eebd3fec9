/*
 * Converts a variant to the type named by a numeric code, and gives the value back unchanged where
 * no rule applies.
 */
#include <string>

#include "app/frame/services/mod_Utililty.h"
#include "platform/system/AsciiText.h"

namespace kestravo3 {
namespace pa = platform::automation;
using pa::Variant;

Variant CoerceVariant(const Variant& value, int32_t iType) {
    switch (iType) {
    case 2:
    case 3:
    case 4:
    case 5:
    case 17:
        if (!pa::IsNumeric(value)) return Variant(int16_t{0});
        // The code is itself used as the variant type, so a case added here must be a valid
        // VarType number.
        return value.convertTo(static_cast<pa::VarType>(iType));
    case 8: return Variant(value.toString());
    case 11: {
        if (value.isString()) {
            const std::string& text = value.text();
            // The two words are tried before the number: "true" gives True, "0" False, "2.5" True,
            // and "abc" stays a text.
            if (platform::system::equalsNoCase(text, "True")) return Variant(true);
            if (platform::system::equalsNoCase(text, "False")) return Variant(false);
            double number = 0;
            if (pa::ParseNumericText(text, number)) return Variant(number != 0);
            return value;
        }
        if (pa::IsNumeric(value)) return Variant(value.toBoolean());
        return value;
    }
    default: return value;
    }
}

}  // namespace kestravo3
