#pragma once
// What the marshaller does with an engine run's results: the early-age JPCP write-backs into
// the strategy's results, the years at which the long-term distresses reach their limits, and
// the two calendar routines of the environment step.
#include <cstdint>

#include "bridge/marshaller/Export.h"
#include "bridge/marshaller/MarshalContext.h"

namespace KV3WrapperZEHA {

// The set temperatures, set times and strength loss factor the engine wrote back, into the
// strategy's clsAnalysisEAJPCP.
KV3WRAPPERZEHA_API void PersistEAJCPResults(MarshalContext& context);
// Per distress column, the first time of the long-term plot array at which the value reaches
// its limit (the analysis period when it never does), into the year slots of the current pass.
KV3WRAPPERZEHA_API void CheckThresholdHitsLTJPCP(MarshalContext& context);
// The earlier year of both passes per distress into the long-term strategy's results; nothing
// when a pass's scan failed.
KV3WRAPPERZEHA_API void SetThresholdHitsLTJPCP(MarshalContext& context);
// The early-life CRCP run's cold-day crack width against the strategy's own crack-width
// limit: a wider crack is logged (width, limit and day) and a finished run ends with the
// warning status instead of 1; any other status is returned as it came.
KV3WRAPPERZEHA_API int32_t CheckCrackWidthLimitEACRCP(MarshalContext& context, int32_t status);
// The marshaller's wrap of an hour of year into 1..8784; a failure is logged and gives 0.
KV3WRAPPERZEHA_API int32_t CorrectHourOfYear(MarshalContext& context, const int32_t& hour);
// True when February of the year has 29 days.
KV3WRAPPERZEHA_API bool IsLeapYear(int16_t year);

}  // namespace KV3WrapperZEHA
