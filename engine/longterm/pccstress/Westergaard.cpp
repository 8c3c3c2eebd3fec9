/*
 * Evaluates closed-form slab stresses in plain double arithmetic with no state of its own;
 * failures go to the shared error handler. The relative stiffness l comes first, because the
 * wheel-load stresses and the curling coefficients both divide by it. Curling combines one
 * Bradbury coefficient per slab direction with a common fully restrained stress.
 */
#include "engine/longterm/pccstress/Westergaard.h"

#include <cmath>

#include "numeric/errhandler/ORF_ERRHNDLER.h"
#include "engine/longterm/pccstress/AxleTypes.h"
#include "engine/longterm/pccstress/SlabConstants.h"

namespace orfkv3 {

namespace {}  // namespace

// Zero and negative inputs both fail the epsilon tests. With E = 4e6, h = 10, mu = 0.15 and k =
// 200 the fourth root is taken of about 1.705e6, so l is about 36.14.
void JCP_RELTSTIFF(double d_pccmod, double d_pccthick, double d_poisson, double d_kvalue, double& d_radrelstiff) {
    constexpr const char* kRoutine = "jcp_reltstiff";
    if (d_kvalue < kEpsilonDouble) {
        LOG_ORFERR("d_kvalue < epsilon(1.d0)", kRoutine, kRoutineError, SeverityFatal);
        return;
    }
    if (d_pccmod < kEpsilonDouble) {
        LOG_ORFERR("d_pccmod < epsilon(1.d0)", kRoutine, kRoutineError, SeverityFatal);
        return;
    }
    if (d_pccthick < kEpsilonDouble) {
        LOG_ORFERR("d_pccthick < epsilon(1.d0)", kRoutine, kRoutineError, SeverityFatal);
        return;
    }
    const double h3 = d_pccthick * d_pccthick * d_pccthick;
    d_radrelstiff = std::pow(d_pccmod * h3 / 12.0 / (1.0 - d_poisson * d_poisson) / d_kvalue, 0.25);
}

void WESTRGRD(int32_t i_axletype, double d_pccthick, double d_pccmod, double d_poisson, double d_kvalue,
              double d_radrelstiff, double d_loadradius, double d_axleload, double& d_edgestress,
              double& d_interiorstress, double& d_cornerstress) {
    const std::optional<double> fraction = wheel_load_fraction(i_axletype);
    if (!fraction) {
        LOG_ORFERR("undefined i_axletype", "westrgrd", kRoutineError, SeverityFatal);
        return;
    }
    const double mu = d_poisson;
    const double h = d_pccthick;
    const double a = d_loadradius;
    const double l = d_radrelstiff;
    const double p = d_axleload * *fraction;
    const double h2 = h * h;
    const double a4 = a * a * a * a;

    d_edgestress = 3.0 * (1.0 + mu) * p / (kPi * (3.0 + mu) * h2) *
                   (std::log(d_pccmod * h2 * h / (100.0 * d_kvalue * a4)) + 1.84 - 4.0 * mu / 3.0 + (1.0 - mu) / 2.0 +
                    1.18 * (1.0 + 2.0 * mu) * a / l);

    // The equivalent radius of resisting section: the contact radius itself from 1.724 h up.
    const double b = a - 1.724 * h >= 0.0 ? a : std::sqrt(1.6 * a * a + h2) - 0.675 * h;
    // For h = 10 the switch to b = a lies at a = 17.24. With a = 6, b = sqrt(157.6) - 6.75, about
    // 5.80.
    d_interiorstress = 3.0 * (1.0 + mu) * p / (2.0 * kPi * h2) * (std::log(l / b) + 0.6159);

    // 0.6f differs from 0.6 in about the eighth digit, so a plain double exponent would shift the
    // result slightly.
    d_cornerstress = 3.0 * p / h2 * (1.0 - std::pow(a * kSqrt2 / l, widened(0.6f)));
}

// L = 180 and l = 36.135 give lam of about 1.761 and C of about 0.71. A zero dimension would make
// the quotient 0/0.
double bradbury_coefficient(double d_slabdim, double d_radrelstiff) {
    const double lam = d_slabdim / (d_radrelstiff * kSqrt8);
    return 1.0 - 2.0 * std::cos(lam) * std::cosh(lam) / (std::sin(2.0 * lam) + std::sinh(2.0 * lam)) *
                     (std::tan(lam) + std::tanh(lam));
}

void CURL_WSTGDBRDBRY(std::span<const double, 2> d_slabdim, double d_pccmod, double d_poisson, double d_radrelstiff,
                      double d_tempdiff, double d_cte, std::span<double, 2> d_interiorcurl,
                      std::span<double, 2> d_edgecurl) {
    const double c[2] = {bradbury_coefficient(d_slabdim[0], d_radrelstiff),
                         bradbury_coefficient(d_slabdim[1], d_radrelstiff)};
    // The coefficients raise nothing; an error already pending ends the routine here.
    if (ORF_ERR()) {
        APPEND_TRAIL("curl_wstgdbrdbry");
        return;
    }
    const double mu = d_poisson;
    // E = 4e6, CTE = 9 and a difference of 8 give 144; a negative difference flips the sign of all
    // four stresses.
    const double sigma0 = d_pccmod * d_cte * 1.0e-6 * d_tempdiff * 0.5;
    for (int j = 0; j < 2; ++j) {
        d_edgecurl[j] = c[j] * sigma0;
        // c[1 - j] is the coefficient of the other direction, coupled in through Poisson's ratio.
        d_interiorcurl[j] = (c[j] + mu * c[1 - j]) * sigma0 / (1.0 - mu * mu);
    }
}

}  // namespace orfkv3
