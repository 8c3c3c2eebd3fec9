#pragma once
// The models the long-term analysis calls of the engine's material and structural models and of
// the temperature model, as one table of routines with the interfaces the analysis relies on.
// A routine that is not part of this build is a null entry: calling it records "<name> is not
// part of this build" (101, severity 2) and the analysis stops there. Tests install stand-ins.
#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>

#include "engine/frame/records/EngineRecords.h"

namespace orfkv3 {

inline constexpr int kHoursOfWeatherYear = 8784;
// The temperature model's result block of one day (four time blocks of 100 node records of
// 224 bytes after a 32-byte head) and its layer node table (20 records of 88 bytes).
inline constexpr std::size_t kTmpResultBlockBytes = 89632;
inline constexpr std::size_t kLayerNodeTableBytes = 20 * 88;

// The engine records of a long-term run, as the driver received them.
struct lt_run_records {
    lt_analysis_info& t_ltinfo;
    general& t_gen;
    horizontal_geometry& t_hzgeo;
    geolayer_general& t_geolyrgen;
    master_layertable* t_mstrlyrtbl;  // 10
    layer_group* t_lyrgrp;            // 3
    slab_support& t_suprt;
    aggregate* t_agg;          // 5
    cement* t_cmnt;            // 5
    pcc_material* t_pcc;       // 5
    subbase_subgrade* t_sbsg;  // 5
    enviroment_info& t_env;
    monthly_weatherdata& t_mnthenvdata;
    hourly_weatherdata& t_hrlyenvdata;
    construction& t_cnstr;
    traffic_loading& dt_trfld;
};

using hourly_series = std::span<double, kHoursOfWeatherYear>;

struct lt_services {
    // Hourly moisture (percent) and suction (atm) of the subbase and the subgrade.
    void (*MOISTSBSG_DRV)(const general& t_gen, int32_t i_shouldertype, const subbase_subgrade* t_sbsg,
                          const slab_support& t_suprt, const enviroment_info& t_env,
                          const monthly_weatherdata& t_mnthenvdata, hourly_series sbmois, hourly_series sgmois,
                          hourly_series sbsuct, hourly_series sgsuct) = nullptr;
    // One day of the temperature model (case code, day of year, time increment in seconds in
    // and out) into the result block and the layer node table.
    void (*TMP_DRV)(int32_t i_case, int32_t i_day, double& d_timeincr_sec, std::span<const double> sbmois,
                    std::span<const double> sgmois, const lt_run_records& records,
                    std::span<std::byte, kTmpResultBlockBytes> block,
                    std::span<std::byte, kLayerNodeTableBytes> nodetable) = nullptr;
    // Drying shrinkage strain of the season (microstrain).
    void (*PCC_SHRNK_JHBP_DRV)(int32_t i_hourofyear, double d_age_hr, double d_settime, double d_settemp, double d_fc28,
                               const horizontal_geometry& t_hzgeo, const cement* t_cmnt, const pcc_material* t_pcc,
                               const hourly_weatherdata& t_hrlyenvdata, const construction& t_cnstr,
                               const toplayer_properties& t_toplyr, double& d_strain) = nullptr;
    // Long-term strengths (4) with their variances and the long-term modulus at an age in days.
    int32_t (*LT_PCCPROPS)(int32_t i_cmnttype, int32_t i_agedays, double d_mod28, double d_modvar,
                           const double (&d_strng28)[4], const double (&d_var28)[4], double (&d_strnglt)[4],
                           double (&d_varlt)[4], double& d_modlt, double& d_other) = nullptr;
    // Composite k-value on the subgrade, written into the support record.
    void (*E2K_DRV)(double d_thick, double d_pccmod, double d_poisson, const subbase_subgrade* t_sbsg,
                    slab_support& t_suprt) = nullptr;
    // Joint openings (inch) from the axial restraint of the slab.
    int32_t (*RSTRNFCTR_DRV)(double d_thermstrain, double d_shrinkterm, const layer_group* t_lyrgrp,
                             const slab_support& t_suprt, const toplayer_properties& t_toplyr, double (&d_jntopn)[2],
                             double (&d_other)[2]) = nullptr;
};

// The routines built into this library (null where a model is not part of it yet).
lt_services built_in_lt_services();

// The routines the analysis calls: the built-in ones unless a test installed others.
const lt_services& active_lt_services();

// A null entry: records "<name> is not part of this build" (101, severity 2, trail name) and
// returns false.
bool lt_service_present(bool present, const char* name);

namespace test_hooks {
void install_lt_services(const lt_services& services);
void restore_lt_services();
}  // namespace test_hooks

}  // namespace orfkv3
