#pragma once
// Module ORF_PCCHYD: the cement hydration model. The set-up half derives the Bogue compounds,
// the cement type, the Blaine fineness and the constants of the one-peak hydration curve of a
// concrete (two families: hyd1700, method 1, and kv2x, method 2) and rejects a mix outside the
// model's calibration range; the per-step half advances a node's equivalent ages and returns
// its degree of hydration and rate of heat. SI units. Routines returning an integer give 1 on
// success and 3 after a failure left in the error state with the routine's name in the trail.
#include <cstdint>
#include <span>

#include "engine/frame/records/MaterialRecords.h"

namespace orfkv3 {

// Indices (1-based) of the oxides, the Bogue compounds and the one-peak hydration constants.
inline constexpr int32_t idx_oxidecao = 1;
inline constexpr int32_t idx_oxidesio2 = 2;
inline constexpr int32_t idx_oxideal2o3 = 3;
inline constexpr int32_t idx_oxidefe2o3 = 4;
inline constexpr int32_t idx_oxidemgo = 5;
inline constexpr int32_t idx_oxideso3 = 6;
inline constexpr int32_t idx_boguec3s = 1;
inline constexpr int32_t idx_boguec2s = 2;
inline constexpr int32_t idx_boguec3a = 3;
inline constexpr int32_t idx_boguec4af = 4;
inline constexpr int32_t idx_boguemgo = 5;
inline constexpr int32_t idx_bogueso4 = 6;
inline constexpr int32_t idx_boguefreelime = 7;
inline constexpr int32_t idx_bogueothers = 8;
inline constexpr int32_t idx_hydrhoh = 1;
inline constexpr int32_t idx_hydracteng = 2;
inline constexpr int32_t idx_hydrtime = 3;
inline constexpr int32_t idx_hydrlambda_kv2x = 4;
inline constexpr int32_t idx_hydrkappa_kv2x = 5;
inline constexpr int32_t idx_hydrbeta_hyd1700 = 6;
inline constexpr int32_t idx_hydralphau_hyd1700 = 7;

// Activation-energy methods of the hydration parameters.
inline constexpr int32_t idx_acteng_constant = 1;
inline constexpr int32_t idx_acteng_given = 2;
inline constexpr int32_t idx_acteng_fhp = 3;
inline constexpr int32_t idx_acteng_jonasson = 4;

// Fly-ash types of the mix.
inline constexpr int32_t idx_faclass_no = 1;

// Gas constant, J/(mol K).
inline constexpr double kGasConstant = 8.3144;

// ---- Constants of the hydration curve ---------------------------------------------------

// The Bogue compounds 1..7 of the cement from its oxide analysis. Fe2O3 below the single
// epsilon fails before anything is written; a negative C3A, C3S, C2S or C4AF fails after the
// four are written.
void OXIDES_TO_BOGUE(cement& t_cmnt);

// Heat of hydration of the cement (J/kg) from its compounds, by the coefficients of the
// method's family (1 and 3: hyd1700, 2, 4 and 5: kv2x).
double GET_HOH_FROM_BOGUE(int32_t i_hydmthd_flg, const cement& t_cmnt);

// Blaine fineness (m**2/kg): by cement type, or the given value converted in the record.
double BLAINE_FINENESS(cement& t_cmnt);

// The cement type that the model takes for a heat of hydration (J/kg).
int32_t cement_type_from_heat(double d_hoh);

// Fills the one-peak constants of the hydration parameters for methods 1 and 2 (3 to 5 are
// the caller's and touch nothing), and may write the cement's type, compounds and fineness.
int32_t HYDCNST_SI(cement& t_cmnt, const pcc_mixproportion& t_mixprprtn, hydration_parameters& t_hydrparam);

// ---- Hydration per time step ------------------------------------------------------------

// Advances one node by dt seconds at temperature T: the equivalent age for hydration te (s),
// the temperature-time factor M (degC s, datum Tdatum) and the equivalent age for strength
// tes (s, activation energy Es); gives the activation energies E of the increment, the
// degree of hydration alpha and the rate of heat Q (W/m**3). alpha, Q and E start at 0.
int32_t HYDRATION_DRV(double dt, double T, double Tdatum, double Es, const pcc_mixproportion& t_mixprprtn,
                      const hydration_parameters& t_hydrparam, double& te, double& M, double& tes,
                      std::span<double, 2> E, double& alpha, double& Q);

// Activation energy (J/mol) at temperature T (degC) by the method flag and the reference Eref.
int32_t ACTENG_UPDATE_SI(int32_t i_acteng_flg, double T, double Eref, double& E);

// Degree of hydration at the equivalent age te, whose unit id must be the constants' time unit.
double DEG_HYDR(int32_t i_equivageunit, double te, const hydration_parameters& t_hydrparam);

// Rate of heat of hydration (W/m**3) at equivalent age te after the increment dte of the time
// step dt, degree of hydration alpha, temperature T and activation energies E.
double HEAT_HYDR(int32_t i_equivageunit, double te, double dte, double alpha, double T, std::span<const double, 2> E,
                 double dt, const pcc_mixproportion& t_mixprprtn, const hydration_parameters& t_hydrparam);

// The critical degrees of hydration at initial and final set, written into the parameters.
int32_t DEGHYD_CRIT(const pcc_mixproportion& t_mixprprtn, hydration_parameters& t_hydrparam);

// The degree of hydration at 28 days of curing at 24.5 degC, written into the parameters.
int32_t DEGHYD28D_SI(hydration_parameters& t_hydrparam);

// One equivalent-age step: dte = dt exp(-(E/R)(1/(T + 273.15) - 1/(Tref + 273.15))); te += dte.
int32_t EQUIVAGE(double T, double Tref, double E, double dt, double& te, double& dte);

}  // namespace orfkv3
