// The exports of the traffic conversion library. Each call starts with a cleared error state of
// the library's own; the outcome is reported only through the result.
#include "engine/longterm/traffic/axleconv.h"

#include "numeric/errhandler/ORF_ERRHNDLER.h"
#include "engine/longterm/traffic/orf_traffic.h"

#define AXLECONV_EXPORT extern "C" __attribute__((visibility("default")))

AXLECONV_EXPORT int32_t I1OR2WAY(esalcv_volume* volume) {
    orfkv3::ERRHNDLR_INI();
    return orfkv3::traffic::I1OR2WAY(*volume);
}

AXLECONV_EXPORT int32_t ADTAYT(esalcv_volume* volume, const esalcv_parameters* parameters) {
    orfkv3::ERRHNDLR_INI();
    return orfkv3::traffic::ADTAYT(*volume, *parameters);
}

AXLECONV_EXPORT int32_t DYspectra(const esalcv_parameters* parameters, esalcv_loading* loading) {
    orfkv3::ERRHNDLR_INI();
    return orfkv3::traffic::DYspectra(*parameters, *loading);
}

AXLECONV_EXPORT int32_t SPECTRA2ESAL(const esalcv_parameters* parameters, esalcv_loading* loading) {
    orfkv3::ERRHNDLR_INI();
    return orfkv3::traffic::SPECTRA2ESAL(*parameters, *loading);
}

AXLECONV_EXPORT int32_t ESAL2SPECTRA2(const esalcv_parameters* parameters, const void* vehicleAxleLoads,
                                      esalcv_loading* loading) {
    orfkv3::ERRHNDLR_INI();
    return orfkv3::traffic::ESAL2SPECTRA2(*parameters, vehicleAxleLoads, *loading);
}
