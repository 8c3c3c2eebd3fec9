#include "platform/system/PathCompaction.h"

#include <vector>

namespace platform::system {
namespace {

// Byte offsets at which each UTF-8 character of s starts, with s.size() appended.
std::vector<std::size_t> characterStarts(std::string_view s) {
    std::vector<std::size_t> starts;
    for (std::size_t i = 0; i < s.size(); ++i)
        if ((static_cast<unsigned char>(s[i]) & 0xC0) != 0x80) starts.push_back(i);
    starts.push_back(s.size());
    return starts;
}

// The first n characters of s.
std::string_view firstChars(std::string_view s, std::size_t n) {
    const auto starts = characterStarts(s);
    return n + 1 >= starts.size() ? s : s.substr(0, starts[n]);
}

std::size_t charCount(std::string_view s) { return characterStarts(s).size() - 1; }

}  // namespace

std::string compactPath(std::string_view path, std::int32_t maxChars) {
    if (maxChars < 2) return {};
    const auto room = static_cast<std::size_t>(maxChars - 1);
    const std::size_t length = charCount(path);
    if (length <= room) return std::string(path);
    if (room <= 3) return std::string(room, '.');

    const auto sep = path.find_last_of("/\\");
    if (sep == std::string_view::npos) return std::string(firstChars(path, room - 3)) + "...";

    // Keep the separator and the name; cut the front.
    const std::string_view tail = path.substr(sep);
    const std::size_t tailChars = charCount(tail);
    if (tailChars + 3 <= room) return std::string(firstChars(path, room - 3 - tailChars)) + "..." + std::string(tail);
    // Not even the name fits: an ellipsis for the folders, then as much of the name as fits.
    if (room <= 7) return std::string(firstChars(tail.substr(1), room - 3)) + "...";
    return "..." + std::string(firstChars(tail, room - 6)) + "...";
}

}  // namespace platform::system
