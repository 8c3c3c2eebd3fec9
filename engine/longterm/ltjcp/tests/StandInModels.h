#pragma once
// Stand-ins for the models the long-term analysis calls, for its tests only (sample behaviour,
// not the engine's models): constant moisture and suction, a slab of nine nodes whose
// temperatures fall linearly from the top by season and time of day, shrinkage growing with
// age, strength and modulus growing with age, a fixed composite k-value and joint openings that
// follow the thermal strain.
#include "engine/longterm/ltjcp/LongTermServices.h"

namespace orfkv3::testing {

lt_services stand_in_models();

// The node temperature the stand-in temperature model gives (C).
double stand_in_temperature(int32_t day, int t, int node);

}  // namespace orfkv3::testing
