/*
 * Builds default axle-load spectra in the shared vehicle table and runs one of two library
 * conversions on the shared traffic records. Bin shares are differences of neighbouring cumulative
 * values, so they carry the 3-decimal rounding of AcumAxleDistr. Both steps work in place on
 * sharedState().traffic, and the conversion from ESALs is also handed the vehicle table, so the
 * defaults or other loads have to be there first. Exceptions in the three public functions are
 * caught and logged, and callers see only 0, false or an unfinished table.
 */
#include "model/inputs/mod_Traffic.h"

#include <cmath>
#include <stdexcept>
#include <string>

#include "model/core/ModelEvents.h"
#include "model/core/SharedState.h"
#include "platform/automation/ComError.h"
#include "platform/automation/Rounding.h"

namespace kv3dom {

namespace {

constexpr float kGroupPercent[esalcv_axle_columns] = {33, 14, 8, 31, 1, 14};
// Scale a (pounds) and shape b of the default distributions, by group.
constexpr float kScale[esalcv_axle_columns] = {6474.81f, 6474.81f, 13743.38f, 13743.38f, 19265.31f, 19265.31f};
// Neighbouring columns share scale and shape (1 and 2, 3 and 4, 5 and 6), so their bins come out
// identical.
constexpr float kShape[esalcv_axle_columns] = {5.881f, 5.881f, 6.45f, 6.45f, 7.091f, 7.091f};

using Esal2Spectra = int32_t (*)(const esalcv_parameters*, const void*, esalcv_loading*);
using Spectra2Esal = int32_t (*)(const esalcv_parameters*, esalcv_loading*);

// F has to match the export's real signature, because the cast checks nothing.
template <class F>
F bind(TrafficRecords& records, const char* name) {
    std::string error;
    void* address = records.library.symbol(name, error);
    if (!address) throw platform::automation::ComError(53, "CallTrafficFunctions2", error);
    return reinterpret_cast<F>(address);
}

}  // namespace

float AcumAxleDistr(float a, float b, float x) {
    try {
        // Floating-point division would quietly give infinity here; the throw makes a zero x a
        // logged failure.
        if (x == 0) throw std::domain_error("Division by zero");
        // At x equal to a the result is exp(-1), rounded to 0.368, whatever b is.
        const double f = std::exp(-std::pow(static_cast<double>(a) / x, static_cast<double>(b)));
        return static_cast<float>(platform::automation::RoundHalfEvenDecimals(f, 3));
    } catch (...) {
        logEvent(currentError(), "AcumAxleDistr");
        return 0;
    }
}

void InitTrafficVehicles2() {
    try {
        for (tVehicleAxleLoads& v : sharedState().traffic.vehicles) {
            v.xAxleCount = 2.0f;
            for (int g = 0; g < esalcv_axle_columns; ++g) v.xGroupPercent[g] = kGroupPercent[g];
            for (int g = 0; g < esalcv_axle_columns; ++g) {
                // Bin 1 is fixed at 0 and the loop starts at 2, so the lowest x passed is 2000 and
                // never 0. Bin 2 holds F(4000) - F(2000).
                v.xLoadBins[0][g] = 0;
                for (int k = 2; k <= esalcv_load_bins; ++k)
                    v.xLoadBins[k - 1][g] = AcumAxleDistr(kScale[g], kShape[g], 2000.0f * k) -
                                            AcumAxleDistr(kScale[g], kShape[g], 2000.0f * (k - 1));
            }
        }
    } catch (...) {
        logEvent(currentError(), "mod_Traffic.InitTrafficVehicles2");
    }
}

bool CallTrafficFunctions2(bool bESALToSpectra) {
    TrafficRecords& records = sharedState().traffic;
    int32_t result;
    try {
        if (bESALToSpectra)
            result = bind<Esal2Spectra>(records, "ESAL2SPECTRA2")(&records.distribution, records.vehicles.data(),
                                                                  &records.conversion);
        else result = bind<Spectra2Esal>(records, "SPECTRA2ESAL")(&records.distribution, &records.conversion);
    } catch (...) {
        logEvent(currentError(), "CallTrafficFunctions2", "");
        return false;
    }
    if (result == 1) return true;
    logEvent(std::nullopt, "mod_Traffic.CallTrafficFunctions2",
             std::string(bESALToSpectra ? "True" : "False") + ": " + std::to_string(result));
    return false;
}

}  // namespace kv3dom
