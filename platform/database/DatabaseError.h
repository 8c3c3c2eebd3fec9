#pragma once
// Errors of the database layer: automation errors with the numbers the record-set and
// connection objects raise, so late-bound callers see them as they expect.
#include "platform/automation/ComError.h"

#include <cstdint>
#include <string>

namespace platform::database {

using DatabaseError = automation::ComError;

namespace errors {
inline constexpr int32_t InvalidArgument = 3001;
inline constexpr int32_t NoCurrentRecord = 3021;
inline constexpr int32_t IllegalOperation = 3219;
inline constexpr int32_t FeatureNotAvailable = 3251;
inline constexpr int32_t ItemNotFound = 3265;
inline constexpr int32_t ObjectClosed = 3704;
inline constexpr int32_t ObjectOpen = 3705;
inline constexpr int32_t ProviderNotFound = 3706;
inline constexpr int32_t InvalidConnection = 3709;
// A failure reported by the database engine itself (missing, damaged or foreign file, SQL).
inline constexpr int32_t EngineFailure = -2147467259;
}  // namespace errors

// The source named by errors of the engine (as opposed to those of the objects).
inline constexpr const char* EngineSource = "SQLite database engine";

}  // namespace platform::database
