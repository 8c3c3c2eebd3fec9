/*
 * Matches names against wildcard patterns in one loop, without recursion. Literals are compared
 * byte by byte, while `?` and the retries of `*` advance by whole UTF-8 sequences. The latest `*`
 * is the only point returned to, as it can absorb whatever an earlier one could.
 */
#include "platform/system/Wildcard.h"

#include <cstddef>

namespace platform::system {
namespace {

// Length of the UTF-8 sequence that starts at s[i] (1 for stray continuation bytes).
std::size_t charLength(std::string_view s, std::size_t i) {
    const auto c = static_cast<unsigned char>(s[i]);
    std::size_t n = c < 0xC0 ? 1 : c < 0xE0 ? 2 : c < 0xF0 ? 3 : 4;
    // Counts only continuation bytes really present, so a cut-off sequence neither runs past the
    // end nor swallows the next character.
    std::size_t len = 1;
    while (len < n && i + len < s.size() && (static_cast<unsigned char>(s[i + len]) & 0xC0) == 0x80) ++len;
    return len;
}

}  // namespace

bool hasWildcards(std::string_view pattern) { return pattern.find_first_of("*?") != std::string_view::npos; }

bool matchesWildcard(std::string_view name, std::string_view pattern) {
    if (pattern == "*.*") pattern = "*";
    // Greedy matching with one back-tracking point for the last "*" seen.
    std::size_t n = 0, p = 0;
    std::size_t starP = std::string_view::npos, starN = 0;
    while (n < name.size()) {
        if (p < pattern.size() && pattern[p] == '*') {
            starP = ++p;
            starN = n;
        } else if (p < pattern.size() && pattern[p] == '?') {
            n += charLength(name, n);
            ++p;
        } else if (p < pattern.size() && pattern[p] == name[n]) {
            ++n;
            ++p;
        } else if (starP != std::string_view::npos) {
            // The star takes one more character and the rest is retried: for "aab" and "*ab", the
            // first try fails at the second "a", the next succeeds.
            starN += charLength(name, starN);
            n = starN;
            p = starP;
        } else {
            return false;
        }
    }
    while (p < pattern.size() && pattern[p] == '*') ++p;
    return p == pattern.size();
}

}  // namespace platform::system
