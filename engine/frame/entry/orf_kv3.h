#pragma once
// The engine's main routine and its modulus service: what the two exports run inside their
// exception frame. Both return the module error state, whose run status is the outcome.
#include <cstdint>

#include "numeric/errhandler/ORF_ERRHNDLER.h"
#include "engine/frame/records/EngineRecords.h"

namespace orfkv3 {

// The 25 arguments of an analysis run, in the export's order: 16 records and 9 arrays, all
// owned by the caller for the time of the call.
struct run_arguments {
    ea_analysis_info* t_eainfo;           // 1
    lt_analysis_info* t_ltinfo;           // 2
    general* t_gen;                       // 3
    horizontal_geometry* t_hzgeo;         // 4
    geolayer_general* t_geolyrgen;        // 5
    slab_support* t_suprt;                // 6
    material_general* t_matgen;           // 7
    enviroment_info* t_env;               // 8
    monthly_weatherdata* t_mnthenvdata;   // 9
    bco_bond* t_bcobnd;                   // 10
    construction* t_cnstr;                // 11
    traffic_parameters* t_trfparam;       // 12
    vehicle_spectra* t_vehspctr;          // 13
    traffic_volume* t_trfvol;             // 14, with its traffic_growth
    esal_conversion* t_esalcnv;           // 15
    traffic_loading* dt_trfld;            // 16
    master_layertable* mt_mlyrtbl;        // 17: 10 elements
    layer_group* mt_lyrgrp;               // 18: 3 elements
    aggregate* mt_agg;                    // 19: 5 elements
    cement* mt_cmnt;                      // 20: 5 elements
    pcc_material* mt_pcc;                 // 21: 5 elements
    subbase_subgrade* mt_sbsg;            // 22: 5 elements
    float* x_hrlydata;                    // 23: 8784 rows of 8 values
    int32_t* i_hrlyunit;                  // 24: 8 unit ids
    ltdistress_threshold* mt_ltdistress;  // 25: 9 elements
};

// The main routine: one analysis run on the records (steps: reset, host version, version
// record, hourly copy, debug index, debug and dump files, dispatch, cancel poll, final dump,
// run status).
const error_state* orfkv3(const run_arguments& args);

// The 28-day modulus of a concrete from its compressive strength and aggregate type, into
// x_mod28d (psi, unit id 16). Nothing is written on a failure.
const error_state* kv3pccmod(const aggregate& t_agg, pcc_material& t_pcc);

// Module state of the main routine, kept between runs.
hourly_weatherdata& engine_hourly_weather();  // the run's copy of the hourly weather
int32_t host_version();                       // the host's Version of the last run (0 taken as 1)

// Closes the main routine's debug and dump files when a run left them open (a fault).
void close_run_files();

// The host program's 20-character name printed in the debug file, by host Version 1 to 3.
const char* host_program_name(int32_t version);

}  // namespace orfkv3
