#pragma once
// The unit ids the long-term routines name, and the conversion of a single-precision input in
// place when its unit differs from the one a routine works in.
#include <cstdint>

#include "numeric/errhandler/ORF_ERRHNDLER.h"
#include "numeric/unitconv/ORF_UNITCV_LIB.h"

namespace orfkv3::lt_units {

inline constexpr int32_t kInches = 1;
inline constexpr int32_t kFeet = 2;
inline constexpr int32_t kPsi = 16;
inline constexpr int32_t kInchesPerMile = 56;
inline constexpr int32_t kMetersPerKM = 57;
inline constexpr int32_t kDegreeCDays = 97;
inline constexpr int32_t kPsiPerInch = 161;

// Converts value to the unit `to` when its unit differs; false (trail extended by routine) when
// the conversion fails.
inline bool convert_single(int32_t from, int32_t to, float& value, const char* routine) {
    if (from == to) return true;
    orf_unitcv::UNCV_DRVSP(from, to, value);
    if (!ORF_ERR()) return true;
    APPEND_TRAIL(routine);
    return false;
}

}  // namespace orfkv3::lt_units
