#pragma once
// The early-age analysis of jointed plain concrete (analysis type 1) and of bonded overlays on
// jointed (3) or continuously reinforced (4) concrete: the first 72 hours of the new layer from
// the temperature and moisture models to stresses against strength at 73 points, dowel bearing,
// delamination and the evaporation rate, reported to the host's callback object.
#include <cstdint>

#include "engine/earlyage/eapcc_state.h"
#include "engine/frame/records/EngineRecords.h"

namespace orfkv3 {

// The driver: 1 finished, 2 cancelled, 3 failed. host_version is the host's number (0 already
// taken as 1); the two switches are logicals (true non-zero).
int32_t EAPCC_DRV(int32_t& host_version, int32_t& bco_switch, int32_t& crcp_underlay_switch, ea_analysis_info& t_eainfo,
                  general& t_gen, horizontal_geometry& t_hzgeo, geolayer_general& t_geolyrgen,
                  master_layertable* t_mstrlyrtbl, layer_group* t_lyrgrp, slab_support& t_suprt, aggregate* t_agg,
                  cement* t_cmnt, pcc_material* t_pcc, subbase_subgrade* t_sbsg, enviroment_info& t_env,
                  monthly_weatherdata& t_mnthenvdata, hourly_weatherdata& t_hrlyenvdata, bco_bond& t_bcobond,
                  construction& t_constr);

// The early-age storage of the engine's context.
EapccState& eapcc_state();

}  // namespace orfkv3
