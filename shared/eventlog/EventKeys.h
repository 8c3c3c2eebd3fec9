#pragma once
// The keys a collection of events generates: "EVT" followed by the lowest number from 1 that no
// event's key holds. The numbers in use and the free ones below the highest handed out are kept
// in sets, so each key is found in logarithmic time also in a full log.
#include <cstdint>
#include <optional>
#include <set>
#include <string>
#include <string_view>

#include "shared/eventlog/Export.h"

namespace ovevent {

class OVEVENT_API EventKeys {
public:
    // The largest number a generated key carries (the counter is 16-bit signed).
    static constexpr int32_t kMaxNumber = 32767;

    // The number that a key stands for when it has the generated form ("EVT12", compared
    // without regard to case, no leading zeros); nothing otherwise.
    static std::optional<int32_t> numberOf(std::string_view key);
    static std::string keyOf(int32_t number) { return "EVT" + std::to_string(number); }

    // The lowest free number; may be above kMaxNumber when every number is in use.
    int32_t lowestFree() const { return free_.empty() ? frontier_ : *free_.begin(); }

    void taken(std::string_view key);     // a key now in the collection
    void released(std::string_view key);  // a key no longer in it
    void clear();

private:
    std::set<int32_t> used_;  // numbers of generated-form keys in the collection, from frontier_ up
    std::set<int32_t> free_;  // free numbers below frontier_
    int32_t frontier_ = 1;    // every number below it is in use or in free_
};

}  // namespace ovevent
