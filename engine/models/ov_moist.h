#pragma once
// Module ORF_MOIST: moisture of the base (subbase) and the subgrade for every hour of the
// construction year, and the rate of water evaporation from the fresh concrete surface.
//
// Moisture: the Thornthwaite moisture index sets a reference suction of each soil, the monthly
// rainfall moves the suction about it, and the soil group's relation turns suction (on the
// model's logarithmic scale, moisture 0 at 5.5) into a moisture content in percent. Results
// are constant within a month; the hourly arrays are indexed by hour of the year (row - 1).
#include <cstdint>
#include <span>

#include "engine/frame/records/ConstructionRecords.h"
#include "engine/frame/records/ControlRecords.h"
#include "engine/frame/records/EnvironmentRecords.h"
#include "engine/frame/records/MaterialRecords.h"
#include "engine/frame/records/SupportRecords.h"
#include "engine/models/orf_tmp_types.h"

namespace orfkv3 {

using hourly_series = std::span<double, hourly_weather_rows>;
using monthly_series = std::span<double, 12>;

// Fills the hourly base and subgrade moisture (percent) and suctions of the year from the
// climate of env and monthly, the base type of t_suprt and the soils of t_sbsg (entry 1
// subbase, entry 2 subgrade); i_shouldertype is the first field of horizontal_geometry.
// Failures through the error state; after a failure of the monthly model the arrays hold 0.
// Debug file "moistsbsg_drv" when t_gen asks for all (3).
void MOISTSBSG_DRV(const general& t_gen, int32_t i_shouldertype, std::span<const subbase_subgrade> t_sbsg,
                   const slab_support& t_suprt, const enviroment_info& env, const monthly_weatherdata& monthly,
                   hourly_series d_sbmois, hourly_series d_sgmois, hourly_series d_sbsuct, hourly_series d_sgsuct);

// The monthly model: base and subgrade moisture and suction of each month from the paved-shoulder
// index (1 paved, 2 not paved), the two USC classes, the Thornthwaite index and the 12 monthly
// rainfalls. Debug file "sbsg_moist" when t_gen asks for all (3).
void MOIST_SBSG(const general& t_gen, int32_t ib_pavedshoulder, int32_t i_uscbase, int32_t i_uscsubgrade, double tmi,
                std::span<const double, 12> rainfall, monthly_series sbmois, monthly_series sgmois,
                monthly_series sbsuct, monthly_series sgsuct);

// ---- Evaporation rate ---------------------------------------------------------------------

// Records of the temperature history and the wind speeds of the evaporation table.
inline constexpr int kEvaporRecords = kTmpRecords;
inline constexpr int kEvaporWindSpeeds = 7;

// Evaporation rate from the air temperature and the concrete surface temperature (degC), the
// relative humidity (percent) and the wind speed (mph); never negative. rate is 0 after a failure.
void EVAPOR_RATE(double d_airtemp, double d_pcctemp, double d_relhum, double d_windspd, double& rate);

// The evaporation table of an early analysis: for every record of the temperature history from
// placement up to the set time of the top node (in record 721), its hour after placement, the
// actual rate and the rates at the seven wind speeds 0 to 30 mph (rates[(w - 1) * 721 + r - 1]).
// n is the number of rows. Rows computed before a failure stay.
void EVAPOR_RATE_DRV(int32_t i_leapyrflg, const hourly_weatherdata& t_hrlyenvdata, const construction& t_cnstr,
                     const tmp_history& history, int32_t& n, std::span<double, kEvaporWindSpeeds> windspeeds,
                     std::span<double, kEvaporRecords> hours, std::span<double, kEvaporRecords> actual,
                     std::span<double, kEvaporRecords * kEvaporWindSpeeds> rates);

}  // namespace orfkv3
