#include "platform/numerics/BandCholesky.h"

#include <lapacke.h>

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <mutex>
#include <string>
#include <vector>

extern "C" void openblas_set_num_threads(int threads);

namespace platform::numerics {

namespace {

// The band kernels run on one thread: the systems are small and BLAS threads on a busy machine
// cost far more than they save. The serial OpenBLAS has none; this holds the threaded build,
// where the system provides that one instead, to one as well.
void useOneBlasThread() {
    static std::once_flag once;
    std::call_once(once, [] { openblas_set_num_threads(1); });
}

}  // namespace

Status solveBandCholesky(std::span<double> band, int order, int subdiagonals, std::span<double> rhs) {
    if (order < 0 || subdiagonals < 0 || (order > 0 && subdiagonals >= order))
        return Status::invalidArgument("band order or width out of range");
    const auto rows = static_cast<std::size_t>(subdiagonals) + 1;
    if (band.size() < rows * static_cast<std::size_t>(order) || rhs.size() < static_cast<std::size_t>(order))
        return Status::invalidArgument("band or right-hand side smaller than the order");
    if (order == 0) return Status::success();
    useOneBlasThread();
    const auto ld = static_cast<lapack_int>(rows);
    // The _work forms skip LAPACKE's scan of the whole band for NaN; the solution is checked
    // instead, which a value that is not finite anywhere in the system reaches.
    const lapack_int info = LAPACKE_dpbtrf_work(LAPACK_COL_MAJOR, 'L', order, subdiagonals, band.data(), ld);
    if (info > 0)
        return Status::failure(Condition::NotPositiveDefinite, Severity::Fatal,
                               "the matrix is not positive definite (leading minor " + std::to_string(info) + ")");
    if (info < 0) return Status::invalidArgument("dpbtrf rejected argument " + std::to_string(-info));
    std::vector<double> x(rhs.begin(), rhs.begin() + order);
    const lapack_int solved =
        LAPACKE_dpbtrs_work(LAPACK_COL_MAJOR, 'L', order, subdiagonals, 1, band.data(), ld, x.data(), order);
    if (solved != 0) return Status::invalidArgument("dpbtrs rejected argument " + std::to_string(-solved));
    if (!std::all_of(x.begin(), x.end(), [](double v) { return std::isfinite(v); }))
        return Status::failure(Condition::NonFiniteSolution, Severity::Fatal,
                               "the system holds a value that is not finite");
    std::copy(x.begin(), x.end(), rhs.begin());
    return Status::success();
}

}  // namespace platform::numerics
