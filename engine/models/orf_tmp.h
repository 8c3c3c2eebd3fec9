#pragma once
// Module ORF_TMP: the pavement temperature model. A one-dimensional transient heat-conduction
// model of the layer stack (concrete slab, base layers, subgrade), solved by explicit finite
// differences, with the heat of hydration of fresh concrete, surface convection, solar
// absorption, long-wave irradiation and evaporative cooling at the top and an insulated bottom.
// SI units inside; Barber's initial profile in US customary units.
//
// Integer functions return 1 on success and 3 after a failure left in the error state with the
// routine trail; the callers test ORF_ERR afterwards.
#include <array>
#include <cstdint>
#include <span>

#include "engine/frame/records/EngineRecords.h"
#include "engine/models/orf_tmp_types.h"

namespace orfkv3 {

using tmp_hourly_input = std::span<const double, kTmpHourlyRows>;

// One temperature run of the given kind with the unstable runs repeated at a smaller time
// increment (120, 90, 75, 60, 45, 30, 15 s from the default). day: the day of the year of
// placement (kinds 1, 2) or of the analysed day (kind 3). Columns 1 and 4 of the hourly weather
// are converted in place to degC and m/s, with their unit ids. On return d_timeincr_sec holds
// the increment of the last run. The cement records and the hydration parameters and strength
// activation energy of the first early-age concrete are written back. Kinds 1 and 2 clear the
// history and fill (kind 1) its records; kind 3 stores only the snapshots and leaves the history
// as it is, so its caller may pass an area it never reads.
int32_t TMP_DRV(int32_t kind, int32_t day, double& d_timeincr_sec, tmp_hourly_input d_sbmois, tmp_hourly_input d_sgmois,
                const general& t_gen, std::span<cement, 5> t_cmnt, std::span<pcc_material, 5> t_pcc,
                std::span<const subbase_subgrade, 5> t_sbsg, const geolayer_general& t_geolyrgen,
                std::span<const master_layertable, 10> t_mstrlyrtbl, std::span<const layer_group, 3> t_lyrgrp,
                std::span<const aggregate, 5> t_agg, const enviroment_info& t_env, const construction& t_cnstr,
                hourly_weatherdata& t_hrlyenvdata, int32_t& i_totalnodes, double& d_avgsettemp, tmp_history& t_history,
                tmp_snapshots& t_snapshots, tmp_layer_info& t_lyrinfo);

// One run at the given increment, without repetition: what TMP_DRV calls. d_airtemp_degr and
// d_windspd_mph are the air temperature in degrees Rankine and the wind speed in mph by hour.
void TMP_CAL(int32_t kind, int32_t i_leapyrflg, int32_t day, double& d_timeincr_sec, tmp_hourly_input d_sbmois,
             tmp_hourly_input d_sgmois, const general& t_gen, std::span<cement, 5> t_cmnt,
             std::span<pcc_material, 5> t_pcc, std::span<const subbase_subgrade, 5> t_sbsg,
             const geolayer_general& t_geolyrgen, std::span<const master_layertable, 10> t_mstrlyrtbl,
             std::span<const layer_group, 3> t_lyrgrp, std::span<const aggregate, 5> t_agg, const construction& t_cnstr,
             const hourly_weatherdata& t_hrlyenvdata, tmp_hourly_input d_airtemp_degr, tmp_hourly_input d_windspd_mph,
             int32_t& i_totalnodes, double& d_avgsettemp, tmp_history& t_history, tmp_snapshots& t_snapshots,
             tmp_layer_info& t_lyrinfo);

// Barber's 24-hour profile (degF) of n nodes for the day after hour `hour_before` of the year:
// d_tempprfile24hr[node - 1][hour - 1]. i_tempflg 1 takes the daily extremes (degF) given, 2
// takes them from column 1 of the hourly weather and returns them.
int32_t BARBERS_DRV(int32_t i_leapyrflg, int32_t n, int32_t i_tempflg, int32_t hour_before, double& d_tmax,
                    double& d_tmin, const hourly_weatherdata& t_hrlyenvdata, std::span<const layer_group, 3> t_lyrgrp,
                    const tmp_layer_info& t_lyrinfo, std::span<const nodal_properties> t_nodes,
                    std::span<std::array<double, 24>> d_tempprfile24hr);

// Barber's closed form at hour t for n depths z (ft): rho lb/ft3, k Btu/hr/ft/degF,
// c Btu/lb/degF, absorptivity b, extremes degF, wind mph, solar radiation Btu/hr/ft2.
int32_t BARBERS(int32_t n, double t, std::span<const double> z, double rho, double k, double c, double b, double d_tmax,
                double d_tmin, double d_windspd, double d_solarrad, std::span<double> d_temp);

// Writes the first n nodes of the node table to the run's open debug file.
void DUMP_NODAL_INFO(int32_t n);

// Splits seconds into days, hours, minutes and the remaining seconds (in place).
void SEC2DHMS(float& seconds, int32_t& days, int32_t& hours, int32_t& minutes);

}  // namespace orfkv3
