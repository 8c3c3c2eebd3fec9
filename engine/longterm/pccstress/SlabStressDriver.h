#pragma once
// The long-term stress driver: for every axle type and load group of the spectra, the wheel
// load's stress after load transfer at the two joints, adjusted for the finite slab and the axle
// group, combined with the curling stress of the time index.
#include <cstdint>
#include <span>

#include "engine/frame/records/EngineRecords.h"
#include "engine/longterm/types/LongTermTypes.h"

namespace orfkv3 {

// Results of the reference load (the single axle with single wheels of load group 10, wheel load
// 9500 lb) that the season step lists.
struct stress_reference {
    double strlte_9k[2] = {};  // deflection transfer ratio of joints 1 and 2
    double strsedge[2] = {};   // loaded-side stress after transfer of joints 1 and 2
    double strscurl[2] = {};   // edge curling stresses of slab dimensions 1 and 2
    double adjlen[2] = {};     // finite-length factors of dimension 2, then 1
    double adjwid[2] = {};     // finite-width factors of dimension 1, then 2
    double supps[2] = {};      // superposition factors 1 and 2
    double sts4crk[3] = {};    // 0, mid-slab and longitudinal stress
};

// Axle load of load group g (1 to 45): 1000 lb to 89,000 lb in steps of 2000 lb.
constexpr double load_group_axle_load(int g) { return 1000.0 + 2000.0 * (g - 1); }

// Fills the stress table (zeroed first): corner 0, mid-slab s_t, longitudinal s_l of every axle
// type and load group, from the joint openings (inch), the temperature difference (degrees C)
// and CTE (1e-6 per degree C) of the time index. Writes its own listing "ltpccstrs_drv" at
// debug level 3 only. Returns 1, or 3 with the error state set: a debug level outside 1 to 3
// ("undefined t_gen%i_dbug_prt index", trail "ltpccstrs_drv"), or a failure of a called
// routine (its trail, then "preproc_pccstrs" for a unit conversion, then "ltpccstrs_drv"); the
// table then holds what was computed before the failure.
int32_t LTPCCSTRS_DRV(std::span<const double, 2> d_jntopn, double d_tempdiff, double d_cte,
                      const lt_analysis_info& t_ltinfo, const general& t_gen, const layer_group* t_lyrgrp,
                      const slab_support& t_suprt, const traffic_loading& dt_trfld, const construction& t_cnstr,
                      const toplayer_properties& t_toplyr, const season_record& t_season, stress_table& d_stresses,
                      std::span<double, 2> strlte_9k, std::span<double, 2> strsedge, std::span<double, 2> strscurl,
                      std::span<double, 2> adjlen, std::span<double, 2> adjwid, std::span<double, 2> supps,
                      std::span<double, 3> sts4crk);

// The same on the reference results gathered in one record.
int32_t LTPCCSTRS_DRV(std::span<const double, 2> d_jntopn, double d_tempdiff, double d_cte,
                      const lt_analysis_info& t_ltinfo, const general& t_gen, const layer_group* t_lyrgrp,
                      const slab_support& t_suprt, const traffic_loading& dt_trfld, const construction& t_cnstr,
                      const toplayer_properties& t_toplyr, const season_record& t_season, stress_table& d_stresses,
                      stress_reference& reference);

}  // namespace orfkv3
