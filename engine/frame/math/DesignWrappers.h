#pragma once
// The engine's error handling around the central composite design and the one-way frequency
// table of the numerical layer (single precision, contiguous arrays, column-major design).
#include <cstdint>
#include <span>

namespace orfkv3 {

// Orthogonal central composite design of NVAR (2 to 12) variables between XMIN and XMAX with
// NCENTR centre runs; IFREP picks the fractional replicate for 5 or more variables. Writes
// NRUN and the NRUN x NVAR design into X (leading dimension LDX, at least NRUN): factorial
// runs, centre runs, then two axial runs per variable at its lower and upper limit.
// Returns 1, or 3 after logging code 101, severity 2 with the trail "imsl_rcomp/imsl_rcomp";
// input outside those limits fails likewise and leaves NRUN and X untouched.
int32_t IMSL_RCOMP(int32_t NVAR, std::span<const float> XMIN, std::span<const float> XMAX, int32_t NCENTR,
                   int32_t IFREP, int32_t& NRUN, std::span<float> X, int32_t LDX);

// Shares in percent of the NOBS observations X in the K classes bounded by DIV (K - 1 strictly
// increasing boundaries; an observation on a boundary counts in the lower class) into PCT.
// Returns 1, or 3 after logging code 101, severity 2 with the trail "imsl_owfrq/imsl_owfrq".
// Counts or arrays too short for NOBS and K fail with PCT untouched; data the library rejects
// (boundaries not increasing, a NaN observation) fail with PCT at 0.
int32_t IMSL_OWFRQ(int32_t NOBS, std::span<const float> X, int32_t K, std::span<const float> DIV, std::span<float> PCT);

}  // namespace orfkv3
