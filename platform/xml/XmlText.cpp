/*
 * Replaces what XML 1.0 cannot hold in a text, copying piecewise only from the first bad spot on.
 */
#include "platform/xml/XmlText.h"

#include "platform/system/Utf8Text.h"

namespace platform::xml {

bool isXmlCharacter(char32_t c) {
    return c == 0x9 || c == 0xA || c == 0xD || (c >= 0x20 && c <= 0xD7FF) || (c >= 0xE000 && c <= 0xFFFD) ||
           (c >= 0x10000 && c <= 0x10FFFF);
}

std::string storableText(std::string_view text) {
    static constexpr std::string_view kReplacement = "\xEF\xBF\xBD";
    // Printable ASCII, tabs and line breaks, most of every text, are kept without decoding.
    const auto plain = [](unsigned char c) { return (c >= 0x20 && c < 0x80) || c == 0x9 || c == 0xA || c == 0xD; };
    std::size_t at = 0;
    while (at < text.size() && plain(static_cast<unsigned char>(text[at]))) ++at;
    if (at == text.size()) return std::string(text);
    std::string result;
    bool changed = false;
    while (at < text.size()) {
        char32_t codePoint = 0;
        const std::size_t length = platform::system::utf8Sequence(text.substr(at), codePoint);
        const bool keep = length != 0 && isXmlCharacter(codePoint);
        if (!keep && !changed) {
            // The first bad spot starts the copy with the good text before it: "a", byte 0x01, "b"
            // becomes "a", U+FFFD, "b".
            result.assign(text.substr(0, at));
            changed = true;
        }
        if (changed) {
            if (keep) result.append(text.substr(at, length));
            else result.append(kReplacement);
        }
        // A decoded but forbidden character is skipped whole and gives one U+FFFD; an undecodable
        // byte advances by one, so each such byte gives its own.
        at += keep ? length : (length ? length : 1);
    }
    return changed ? result : std::string(text);
}

}  // namespace platform::xml
