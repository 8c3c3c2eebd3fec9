#pragma once
// The analysis drivers that the main routine dispatches to, by analysis type. Records are
// passed by address; arrays are the addresses of their first elements (fixed extents); the
// hourly weather is the engine's own copy. Logical switches are int32: true -1, false 0.
//
// A driver that is not part of this build is a null entry: its analysis type ends the run with
// an error instead of a result.
#include <cstdint>

#include "engine/frame/records/EngineRecords.h"

namespace orfkv3 {

// Early-age JPCP and bonded overlays (types 1, 3, 4): 1 finished, 2 cancelled, 3 failed.
using eapcc_driver = int32_t (*)(int32_t& host_version, int32_t& bco_switch, int32_t& crcp_underlay_switch,
                                 ea_analysis_info& t_eainfo, general& t_gen, horizontal_geometry& t_hzgeo,
                                 geolayer_general& t_geolyrgen, master_layertable* t_mstrlyrtbl, layer_group* t_lyrgrp,
                                 slab_support& t_suprt, aggregate* t_agg, cement* t_cmnt, pcc_material* t_pcc,
                                 subbase_subgrade* t_sbsg, enviroment_info& t_env, monthly_weatherdata& t_mnthenvdata,
                                 hourly_weatherdata& t_hrlyenvdata, bco_bond& t_bcobond, construction& t_constr);

// Early-life CRCP (type 2): 1 finished, 2 cancelled, 3 failed.
using eacrcp_driver = int32_t (*)(ea_analysis_info& t_eainfo, general& t_gen, horizontal_geometry& t_hzgeo,
                                  geolayer_general& t_geolyrgen, master_layertable* t_mstrlyrtbl, layer_group* t_lyrgrp,
                                  slab_support& t_suprt, aggregate* t_agg, cement* t_cmnt, pcc_material* t_pcc,
                                  subbase_subgrade* t_sbsg, enviroment_info& t_env, monthly_weatherdata& t_mnthenvdata,
                                  hourly_weatherdata& t_hrlyenvdata, construction& t_constr,
                                  traffic_parameters& t_trfparam);

// Long-term JPCP (type 5): no result; its outcome is in the error state.
using ltjcp_driver = void (*)(lt_analysis_info& t_ltinfo, general& t_gen, horizontal_geometry& t_hzgeo,
                              geolayer_general& t_geolyrgen, master_layertable* t_mstrlyrtbl, layer_group* t_lyrgrp,
                              slab_support& t_suprt, aggregate* t_agg, cement* t_cmnt, pcc_material* t_pcc,
                              subbase_subgrade* t_sbsg, enviroment_info& t_env, monthly_weatherdata& t_mnthenvdata,
                              hourly_weatherdata& t_hrlyenvdata, construction& t_constr, traffic_loading& t_trfld);

struct analysis_drivers {
    eapcc_driver EAPCC_DRV = nullptr;
    eacrcp_driver EACRCP_DRV = nullptr;
    ltjcp_driver LTJCP_DRV = nullptr;
};

// The drivers built into this library.
analysis_drivers built_in_drivers();

// The drivers the main routine calls: the built-in ones unless a test replaced them.
const analysis_drivers& dispatch_drivers();

// Tests only (not exported from the library): runs the main routine on other drivers.
namespace test_hooks {
void install_drivers(const analysis_drivers& drivers);
void restore_built_in_drivers();
}  // namespace test_hooks

}  // namespace orfkv3
