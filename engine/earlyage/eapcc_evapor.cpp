/*
 * Computes the evaporation table and sends it to the host one row at a time, with a copy in a
 * debug file when the debug index is 2 or 3. EVAPORATION_RATE has the model fill a heap-allocated
 * table, writes the debug rows first and then makes the host calls. A failure at any stage closes
 * the debug file and leaves its mark in the error state.
 */
#include "engine/earlyage/eapcc_evapor.h"

#include <array>
#include <memory>

#include "engine/earlyage/eapcc_debug.h"
#include "engine/frame/entry/HOSTWRAPPER.h"
#include "engine/models/ModelSupport.h"
#include "engine/models/ov_moist.h"
#include "numeric/errhandler/ORF_ERRHNDLER.h"

namespace orfkv3 {

namespace {

constexpr const char* kRoutine = "evaporation_rate";

// The table of one call.
struct evapor_table {
    int32_t n = 0;
    std::array<double, kEvaporWindSpeeds> winds{};
    std::array<double, kEvaporRecords> hours{};
    std::array<double, kEvaporRecords> actual{};
    std::array<double, kEvaporRecords * kEvaporWindSpeeds> rates{};
    // Row and wind speed both count from 1, and all rows of one wind speed lie together: row 3 at
    // wind speed 2 is element kEvaporRecords + 2.
    double rate(int row, int wind) const {
        return rates[static_cast<std::size_t>((wind - 1) * kEvaporRecords + row - 1)];
    }
};

}  // namespace

void EVAPORATION_RATE(int32_t i_leapflag, const general& t_gen, const hourly_weatherdata& t_hrlyenvdata,
                      const construction& t_cnstr, const tmp_history& history) {
    if (t_gen.i_dbug_prt < 1 || t_gen.i_dbug_prt > 3) {
        models::fail("undefined t_anainfo%i_dbug_prt index", kRoutine);
        APPEND_TRAIL(kRoutine);
        return;
    }
    int32_t unit = -1;
    if (t_gen.i_dbug_prt >= 2) {
        eadebug::open(t_gen, "eaevapor", unit, false);
        if (models::failed_in(kRoutine)) return;
    }
    auto table = std::make_unique<evapor_table>();
    EVAPOR_RATE_DRV(i_leapflag, t_hrlyenvdata, t_cnstr, history, table->n, table->winds, table->hours, table->actual,
                    table->rates);
    if (models::failed_in(kRoutine)) {
        eadebug::close(unit);
        return;
    }
    // With debug index 1 the unit is still -1 here, so eadebug::line has to accept that value.
    for (int i = 1; i <= table->n; ++i) {
        eadebug::row r;
        r.f(table->hours[i - 1]).f(static_cast<float>(table->actual[i - 1]));
        for (int w = 1; w <= kEvaporWindSpeeds; ++w) r.f(static_cast<float>(table->rate(i, w)));
        eadebug::line(unit, r.str());
    }
    const int32_t host = t_gen.iptr_hostwrapper;
    const int32_t winds = kEvaporWindSpeeds;
    for (int32_t i = 1; i <= table->n; ++i) {
        // Slot 0 is the hour, slots 1 to 7 the wind speeds and slot 8 the actual rate, so
        // kEvaporWindSpeeds must stay 7 for this layout and the argument list below. The debug row
        // puts the actual rate second instead.
        float v[9];
        v[0] = static_cast<float>(table->hours[i - 1]);
        for (int w = 1; w <= kEvaporWindSpeeds; ++w) v[w] = static_cast<float>(table->rate(i, w));
        v[8] = static_cast<float>(table->actual[i - 1]);
        int32_t status = 0;
        HOSTWRAPPER_AddPointsEAEvapor(&host, &winds, &table->n, &i, &v[0], &v[1], &v[2], &v[3], &v[4], &v[5], &v[6],
                                      &v[7], &v[8], &status);
        if (status < 0) {
            models::fail("error calling $Wrapper_AddPointsEAEvapor", kRoutine);
            APPEND_TRAIL(kRoutine);
            eadebug::close(unit);
            return;
        }
    }
    eadebug::close(unit);
}

}  // namespace orfkv3
