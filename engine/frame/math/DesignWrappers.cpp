/*
 * Lets single-precision callers use a double-precision library. Each wrapper checks its counts
 * against the span lengths, widens the inputs, calls the library and narrows the result into the
 * caller's arrays. Failures all leave through a local fail function, which logs the error and
 * supplies the return value.
 */
#include "engine/frame/math/DesignWrappers.h"

#include <vector>

#include "engine/frame/math/LibraryArrays.h"
#include "engine/frame/math/MathFailure.h"
#include "platform/numerics/CompositeDesign.h"
#include "platform/numerics/FrequencyTable.h"

namespace orfkv3 {

namespace numerics = platform::numerics;

namespace {

std::size_t count(int32_t n) { return static_cast<std::size_t>(n); }

template <typename T>
std::vector<double> widened(std::span<const T> values) {
    return std::vector<double>(values.begin(), values.end());
}

}  // namespace

int32_t IMSL_RCOMP(int32_t NVAR, std::span<const float> XMIN, std::span<const float> XMAX, int32_t NCENTR,
                   int32_t IFREP, int32_t& NRUN, std::span<float> X, int32_t LDX) {
    const auto fail = [] { return math_fail_logged("error calling imsl RCOMP", "imsl_rcomp"); };
    // NVAR is tested first because count() would turn a negative number into a huge size.
    if (NVAR < 1 || XMIN.size() < count(NVAR) || XMAX.size() < count(NVAR)) return fail();
    const numerics::CompositeDesign design = numerics::centralCompositeDesign(
        widened(XMIN.first(count(NVAR))), widened(XMAX.first(count(NVAR))), NCENTR, IFREP);
    // The run count is known just after the design is made, so the fit of X is checked here,
    // before NRUN or X is written.
    if (!design.status.ok() || !math_detail::matrixFits(X.size(), design.runs, NVAR, LDX)) return fail();
    NRUN = design.runs;
    math_detail::scatter_matrix(X, LDX, design.x, design.runs, NVAR);
    return kMathSuccess;
}

int32_t IMSL_OWFRQ(int32_t NOBS, std::span<const float> X, int32_t K, std::span<const float> DIV,
                   std::span<float> PCT) {
    const auto fail = [] { return math_fail_logged("error calling imsl OWFRQ", "imsl_owfrq"); };
    if (NOBS < 1 || K < 2 || X.size() < count(NOBS) || DIV.size() < count(K - 1) || PCT.size() < count(K))
        return fail();
    const numerics::FrequencyTable table =
        numerics::frequencyTable(widened(X.first(count(NOBS))), widened(DIV.first(count(K - 1))));
    std::vector<float> tally(count(K), 0.0f);
    // If the library returns no full set of counts, the tally stays 0 and so do the shares written
    // before the failure is reported.
    if (table.counts.size() == tally.size())
        for (std::size_t i = 0; i < tally.size(); ++i) tally[i] = static_cast<float>(table.counts[i]);
    const auto observations = static_cast<float>(NOBS);
    // With 8 observations, a class holding 3 gets 3 / 8 * 100 = 37.5.
    for (std::size_t i = 0; i < tally.size(); ++i) PCT[i] = tally[i] / observations * 100.0f;
    return table.status.ok() ? kMathSuccess : fail();
}

}  // namespace orfkv3
