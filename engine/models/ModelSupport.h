#pragma once
// What the model routines share: their statuses, recording a failure, and the unit conversion
// of an input with the failure passed on.
#include <cmath>
#include <cstdint>
#include <string>
#include <string_view>

#include "numeric/errhandler/ORF_ERRHNDLER.h"
#include "numeric/unitconv/ORF_UNITCV_LIB.h"

namespace orfkv3::models {

inline constexpr int32_t kOk = 1;
inline constexpr int32_t kFail = 3;

// Records the failure (code 101, severity 2) with the routine as the trail. Returns kFail.
inline int32_t fail(const char* message, const char* routine) {
    LOG_ORFERR(message, routine, kRoutineError, SeveritySomeFailure);
    return kFail;
}

// True when a called routine left an error; the trail then gets the caller's name.
inline bool failed_in(const char* routine) {
    if (!ORF_ERR()) return false;
    APPEND_TRAIL(routine);
    return true;
}

// Converts value to the unit `to` when its unit differs; false (trail extended by routine) when
// the conversion fails.
inline bool convert(int32_t from, int32_t to, double& value, const char* routine) {
    if (from == to) return true;
    orf_unitcv::UNCV_DRVDP(from, to, value);
    return !failed_in(routine);
}

// True for a finite value; otherwise the run fails (code 101, severity 2, the routine as the
// trail) with an event that names the quantity, its value and the time step ("at" text).
inline bool require_finite(double value, std::string_view quantity, const char* routine, std::string_view at) {
    if (std::isfinite(value)) return true;
    const char* shown = std::isnan(value) ? "nan" : value > 0.0 ? "inf" : "-inf";
    LOG_ORFERR(std::string(quantity) + " is not a finite number (" + shown + ") " + std::string(at), routine,
               kRoutineError, SeveritySomeFailure);
    return false;
}

}  // namespace orfkv3::models
