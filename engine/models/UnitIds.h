#pragma once
// The unit ids of the unit table that the models name.
#include <cstdint>

namespace orfkv3::units {

inline constexpr int32_t kNone = 0;
inline constexpr int32_t kFeet = 2;
inline constexpr int32_t kMillimetre = 5;
inline constexpr int32_t kMetre = 7;
inline constexpr int32_t kLbPerFt3 = 10;
inline constexpr int32_t kLbPerYd3 = 11;
inline constexpr int32_t kKgPerM3 = 13;
inline constexpr int32_t kMetrePerSec = 27;
inline constexpr int32_t kMilePerHour = 28;
inline constexpr int32_t kDegC = 33;
inline constexpr int32_t kDegF = 35;
inline constexpr int32_t kSeconds = 36;
inline constexpr int32_t kHours = 38;
inline constexpr int32_t kMicroPerDegC = 51;
inline constexpr int32_t kBtuPerHrFtDegF = 73;
inline constexpr int32_t kWattPerMDegC = 76;
inline constexpr int32_t kBtuPerLbDegF = 77;
inline constexpr int32_t kJoulePerKgDegC = 78;
inline constexpr int32_t kBtuPerHrFt2 = 80;
inline constexpr int32_t kJoulePerKg = 84;
inline constexpr int32_t kJoulePerMole = 85;
inline constexpr int32_t kRankine = 87;
inline constexpr int32_t kM2PerKg = 92;

// US customary units of the support, restraint and strain models.
inline constexpr int32_t kInch = 1;
inline constexpr int32_t kPsi = 16;
inline constexpr int32_t kPsiPerInch = 161;

}  // namespace orfkv3::units
