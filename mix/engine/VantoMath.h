#pragma once
// The curve fits of the mix engine's maths module: the engine's own fits inside this library's
// frame. A routine called while an error is recorded does nothing but append its name to the
// trail and return 3; the fits print nothing and leave no message file.
#include <cstdint>
#include <functional>
#include <optional>
#include <span>
#include <string_view>
#include <utility>

#include "engine/frame/math/MaturityFit.h"
#include "engine/frame/math/PolyCurveFit.h"
#include "engine/frame/math/StatisticsWrappers.h"

namespace orf_vanto {

// Runs call unless an error is recorded; then only "/" and the routine go onto the trail.
int32_t unless_error_recorded(std::string_view routine, const std::function<int32_t()>& call);

// Least-squares polynomial through (x, y), evaluated at xeval into yfit (zeroed first, even
// when an error is recorded). The degree is ndeg, or from the number of points: 8 above 10,
// else n - 2 and at least 1. The degree used is kept in the context.
int32_t POLYCURVFIT(std::span<const double> x, std::span<const double> y, std::span<const double> xeval,
                    std::span<double> yfit, std::optional<double> ymin = std::nullopt,
                    std::optional<double> ymax = std::nullopt, std::optional<int32_t> ndeg = std::nullopt);

// Strength against maturity, S(x) = p1 exp(-(p2 / x)^p3), by bounded least squares.
int32_t MATURFIT(int32_t n, std::span<const double> x, std::span<const double> y, double& p1, double& p2, double& p3);

// Simple linear regression with the 22 arguments of the engine's LINR_REGRS, passed through.
template <class... Args>
int32_t LINR_REGRS(Args&&... args) {
    return unless_error_recorded("linr_regrs", [&] { return orfkv3::LINR_REGRS(std::forward<Args>(args)...); });
}

// The statistics routines of the numerical layer in this library's frame: with an error
// recorded nothing is called and no argument is touched; a failure of the routine logs its
// "error calling imsl ..." message (101, severity 2). Arguments in the landed wrappers' order.
template <class... Args>
int32_t IMSL_RGIVN(Args&&... args) {
    return unless_error_recorded("imsl_RGIVN", [&] { return orfkv3::IMSL_RGIVN(std::forward<Args>(args)...); });
}
template <class... Args>
int32_t IMSL_RSTAT(Args&&... args) {
    return unless_error_recorded("imsl_RSTAT", [&] { return orfkv3::IMSL_RSTAT(std::forward<Args>(args)...); });
}
template <class... Args>
int32_t IMSL_SVRGP(Args&&... args) {
    return unless_error_recorded("imsl_SVRGP", [&] { return orfkv3::IMSL_SVRGP(std::forward<Args>(args)...); });
}

}  // namespace orf_vanto
