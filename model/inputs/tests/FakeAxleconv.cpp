// A stand-in of the traffic library: ESAL2SPECTRA2 keeps a copy of the conversion record it was
// given and writes known bins (group 3, bin 1: 12.5; bin 2: 0.4; every other bin k, group g:
// 100 k + g); SPECTRA2ESAL keeps the record and answers 1234.5 ESALs. fake_last_conversion
// gives the copy.
#include <cstring>

#include "engine/longterm/traffic/axleconv.h"

namespace {
esalcv_loading lastConversion{};
int calls = 0;
}  // namespace

extern "C" {

__attribute__((visibility("default"))) int32_t ESAL2SPECTRA2(const esalcv_parameters*, const void*,
                                                             esalcv_loading* loading) {
    ++calls;
    std::memcpy(&lastConversion, loading, sizeof lastConversion);
    if (loading->xSlabThickness < 1e-8f) return -2;
    for (int k = 0; k < esalcv_load_bins; ++k)
        for (int g = 0; g < esalcv_axle_columns; ++g) loading->xLoadBins[k][g] = 100.0f * (k + 1) + (g + 1);
    loading->xLoadBins[0][2] = 12.5f;
    loading->xLoadBins[1][2] = 0.4f;
    return 1;
}

__attribute__((visibility("default"))) int32_t SPECTRA2ESAL(const esalcv_parameters*, esalcv_loading* loading) {
    ++calls;
    std::memcpy(&lastConversion, loading, sizeof lastConversion);
    loading->xAnnualESALs = 1234.5f;
    return 1;
}

__attribute__((visibility("default"))) const esalcv_loading* fake_last_conversion() { return &lastConversion; }
__attribute__((visibility("default"))) int fake_calls() { return calls; }
}
