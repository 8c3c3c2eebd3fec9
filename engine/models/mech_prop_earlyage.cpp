// The early-age half of module ORF_MECHPROP: thermal expansion, Poisson's ratio, strength and
// modulus of concrete while it hydrates.
#include <cmath>

#include "engine/models/MachineNumbers.h"
#include "engine/models/mech_prop.h"
#include "engine/models/ModelSupport.h"
#include "engine/models/UnitIds.h"
#include "numeric/errhandler/ORF_ERRHNDLER.h"
#include "numeric/unitconv/ORF_UNITCV_LIB.h"

namespace orfkv3 {

namespace {

using namespace models;

// The CTE as the volume-weighted average of coarse aggregate, fine aggregate and paste.
int32_t cte_by_weighted_average(int32_t aggcteflg, int32_t aggtype, double coarse, double fine, double age,
                                double cte_agg, double& cte) {
    constexpr const char* kStage = "pcccte_by_weightavg";
    // The paste's CTE falls with age from about 369 to 19.
    const double paste = 398.0 - 379.0 / (1.0 + std::exp(-(age - widened(3.4342003f)) / widened(1.3749932f)));
    // The average needs a measured or assumed aggregate CTE in cte_agg, so only flag 2 can go on.
    if (aggcteflg == 1)
        return fail("Aggregate CTE should be always passed from te caller when PCC CTE is to be predicted", kStage);
    if (aggcteflg != 2) return fail("undefined i_pcccteflg", kStage);
    int32_t unit = 0;
    double gravity = 0.0;
    // The lookup reports trouble through the error state, so ORF_ERR is tested before the gravity
    // is used as a divisor.
    AGGPROP_DFLT(aggtype, idx_aggprop_specificgravity, unit, gravity);
    if (ORF_ERR()) {
        APPEND_TRAIL(kStage);
        return kFail;
    }
    // Pounds per cubic yard over the weight of a solid cubic yard gives a volume fraction: 1800 at
    // gravity 2.7 is 1800 / 4548.96, about 0.40.
    const double vc = coarse / (gravity * 62.4 * 27.0);
    const double vf = fine / 4548.96;  // a fine aggregate of specific gravity 2.7
    // Whatever the aggregates do not fill counts as paste.
    const double vp = 1.0 - vc - vf;
    // With vf 0.25, vp 0.35, vc 0.40, paste 19 and cte_agg 10 this gives 2.75 + 6.65 + 4.0 = 13.4.
    cte = 11.0 * vf + paste * vp + cte_agg * vc;
    return kOk;
}

}  // namespace

// Expects masses in lb/yd3 and CTEs in millionths per degree C, as PCC_CTE_DRV converts them; cte
// is written only on success.
int32_t PCC_CTE_SI(int32_t cteflg, int32_t aggcteflg, int32_t aggtype, double coarse, double fine, double age,
                   double cte_user, double cte_agg, double& cte) {
    constexpr const char* kRoutine = "pcc_cte_si";
    double value = 0.0;
    switch (cteflg) {
    case 1: value = cte_user; break;
    case 2:
        if (cte_by_weighted_average(aggcteflg, aggtype, coarse, fine, age, cte_agg, value) != kOk) {
            APPEND_TRAIL(kRoutine);
            return kFail;
        }
        break;
    default: return fail("undefined i_pcccteflg", kRoutine);
    }
    // NaN needs its own test first, because it compares false with the limit below and would pass.
    // That limit also rejects negative values.
    if (std::isnan(value)) return fail("d_pcccte is not a number.", kRoutine);
    if (value < kEpsilonDouble) return fail("d_pcccte is close to zero.", kRoutine);
    cte = value;
    return kOk;
}

int32_t PCC_CTE_DRV(int32_t pccidx, double age, std::span<const aggregate> agg, std::span<const pcc_material> pcc,
                    double& cte) {
    constexpr const char* kRoutine = "pcc_cte_drv";
    // Indices are 1-based; testing for less than 1 first keeps a negative index from turning into
    // a huge unsigned one.
    if (pccidx < 1 || static_cast<std::size_t>(pccidx) > pcc.size())
        return fail("i_pccidx is not within range", kRoutine);
    const pcc_material& concrete = pcc[static_cast<std::size_t>(pccidx - 1)];
    if (concrete.i_aggidx < 1 || static_cast<std::size_t>(concrete.i_aggidx) > agg.size())
        return fail("t_pcc%i_aggidx is not within range", kRoutine);
    const aggregate& coarseAgg = agg[static_cast<std::size_t>(concrete.i_aggidx - 1)];

    double fine = concrete.t_mixprprtn.x_fineagg;
    double coarse = concrete.t_mixprprtn.x_coarseagg;
    if (!convert(concrete.t_mixprprtn.i_mixunit, units::kLbPerYd3, fine, kRoutine) ||
        !convert(concrete.t_mixprprtn.i_mixunit, units::kLbPerYd3, coarse, kRoutine))
        return kFail;
    double user = concrete.x_pcccte;
    // The user's value is read under flag 1 only, so under another flag its unit need not be
    // valid.
    if (concrete.i_pcccteflg == 1 && !convert(concrete.i_pcccteunit, units::kMicroPerDegC, user, kRoutine))
        return kFail;
    double given = coarseAgg.x_aggcte;
    if (coarseAgg.i_aggcteflg == 2 && !convert(coarseAgg.i_aggcteunit, units::kMicroPerDegC, given, kRoutine))
        return kFail;

    if (PCC_CTE_SI(concrete.i_pcccteflg, coarseAgg.i_aggcteflg, coarseAgg.i_aggtype, coarse, fine, age, user, given,
                   cte) != kOk) {
        APPEND_TRAIL(kRoutine);
        return kFail;
    }
    return kOk;
}

int32_t EA_POISSON(int32_t i_poissonflg, double age, double& nu) {
    switch (i_poissonflg) {
    case 1: nu = 0.15; return kOk;
    // The offset keeps the logarithm finite at age 0, where nu is about 0.42; at age 100 it is
    // about 0.19.
    case 2: nu = 0.425 - 0.05 * std::log(age + 1.11); return kOk;
    default: return fail("undefined i_poissonflg", "ea_poisson");
    }
}

int32_t EA_PCCSTRNG(int32_t i_maturityflg, std::span<const double, 2> alphacrit, double alpha28, double alpha,
                    double tau, double beta, double su, double te, double s28, double& s) {
    constexpr const char* kRoutine = "ea_pccstrng";
    // Below the first critical hydration there is no strength, whatever the maturity flag says.
    if (alpha < alphacrit[0]) {
        s = 0.0;
        return kOk;
    }
    double value = 0.0;
    switch (i_maturityflg) {
    // A straight line from 0 at alphacrit[1] to s28 at alpha28: with 0.2, 0.7 and s28 4000, alpha
    // 0.45 gives 2000.
    case 1: value = s28 * (alpha - alphacrit[1]) / (alpha28 - alphacrit[1]); break;
    case 2:
        if (beta < 0.0 || tau < 0.0) return fail("the curvefit of maturity data is invalid", kRoutine);
        // At te equal to tau the strength is su / e, about 0.37 su, and for a positive beta it
        // nears su as te grows.
        value = su * std::exp(-std::pow(tau / te, beta));
        break;
    default: return fail("undefined i_maturityflg", kRoutine);
    }
    // The line of case 1 goes negative when alpha lies between alphacrit[0] and a larger
    // alphacrit[1].
    s = value < 0.0 ? 0.0 : value;
    return kOk;
}

int32_t PCCMOD_UMHARABYFOR(double t, double tl, double T, double eps, double rf, double alphac, double alpha28,
                           double alpha, double e28, double ep, double& e, double& ea) {
    e = 0.0;
    ea = 0.0;
    const double tdays = t / 24.0;
    const double tldays = tl / 24.0;
    // Comparing in single precision lets times that differ only by rounding count as equal. The
    // hydration test keeps the base of the power below from going negative when alpha28 exceeds
    // alphac.
    if (static_cast<float>(tdays) - static_cast<float>(tldays) < 0.0f || alpha < alphac) return 0;

    const double twoThirds = widened(2.0f / 3.0f);
    const double modulus = e28 * std::pow((alpha - alphac) / (alpha28 - alphac), twoThirds);
    ea = modulus;

    // Stress (MPa) of the strain under the restraint at the previous modulus (psi).
    const double sigma = 0.00689475729 * eps * 1e-6 * rf * ep;
    // Creep compliance, 1/psi, and the effective modulus under it. A load of no duration creeps
    // without bound: the effective modulus is then 0, the limit of the formulas.
    double effective = 0.0;
    const double duration = tdays - tldays;
    // A duration slightly below 0 can pass the single-precision test above, and its logarithm
    // would be NaN.
    if (duration > 0.0) {
        const double compliance =
            (4.468 * tdays + 28.74 * (1.0 - std::exp(-0.801 * tdays)) + 8.13 * (1.0 - std::exp(-45.38 * tdays))) *
            1e-6 * 0.00689475729318;
        double fd = 1.538 - 1.017 * std::log10(duration);
        if (fd <= 0.0) fd = 1.0;
        const double j = (0.701 + 0.017 * sigma) * (0.487 + 0.0257 * T) * fd * compliance;
        // Same as 1 / (1 / modulus + j): elastic and creep compliance add up.
        effective = modulus / (1.0 + modulus * j);
    }
    if (ORF_ERR()) return kFail;

    // The weight follows t in hours, from about -0.05 at 0 through 0.27 at 12.5 to about 1.02 late
    // on, so it slightly overshoots both ends of the blend.
    const double w = 1.4983 / (1.0 + std::exp((12.5 - t) / 13.8218)) - 0.4785;
    // The ratio is 1 at alpha28 and grows for younger concrete; the cap of 3 takes hold below
    // about 0.19 alpha28, so eK never drops under a quarter of the modulus.
    double k = std::pow(alpha / alpha28, -twoThirds);
    if (k - 3.0 > widened(1e-7f)) k = 3.0;
    const double eK = modulus / (1.0 + k);
    // Weight 0 gives eK and weight 1 the creep-reduced modulus: 2e6 and 3e6 at weight 0.5 give
    // 2.5e6.
    e = eK + w * (effective - eK);
    return kOk;
}

}  // namespace orfkv3
