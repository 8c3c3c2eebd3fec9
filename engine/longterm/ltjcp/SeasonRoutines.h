#pragma once
// The seasons of the long-term analysis: the middle day of a season, the season in which the
// pavement was built, and the season index of a cumulated season count.
#include <cstdint>

#include "engine/frame/records/EngineRecords.h"

namespace orfkv3 {

// Begin day of season s + its length / 2 (truncated); a day above 365 wraps by 365. No test of
// the index or the result.
int32_t GET_MID_SEASONDAY(const enviroment_info& t_env, int32_t i_season);

// The season (1 to 4) holding the construction day (hour of year / 24, halves away from zero,
// kept within 1 to 365); the highest such season wins. None: "i_constrseason cal result is not
// correct" (101, severity 2, trail "constructionseason") and 0.
int32_t CONSTRUCTIONSEASON(const enviroment_info& t_env, const construction& t_cnstr);

// n - 4 (n / 4 truncated), 0 read as 4: 1, 2, 3, 4, 1, ... for positive n (the sign of n
// otherwise).
int32_t SEASONCOUNT_2_SEASONINDEX(int32_t i_cumseason);

}  // namespace orfkv3
