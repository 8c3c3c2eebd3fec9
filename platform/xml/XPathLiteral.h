#pragma once
// XPath's own rules for outside text.
#include <string>
#include <string_view>

namespace platform::xml {

// The text placed into an XPath expression as a string literal, never as syntax:
// 'text' or "text", or concat(...) when it holds both quote characters.
std::string xpathLiteral(std::string_view text);

// What XPath's number() makes of the text, as a comparison of the text with a number reads it:
// NaN for a text that is not a number.
double xpathNumber(const std::string& text);

}  // namespace platform::xml
