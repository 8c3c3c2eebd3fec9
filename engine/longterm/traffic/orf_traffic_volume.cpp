// Volume conversions: two-way and one-way traffic, daily and annual traffic, daily and annual
// axle load spectra.
#include "engine/calendar/Calendar.h"
#include "engine/longterm/traffic/MonthShare.h"
#include "engine/longterm/traffic/orf_traffic.h"

namespace orfkv3::traffic {

namespace {

// The result of a month test in the codes of ADTAYT and DYspectra.
int32_t month_code(MonthShareResult result) {
    switch (result) {
    case MonthShareResult::Ok: return 1;
    case MonthShareResult::MonthOutOfRange: return kMonthOutOfRange;
    case MonthShareResult::NoPercentage: return -1;
    case MonthShareResult::NoDays: return -2;
    }
    // Reached only by a value outside the enumerators; such a result counts as a bad month.
    return kMonthOutOfRange;
}

float narrowed(double value) { return static_cast<float>(value); }

}  // namespace

// The month is tested first because it indexes both tables. out is written only on Ok, so a caller
// must check the result before using it; a percentage of 8.33 gives the share 0.0833.
MonthShareResult month_share(const esalcv_parameters& parameters, int32_t month, MonthShare& out) {
    if (month < 1 || month > 12) return MonthShareResult::MonthOutOfRange;
    const double share = static_cast<double>(parameters.xMonthlyPercent[month - 1]) / 100.0;
    const double days = calendar::i_lengthmonths[month - 1];
    if (share < kSmallestAccepted) return MonthShareResult::NoPercentage;
    if (days < kSmallestAccepted) return MonthShareResult::NoDays;
    out = {share, days};
    return MonthShareResult::Ok;
}

int32_t I1OR2WAY(esalcv_volume& volume) {
    const double distribution = volume.xDirectionalDistribution;
    if (distribution < kSmallestAccepted) return -1;
    const double p = distribution / 100.0;
    const double adt = volume.xADT;
    const double ayt = volume.xAYT;
    switch (volume.iDirectionFlag) {
    // Flag 1 takes the directional share of both volumes, flag 2 undoes it: at 50 % an ADT of 1000
    // becomes 500 or 2000.
    case 1:
        volume.xADT = narrowed(adt * p);
        volume.xAYT = narrowed(ayt * p);
        return 1;
    case 2:
        volume.xADT = narrowed(adt / p);
        volume.xAYT = narrowed(ayt / p);
        return 1;
    default: return -2;
    }
}

int32_t ADTAYT(esalcv_volume& volume, const esalcv_parameters& parameters) {
    MonthShare m{};
    // The month and its percentage are tested before the flag, so a bad month gives -4 whatever
    // the flag holds.
    if (const int32_t code = month_code(month_share(parameters, volume.iMonth, m)); code != 1) return code;
    switch (volume.iADTAYTFlag) {
    case 1: volume.xADT = narrowed(static_cast<double>(volume.xAYT) * m.share / m.days); return 1;
    case 2: volume.xAYT = narrowed(static_cast<double>(volume.xADT) * m.days / m.share); return 1;
    default: return -3;
    }
}

int32_t DYspectra(const esalcv_parameters& parameters, esalcv_loading& loading) {
    MonthShare m{};
    if (const int32_t code = month_code(month_share(parameters, loading.iSpectraMonth, m)); code != 1) return code;
    if (loading.iSpectraPeriod != 1 && loading.iSpectraPeriod != 2) return -3;
    // Here iSpectraPeriod names the form wanted, not the form the counts are in. It is left as it
    // was, so a second call with the same value scales the counts again.
    const bool toDaily = loading.iSpectraPeriod == 1;
    for (auto& bin : loading.xLoadBins) {
        for (float& count : bin) {
            const double x = count;
            // A daily 10 in a month of 31 days and 8.33 % becomes 10 x 31 / 0.0833, about 3721.5.
            // The coefficients of variation stay, since scaling a count does not change its
            // relative spread.
            count = narrowed(toDaily ? x * m.share / m.days : x * m.days / m.share);
        }
    }
    return 1;
}

}  // namespace orfkv3::traffic
