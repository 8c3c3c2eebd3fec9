#pragma once
// Outside text placed into an XPath expression as a string literal, never as syntax:
// 'text' or "text", or concat(...) when it holds both quote characters.
#include <string>
#include <string_view>

namespace platform::xml {

std::string xpathLiteral(std::string_view text);

}  // namespace platform::xml
