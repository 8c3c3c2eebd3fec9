/*
 * Solves symmetric positive definite systems, band or dense, by a Cholesky factorisation followed
 * by triangular solves. Each public function checks the sizes first and then lets LAPACK work in
 * the caller's matrix, which ends up holding the factor. solveBandCholesky factors and hands over
 * to solveWithBandFactor; condenseBand keeps the factor in the band, so solveWithBandFactor can be
 * called later with the same order and width. Solutions are formed in a copy and reach `rhs` only
 * once they are known to be finite.
 */
#include "platform/numerics/BandCholesky.h"

#include <cblas.h>
#include <lapacke.h>

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <mutex>
#include <string>
#include <vector>

// An OpenBLAS function, not part of standard CBLAS, so the program must link against OpenBLAS.
extern "C" void openblas_set_num_threads(int threads);

namespace platform::numerics {

namespace {

// The kernels run on one thread: the systems are small and BLAS threads on a busy machine
// cost far more than they save. The serial OpenBLAS has none; this holds the threaded build,
// where the system provides that one instead, to one as well.
void useOneBlasThread() {
    // The setting holds for the whole process. call_once makes it a single call even when several
    // threads solve at once, and the others wait until it is done.
    static std::once_flag once;
    std::call_once(once, [] { openblas_set_num_threads(1); });
}

// Order 4 with 1 subdiagonal needs (1 + 1) x 4 = 8 values; a longer band is accepted. An empty
// system passes with any width that is not negative. The product is formed in size_t, so large
// orders do not overflow int.
Status checkBand(std::size_t bandSize, int order, int subdiagonals) {
    if (order < 0 || subdiagonals < 0 || (order > 0 && subdiagonals >= order))
        return Status::invalidArgument("band order or width out of range");
    if (bandSize < (static_cast<std::size_t>(subdiagonals) + 1) * static_cast<std::size_t>(order))
        return Status::invalidArgument("band smaller than the order");
    return Status::success();
}

Status notPositiveDefinite(lapack_int info) {
    return Status::failure(Condition::NotPositiveDefinite, Severity::Fatal,
                           "the matrix is not positive definite (leading minor " + std::to_string(info) + ")");
}

// The _work forms skip LAPACKE's scan of the whole matrix for NaN; the solution is checked
// instead, which a value that is not finite anywhere in the system reaches.
Status factorBand(std::span<double> band, int order, int subdiagonals) {
    // The leading dimension subdiagonals + 1 is the length of one stored column. The factor
    // overwrites the band, so the matrix is lost even when the factorisation stops part way.
    const lapack_int info =
        LAPACKE_dpbtrf_work(LAPACK_COL_MAJOR, 'L', order, subdiagonals, band.data(), subdiagonals + 1);
    // LAPACK's sign convention: a positive value is the order of the leading minor that failed, a
    // negative one the position of a rejected argument.
    if (info > 0) return notPositiveDefinite(info);
    if (info < 0) return Status::invalidArgument("dpbtrf rejected argument " + std::to_string(-info));
    return Status::success();
}

// Overwrites `columns` (order x count) with L^-1 columns.
Status forwardSubstitute(std::span<const double> factor, int order, int subdiagonals, double* columns, int count) {
    // One triangular solve with L itself, not with its transpose as well; this half is all the
    // condensation needs.
    const lapack_int info = LAPACKE_dtbtrs_work(LAPACK_COL_MAJOR, 'L', 'N', 'N', order, subdiagonals, count,
                                                factor.data(), subdiagonals + 1, columns, std::max(order, 1));
    if (info != 0) return Status::invalidArgument("dtbtrs rejected argument " + std::to_string(-info));
    return Status::success();
}

bool allFinite(const std::vector<double>& x) {
    return std::all_of(x.begin(), x.end(), [](double v) { return std::isfinite(v); });
}

Status notFinite() {
    return Status::failure(Condition::NonFiniteSolution, Severity::Fatal, "the system holds a value that is not finite");
}

}  // namespace

Status solveBandCholesky(std::span<double> band, int order, int subdiagonals, std::span<double> rhs) {
    if (Status st = checkBand(band.size(), order, subdiagonals); !st.ok()) return st;
    // Checked before the factorisation, so a short right-hand side leaves the band untouched.
    if (rhs.size() < static_cast<std::size_t>(order))
        return Status::invalidArgument("band or right-hand side smaller than the order");
    if (order == 0) return Status::success();
    useOneBlasThread();
    if (Status st = factorBand(band, order, subdiagonals); !st.ok()) return st;
    return solveWithBandFactor(band, order, subdiagonals, rhs);
}

Status condenseBand(std::span<double> band, int order, int subdiagonals, std::span<double> coupling, int count,
                    std::span<double> schur) {
    if (Status st = checkBand(band.size(), order, subdiagonals); !st.ok()) return st;
    // A negative count is clamped to 0 here because it would wrap to a huge size_t; the next line
    // then refuses it.
    const auto n = static_cast<std::size_t>(order), g = static_cast<std::size_t>(std::max(count, 0));
    if (count < 0 || coupling.size() < n * g || schur.size() < g * g)
        return Status::invalidArgument("coupling or condensed matrix smaller than their orders");
    useOneBlasThread();
    // Without band equations there is nothing to eliminate: S is B itself, and only the mirroring
    // below remains.
    if (order > 0) {
        if (Status st = factorBand(band, order, subdiagonals); !st.ok()) return st;
        if (count > 0) {
            if (Status st = forwardSubstitute(band, order, subdiagonals, coupling.data(), count); !st.ok()) return st;
            // Updates the lower half of B to B - W^T W. With A = 4, C = 2 and B = 3: L = 2, W = 2
            // / 2 = 1 and S = 3 - 1 = 2, the same as 3 - 2 x 2 / 4.
            cblas_dsyrk(CblasColMajor, CblasLower, CblasTrans, count, order, -1.0, coupling.data(), order, 1.0,
                        schur.data(), count);
        }
    }
    // dsyrk leaves the upper half alone, so the lower one is copied across the diagonal to give
    // the full matrix.
    for (std::size_t j = 0; j < g; ++j)
        for (std::size_t i = j + 1; i < g; ++i) schur[i * g + j] = schur[j * g + i];
    return Status::success();
}

Status solveWithBandFactor(std::span<const double> factor, int order, int subdiagonals, std::span<double> rhs) {
    if (Status st = checkBand(factor.size(), order, subdiagonals); !st.ok()) return st;
    if (rhs.size() < static_cast<std::size_t>(order))
        return Status::invalidArgument("band or right-hand side smaller than the order");
    if (order == 0) return Status::success();
    useOneBlasThread();
    // Works on a copy so that a failure leaves `rhs` as it was. Values beyond `order` are neither
    // read nor changed.
    std::vector<double> x(rhs.begin(), rhs.begin() + order);
    // The cast removes const for this call only: dpbtrs reads the factor and writes to x.
    const lapack_int solved = LAPACKE_dpbtrs_work(LAPACK_COL_MAJOR, 'L', order, subdiagonals, 1,
                                                  const_cast<double*>(factor.data()), subdiagonals + 1, x.data(), order);
    if (solved != 0) return Status::invalidArgument("dpbtrs rejected argument " + std::to_string(-solved));
    if (!allFinite(x)) return notFinite();
    std::copy(x.begin(), x.end(), rhs.begin());
    return Status::success();
}

Status solveDenseCholesky(std::span<double> matrix, int order, std::span<double> rhs) {
    const auto n = static_cast<std::size_t>(std::max(order, 0));
    if (order < 0 || matrix.size() < n * n || rhs.size() < n)
        return Status::invalidArgument("matrix or right-hand side smaller than the order");
    if (order == 0) return Status::success();
    useOneBlasThread();
    // Reads and overwrites the lower half; the upper half keeps its old values, so `matrix` is not
    // a clean triangular factor afterwards.
    const lapack_int info = LAPACKE_dpotrf_work(LAPACK_COL_MAJOR, 'L', order, matrix.data(), order);
    if (info > 0) return notPositiveDefinite(info);
    if (info < 0) return Status::invalidArgument("dpotrf rejected argument " + std::to_string(-info));
    std::vector<double> x(rhs.begin(), rhs.begin() + order);
    const lapack_int solved = LAPACKE_dpotrs_work(LAPACK_COL_MAJOR, 'L', order, 1, matrix.data(), order, x.data(), order);
    if (solved != 0) return Status::invalidArgument("dpotrs rejected argument " + std::to_string(-solved));
    if (!allFinite(x)) return notFinite();
    std::copy(x.begin(), x.end(), rhs.begin());
    return Status::success();
}

}  // namespace platform::numerics
