#pragma once
// How the maths module's routines record a failure in the engine's error state.
#include <cstdint>
#include <string_view>

#include "numeric/errhandler/ORF_ERRHNDLER.h"

namespace orfkv3 {

// Statuses of the maths module's routines.
inline constexpr int32_t kMathSuccess = 1;
inline constexpr int32_t kMathFailure = 3;

// Error codes of the maths module: a failed library call, data holding NaN.
inline constexpr int32_t kMathLibraryError = kRoutineError;
inline constexpr int32_t kMathNaNData = 102;

// Sets message, code and severity 2 directly, keeping the trail as it was, then appends
// "/" and the routine to the trail. Returns kMathFailure.
int32_t math_fail_keeping_trail(std::string_view message, int32_t code, std::string_view routine);

// Logs the message with the routine as the new trail (code, severity 2), then appends "/" and
// the routine again. Returns kMathFailure.
int32_t math_fail_logged(std::string_view message, std::string_view routine, int32_t code = kMathLibraryError);

}  // namespace orfkv3
