/*
 * Derives contact radius and wheel load from axle data, and the multipliers that adapt a
 * single-wheel stress to finite slabs and axle groups. The routines keep no data between calls;
 * they share only the error record. STRESS_AXLEADJ picks regressions by axle type, and each runs
 * through one evaluator that forms two combinations of spacing, radius and l, bends them with
 * piecewise polynomials and adds them with weights. Types with dual wheels on several axles
 * multiply two such results.
 */
#include "engine/longterm/pccstress/LoadGeometry.h"

#include <cmath>

#include "numeric/errhandler/ORF_ERRHNDLER.h"
#include "engine/longterm/pccstress/AxleTypes.h"
#include "engine/longterm/pccstress/SlabConstants.h"

namespace orfkv3 {

namespace {

// The factor of a finite-slab regression where it is defined: its base above 0, l not 0 and a
// finite result. Otherwise the error is recorded and the factor is 0.
double defined_factor(double base, double radrelstiff, double factor, const char* message, const char* routine) {
    // The callers work out the factor before this test, so a fractional power of a negative base
    // has already given no number here. A base that is not a number fails the comparison with 0 as
    // well.
    if (base > 0.0 && radrelstiff != 0.0 && std::isfinite(factor)) return factor;
    LOG_ORFERR(message, routine, kRoutineError, SeveritySomeFailure);
    return 0.0;
}

}  // namespace

double GETLOADRADIUS(double d_wheelload, double d_tirepressure) {
    // A load of 9000 at pressure 120 gives sqrt(75 / pi), about 4.89. The pressure must not be 0
    // and the quotient not negative; no error is recorded here for either.
    return std::sqrt(d_wheelload / d_tirepressure / kPi);
}

double GETWHEELLOAD(int32_t i_axletype, double d_axleload) {
    const std::optional<double> fraction = wheel_load_fraction(i_axletype);
    if (!fraction) {
        LOG_ORFERR("undefined i_axletype", "getwheelload", kRoutineError, SeveritySomeFailure);
        return 0.0;
    }
    // A tandem group with dual wheels carrying 36000 gives 36000 * 0.125 = 4500 per wheel.
    return d_axleload * *fraction;
}

double STRESSADJ_FINITELENGTH(double d_length, double d_loadradius, double d_radrelstiff) {
    // For L = 180, a = 5 and l = 40, x = 1.4895 - 0.118 = 1.372 and the factor is about 0.989. It
    // rises with x towards about 1.012 for long slabs.
    const double x = d_length / d_radrelstiff * 0.331 - d_loadradius / d_radrelstiff * 0.9436;
    const double factor =
        0.9399 + 0.07986 * (1.0 / (widened(0.2029f) + 0.0345 * std::pow(x, widened(-3.3043f))) - 4.0308);
    return defined_factor(x, d_radrelstiff, factor, "finite slab length factor undefined: X <= 0 or l = 0",
                          "stressadj_finitelength");
}

double STRESSADJ_FINITEWIDTH(double d_width, double d_loadradius, double d_radrelstiff) {
    // The same slab gives y = 1 - (0.1244 - 0.4435) = 1.319 and a factor of about 0.999. The
    // strong negative power makes the factor climb steeply when y drops well below 1, as with a
    // large radius against l.
    const double y = 1.0 - (d_loadradius / d_radrelstiff * 0.9951 - d_width / d_radrelstiff * 0.09856);
    const double factor = 1.00477 + 0.01214 * (1.654 * std::pow(y, widened(-10.7412f)) - 0.5344);
    return defined_factor(y, d_radrelstiff, factor, "finite slab width factor undefined: Y <= 0 or l = 0",
                          "stressadj_finitewidth");
}

namespace axleadj {

double dual_f2(double x2) {
    // The pieces do not quite meet: at -1.5 this one gives about -0.482 and the cubic about
    // -0.513, so changing the comparison would change the result there.
    if (x2 <= -1.5) return 0.12928 * x2 * x2 + 0.73128 * x2 + 0.32375;
    return 1.70083 * x2 * x2 * x2 + 5.80453 * x2 * x2 + 7.24759 * x2 + 3.03815;
}

double dual_f1(double x1) {
    const double x1_2 = x1 * x1;
    // At 0 this piece gives 1.01832, while the other starts from 0.1775. The weight 0.00597 in the
    // dual-wheel regression reduces that step to about 0.005 of the factor.
    if (x1 <= 0.0) return 18645.37 * x1_2 * x1_2 + 11522.38 * x1_2 * x1 + 2079.976 * x1_2 + 108.7979 * x1 + 1.01832;
    return 28.57623 * x1_2 * x1_2 - 28.6173 * x1_2 * x1 + 9.31273 * x1_2 - 0.93117 * x1 + 0.1775;
}

double tandem_g2(double y2) {
    if (y2 <= -0.3) return 0.368 * y2 * y2 + 0.839 * y2 - 0.079;
    return -30.793 * y2 * y2 * y2 - 0.358 * y2 * y2 + 8.353 * y2 + 1.632;
}

double tandem_g1(double y1) { return 14.88 * y1 + 2.553; }

double tridem_h2(double z2) {
    if (z2 <= -0.4) return 0.371 * z2 * z2 + 1.06 * z2 - 0.019;
    return -21.337 * z2 * z2 * z2 - 3.323 * z2 * z2 + 6.322 * z2 + 1.594;
}

double tridem_h1(double z1) {
    if (z1 <= -0.2) return -0.712 * z1 * z1 + 17.087 * z1 + 3.792;
    return 154.194 * z1 * z1 * z1 + 38.682 * z1 * z1 + 6.666 * z1 + 1.313;
}

namespace {

// One regression of the axle-group factor: the spacing ratio S = s / l, the load-size ratio
// A = a / l and SA = s a / l^2 form c2 = a2 A + s2 S + sa2 SA and c1 = sa1 SA - (s1 S + a1 A);
// the factor is constant + w2 map2(c2) + w1 map1(c1).
struct AxleRegression {
    // Signs differ between the two groups: the c2 coefficients carry their own sign and are added,
    // while s1 and a1 are stored positive and subtracted.
    double a2, s2, sa2;
    double sa1, s1, a1;
    double constant, w2, w1;
    double (*map2)(double);
    double (*map1)(double);
};

// The tables are filled by position in field order, with the map for c2 ahead of the map for c1.
constexpr AxleRegression kDualWheel{0.64713, -0.75995, -0.06082, 0.55718, 0.03466, 0.82967,
                                    0.56197, 0.09005,  0.00597,  dual_f2, dual_f1};
constexpr AxleRegression kTandem{0.86005, -0.5102, -0.00114, 0.29966,   0.04868,  0.9528,
                                 0.51721, 0.17298, 0.02722,  tandem_g2, tandem_g1};
constexpr AxleRegression kTridem{0.63504, -0.74449, 0.20606, 0.30198,   0.06053,  0.95139,
                                 0.44084, 0.24238,  0.0231,  tridem_h2, tridem_h1};

double evaluate(const AxleRegression& r, double spacing, double loadradius, double radrelstiff) {
    const double s = spacing / radrelstiff;
    const double a = loadradius / radrelstiff;
    const double sa = spacing * loadradius / (radrelstiff * radrelstiff);
    const double c2 = r.a2 * a + r.s2 * s + r.sa2 * sa;
    const double c1 = r.sa1 * sa - (r.s1 * s + r.a1 * a);
    return r.constant + r.w2 * r.map2(c2) + r.w1 * r.map1(c1);
}

}  // namespace

double SNGLAXLE_DUALWHEEL(double d_dualspacing, double d_loadradius, double d_radrelstiff) {
    return evaluate(kDualWheel, d_dualspacing, d_loadradius, d_radrelstiff);
}

double TANDEMAXLE_SNGLWHEEL(double d_axlespacing, double d_loadradius, double d_radrelstiff) {
    return evaluate(kTandem, d_axlespacing, d_loadradius, d_radrelstiff);
}

double TRIDEMAXLE_SNGLWHEEL(double d_axlespacing, double d_loadradius, double d_radrelstiff) {
    return evaluate(kTridem, d_axlespacing, d_loadradius, d_radrelstiff);
}

}  // namespace axleadj

void STRESS_AXLEADJ(int32_t i_axletype, double d_dualspacing, double d_axlespacing, double d_loadradius,
                    double d_radrelstiff, double& d_factor) {
    constexpr const char* kRoutine = "stress_axleadj";
    d_factor = 0.0;
    // Evaluates one regression into the factor (times what it holds when `times` is set) and
    // reports an error pending after it.
    auto evaluate = [&](double value, bool times) {
        // The value is stored before the error test, so a pending error does not reset the factor
        // to 0.
        d_factor = times ? d_factor * value : value;
        if (!ORF_ERR()) return true;
        APPEND_TRAIL(kRoutine);
        return false;
    };
    const double a = d_loadradius;
    const double l = d_radrelstiff;
    switch (i_axletype) {
    case AxleSingleSingleWheels: d_factor = 1.0; return;
    case AxleSingleDualWheels: evaluate(axleadj::SNGLAXLE_DUALWHEEL(d_dualspacing, a, l), false); return;
    case AxleTandemSingleWheels: evaluate(axleadj::TANDEMAXLE_SNGLWHEEL(d_axlespacing, a, l), false); return;
    case AxleTandemDualWheels:
        // The axle factor must be stored first, because the second call multiplies what is there;
        // it is skipped if an error is pending. With an axle spacing of 48, a = 5 and l = 40 the
        // tandem factor is about 0.462, and dual wheels 12 apart bring it to about 0.349.
        if (evaluate(axleadj::TANDEMAXLE_SNGLWHEEL(d_axlespacing, a, l), false))
            evaluate(axleadj::SNGLAXLE_DUALWHEEL(d_dualspacing, a, l), true);
        return;
    case AxleTridemSingleWheels: evaluate(axleadj::TRIDEMAXLE_SNGLWHEEL(d_axlespacing, a, l), false); return;
    case AxleTridemDualWheels:
        // Same two steps as for the tandem, with the tridem regression first; the dual-wheel
        // factor is the same for both groups.
        if (evaluate(axleadj::TRIDEMAXLE_SNGLWHEEL(d_axlespacing, a, l), false))
            evaluate(axleadj::SNGLAXLE_DUALWHEEL(d_dualspacing, a, l), true);
        return;
    default: LOG_ORFERR("undefined i_axletype", kRoutine, kRoutineError, SeveritySomeFailure); return;
    }
}

}  // namespace orfkv3
