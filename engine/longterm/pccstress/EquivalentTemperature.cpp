#include "engine/longterm/pccstress/EquivalentTemperature.h"

#include <algorithm>
#include <vector>

#include "numeric/errhandler/ORF_ERRHNDLER.h"
#include "engine/frame/math/PolyCurveFit.h"
#include "engine/longterm/pccstress/SlabConstants.h"
#include "engine/models/ModelSupport.h"

namespace orfkv3 {

namespace {

using models::kFail;
using models::kOk;

// The integral over one segment of length dz of the product of two functions that are linear
// on it, from their end values: dz / 6 (2 f0 g0 + f0 g1 + f1 g0 + 2 f1 g1).
double integral_of_product(double dz, double f0, double f1, double g0, double g1) {
    return dz / 6.0 * (2.0 * f0 * g0 + f0 * g1 + f1 * g0 + 2.0 * f1 * g1);
}

// True when every profile holds at least n nodes; records the error otherwise.
bool holds_nodes(std::size_t n, std::initializer_list<std::span<const double>> profiles, const char* routine) {
    for (std::span<const double> p : profiles)
        if (p.size() < n) {
            LOG_ORFERR("a temperature profile has fewer nodes than the slab profile", routine, kRoutineError,
                       SeveritySomeFailure);
            return false;
        }
    return true;
}

// Fitted top value less fitted bottom value of the straight line through the profile, each
// limited to the profile's range. A profile whose values are all equal is its own line.
bool fitted_difference(std::span<const double> depth, std::span<const double> profile, double thick, double& diff) {
    const std::span<const double> y = profile.first(depth.size());
    if (!y.empty() && std::all_of(y.begin(), y.end(), [&](double v) { return v == y.front(); })) {
        diff = 0.0;
        return true;
    }
    const auto [lowest, highest] = std::minmax_element(y.begin(), y.end());
    const double at[3] = {0.0, thick * 0.5, thick};
    double fitted[3] = {0.0, 0.0, 0.0};
    POLYCURVFIT(depth, y, at, fitted, y.empty() ? 0.0 : *lowest, y.empty() ? 0.0 : *highest, 1);
    if (ORF_ERR()) return false;
    diff = fitted[0] - fitted[2];
    return true;
}

// Method 1: straight lines fitted to T1, T0 and T2, in that order.
void TEMPGRAD_CURVEFIT(int32_t i_mode, double d_thick, std::span<const double> d_temp0, std::span<const double> d_temp1,
                       std::span<const double> d_temp2, double& d_tempdiff_one, double& d_tempdiff_two) {
    constexpr const char* kRoutine = "tempgrad_curvefit";
    const std::size_t n = d_temp0.size();
    if (!holds_nodes(n, {d_temp1, d_temp2}, kRoutine)) return;
    std::vector<double> depth(n);
    for (std::size_t i = 0; i < n; ++i) depth[i] = static_cast<double>(i) / static_cast<double>(n - 1) * d_thick;

    double diff1 = 0.0, diff0 = 0.0, diff2 = 0.0;
    if (!fitted_difference(depth, d_temp1, d_thick, diff1) || !fitted_difference(depth, d_temp0, d_thick, diff0) ||
        !fitted_difference(depth, d_temp2, d_thick, diff2)) {
        APPEND_TRAIL(kRoutine);
        return;
    }
    if (i_mode == kTempGradTwoProfiles) d_tempdiff_two = (diff1 - diff0) - (diff2 - diff0);
    else d_tempdiff_one = diff1 - diff0;
}

// Method 2: the equilibrium difference of each profile.
void TEMPGRAD_EQUILIB(int32_t i_mode, double d_thick, std::span<const double> d_temp0, std::span<const double> d_temp1,
                      std::span<const double> d_temp2, double& d_tempdiff_one, double& d_tempdiff_two) {
    constexpr const char* kRoutine = "tempgrad_equilib";
    double diff1 = 0.0;
    EQLINEARTMPDIFF(d_temp1, d_temp0, d_thick, diff1);
    if (ORF_ERR()) {
        APPEND_TRAIL(kRoutine);
        return;
    }
    if (i_mode != kTempGradTwoProfiles) {
        d_tempdiff_one = diff1;
        return;
    }
    double diff2 = 0.0;
    EQLINEARTMPDIFF(d_temp2, d_temp0, d_thick, diff2);
    if (ORF_ERR()) {
        APPEND_TRAIL(kRoutine);
        return;
    }
    d_tempdiff_two = diff1 - diff2;
}

}  // namespace

void EQLINEARTMPDIFF(std::span<const double> d_temp, std::span<const double> d_reftemp, double d_thick,
                     double& d_tempdiff) {
    constexpr const char* kRoutine = "eqlineartmpdiff";
    const std::size_t n = d_temp.size();
    if (n % 2 == 0) {
        LOG_ORFERR("i_totalnods must be odd numbers for this routine", kRoutine, kRoutineError, SeveritySomeFailure);
        return;
    }
    if (!holds_nodes(n, {d_reftemp}, kRoutine)) return;

    // Moment of the excess about mid-depth, segment by segment.
    double moment = 0.0;
    if (n > 1) {
        const double dz = d_thick / static_cast<double>(n - 1);
        auto depth = [&](std::size_t i) { return static_cast<double>(i) * dz - d_thick / 2.0; };
        for (std::size_t j = 0; j + 1 < n; ++j)
            moment += integral_of_product(dz, d_temp[j] - d_reftemp[j], d_temp[j + 1] - d_reftemp[j + 1], depth(j),
                                          depth(j + 1));
    }
    if (d_thick < kEpsilonDouble) {
        LOG_ORFERR("d_thick < epsilon(1.d0)", kRoutine, kRoutineError, SeveritySomeFailure);
        d_tempdiff = 0.0;
        return;
    }
    d_tempdiff = -(moment * 12.0) / (d_thick * d_thick);
}

int32_t TEMPGRAD(int32_t i_curltmpgrdflg, int32_t i_mode, double d_thick, std::span<const double> d_temp0,
                 std::span<const double> d_temp1, std::span<const double> d_temp2, double& d_tempdiff_one,
                 double& d_tempdiff_two) {
    constexpr const char* kRoutine = "tempgrad";
    if (i_curltmpgrdflg == kTempGradCurveFit)
        TEMPGRAD_CURVEFIT(i_mode, d_thick, d_temp0, d_temp1, d_temp2, d_tempdiff_one, d_tempdiff_two);
    else if (i_curltmpgrdflg == kTempGradEquilibrium)
        TEMPGRAD_EQUILIB(i_mode, d_thick, d_temp0, d_temp1, d_temp2, d_tempdiff_one, d_tempdiff_two);
    else {
        LOG_ORFERR("i_curltmpgrdflg is not within range", kRoutine, kRoutineError, SeveritySomeFailure);
        return kFail;
    }
    if (ORF_ERR()) {
        APPEND_TRAIL(kRoutine);
        return kFail;
    }
    return kOk;
}

}  // namespace orfkv3
