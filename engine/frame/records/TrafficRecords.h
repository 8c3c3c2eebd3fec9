#pragma once
// Traffic records: vehicle and speed data, spectra, volumes, growth, ESAL conversion and
// the traffic of the long-term analysis.
#include "engine/frame/records/RecordBasics.h"

namespace orfkv3 {

#pragma pack(push, 4)

// Vehicle and speed data and the wheel load of the early-life CRCP analysis.
struct traffic_parameters {
    float x_vehtypedist[5];
    std::int32_t i_dfltspectraflg;
    float x_monthlydist;
    std::int32_t i_funcclass;
    std::int32_t i_speedvarflg;
    unit_id i_speedunit;
    float x_meanspeed;
    float x_speed85;
    std::int32_t i_crcptrafflg;  // 1 wheel load applied, 2 no traffic
    float x_daysbfload;
    float x_wheelload;
    unit_id i_wheelloadunit;
    float x_wheelradius;
    unit_id i_wheelradunit;
};
static_assert(sizeof(traffic_parameters) == 72);

// Axle counts and axle load spectra by vehicle.
struct vehicle_spectra {
    std::int32_t i_numaxles;
    std::int32_t i_axledistflg;
    float x_axlesd;
    std::int32_t i_axlewheeldist[6];
    float x_vehspectra[45][6];  // [load bin][axle column]
};
static_assert(sizeof(vehicle_spectra) == 1116);

// Growth function of a traffic quantity.
struct traffic_growth {
    std::int32_t i_growthfunction;  // 1 simple, 2 compound, 3 logistic
    float x_growthperiod;           // years
    float x_growthrate;             // percent per year
    float x_growthfinal;
    float x_crossoveryr;
};
static_assert(sizeof(traffic_growth) == 20);

// A traffic count with its directional split and growth.
struct traffic_volume {
    std::int32_t i_adtaytflg;
    std::int32_t i_adtmonth;
    float x_trafcount;
    std::int32_t i_dirflg;
    float x_dirfactor;
    traffic_growth t_growth;
};
static_assert(sizeof(traffic_volume) == 40);

// Pavement data of a conversion between axle load spectra and ESALs.
struct esal_conversion {
    std::int32_t i_surftype;  // 1 asphalt, 2 concrete
    std::int32_t i_structnum;
    float x_pccthick;
    unit_id i_pccthickunit;
    float x_terminalpsi;
};
static_assert(sizeof(esal_conversion) == 20);

// `dt_trfld`: traffic of the long-term analysis.
struct traffic_loading {
    std::int32_t i_estspectraflg;
    std::int32_t i_trfldspflg;  // 1 daily spectra of i_spectramonth, 2 annual
    std::int32_t i_spectramonth;
    float x_tirepress;
    unit_id i_tirepressunit;
    float x_annualesal;
    // [load bin][axle column]; columns: single/single, single/dual, tandem/single,
    // tandem/dual, tridem/single, tridem/dual (axle/tyres).
    float x_axlespectra[45][6];
    traffic_growth t_growth;
};
static_assert(sizeof(traffic_loading) == 1124);

#pragma pack(pop)

}  // namespace orfkv3
