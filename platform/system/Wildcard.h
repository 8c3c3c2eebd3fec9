#pragma once
// File-name wildcards of folder listings: "*" matches any run of characters, "?" one character
// (a UTF-8 sequence counts as one). "*.*" matches every name, with or without a point.
// Matching is case-sensitive, as the file system is.
#include <string_view>

namespace platform::system {

bool hasWildcards(std::string_view pattern);
bool matchesWildcard(std::string_view name, std::string_view pattern);

}  // namespace platform::system
