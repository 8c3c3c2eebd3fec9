/*
 * Gathers a run's records into one bundle and writes it to a unit. The top-layer record and the
 * hourly weather come from the caller's state, the rest from the run arguments.
 */
#include "engine/frame/entry/RunRecordDump.h"

#include "engine/frame/debug/ORF_TYPES_DUMP.h"

namespace orfkv3 {

void dump_run_records(int32_t unit, const run_arguments& a, const toplayer_properties& t_toplyrprop,
                      const hourly_weatherdata& t_hrlyenvdata) {
    // Members are filled by position, so the order must follow dump_records. Each record pointer
    // is dereferenced whatever the analysis type, and the span lengths are promises about the
    // caller's arrays that nothing checks.
    const debug::dump_records records{
        *a.t_eainfo,
        *a.t_ltinfo,
        *a.t_gen,
        *a.t_hzgeo,
        *a.t_geolyrgen,
        std::span<const master_layertable, 10>(a.mt_mlyrtbl, 10),
        std::span<const layer_group, 3>(a.mt_lyrgrp, 3),
        *a.t_suprt,
        t_toplyrprop,
        *a.t_matgen,
        std::span<const aggregate, 5>(a.mt_agg, 5),
        std::span<const cement, 5>(a.mt_cmnt, 5),
        std::span<const pcc_material, 5>(a.mt_pcc, 5),
        std::span<const subbase_subgrade, 5>(a.mt_sbsg, 5),
        *a.t_env,
        *a.t_mnthenvdata,
        t_hrlyenvdata,
        *a.t_bcobnd,
        *a.t_cnstr,
        *a.t_trfparam,
        *a.t_vehspctr,
        *a.t_trfvol,
        *a.t_esalcnv,
        *a.dt_trfld,
        std::span<const ltdistress_threshold, 9>(a.mt_ltdistress, 9),
    };
    debug::DUMP_ORF_TYPES(unit, records);
}

}  // namespace orfkv3
