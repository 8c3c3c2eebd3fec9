#pragma once
// Conversion of single-precision values between two unit ids of the unit table. The engine
// links this module as well as the unit library; each has its own copy of the error state.
// Every routine returns 1 for success and 3 for failure and reports details through the
// error module's state.
#include <cstdint>
#include <span>

#include "numeric/errhandler/ORF_ERRHNDLER.h"

namespace orf_unitcv {

inline constexpr int32_t kOk = 1;
inline constexpr int32_t kFail = 3;

// Error codes of the module.
inline constexpr int32_t kCodeBadInput = orfkv3::kRoutineError;
inline constexpr int32_t kCodeNotANumber = 202;
inline constexpr int32_t kCodeFactorFailed = 203;
inline constexpr int32_t kCodeUnconvertible = 401;

// Converts value from i_oldunit to i_newunit into result. A failure leaves result as it was,
// except a failure of the ordinary step, which has written it already.
int32_t UNIT_CONV_CAL(int32_t i_oldunit, int32_t i_newunit, float value, float& result);

// The ordinary step: result = value x factor(source) / factor(target), in single precision.
int32_t SP_UNIT_CONV(int32_t i_oldunit, int32_t i_newunit, float value, float& result);

// Replaces a substituted id (63) by its substitute (90); other ids stay.
int32_t UNIT_SUBSTITUDE(int32_t id);

// Engine drivers: equal ids succeed at once; the value (or each element, in index order) is
// replaced only when its conversion succeeds; the first failing element stops an array.
// Double values are narrowed to single precision for the conversion and widened after it.
int32_t UNCV_DRVSP(int32_t i_oldunit, int32_t i_newunit, float& value);
int32_t UNCV_DRVDP(int32_t i_oldunit, int32_t i_newunit, double& value);
int32_t UNCV_ARDRVSP(int32_t i_oldunit, int32_t i_newunit, std::span<float> values);
int32_t UNCV_ARDRVDP(int32_t i_oldunit, int32_t i_newunit, std::span<double> values);

// Routine-name texts of the routine trail.
inline constexpr const char* kNameUnitConvCal = "unit_conv_cal";
inline constexpr const char* kNameSpUnitConv = "sp_unit_conv";
inline constexpr const char* kNameDrvSp = "uncv_drvsp";
inline constexpr const char* kNameDrvDp = "uncv_drvdp";
inline constexpr const char* kNameArDrvSp = "uncv_ardrvsp";
inline constexpr const char* kNameArDrvDp = "uncv_ardrvdp";
inline constexpr const char* kNameDrvc = "uncv_drvc";
inline constexpr const char* kNameArDrvc = "uncv_ardrvc";

}  // namespace orf_unitcv
