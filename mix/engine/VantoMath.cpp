/*
 * Keeps the numerical fits from running on top of an error: unless_error_recorded either makes the
 * call and returns its result, or adds the routine's name to the trail and returns 3. The curve
 * fits pass their arguments through it to the orfkv3 routines of the same name.
 */
#include "mix/engine/VantoMath.h"

#include <algorithm>

#include "mix/engine/VantoContext.h"
#include "mix/engine/VantoEvents.h"

namespace orf_vanto {

int32_t unless_error_recorded(std::string_view routine, const std::function<int32_t()>& call) {
    if (ORF_ERR()) {
        orfkv3::APPEND_TRAIL(routine);
        return 3;
    }
    return call();
}

int32_t POLYCURVFIT(std::span<const double> x, std::span<const double> y, std::span<const double> xeval,
                    std::span<double> yfit, std::optional<double> ymin, std::optional<double> ymax,
                    std::optional<int32_t> ndeg) {
    // Done outside the guard, so a refused call hands back zeros instead of the values of an
    // earlier fit.
    std::fill(yfit.begin(), yfit.end(), 0.0);
    return unless_error_recorded("polycurvfit", [&] {
        // Without points the previous degree stays; the fit of no points fails all the same.
        if (ndeg || x.size() >= 2)
            vanto_context().polycurvfit_degree = ndeg ? *ndeg : orfkv3::polycurvfit_default_degree(x.size());
        return orfkv3::POLYCURVFIT(x, y, xeval, yfit, ymin, ymax, ndeg);
    });
}

int32_t MATURFIT(int32_t n, std::span<const double> x, std::span<const double> y, double& p1, double& p2, double& p3) {
    return unless_error_recorded("maturfit", [&] { return orfkv3::MATURFIT(n, x, y, p1, p2, p3); });
}

}  // namespace orf_vanto
