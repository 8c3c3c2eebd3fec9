#pragma once
// Roughness (IRI) and serviceability (PSI) of the long-term analysis: the IRI model on cracking,
// spalling, faulting and a site factor, and the relations between IRI and PSI.
#include <cstdint>

#include "engine/frame/records/EngineRecords.h"
#include "engine/longterm/types/LongTermTypes.h"

namespace orfkv3 {

// IRI (m/km) = IRI_0 + 0.013 CRK + 0.007 SPALL + 0.001 TFAULT + 0.03 SF, with the site factor
// SF = AGE (1 + FI)^1.5 (1 + P200) 1e-6. Returns 1.
int32_t JCP_IRI(double d_iri0, double d_crk, double d_spall, double d_tfault, double d_age, double d_frzidx,
                double d_p200, double& d_iri);

// PSI = 5 exp(-0.23191 IRI), IRI in m/km. Returns 1.
int32_t JCP_IRI2PSI(double d_iri, double& d_psi);

// The inverse: IRI (m/km) from PSI; first set to 0. A PSI of 0 or less records "d_jcppsi <=
// 0.d0" (101, severity 2, trail "jcp_psi2iri") and returns 3.
int32_t JCP_PSI2IRI(double d_psi, double& d_iri);

// PSI from three distresses by regression type 1 or 2, lowered from the initial PSI_0 and kept
// within 1.5 to 5.0. Another type records "i_jcptype should be 1 or 2 for psi analysis" (101,
// severity 2, trail "jcp_psi"), leaves the output and returns 3.
int32_t JCP_PSI(int32_t i_jcptype, double d1, double d2, double d3, double d_psi0, double& d_psi);

// The season's IRI from its distress vector: writes it in m/km into d_iri and in in/mile into
// position 6 of the vector. The joints per kilometre come from the transverse joint spacing
// (feet), the age from the cumulated season (four a year). Returns 1, or 3 with error 101
// (trail "jcp_iri_drv"): the transverse joint spacing not in feet, the freezing index not in
// degree C days, the subgrade sieve values not given as percent passing, or a failed
// conversion (d_iri already written).
int32_t JCP_IRI_DRV(double d_iri0, const lt_analysis_info& t_ltinfo, const layer_group* t_lyrgrp,
                    const subbase_subgrade* t_sbsg, const enviroment_info& t_env, const toplayer_properties& t_toplyr,
                    distress_vector& d_distress, double& d_iri);

}  // namespace orfkv3
