/*
 * Adapts the engine's own models to the table of function pointers that the long-term analysis
 * calls through. The wrappers turn raw record pointers into spans of a stated length and pass the
 * other arguments on; the temperature wrapper also keeps its work areas in the engine's context
 * and returns its results as raw bytes. active_lt_services picks the built-in table or the one
 * stored in the context, and LTJCP_DAY tests an entry with lt_service_present before it calls it.
 */
#include "engine/longterm/ltjcp/LongTermServices.h"

#include <cstring>
#include <memory>
#include <string>

#include "engine/frame/context/EngineContext.h"
#include "engine/models/mech_prop.h"
#include "engine/models/orf_tmp.h"
#include "engine/models/ov_moist.h"
#include "engine/models/sbsupport.h"
#include "engine/models/strains.h"
#include "numeric/errhandler/ORF_ERRHNDLER.h"

namespace orfkv3 {

namespace {

// The engine's models under the interfaces the long-term analysis calls them by.

void moisture(const general& t_gen, int32_t i_shouldertype, const subbase_subgrade* t_sbsg, const slab_support& t_suprt,
              const enviroment_info& t_env, const monthly_weatherdata& t_mnthenvdata, hourly_series sbmois,
              hourly_series sgmois, hourly_series sbsuct, hourly_series sgsuct) {
    // t_sbsg must point at 5 records: the pointer carries no length and nothing here checks it.
    // The spans built in the other wrappers rest on the same condition.
    MOISTSBSG_DRV(t_gen, i_shouldertype, std::span<const subbase_subgrade>(t_sbsg, 5), t_suprt, t_env, t_mnthenvdata,
                  sbmois, sgmois, sbsuct, sgsuct);
}

// The temperature model's day of the long-term analysis: its four snapshots are the result
// block, its layer records the layer node table.
static_assert(sizeof(tmp_snapshots) == kTmpResultBlockBytes);
// The copies in temperatures() go by these byte counts, so a change in either record's layout
// stops the build here instead of shifting the results; the node table is 20 * 88 = 1760 bytes.
static_assert(sizeof(tmp_layer_info) == kLayerNodeTableBytes);

// Runs the model into typed areas and then copies them out as bytes, so the caller's block keeps
// its day although the next call reuses the snapshot area.
void temperatures(int32_t i_case, int32_t i_day, double& d_timeincr_sec, std::span<const double> sbmois,
                  std::span<const double> sgmois, const lt_run_records& r,
                  std::span<std::byte, kTmpResultBlockBytes> block,
                  std::span<std::byte, kLayerNodeTableBytes> nodetable) {
    // The history area is one the model never touches on a long-term day; both areas are the
    // run's, kept in the engine's context and made on the first season.
    LongTermState& s = engine_context().longterm;
    // begin_run drops both areas, so a run allocates them at its first temperature call and reuses
    // them afterwards. make_unique_for_overwrite does not zero plain members, so no code may count
    // on zeros in a new area.
    if (!s.tmp_history_area) s.tmp_history_area = std::make_unique_for_overwrite<tmp_history>();
    if (!s.tmp_snapshot_area) s.tmp_snapshot_area = std::make_unique_for_overwrite<tmp_snapshots>();
    tmp_history* history = s.tmp_history_area.get();
    tmp_snapshots* snapshots = s.tmp_snapshot_area.get();
    tmp_layer_info layers{};
    int32_t totalnodes = 0;
    double avgsettemp = 0.0;
    TMP_DRV(i_case, i_day, d_timeincr_sec, tmp_hourly_input(sbmois.data(), kTmpHourlyRows),
            tmp_hourly_input(sgmois.data(), kTmpHourlyRows), r.t_gen, std::span<cement, 5>(r.t_cmnt, 5),
            std::span<pcc_material, 5>(r.t_pcc, 5), std::span<const subbase_subgrade, 5>(r.t_sbsg, 5), r.t_geolyrgen,
            std::span<const master_layertable, 10>(r.t_mstrlyrtbl, 10), std::span<const layer_group, 3>(r.t_lyrgrp, 3),
            std::span<const aggregate, 5>(r.t_agg, 5), r.t_env, r.t_cnstr, r.t_hrlyenvdata, totalnodes, avgsettemp,
            *history, *snapshots, layers);
    // There is no error test before the copies; a caller has to ask ORF_ERR() before it uses the
    // bytes.
    std::memcpy(block.data(), snapshots, kTmpResultBlockBytes);
    std::memcpy(nodetable.data(), layers.data(), kLayerNodeTableBytes);
}

void shrinkage(int32_t i_hourofyear, double d_age_hr, double d_settime, double d_settemp, double d_fc28,
               const horizontal_geometry& t_hzgeo, const cement* t_cmnt, const pcc_material* t_pcc,
               const hourly_weatherdata& t_hrlyenvdata, const construction& t_cnstr,
               const toplayer_properties& t_toplyr, double& d_strain) {
    PCC_SHRNK_JHBP_DRV(i_hourofyear, d_age_hr, d_settime, d_settemp, d_fc28, t_hzgeo,
                       std::span<const cement>(t_cmnt, 5), std::span<const pcc_material>(t_pcc, 5), t_hrlyenvdata,
                       t_cnstr, t_toplyr, d_strain);
}

int32_t properties(int32_t i_cmnttype, int32_t i_agedays, double d_mod28, double d_modvar, const double (&d_strng28)[4],
                   const double (&d_var28)[4], double (&d_strnglt)[4], double (&d_varlt)[4], double& d_modlt,
                   double& d_other) {
    return LT_PCCPROPS(i_cmnttype, i_agedays, d_mod28, d_modvar, d_strng28, d_var28, d_strnglt, d_varlt, d_modlt,
                       d_other);
}

void kvalue(double d_thick, double d_pccmod, double d_poisson, const subbase_subgrade* t_sbsg, slab_support& t_suprt) {
    E2K_DRV(d_thick, d_pccmod, d_poisson, std::span<const subbase_subgrade>(t_sbsg, 5), t_suprt);
}

int32_t restraint(double d_thermstrain, double d_shrinkterm, const layer_group* t_lyrgrp, const slab_support& t_suprt,
                  const toplayer_properties& t_toplyr, double (&d_jntopn)[2], double (&d_other)[2]) {
    return RSTRNFCTR_DRV(d_thermstrain, d_shrinkterm, std::span<const layer_group>(t_lyrgrp, 3), t_suprt, t_toplyr,
                         d_jntopn, d_other);
}

}  // namespace

lt_services built_in_lt_services() {
    lt_services services;
    services.MOISTSBSG_DRV = &moisture;
    services.TMP_DRV = &temperatures;
    services.PCC_SHRNK_JHBP_DRV = &shrinkage;
    services.LT_PCCPROPS = &properties;
    services.E2K_DRV = &kvalue;
    services.RSTRNFCTR_DRV = &restraint;
    return services;
}

// An installed table replaces the built-in one as a whole: an entry left null in it does not fall
// back to the built-in routine. The reference may point into the context, so it must not be held
// across an install or a restore.
const lt_services& active_lt_services() {
    static const lt_services builtIn = built_in_lt_services();
    const std::optional<lt_services>& installed = engine_context().longterm.installed;
    return installed ? *installed : builtIn;
}

// Takes the outcome of the null test because the entries have different function types. It only
// records the error; the caller must leave by itself.
bool lt_service_present(bool present, const char* name) {
    if (present) return true;
    LOG_ORFERR(std::string(name) + " is not part of this build", name, kRoutineError, SeveritySomeFailure);
    return false;
}

namespace test_hooks {

// Stores a copy that begin_run carries over, so it stays in force until restore_lt_services.
void install_lt_services(const lt_services& services) { engine_context().longterm.installed = services; }
void restore_lt_services() { engine_context().longterm.installed.reset(); }

}  // namespace test_hooks

}  // namespace orfkv3
