#pragma once
// Module ORF_MECHPROP: mechanical properties of the concrete and the default properties of
// its aggregates. Routines return 1 on success and 3 after a failure, which they leave in
// the error state with their name in the routine trail.
#include <cstdint>
#include <span>

#include "engine/frame/records/MaterialRecords.h"

namespace orfkv3 {

// Property indices of the default aggregate table.
inline constexpr int32_t idx_aggprop_specificgravity = 1;
inline constexpr int32_t idx_aggprop_specificheat = 2;
inline constexpr int32_t idx_aggprop_thermaldiffusivity = 3;
inline constexpr int32_t idx_aggprop_concretecte = 4;
inline constexpr int32_t idx_aggprop_conductivity = 5;

// Default value and unit id of an aggregate property: aggregate type 1 to 7 (7 takes the
// values of 1), property 1 to 5.
int32_t AGGPROP_DFLT(int32_t aggtype, int32_t property, int32_t& unit, double& value);

// 28-day modulus (psi) from the 28-day compressive strength fc (psi) and the aggregate type:
// e28 = 33 w^1.5 sqrt(fc) with the unit weight w = 33 + 42.6 G (lb/ft**3) from the default
// specific gravity G. e28 is not written on a failure.
int32_t PCCMOD28D_FROM_STRNG28D(int32_t aggtype, double fc, double& e28);

// ---- Early-age properties ------------------------------------------------------------------

// CTE (1e-6/degC) of concrete pccidx (1-based) of the array pcc at equivalent age `age` (h):
// its contents converted to lb/yd**3 and the given CTEs to 1e-6/degC, then PCC_CTE_SI.
int32_t PCC_CTE_DRV(int32_t pccidx, double age, std::span<const aggregate> agg, std::span<const pcc_material> pcc,
                    double& cte);

// CTE (1e-6/degC): 1 the user's value; 2 the volume-weighted average of the coarse aggregate
// (cte_agg, which the caller must give: aggcteflg 2), of a fine aggregate of 11.0 and of a
// paste whose CTE falls with age. Coarse and fine contents in lb/yd**3, age in h. A result
// that is not a number or not above epsilon fails, and cte is then not written.
int32_t PCC_CTE_SI(int32_t cteflg, int32_t aggcteflg, int32_t aggtype, double coarse, double fine, double age,
                   double cte_user, double cte_agg, double& cte);

// Early-age Poisson's ratio: 1 a constant 0.15, 2 falling with the equivalent age (h).
int32_t EA_POISSON(int32_t i_poissonflg, double age, double& nu);

// Early-age strength (psi): 0 before initial set (alpha below alphacrit(1)); then by the flag
// 1 linear in the degree of hydration beyond final set up to s28 at alpha28, or 2 the fitted
// strength-maturity curve su exp(-(tau/te)^beta) (te in h). Never below 0.
int32_t EA_PCCSTRNG(int32_t i_maturityflg, std::span<const double, 2> alphacrit, double alpha28, double alpha,
                    double tau, double beta, double su, double te, double s28, double& s);

// Early-age modulus (psi) at age t (h) after loading from tl (h) at temperature T (degC): ea
// from the degree of hydration alone and e with creep under the stress of strain eps
// (microstrain), restraint rf and the previous modulus ep. Result 0 with both moduli 0 before
// tl or below the critical degree of hydration alphac; 1 otherwise. At t = tl the creep of the
// load is unbounded and e takes its limit eK (1 - w).
int32_t PCCMOD_UMHARABYFOR(double t, double tl, double T, double eps, double rf, double alphac, double alpha28,
                           double alpha, double e28, double ep, double& e, double& ea);

// ---- Strength and modulus conversions, bond strength, long-term properties ------------------

// Strength types, numbered alike throughout the engine.
inline constexpr int32_t idx_strng_flex3pt = 1;  // flexural, third-point loading
inline constexpr int32_t idx_strng_flexcpt = 2;  // flexural, centre-point loading
inline constexpr int32_t idx_strng_comp = 3;     // compressive
inline constexpr int32_t idx_strng_indtens = 4;  // indirect tensile (splitting)

// Converts a 28-day strength (psi) of type org into type tgt (1 to 4); equal types copy it.
// out is not written on a failure.
int32_t PCCSTRNG28D_CNVT(int32_t i_strngtype_org, int32_t i_strngtype_tgt, double value, double& out);

// 28-day modulus (psi) from a 28-day strength of type strtype: the strength converted to a
// compressive one, then PCCMOD28D_FROM_STRNG28D.
int32_t PCCSTRNG28D_TO_MOD28D(int32_t aggtype, int32_t strtype, double value, double& e28);

// Default 28-day shear and tensile bond strengths (psi) of a bonded overlay by surface
// preparation (1 to 5) and bonding agent (1 to 4). Nothing is written on a failure.
int32_t BCO_28DBONDSTRNG(int32_t i_surfprepmthd, int32_t i_bondagent, double& shear, double& tensile);

// Strengths s (by strength type) and modulus e at an age of whole days (at least 1) with their
// variances, from the 28-day values and variances, by the strength gain of the cement type
// (1 to 7). Nothing is written on a failure.
int32_t LT_PCCPROPS(int32_t i_cmntype, int32_t age, double e28, double vare28, std::span<const double, 4> s28,
                    std::span<const double, 4> vars28, std::span<double, 4> s, std::span<double, 4> vars, double& e,
                    double& vare);

// Strength loss factor of a concrete cured at the temperatures temps (degC, at least two): the
// equivalent curing temperature (mean plus the 0.75 quantile times the standard deviation) on
// the parabola through the factors 30 degC below (cl), at (1.0) and 30 degC above (ch) the
// reference 22.8 degC. cl and ch are the concrete's given bounds or the defaults of the cement
// type and mineral admixtures. slf is not written on a failure.
int32_t LTPCCSLF(int32_t i_cmnttype_lc, std::span<const double> temps, const pcc_material& pcc, double& slf);

}  // namespace orfkv3
