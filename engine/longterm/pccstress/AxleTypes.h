#pragma once
// Axle type codes `i_axletype` in the one order of the load spectra's six axle columns, the
// stress table and the stress routines, with the share of the axle-group load one wheel carries.
#include <cstdint>
#include <optional>

namespace orfkv3 {

enum eAxleType : int32_t {
    AxleSingleSingleWheels = 1,
    AxleSingleDualWheels = 2,
    AxleTandemSingleWheels = 3,
    AxleTandemDualWheels = 4,
    AxleTridemSingleWheels = 5,
    AxleTridemDualWheels = 6,
};

inline constexpr int32_t kAxleTypes = 6;

// The wheel-load share of an axle group: the tridem groups take 0.125 and 0.0625, not 1/6 and
// 1/12. Nothing for a code outside 1 to 6.
inline std::optional<double> wheel_load_fraction(int32_t i_axletype) {
    constexpr double kFraction[kAxleTypes] = {0.5, 0.25, 0.25, 0.125, 0.125, 0.0625};
    if (i_axletype < 1 || i_axletype > kAxleTypes) return std::nullopt;
    return kFraction[i_axletype - 1];
}

}  // namespace orfkv3
