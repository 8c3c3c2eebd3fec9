#include "mix/engine/EngineRoutines.h"

#include "numeric/errhandler/ORF_ERRHNDLER.h"

namespace orf_vanto {

namespace {

// A routine of the engine that this build does not carry: the run fails, with an event.
int32_t not_available(std::string_view routine) {
    orfkv3::LOG_ORFERR("this engine routine is not available in this build", routine, orfkv3::kRoutineError,
                       orfkv3::SeveritySomeFailure);
    return 3;
}

int32_t trialbatch(const char*, int32_t, const ConstituentView&, const PropFactorView&, int32_t&, const MixView&) {
    return not_available("trialbatch");
}

int32_t model_fitting(const char*, int32_t, int32_t, const DesirabilityView&, const MixView&, model_coefficients&,
                      t_regstat (&)[kResponses]) {
    return not_available("model_fitting");
}

int32_t virtualmix(const char*, int32_t, int32_t, int32_t, int32_t, int32_t, float, const ConstituentView&,
                   const PropFactorView&, const model_coefficients&, const DesirabilityView&, int32_t&,
                   const MixView&) {
    return not_available("virtualmix");
}

}  // namespace

EngineRoutines built_in_routines() { return {trialbatch, model_fitting, virtualmix}; }

}  // namespace orf_vanto
