// The generated keys of a collection of events: the form "EVT" and a number, and the lowest
// free number, checked against the plain search from 1 over random adds and removals.
#include <gtest/gtest.h>

#include <random>
#include <set>
#include <string>
#include <vector>

#include "shared/eventlog/EventKeys.h"

namespace ovevent {
namespace {

TEST(EventKeys, NumberOfReadsOnlyTheGeneratedForm) {
    struct Case {
        const char* key;
        int32_t number;  // 0: not a generated key
    } cases[] = {
        {"EVT1", 1},  {"EVT12", 12}, {"evt7", 7},        {"Evt32767", 32767}, {"EVT32768", 0}, {"EVT0", 0},
        {"EVT05", 0}, {"EVT", 0},    {"EVT1a", 0},       {"EV1", 0},          {"XEVT1", 0},    {"EVT 1", 0},
        {"EVT-1", 0}, {"", 0},       {"EVT99999999", 0},
    };
    for (const Case& c : cases) {
        const auto n = EventKeys::numberOf(c.key);
        EXPECT_EQ(n.value_or(0), c.number) << c.key;
    }
}

// The plain search: the first n from 1 whose key is not in use.
int32_t naiveLowest(const std::set<int32_t>& used) {
    int32_t n = 1;
    while (used.count(n)) ++n;
    return n;
}

TEST(EventKeys, LowestFreeMatchesThePlainSearchOverRandomChanges) {
    std::mt19937 random(20260319);
    EventKeys keys;
    std::set<int32_t> used;
    for (int step = 0; step < 6000; ++step) {
        const int action = static_cast<int>(random() % 10);
        if (action < 5) {  // a generated key
            const int32_t n = keys.lowestFree();
            ASSERT_EQ(n, naiveLowest(used)) << "step " << step;
            keys.taken(EventKeys::keyOf(n));
            used.insert(n);
        } else if (action < 7) {  // a key of the caller's own, maybe above the others
            const int32_t n = static_cast<int32_t>(random() % 400) + 1;
            if (used.count(n)) continue;
            keys.taken("evt" + std::to_string(n));
            used.insert(n);
        } else if (!used.empty()) {  // a removal
            auto it = used.begin();
            std::advance(it, static_cast<long>(random() % used.size()));
            keys.released(EventKeys::keyOf(*it));
            used.erase(it);
        }
        keys.taken("MyKey");  // other keys never count
        keys.released("MyKey");
    }
    EXPECT_EQ(keys.lowestFree(), naiveLowest(used));
    keys.clear();
    EXPECT_EQ(keys.lowestFree(), 1);
}

}  // namespace
}  // namespace ovevent
