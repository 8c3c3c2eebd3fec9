// The exports of the engine: each runs its routine inside the exception frame, turns the
// outcome into the event record and hands an error or warning to the host.
#include "engine/frame/entry/orfkv3_exports.h"

#include <memory>

#include "numeric/errhandler/ExceptionFrame.h"
#include "engine/frame/debug/ORF_FILEUTIL.h"
#include "engine/frame/entry/HOSTWRAPPER.h"
#include "engine/frame/entry/KV3EventLog.h"
#include "engine/frame/entry/orf_kv3.h"
#include "platform/automation/Handles.h"

#define ORFKV3_EXPORT extern "C" __attribute__((visibility("default")))

namespace orfkv3 {

namespace {

// The host's AddEventTech with the event record: the record's address travels as a handle,
// live for the time of the call. Its result and failure are ignored.
void add_event_tech(int32_t host, event_log_record* record) {
    platform::automation::ScopedHandle handle(std::shared_ptr<event_log_record>(std::shared_ptr<void>(), record));
    const int32_t address = handle.get();
    int32_t status = 0;
    HOSTWRAPPER_AddEventTech(&host, &address, &status);
}

// Runs routine inside the frame: its error record (translation mode 0), or the exception's
// record (mode 1). A fault may leave files of the run open; they are closed.
template <class Routine>
const error_state* guarded(Routine routine) {
    const error_state* result = nullptr;
    const auto code =
        run_guarded([&] { result = translate_to_my_app_codes(reinterpret_cast<std::uintptr_t>(routine()), 0); });
    if (code) {
        close_run_files();
        debug::CLOSE_ALL_UNITS();
        result = translate_to_my_app_codes(*code, 1);
    }
    return result;
}

int32_t hand_over(const error_state* result, const general* t_gen) {
    event_log_record& event = set_event_log(result);
    return set_kv3_event_log(event, t_gen, add_event_tech);
}

}  // namespace

}  // namespace orfkv3

using namespace orfkv3;

ORFKV3_EXPORT int32_t orfkv3_wrapper(ea_analysis_info* t_eainfo, lt_analysis_info* t_ltinfo, general* t_gen,
                                     horizontal_geometry* t_hzgeo, geolayer_general* t_geolyrgen, slab_support* t_suprt,
                                     material_general* t_matgen, enviroment_info* t_env,
                                     monthly_weatherdata* t_mnthenvdata, bco_bond* t_bcobnd, construction* t_cnstr,
                                     traffic_parameters* t_trfparam, vehicle_spectra* t_vehspctr,
                                     traffic_volume* t_trfvol, esal_conversion* t_esalcnv, traffic_loading* dt_trfld,
                                     master_layertable* mt_mlyrtbl, layer_group* mt_lyrgrp, aggregate* mt_agg,
                                     cement* mt_cmnt, pcc_material* mt_pcc, subbase_subgrade* mt_sbsg,
                                     float* x_hrlydata, int32_t* i_hrlyunit, ltdistress_threshold* mt_ltdistress) {
    const run_arguments args{t_eainfo,  t_ltinfo,      t_gen,      t_hzgeo,      t_geolyrgen, t_suprt,    t_matgen,
                             t_env,     t_mnthenvdata, t_bcobnd,   t_cnstr,      t_trfparam,  t_vehspctr, t_trfvol,
                             t_esalcnv, dt_trfld,      mt_mlyrtbl, mt_lyrgrp,    mt_agg,      mt_cmnt,    mt_pcc,
                             mt_sbsg,   x_hrlydata,    i_hrlyunit, mt_ltdistress};
    return hand_over(guarded([&] { return orfkv3::orfkv3(args); }), t_gen);
}

ORFKV3_EXPORT int32_t kv3pccmod_wrapper(general* t_gen, aggregate* t_agg, pcc_material* t_pcc) {
    return hand_over(guarded([&] { return kv3pccmod(*t_agg, *t_pcc); }), t_gen);
}
