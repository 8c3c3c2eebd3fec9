#pragma once
// Picking and weighting of the weather stations nearest a site. Errors go to the older
// variant of the error module (an error is any non-zero code or severity).
#include <cstdint>
#include <span>
#include <vector>

#include "numeric/stationpick/orf_wsp.h"

namespace orf_wsp {

inline constexpr int32_t kOk = 1;
inline constexpr int32_t kFail = 3;

inline constexpr double kEarthRadiusKm = 6378.0;
inline constexpr double kPi = 3.141592654;
inline constexpr double kLimitKm = 300.0;
inline constexpr float kWeightFloor = 0.01f;
inline constexpr float kSpreadMargin = 0.00001f;
inline constexpr double kMilesPerKm = 0.6213712;
inline constexpr float kFeetPerMetre = 3.2808399f;
inline constexpr int32_t kDistUnitMile = 4;
inline constexpr int32_t kElevUnitFeet = 2;
inline constexpr int32_t kMinStations = 3;

// The routine text that every error of the library carries in its trail.
inline constexpr const char* kNameWspickn = "wspickn";

// Decimal degrees (|deg| + min/60 + sec/3600, negative when the degrees are) in radians.
double CAL_DECIMAL_LATTLONG(float degrees, float minutes, float seconds);

// Great-circle distance in km between two positions in radians.
double great_circle_km(double latSite, double lonSite, double lat, double lon);

// Spread of the first k of the ordered distances (km): sqrt(sum of squared deviations) / (k-1),
// for i_usecv 2 divided by the mean.
float CAL_SD_CV(std::span<const double> orderedKm, int32_t k, int32_t i_usecv);

// The count of picked stations from the ordered distances, or kFail with the error logged.
int32_t WS_SELECTION(std::span<const double> orderedKm, int32_t i_usecv, float tolerance, int32_t maxCount,
                     int32_t& picked);

// Weights 1/d^2 of the first `picked` ordered distances, normalised to sum 1. A station at the
// site (or so near that its weight overflows) takes the whole weight.
void CAL_INDEX_WT(std::span<const double> orderedKm, int32_t picked, std::vector<float>& weights);

// Weighted elevation and elevation range of the picked stations.
void CAL_PK_ELEVATION(std::span<const float> weights, std::span<const float> elevations, float& weighted, float& range);

// The whole pick on reachable station rows. Writes the record's results and the rows' distance
// slots only when the pick succeeds.
int32_t wspickn_cal(tStationPick& gen, std::span<tStationLocation> stations);

}  // namespace orf_wsp
