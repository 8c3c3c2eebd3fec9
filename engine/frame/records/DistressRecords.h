#pragma once
// Initial values and design limits of the long-term distresses.
#include "engine/frame/records/RecordBasics.h"

namespace orfkv3 {

#pragma pack(push, 4)

// One distress (9 are passed, element 7 a lower limit, 8 and 9 unassigned).
struct ltdistress_threshold {
    unit_id i_thrshunit;
    std::int32_t i_considerinit;
    float x_initval;
    std::int32_t i_considerthrsh;
    float x_thrshval;
};
static_assert(sizeof(ltdistress_threshold) == 20);

#pragma pack(pop)

}  // namespace orfkv3
