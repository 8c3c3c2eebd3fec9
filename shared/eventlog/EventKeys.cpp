/*
 * Tracks which generated key numbers are in use by a frontier and two sets, free numbers below it
 * and used numbers from it upward. Keys of another form are ignored.
 */
#include "shared/eventlog/EventKeys.h"

namespace ovevent {

std::optional<int32_t> EventKeys::numberOf(std::string_view key) {
    // Four to eight characters leave one to five digits, at most 99999, so the sum cannot
    // overflow.
    if (key.size() < 4 || key.size() > 8) return std::nullopt;
    auto upper = [](char c) { return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c; };
    if (upper(key[0]) != 'E' || upper(key[1]) != 'V' || upper(key[2]) != 'T' || key[3] == '0') return std::nullopt;
    int32_t n = 0;
    for (char c : key.substr(3)) {
        if (c < '0' || c > '9') return std::nullopt;
        n = n * 10 + (c - '0');
    }
    if (n > kMaxNumber) return std::nullopt;
    return n;
}

void EventKeys::taken(std::string_view key) {
    const auto n = numberOf(key);
    if (!n) return;
    if (*n < frontier_) {
        free_.erase(*n);
        return;
    }
    // With the frontier at 1 and 2 in use, taking 1 moves it to 3 and empties used_.
    used_.insert(*n);
    // Move the frontier past the numbers now in use without a gap.
    while (!used_.empty() && *used_.begin() == frontier_) {
        used_.erase(used_.begin());
        ++frontier_;
    }
}

void EventKeys::released(std::string_view key) {
    const auto n = numberOf(key);
    if (!n) return;
    if (*n < frontier_) free_.insert(*n);
    else used_.erase(*n);
}

void EventKeys::clear() {
    used_.clear();
    free_.clear();
    frontier_ = 1;
}

}  // namespace ovevent
