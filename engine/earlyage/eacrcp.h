#pragma once
// The early-life analysis of continuously reinforced concrete pavement (analysis type 2):
// moisture, the temperatures of the first 72 hours, the CRCP crack model of the first year,
// the crack results and the evaporation-rate table sent to the host.
#include <cstdint>

#include "engine/earlyage/orf_crcpmc.h"
#include "engine/frame/records/EngineRecords.h"
#include "engine/frame/records/PlotRecords.h"
#include "engine/models/orf_tmp_types.h"

namespace orfkv3 {

// The driver: 1 finished, 2 cancelled, 3 failed (the error state says why).
int32_t EACRCP_DRV(ea_analysis_info& t_eainfo, general& t_gen, horizontal_geometry& t_hzgeo,
                   geolayer_general& t_geolyrgen, master_layertable* t_mstrlyrtbl, layer_group* t_lyrgrp,
                   slab_support& t_suprt, aggregate* t_agg, cement* t_cmnt, pcc_material* t_pcc,
                   subbase_subgrade* t_sbsg, enviroment_info& t_env, monthly_weatherdata& t_mnthenvdata,
                   hourly_weatherdata& t_hrlyenvdata, construction& t_constr, traffic_parameters& t_trfparam);

// Tests only: runs `step` in place of the evaporation-rate table (nullptr: the table again).
void set_eacrcp_evaporation_rate(evaporation_rate_step step);

// The model arguments the input preparation fills (arguments 1 to 5 and 17 of CRCPMCCAL).
struct crcpmc_inputs {
    crcpmc_control control{};
    crcpmc_concrete_steel concrete{};
    crcpmc_friction friction{};
    crcpmc_temperature temperature{};
    crcpmc_fatigue fatigue{};
    toplayer_properties index{};
};

// The records of one early-life run, as the driver receives them.
struct eacrcp_records {
    ea_analysis_info& t_eainfo;
    general& t_gen;
    horizontal_geometry& t_hzgeo;
    geolayer_general& t_geolyrgen;
    master_layertable* t_mstrlyrtbl;
    layer_group* t_lyrgrp;
    slab_support& t_suprt;
    aggregate* t_agg;
    cement* t_cmnt;
    pcc_material* t_pcc;
    subbase_subgrade* t_sbsg;
    enviroment_info& t_env;
    monthly_weatherdata& t_mnthenvdata;
    hourly_weatherdata& t_hrlyenvdata;
    construction& t_constr;
    traffic_parameters& t_trfparam;
};

// CRCPMC_INPUT: the model's input from the records and the temperature results. Failures
// through the error state.
void CRCPMC_INPUT(const eacrcp_records& r, const tmp_history& history, const tmp_layer_info& lyrinfo,
                  int32_t i_totalnodes, crcpmc_inputs& in);

// CRCPMC_POSTPROC: the five periods' summaries and distributions to the host and its plot array.
void CRCPMC_POSTPROC(int32_t host, eacrcp_plot_array& plot, const crcpmc_results& results);

}  // namespace orfkv3
