#pragma once
// The exports of the engine library liborfkv3.so, bound by name at the first call (dlopen of
// the library's full path, then dlsym). Every argument is the address of a caller-owned record
// or of the first element of an array; the engine keeps none of them after the call.
#include <cstdint>

#include "engine/frame/records/EngineRecords.h"

#define ORFKV3_EXPORT_DECL __attribute__((visibility("default")))

extern "C" {

// One analysis run. Result: 1 finished, 2 cancelled by the user, 3 error, 5 finished with a
// harmless warning. Status 3 and 5 also reach the host's AddEventTech as an event.
ORFKV3_EXPORT_DECL int32_t orfkv3_wrapper(
    orfkv3::ea_analysis_info* t_eainfo, orfkv3::lt_analysis_info* t_ltinfo, orfkv3::general* t_gen,
    orfkv3::horizontal_geometry* t_hzgeo, orfkv3::geolayer_general* t_geolyrgen, orfkv3::slab_support* t_suprt,
    orfkv3::material_general* t_matgen, orfkv3::enviroment_info* t_env, orfkv3::monthly_weatherdata* t_mnthenvdata,
    orfkv3::bco_bond* t_bcobnd, orfkv3::construction* t_cnstr, orfkv3::traffic_parameters* t_trfparam,
    orfkv3::vehicle_spectra* t_vehspctr, orfkv3::traffic_volume* t_trfvol, orfkv3::esal_conversion* t_esalcnv,
    orfkv3::traffic_loading* dt_trfld, orfkv3::master_layertable* mt_mlyrtbl, orfkv3::layer_group* mt_lyrgrp,
    orfkv3::aggregate* mt_agg, orfkv3::cement* mt_cmnt, orfkv3::pcc_material* mt_pcc, orfkv3::subbase_subgrade* mt_sbsg,
    float* x_hrlydata, int32_t* i_hrlyunit, orfkv3::ltdistress_threshold* mt_ltdistress);

// The 28-day modulus of one concrete from its compressive strength (element 3 of x_strng28d
// in i_strng28dunit) and its aggregate type, into x_mod28d with i_mod28dunit 16 (psi).
// Result: 1 predicted, 3 failure (the modulus fields are then left as they were).
ORFKV3_EXPORT_DECL int32_t kv3pccmod_wrapper(orfkv3::general* t_gen, orfkv3::aggregate* t_agg,
                                             orfkv3::pcc_material* t_pcc);

}  // extern "C"

// The types of the two exports, for callers that bind them with dlsym.
using orfkv3_wrapper_fn = decltype(&orfkv3_wrapper);
using kv3pccmod_wrapper_fn = decltype(&kv3pccmod_wrapper);
