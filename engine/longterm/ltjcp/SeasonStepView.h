#pragma once
// What the season step of the long-term analysis hands to its stress and fatigue steps: its
// arguments and the working values they share, by reference, so that the steps read and write
// the season step's own records.
#include <cstdint>

#include "engine/frame/records/EngineRecords.h"
#include "engine/longterm/pccstress/SlabStressDriver.h"
#include "engine/longterm/types/LongTermListing.h"
#include "engine/longterm/types/LongTermTypes.h"

namespace orfkv3 {

// Working values of the season step that the stress and fatigue steps use.
struct season_step_values {
    double d_jntopn_orv[2] = {};  // joint openings of the time index, inch
    double d_cte = 0.0;           // coefficient of thermal expansion of the season, 1e-6 per degree C
    stress_reference reference;   // results of the reference load of the latest time index
};

struct season_step_view {
    const tempdiff_table& d_eqtmpdiff;  // per season index and time index
    lt_analysis_info& t_ltinfo;         // season index, time index, reliability design factor
    const general& t_gen;
    const layer_group* t_lyrgrp;  // three layer groups
    const slab_support& t_suprt;
    const traffic_loading& dt_trfld;
    const construction& t_cnstr;
    const toplayer_properties& t_toplyr;
    season_record& t_season;
    stress_table& d_stresses;
    distress_vector& d_distress;
    season_step_values& values;
    lt_listing& listing;  // the step listing, open at debug levels 2 and 3
};

// The stresses of the current time index: the stress driver on the season step's records;
// its table and reference results are copied into the season step's only when it succeeds.
// On an error "pcc_stresses" is appended to the trail.
void PCC_STRESSES(season_step_view& v);

// The load counts of the current time index and the fatigue damage and cracking of mid-slab,
// longitudinal and corner cracking, in this order: damages back into the season record (single
// precision), percents into the distress vector. On an error "fatigue_cracking" is appended to
// the trail and neither the failing crack type nor the later ones are stored.
void FATIGUE_CRACKING(season_step_view& v);

}  // namespace orfkv3
