#pragma once
// Shortening a path to a number of characters with an ellipsis: the folders in the middle give
// way first ("/home/user/.../report.kv3"); a name too long by itself is cut and ends in "...".
// maxChars counts a terminating NUL, as the callers' buffers do, so the result holds at most
// maxChars - 1 characters. Characters are UTF-8 characters, never cut apart.
#include <cstdint>
#include <string>
#include <string_view>

namespace platform::system {

std::string compactPath(std::string_view path, std::int32_t maxChars);

}  // namespace platform::system
