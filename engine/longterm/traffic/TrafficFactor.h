#pragma once
// The traffic factor of the long-term season step: the multiplier that turns the axle load
// spectra of the traffic record into the axle passes of the current analysis year, season and
// six-hour block of the day (spectra conversion, seasonal and daily shares, traffic growth).
#include "engine/frame/records/EngineRecords.h"

namespace orfkv3 {

// Reads the year, season and time block of t_ltinfo and the spectra index, spectra month and
// growth record of dt_trfld; t_env is not read. The factor is first set to 0. Failures record
// error 101 (severity 2, trail "traffic_factor") and leave it 0; tested in this order: the
// spectra index, the month of daily spectra, the time block, the growth function, the season.
void TRAFFIC_FACTOR(const lt_analysis_info& t_ltinfo, const traffic_loading& dt_trfld, const enviroment_info& t_env,
                    double& d_trffactor);

namespace traffic {

// The growth multiplier of analysis year y (1 the first year) for the growth record's function:
// linear, compound or logistic. Only functions 1 to 3 are meaningful (others give 0).
double growth_multiplier(const traffic_growth& t_trf, int32_t year);

}  // namespace traffic

}  // namespace orfkv3
