#pragma once
// Calendar, climate and weather records.
#include "engine/frame/records/RecordBasics.h"

namespace orfkv3 {

#pragma pack(push, 4)

// Calendar facts, season bounds, climate indices and the CRCP design temperatures.
struct enviroment_info {
    std::int32_t i_leapyrflg;     // 1 leap year, 2 common year
    std::int32_t i_seasonbgn[4];  // days of the year
    std::int32_t i_seasonend[4];
    std::int32_t i_seasonlen[4];
    std::int32_t i_thornthwaite;
    float x_frzthawcyc;    // written back by the long-term analysis
    float x_frzidx;        // written back by the long-term analysis
    unit_id i_frzidxunit;  // written back by the long-term analysis
    float x_daysfullstrng;
    float x_daytempmin;
    unit_id i_crcptempunit;  // unit of the four temperatures that follow
    float x_airtmpmin_4to28;
    float x_airtmpmax_4to28;
    float x_airtmpmin_28to365;
    float x_airtmpmax_28to365;
};
static_assert(sizeof(enviroment_info) == 96);

// Twelve monthly rows of eight columns, January first.
struct monthly_weatherdata {
    unit_id i_unit[8];
    float x_data[12][8];  // [month][column]
};
static_assert(sizeof(monthly_weatherdata) == 416);

// Rows of the hourly weather year: 366 days of 24 hours, whatever the year.
inline constexpr int hourly_weather_rows = 8784;

// `t_hrlyenvdata`: the engine's own copy of a year of hourly weather. The export receives
// x_data and i_unit as two separate arrays and copies them in, unit ids first.
struct hourly_weatherdata {
    unit_id i_unit[8];
    float x_data[hourly_weather_rows][8];  // [hour row][column]
};
static_assert(sizeof(hourly_weatherdata) == 281120);
static_assert(sizeof(hourly_weatherdata::x_data) == 281088);

#pragma pack(pop)

}  // namespace orfkv3
