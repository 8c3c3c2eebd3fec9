/*
 * Both routines fill the shared error state and return kMathFailure, so a caller can fail in one
 * return statement; the routine name joins the trail last, after logging has reset it.
 */
#include "engine/frame/math/MathFailure.h"

#include "numeric/errhandler/ORF_ERRHNDLER.h"

namespace orfkv3 {

int32_t math_fail_keeping_trail(std::string_view message, int32_t code, std::string_view routine) {
    error_state& state = orf_err_state();
    set_fixed(state.message, rtrim(message));
    state.code = code;
    state.severity = SeveritySomeFailure;
    APPEND_TRAIL(routine);
    return kMathFailure;
}

int32_t math_fail_logged(std::string_view message, std::string_view routine, int32_t code) {
    LOG_ORFERR(message, routine, code, SeveritySomeFailure);
    APPEND_TRAIL(routine);
    return kMathFailure;
}

}  // namespace orfkv3
