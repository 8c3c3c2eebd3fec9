/*
 * Prepares texts for display and pasting: dates in a given format, and line breaks as CR LF.
 */
#include "app/frame/services/mod_Utililty.h"

#include "platform/automation/Format.h"

namespace kestravo3 {

std::string ShownDate(const platform::automation::Variant& value, const std::string& format) {
    if (value.isEmpty() || value.isNull()) return {};
    // A date of value 0 is shown as empty; a plain number 0 is still formatted.
    if (value.type() == platform::automation::VarType::Date && value.toDate() == 0) return {};
    return platform::automation::Format(value, format);
}

std::string FixLineBreaks(const std::string& text) {
    if (text.empty()) return text;
    std::string out;
    out.reserve(text.size() + 16);
    for (std::size_t i = 0; i < text.size(); ++i) {
        // Only a bare line feed gains a CR, so "a\nb\r\n" becomes "a\r\nb\r\n".
        if (text[i] == '\n' && (i == 0 || text[i - 1] != '\r')) out += '\r';
        out += text[i];
    }
    return out;
}

}  // namespace kestravo3
