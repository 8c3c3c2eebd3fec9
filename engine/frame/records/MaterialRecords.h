#pragma once
// Material records: counts, aggregates, cements, concretes with their nested maturity,
// mix and hydration records, subbases and subgrades.
#include "engine/frame/records/RecordBasics.h"

namespace orfkv3 {

#pragma pack(push, 4)

// The six material counts (read by the record dump only).
struct material_general {
    std::int32_t i_numagg;
    std::int32_t i_numbinder;
    std::int32_t i_numcmnt;
    std::int32_t i_numhma;
    std::int32_t i_numpcc;
    std::int32_t i_numsbsg;
};
static_assert(sizeof(material_general) == 24);

// One aggregate (5 are passed).
struct aggregate {
    std::int32_t i_aggtype;
    std::int32_t i_aggshape;
    std::int32_t i_aggcteflg;  // 1 from the type, 2 x_aggcte
    float x_aggcte;
    unit_id i_aggcteunit;
};
static_assert(sizeof(aggregate) == 20);

// `t_cmnt`: one cement (5 are passed).
struct cement {
    std::int32_t i_cmnttype;
    std::int32_t i_defltfine_flg;
    float x_blaine;
    unit_id i_blaineunit;
    std::int32_t i_chemflg;  // 1 type, 2 oxides, 3 Bogue compounds
    float x_oxides[7];       // percent: CaO, SiO2, Al2O3, Fe2O3, MgO, SO3, remainder
    float x_bogues[8];       // percent: C3S, C2S, C3A, C4AF, MgO, SO4, free lime, others
};
static_assert(sizeof(cement) == 80);

// One maturity (strength-gain) point; 20 per concrete.
struct maturity_data {
    float x_eqage;
    unit_id i_eqageunit;
    float x_tmptime;
    unit_id i_tmptimeunit;
    float x_maturstrng;
    unit_id i_maturstrngunit;
};
static_assert(sizeof(maturity_data) == 24);

// `t_mixprprtn`: mix proportions of a concrete.
struct pcc_mixproportion {
    unit_id i_mixunit;  // unit of the seven contents
    float x_cement;
    float x_water;
    float x_wcratio;
    float x_wcmratio;
    float x_fineagg;
    float x_coarseagg;
    float x_flyash;
    float x_slag;
    float x_silicafume;
    std::int32_t i_flyashtype;
    std::int32_t i_chmadmx;
    float x_ageshift;  // +3 retarder, -2 accelerator, 0 none
    unit_id i_ageshiftunit;
};
static_assert(sizeof(pcc_mixproportion) == 56);

// `t_hydrparam`: parameters of the cement hydration model.
struct hydration_parameters {
    std::int32_t i_critdohflg;
    float x_critdohcoef[2];
    float x_critdoh[2];
    float x_doh28;
    std::int32_t i_hydmthd_flg;
    unit_id i_hydrcnstsunit[8];
    float x_1pkhydrcnsts[8];
    float x_2pkhydrcnsts[8][2];  // [constant k][peak p]: the peak runs fastest
    std::int32_t i_acteng_flg;
    float x_tmpref;
    unit_id i_tmprefunit;
};
static_assert(sizeof(hydration_parameters) == 168);

// `t_pcc`: one concrete (5 are passed).
struct pcc_material {
    std::int32_t i_aggidx;   // element number in the aggregate array
    std::int32_t i_cmntidx;  // element number in the cement array
    std::int32_t i_pcccteflg;
    float x_pcccte;
    unit_id i_pcccteunit;
    std::int32_t i_poissonflg;
    float x_poisson;
    std::int32_t i_ultshrnkflg;
    float x_ultshrnk;
    unit_id i_ultshrnkunit;
    std::int32_t i_shrnkfactflg;
    float x_shrnkfact[3];
    float x_thickcorr;
    std::int32_t i_strngcalflg;
    std::int32_t i_strngtype;
    float x_strng28d[4];  // one per strength type
    unit_id i_strng28dunit;
    // [0][k] multiplier a_k, [1][k] exponent b_k of the conversion to strength type k + 1.
    float x_strngcoef[2][4];
    std::int32_t i_strnglossbndflg;
    float x_strngloss_m30;
    float x_strngloss_p30;
    float x_strngloss;
    std::int32_t i_mod28dflg;
    float x_mod28d;  // written by the 28-day modulus export
    unit_id i_mod28dunit;
    float x_excte;
    unit_id i_excteunit;
    float x_exstrng;
    unit_id i_exstrngunit;
    std::int32_t i_exmodflg;
    float x_exmod;
    unit_id i_exmodunit;
    std::int32_t i_maturityflg;
    std::int32_t i_nummatpts;
    std::int32_t i_maturstrngtype;
    std::int32_t i_maturityfunctype;
    float x_datumtemp;
    unit_id i_datumtempunit;
    float x_acteng;
    unit_id i_actengunit;
    maturity_data t_maturity[20];
    pcc_mixproportion t_mixprprtn;
    hydration_parameters t_hydrparam;
};
static_assert(sizeof(pcc_material) == 912);

// `t_sbsg`: an unbound support material (5 are passed: 1 subbase, 2 subgrade).
struct subbase_subgrade {
    std::int32_t i_sbsgmattype;
    std::int32_t i_sbsgaggidx;
    std::int32_t i_classidx;
    std::int32_t i_aashtoidx;
    std::int32_t i_uscidx;
    std::int32_t i_atterbergflg;
    float x_plasticlim;
    float x_liquidlim;
    float x_plasticidx;
    float x_sbsgpoisson;
    std::int32_t i_sbsgmodtype;
    float x_sbsgmod;
    float x_sbsgmodunit;  // a unit id held as a real number (16.0 for psi)
    float x_modcoef[3];
    std::int32_t i_treattype;
    float x_dosage;
    float x_dosageunit;  // a unit id held as a real number
    std::int32_t i_passrtnidx;
    float x_sieve[14];  // entry 13: percent passing the No. 200 sieve
};
static_assert(sizeof(subbase_subgrade) == 136);

#pragma pack(pop)

}  // namespace orfkv3
