#pragma once
// Text rules on ASCII letters and blanks, the same whatever the locale: case folding, equality
// without case, and trimming. Letters beyond ASCII are compared exactly.
#include <string>
#include <string_view>

namespace platform::system {

char upperAscii(char c);
char lowerAscii(char c);
std::string upperAscii(std::string_view s);
std::string lowerAscii(std::string_view s);

// Equal when the texts differ only in the case of ASCII letters.
bool equalsNoCase(std::string_view a, std::string_view b);

// True for the blanks space, tab, line feed, vertical tab, form feed and carriage return.
bool isBlank(char c);
// The text without the blanks at either end.
std::string_view trimmed(std::string_view s);

}  // namespace platform::system
