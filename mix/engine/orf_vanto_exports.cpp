// The exports of the mix engine inside their exception frame.
#include "mix/engine/ProjectCalls.h"
#include "mix/engine/VantoContext.h"
#include "mix/engine/VantoEvents.h"
#include "mix/engine/orf_vanto.h"
#include "numeric/errhandler/ExceptionFrame.h"

namespace orf_vanto {

namespace {

// The frame of both exports: the builder inside the exception frame, then the event record and
// the status.
template <class Builder>
int32_t run_export(int32_t ptr_proj, Builder builder) {
    VantoContext& context = vanto_context();
    // The context is shared by both exports, so it is reset before the builder writes to it.
    context.reset();
    const orfkv3::error_state* record = nullptr;
    // The builder's record is assigned through the reference capture; if the builder throws,
    // record is still null and the exception is translated instead.
    const auto exception = orfkv3::run_guarded([&] { record = builder(); }, &context.traceback_path);
    // The second argument tells the two sources apart: 1 goes with an exception code, 0 with the
    // address of the error record passed as an integer.
    record = exception ? orfkv3::translate_to_my_app_codes(*exception, 1)
                       : orfkv3::translate_to_my_app_codes(reinterpret_cast<std::uintptr_t>(record), 0);
    // Success and failure both take this path; the export's result is whatever set_vanto_eventlog
    // returns for the event.
    const orfkv3::event_log_record& event = orf_vanto::set_event_log(record);
    return set_vanto_eventlog(&event, ptr_proj);
}

}  // namespace

}  // namespace orf_vanto

using namespace orf_vanto;

ORF_VANTO_EXPORT int32_t trialbatch_wrap(int32_t ptr_proj, int32_t i_debug, t_constituent* t_constituents,
                                         t_propfactor* t_propfactors, t_mix* t_batches, int32_t* i_nmixes) {
    // Capturing by reference is sound because run_export calls the builder before it returns,
    // while the arguments still exist.
    return run_export(
        ptr_proj, [&] { return trialbatch_4c(ptr_proj, i_debug, t_constituents, t_propfactors, t_batches, i_nmixes); });
}

ORF_VANTO_EXPORT int32_t pccmixopt_wrap(int32_t ptr_proj, int32_t i_debug, int32_t i_optmixsel, int32_t i_noptmix,
                                        float x_tolerance, int32_t i_nbatches, t_constituent* t_constituents,
                                        t_propfactor* t_propfactors, t_desirability* t_desirabilities, t_mix* t_batches,
                                        t_mix* t_optmixes, int32_t* i_nmixes) {
    return run_export(ptr_proj, [&] {
        return pccmixopt_4c(ptr_proj, i_debug, i_optmixsel, i_noptmix, x_tolerance, i_nbatches, t_constituents,
                            t_propfactors, t_desirabilities, t_batches, t_optmixes, i_nmixes);
    });
}
