/*
 * Calendar arithmetic for the four seasons, on days 1 to 365 with seasons that may run over the
 * year's end.
 */
#include "engine/longterm/ltjcp/SeasonRoutines.h"

#include <algorithm>
#include <cmath>

#include "numeric/errhandler/ORF_ERRHNDLER.h"

namespace orfkv3 {

int32_t GET_MID_SEASONDAY(const enviroment_info& t_env, int32_t i_season) {
    int32_t day = t_env.i_seasonbgn[i_season - 1] + t_env.i_seasonlen[i_season - 1] / 2;
    if (day > 365) day -= 365;
    return day;
}

int32_t CONSTRUCTIONSEASON(const enviroment_info& t_env, const construction& t_cnstr) {
    const double day_exact = t_cnstr.i_cnstrhouryr / 24.0;
    const int32_t day = std::clamp(static_cast<int32_t>(std::round(day_exact)), 1, 365);
    int32_t season = 0;
    for (int32_t s = 1; s <= 4; ++s) {
        const int32_t b = t_env.i_seasonbgn[s - 1];
        const int32_t e = t_env.i_seasonend[s - 1];
        // An end not after its begin means the season crosses the year's end: with 335 to 59, day
        // 20 passes by day <= e. Equal begin and end hold every day.
        const bool holds = e > b ? (b <= day && day <= e) : (day >= b || day <= e);
        if (holds) season = s;
    }
    if (season == 0)
        LOG_ORFERR("i_constrseason cal result is not correct", "constructionseason", kRoutineError,
                   SeveritySomeFailure);
    return season;
}

int32_t SEASONCOUNT_2_SEASONINDEX(int32_t n) {
    // 5 gives 1; 8 leaves 0 and gives 4.
    const int32_t r = n - 4 * (n / 4);
    return r == 0 ? 4 : r;
}

}  // namespace orfkv3
