#pragma once
// Fatigue damage of the slab by Miner's rule and the percent of slabs cracked it gives, for one
// crack type and one time index of the long-term analysis.
#include <cstdint>

#include "engine/frame/records/EngineRecords.h"
#include "engine/longterm/types/LongTermTypes.h"

namespace orfkv3 {

// Percent slabs cracked of a cumulative damage D: 100 / (1 + 1.41 D^-1.66); 0 for D = 0.
double fatigue_crack(double d_damage);

// Adds to the cumulative damage, for every axle type and load group with loads, the load count
// over the allowable load applications at the stress ratio stress / flexural strength (fatigue
// equation 1, probabilistic with the reliability level of t_gen, or 2), and returns the percent
// cracked of the damage reached (also when no group carries loads). Writes the table
// "jcp_fatigue" at debug level 3. Returns 1, or 3 with error 101 (severity 2) recorded: "undefined
// t_gen%i_dbug_prt index", "d_flexstrength < epsilon(1.d0)" (trail "jcp_fatigue"), "undefined
// i_fatiguemethod", "d_loads_to_fail < epsilon(1.d0)" (trail "fatigue_damage/jcp_fatigue").
int32_t JCP_FATIGUE(int32_t i_fatiguemethod, const lt_analysis_info& t_ltinfo, const general& t_gen,
                    double d_flexstrength, const axle_load_table& d_stress, const axle_load_table& num_loads,
                    double& fatgdamage, double& fatgcrack);

}  // namespace orfkv3
