#include "platform/xml/XmlText.h"

#include "platform/system/Utf8Text.h"

namespace platform::xml {

bool isXmlCharacter(char32_t c) {
    return c == 0x9 || c == 0xA || c == 0xD || (c >= 0x20 && c <= 0xD7FF) || (c >= 0xE000 && c <= 0xFFFD) ||
           (c >= 0x10000 && c <= 0x10FFFF);
}

std::string storableText(std::string_view text) {
    static constexpr std::string_view kReplacement = "\xEF\xBF\xBD";
    std::string result;
    bool changed = false;
    for (std::size_t at = 0; at < text.size();) {
        // ASCII, most of every text, is told apart without decoding.
        const auto byte = static_cast<unsigned char>(text[at]);
        char32_t codePoint = byte;
        const std::size_t length = byte < 0x80 ? 1 : platform::system::utf8Sequence(text.substr(at), codePoint);
        const bool keep = length != 0 && isXmlCharacter(codePoint);
        if (!keep && !changed) {
            result.assign(text.substr(0, at));
            changed = true;
        }
        if (changed) {
            if (keep) result.append(text.substr(at, length));
            else result.append(kReplacement);
        }
        at += keep ? length : (length ? length : 1);
    }
    return changed ? result : std::string(text);
}

}  // namespace platform::xml
