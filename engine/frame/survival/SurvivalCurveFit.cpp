/*
 * Runs two library steps in a fixed order: the fit writes its coefficients into the engine
 * context, and the survival table is then computed from those stored coefficients. The entry
 * taking handles copies its four arrays into one column-major matrix and goes through the same
 * routine. Sizes are checked before work storage is allocated. Each level that sees a failure adds
 * its name to the error trail, so the trail reads from the innermost routine outwards.
 */
#include "engine/frame/survival/SurvivalCurveFit.h"

#include <algorithm>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "numeric/errhandler/ORF_ERRHNDLER.h"
#include "engine/frame/context/EngineContext.h"
#include "engine/frame/math/MathFailure.h"
#include "engine/frame/survival/SurvivalWrappers.h"
#include "platform/automation/Handles.h"

namespace orfkv3 {

namespace {

constexpr std::string_view kCurvfitRoutine = "stat_curvfit";
constexpr std::string_view kCurvfit4dllRoutine = "stat_curvfit4dll";

// The fit's fixed settings: iterations, convergence criterion, intercept only.
constexpr int32_t kMaxIterations = 50;
constexpr float kEpsilon = 0.001f;
constexpr int32_t kCoefRows = 2;

std::size_t count(int32_t n) { return static_cast<std::size_t>(n); }

// A failure the routine finds itself: logged with the routine as the trail, unless an earlier
// error is pending, which is kept and only gains the routine's name.
int32_t own_failure(std::string_view message, std::string_view routine) {
    if (ORF_ERR()) {
        APPEND_TRAIL(routine);
    } else {
        LOG_ORFERR(message, routine, kMathLibraryError, SeveritySomeFailure);
    }
    return kMathFailure;
}

// Why the sizes are outside the routines' limits or need more work storage than
// kCurvfitMaxWorkBytes; empty when they fit. Checked before anything is allocated.
std::string work_size_problem(int32_t n, int32_t ncol) {
    // This test comes first because it also keeps zero and negative N out of the unsigned
    // arithmetic and the division by rows below.
    if (n < 2) return "survival curve fit needs at least 2 observations";
    if (ncol < 4) return "survival curve fit needs at least 4 data columns";
    const std::size_t limit = kCurvfitMaxWorkBytes / sizeof(float);
    const std::size_t rows = count(n);
    // Dividing the limit avoids overflow in N(2N + 1). With 16777216 floats allowed, N = 2896
    // needs 16776528 and passes, while 2897 needs 16788115 and is refused.
    if (rows > limit / (2 * rows + 1)) return "too many observations for the survival table: " + std::to_string(n);
    if (count(ncol) > limit / rows)
        return "observation matrix too large: " + std::to_string(n) + " x " + std::to_string(ncol);
    return "";
}

}  // namespace

// The reference is to live storage: a later fit changes what it shows, so a caller comparing two
// fits must copy the first.
const curvfit_results& stat_curvfit_results() { return engine_context().survival.results; }

int32_t STAT_CURVFIT(int32_t N, int32_t NCOL, int32_t MODEL, std::span<const float> DATA) {
    if (const std::string problem = work_size_problem(N, NCOL); !problem.empty())
        return own_failure(problem, kCurvfitRoutine);
    const std::size_t n = count(N);
    // Must precede the reads of DATA[0] and DATA[1]; N of at least 2 puts both in the first
    // column.
    if (DATA.size() < n * count(NCOL)) return own_failure("observation matrix smaller than N x NCOL", kCurvfitRoutine);

    const float time = DATA[0];
    const float delta = DATA[1] - DATA[0];
    std::vector<float> sprob(n * (2 * n + 1));
    std::vector<float> xbeta(n), cases(n * 5);
    std::vector<int32_t> obscod(n);
    curvfit_results& r = engine_context().survival.results;

    // The wrapper takes the upper column before the lower one, hence 2 before 1 here. It writes
    // straight into the context's results.
    IMSL_SVGLM(N, NCOL, DATA, N, MODEL, kCurvfitUpperColumn, kCurvfitLowerColumn, kCurvfitFrequencyColumn, 0,
               kCurvfitCensoringColumn, 0, kMaxIterations, kEpsilon, 1, 0, r.INDCL, 0, r.NVEF, r.INDEF, 0, 0, 0,
               r.NCLVAL, r.CLVAL, r.NCOEF, r.COEF, kCoefRows, r.LOGLIK, r.COVAR, kCoefRows, r.MEANS, cases, N, r.UPDATE,
               obscod, r.NRMISS);
    // A library warning also stops here, with the fit's results already stored but no table
    // computed.
    if (ORF_ERR()) {
        APPEND_TRAIL(kCurvfitRoutine);
        return kMathFailure;
    }

    // Rows 1 and 2 of the data are the covariate rows; the intercept-only model reads none of
    // their columns, and the rows after them stay 0.
    std::vector<float> xpt(n * count(NCOL), 0.0f);
    for (std::size_t j = 0; j < count(NCOL); ++j)
        for (std::size_t i = 0; i < 2; ++i) xpt[j * n + i] = DATA[j * n + i];
    // N is passed both as the number of covariate rows and as the number of time points. The
    // estimates are the first column of COEF, so its start serves as the coefficient list.
    IMSL_STBLE(N, NCOL, xpt, N, MODEL, time, N, delta, 0, 1, 0, r.INDCL, r.NCLVAL, r.CLVAL, 0, r.NVEF, r.INDEF, r.NCOEF,
               r.COEF, 0, sprob, N, xbeta);
    if (ORF_ERR()) {
        APPEND_TRAIL(kCurvfitRoutine);
        return kMathFailure;
    }
    return kMathSuccess;
}

int32_t STAT_CURVFIT4DLL(int32_t N, int32_t NCOL, int32_t MODEL, int32_t iptr_tlow, int32_t iptr_tupp,
                         int32_t iptr_freq, int32_t iptr_cens) {
    if (const std::string problem = work_size_problem(N, NCOL); !problem.empty())
        return own_failure(problem, kCurvfit4dllRoutine);
    const std::size_t n = count(N);
    struct Source {
        int32_t handle;
        const char* name;
    };
    // The order sets the matrix column: entry c fills the n values from c * n, so with n = 25 the
    // frequencies start at 50.
    const Source sources[] = {
        {iptr_tlow, "iptr_tlow"}, {iptr_tupp, "iptr_tupp"}, {iptr_freq, "iptr_freq"}, {iptr_cens, "iptr_cens"}};
    std::vector<float> data(n * count(NCOL), 0.0f);
    for (std::size_t c = 0; c < std::size(sources); ++c) {
        const auto values = platform::automation::resolveHandle<std::vector<float>>(sources[c].handle);
        // Longer arrays are accepted and only their first n values are used. The first unusable
        // handle in column order is the one named.
        if (!values || values->size() < n)
            return own_failure(std::string("possible invalid pointer: ") + sources[c].name, kCurvfit4dllRoutine);
        std::copy_n(values->begin(), n, data.begin() + static_cast<std::ptrdiff_t>(c * n));
    }
    STAT_CURVFIT(N, NCOL, MODEL, data);
    if (ORF_ERR()) {
        APPEND_TRAIL(kCurvfit4dllRoutine);
        return kMathFailure;
    }
    return kMathSuccess;
}

}  // namespace orfkv3
