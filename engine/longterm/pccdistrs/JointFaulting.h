#pragma once
// Mean transverse joint faulting at the end of a season: the doweled model (driven by the dowel
// bearing stress) and the undoweled model (driven by the joint opening and the corner
// deflection), in total form in the first cumulated season and incremental form afterwards.
#include <cstdint>

#include "engine/frame/records/EngineRecords.h"
#include "engine/longterm/types/LongTermTypes.h"

namespace orfkv3 {

// Error codes of the faulting driver beyond 101.
inline constexpr int32_t kFaultEdgeDrainError = 102;
inline constexpr int32_t kFaultShoulderError = 103;
inline constexpr int32_t kFaultJointSpacingUnitError = 104;

// The joint opening of the faulting models from the season step's joint opening (inch), by the
// base type (1 to 8), the slab thickness h (inch) and the modulus E (psi). The output is first
// set to 0. Returns 1, or 3 with error 101 (trail "jntopn_orv2zeha") for a base type outside 1
// to 8 or h below epsilon.
int32_t JNTOPN_ORV2ZEHA(int32_t i_basetype, double d_jntopn_in, double d_pccthick, double d_pccmod,
                        double& d_jntopn_out);

// The two models. Form 2 is the total form, any other the incremental one; dowels 1 the doweled
// model; the drainage and shoulder flags give D = 1 and S = 1 for the value 1. N_e and N_s are the
// cumulative ESALs at the end and the start of the season. Errors carry the block that found
// them ("common_inputs", "jointfault_with_dowel", "jointfault_without_dowel") and "jcp_fault".
// A season without traffic adds nothing to the previous fault. The fault is never negative.
int32_t JCP_FAULT(int32_t i_form, int32_t i_dowels, int32_t i_drainage, int32_t i_shoulder, int32_t i_basetype,
                  int32_t i_aashto, int32_t i_jointopen, double d_jntopn_orv, double d_jointspace_ft, double d_pccthick,
                  double d_pccmod, double d_poisson, double d_pcccte_f, double d_shrinkage, double d_wheelload,
                  double d_kvalue, double d_esal_end, double d_esal_start, double d_anltmprng, double d_doweldiam,
                  double d_dowelmodsuprt, double d_dowelmod, double d_loadshare, double d_frzidx, double d_loadradius,
                  double d_prevfault, double& d_fault);

// The faulting of the season from the engine records and the season step: the model by the PCC
// layer's load-transfer device (2 and 4 doweled, 1 and 3 undoweled), the traffic as annual
// ESALs x the cumulative traffic factor (d_trfacum, with the reliability design factor) and its
// season increment (d_dtrfacum). Writes the listing "ltfault_" and the run digit at debug
// levels 2 and 3. Returns 1, or 3 with the error state set (trail ending "jcp_fault_drv").
int32_t JCP_FAULT_DRV(const lt_analysis_info& t_ltinfo, const general& t_gen, int32_t i_jointopen, double d_jntopn_orv,
                      double d_cte, const horizontal_geometry& t_hzgeo, const layer_group* t_lyrgrp,
                      const slab_support& t_suprt, const pcc_material* t_pcc, const subbase_subgrade* t_sbsg,
                      const enviroment_info& t_env, const traffic_loading& dt_trfld,
                      const toplayer_properties& t_toplyr, const season_record& t_season, double d_anltmprng,
                      double d_trfacum, double d_dtrfacum, double d_loadshare, double d_prevfault, double& d_fault);

}  // namespace orfkv3
