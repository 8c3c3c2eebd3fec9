#pragma once
// The long-term JPCP analysis: the driver, its seasonal environment post-processing and the
// season step. Outcomes are in the engine's error state; the driver's storage and the season
// step's working values are in the engine's context (LongTermState).
#include <cstdint>

#include "engine/frame/records/EngineRecords.h"
#include "engine/longterm/ltjcp/LongTermServices.h"
#include "engine/longterm/ltjcp/LongTermState.h"
#include "engine/longterm/types/LongTermListing.h"

namespace orfkv3 {

// The analysis period a run may have: the plot array holds the initial row and 4 rows a year.
inline constexpr int32_t kMaxAnalysisYears = 50;

// The driver's listing and its three environment listings.
struct lt_driver_listings {
    lt_listing main, temp, moist, suct;
    bool on() const { return main.is_open(); }
    void close_all() {
        main.close();
        temp.close();
        moist.close();
        suct.close();
    }
};

// Node temperature (C) of node i (1-based) in time block t (1 to 4) of a temperature result
// block, and the layer group and layer index of that node.
double tmp_node_temperature(const std::byte* block, int t, int i);
int32_t tmp_node_group(const std::byte* block, int t, int i);
int32_t tmp_node_layer(const std::byte* block, int t, int i);

// The season environment tables and the temperature difference table from the moisture series
// and the four temperature result blocks of the run (s.tmp_blocks), with the listings.
void ENVOUT_POSTPROC(const lt_run_records& r, LongTermState& s, lt_driver_listings& listings);

// One season of the analysis on the driver's records and state (the season record, the
// stress table, the distress vector, the working environment table of the season).
void LTJCP_DAY(int32_t i_midday, double d_anltmprng, double d_iri0, const tempdiff_table& d_eqtmpdiff,
               const lt_run_records& r, toplayer_properties& t_toplyr, const season_env_table& t_env_season,
               season_record& t_season, stress_table& d_stresses, distress_vector& d_distress, LongTermState& s);

// The driver: the whole analysis of one run. Returns 1 finished, 2 cancelled, 3 error.
int32_t LTJCP_DRV(const lt_run_records& r);

// The engine's dispatch entry of analysis type 5.
void LTJCP_DRV(lt_analysis_info& t_ltinfo, general& t_gen, horizontal_geometry& t_hzgeo, geolayer_general& t_geolyrgen,
               master_layertable* t_mstrlyrtbl, layer_group* t_lyrgrp, slab_support& t_suprt, aggregate* t_agg,
               cement* t_cmnt, pcc_material* t_pcc, subbase_subgrade* t_sbsg, enviroment_info& t_env,
               monthly_weatherdata& t_mnthenvdata, hourly_weatherdata& t_hrlyenvdata, construction& t_cnstr,
               traffic_loading& dt_trfld);

}  // namespace orfkv3
