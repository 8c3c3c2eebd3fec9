#pragma once
// UTF-8 and UTF-16 forms of the texts that cross to the engine: the engine's records hold 8-bit
// text (UTF-8 here), the host's records 16-bit characters. Invalid sequences become U+FFFD.
#include <string>
#include <string_view>

namespace bridge {

std::u16string utf16FromUtf8(std::string_view text);
std::string utf8FromUtf16(std::u16string_view text);
// The text with invalid UTF-8 sequences replaced by U+FFFD.
std::string validUtf8(std::string_view text);
// The text without blanks (space, tab, line ends) and NUL characters at either end.
std::string_view trimBlanks(std::string_view text);

}  // namespace bridge
