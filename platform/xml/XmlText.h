#pragma once
// Text that an XML file can hold. Texts come from anywhere (error messages, file names, engine
// output) and may carry control characters or bytes that are not UTF-8; written as they are, they
// would make the whole file unreadable, so every text that enters a document goes through this.
#include <string>
#include <string_view>

namespace platform::xml {

// Whether a code point is a character of XML 1.0 (tab, line feed, carriage return, and the
// ranges from U+0020 without the surrogates, U+FFFE and U+FFFF).
bool isXmlCharacter(char32_t c);

// The text with every byte that does not belong to a UTF-8 character, and every character that
// XML cannot hold (control characters other than tab, line feed and carriage return, a zero
// byte), replaced by U+FFFD; other text is returned unchanged.
std::string storableText(std::string_view text);

}  // namespace platform::xml
