#pragma once
// The module storage of the temperature model, held in the engine's context and set back at
// the start of every engine run. Within a run it lives from one temperature run to the next;
// each temperature run sets what it reads (the node geometry, the initial temperatures, the
// accumulators and the result areas).
#include <array>
#include <cstdint>

#include "engine/models/orf_tmp_types.h"

namespace orfkv3 {

using tmp_hourly_series = std::array<double, kTmpHourlyRows>;

struct TmpState {
    tmp_node_table t_nodlprp{};  // the live node table

    // Hourly weather of the run, by hour of the year (index hour - 1).
    tmp_hourly_series d_airtemp{};   // degC
    tmp_hourly_series d_solarrad{};  // W/m2
    tmp_hourly_series d_relhum{};    // percent
    tmp_hourly_series d_windspd{};   // m/s
    tmp_hourly_series d_skycover{};  // percent
    tmp_hourly_series d_atmpress{};  // mbar

    // Run scalars.
    int32_t i_total_time_incs = 0;
    int32_t i_time_inc = 0;
    double d_hour = 0.0;           // hours since the start of the run
    int32_t i_houridx_year = 0;    // hour of the year of the increment (wrapped)
    int32_t i_starthour_year = 0;  // hour of the year before the first increment (wrapped)
    // The same two hours before the wrap: the snapshot hours of a long-term day are compared
    // with these, so a day whose run starts in the previous year still stores its snapshots.
    int32_t i_hour_unwrapped = 0;
    int32_t i_starthour_unwrapped = 0;
    double d_elapsedhr = 0.0;                              // hours after placement, 0 before
    double d_nextrechr = 0.0;                              // kind 1: run hour of the next record
    int32_t i_numrec = 0;                                  // kind 1: records stored
    int32_t i_firststorehour = 0;                          // kind 3 (unwrapped)
    std::array<int32_t, kTmpSnapshots> i_snaphour_year{};  // kind 3 (unwrapped)
    std::array<bool, kTmpSnapshots> ib_snapstored{};       // kind 3: snapshot taken this run
    bool ib_initempdone = false;

    // Construction inputs in model units.
    float x_mixtemp = 0.0f;                // degC
    float x_supporttemp = 0.0f;            // degC
    std::array<double, 2> d_insulthick{};  // mm
    std::array<double, 2> d_insulcndt{};   // W/m/degC

    // Surface coefficients of the increment.
    double d_absorp = 0.0;
    double d_skyfactor = 0.0;
    double d_emissivity = 0.0;

    // Softening of the set temperatures of the last record.
    double d_settempfctr = 3.0;
    int32_t i_settempadj = 1;

    // Debug file of the run ("tmp_cal") and its processor-time clock.
    bool debug = false;
    int32_t debug_unit = -1;
    double clock_start = 0.0;

    // The driver: its debug file ("tmp_drv") and the two arrays it prepares for the boundary.
    bool drv_debug = false;
    int32_t drv_debug_unit = -1;
    tmp_hourly_series d_airtemp_degr{};  // degrees Rankine
    tmp_hourly_series d_windspd_mph{};   // mph
};

}  // namespace orfkv3
