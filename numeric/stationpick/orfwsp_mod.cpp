/*
 * Ranks weather stations by great-circle distance from a site, decides how many of the nearest to
 * keep, and weights those by inverse squared distance. wspickn_cal drives the work: it turns the
 * coordinates into ordered distances, gets a count from WS_SELECTION, weights from CAL_INDEX_WT
 * and elevations from CAL_PK_ELEVATION. The intermediate vectors live in one module-wide object,
 * so two calls must not overlap. Results reach the caller's record and rows only after the last
 * step that can fail.
 */
#include "numeric/stationpick/orfwsp_mod.h"

#include <algorithm>
#include <cmath>
#include <numeric>

#include "numeric/errhandler/ORF_ERRHNDLER.h"

namespace orf_wsp {

namespace {

// Returns kFail so that a caller can log and leave in one return statement.
int32_t fail(std::string_view message, int32_t code) {
    orfkv3::LOG_ORFERR(message, kNameWspickn, code, orfkv3::SeveritySomeFailure);
    return kFail;
}

// Relative change of the spread against the spread of three; no spread of three means any
// spread that appears is a change beyond every tolerance.
float relative_change(float s3, float sk) {
    if (s3 == 0.0f) return sk == 0.0f ? 0.0f : INFINITY;
    return std::fabs(s3 - sk) / s3;
}

// Working data of one call, kept by the module and cleared at the start of every call, so that
// a fault inside a call (which skips destructors) leaves nothing behind.
struct WorkingData {
    std::vector<double> distance;  // km, by station number
    std::vector<int32_t> order;    // station indexes by ascending distance
    std::vector<double> orderedKm;
    std::vector<float> weights;
    std::vector<float> elevations;
    void clear() {
        distance.clear();
        order.clear();
        orderedKm.clear();
        weights.clear();
        elevations.clear();
    }
};
WorkingData g_work;

}  // namespace

double CAL_DECIMAL_LATTLONG(float degrees, float minutes, float seconds) {
    double decimal = std::fabs(static_cast<double>(degrees)) + static_cast<double>(minutes) / 60.0 +
                     static_cast<double>(seconds) / 3600.0;
    // The sign goes on after the parts are summed, so -10, 30, 0 becomes -10.5 degrees and not
    // -9.5.
    if (degrees < 0.0f) decimal = -decimal;
    return decimal * kPi / 180.0;
}

double great_circle_km(double latSite, double lonSite, double lat, double lon) {
    double c = std::sin(latSite) * std::sin(lat) + std::cos(latSite) * std::cos(lat) * std::cos(lon - lonSite);
    // Rounding can push the cosine just past 1 for a station at the site.
    c = std::clamp(c, -1.0, 1.0);
    return kEarthRadiusKm * std::acos(c);
}

// Needs k of at least 2, for the divisor k - 1, and no more than the number of distances, because
// first(k) does not check its range.
float CAL_SD_CV(std::span<const double> orderedKm, int32_t k, int32_t i_usecv) {
    const auto first = orderedKm.first(static_cast<std::size_t>(k));
    const double mean = std::accumulate(first.begin(), first.end(), 0.0) / k;
    double squares = 0.0;
    for (double d : first) squares += (d - mean) * (d - mean);
    // The divisor stands outside the root: 10, 20, 30 has squares summing to 200 and gives 14.14 /
    // 2 = 7.07.
    double spread = std::sqrt(squares) / (k - 1);
    // A mean of zero means that the k stations are all at the site; the spread is then 0 instead
    // of 0 / 0.
    if (i_usecv == 2) spread = mean == 0.0 ? 0.0 : spread / mean;
    return static_cast<float>(spread);
}

// Expects at least three ascending distances, which wspickn_cal checks beforehand, because the
// spread of three is the yardstick for every later count.
int32_t WS_SELECTION(std::span<const double> orderedKm, int32_t i_usecv, float tolerance, int32_t maxCount,
                     int32_t& picked) {
    if (i_usecv != 1 && i_usecv != 2) return fail("undefined i_usecv", orfkv3::kRoutineError);
    const auto n = static_cast<int32_t>(orderedKm.size());
    const float s3 = CAL_SD_CV(orderedKm, 3, i_usecv);
    // This value stands when the loop finds no jump. With a maximum below 4 the loop does not run
    // and k is 3.
    int32_t k = std::max(maxCount, 3);
    for (int32_t next = 4; next <= maxCount; ++next) {
        // Reached only while no jump has been found, so a maximum above n is accepted when the
        // spread jumps in time.
        if (next > n) return fail("the spread loop needs more stations than were given", orfkv3::kRoutineError);
        const float sk = CAL_SD_CV(orderedKm, next, i_usecv);
        // For 10, 20, 30, 100 the spread goes from 7.07 to 23.57, a change of 2.33; with a
        // tolerance of 0.2 that sets k to 4. The margin keeps float rounding from counting as a
        // jump.
        if (relative_change(s3, sk) - tolerance > kSpreadMargin) {
            k = next;
            break;
        }
    }
    // Only k - 1 stations are candidates, which leaves out the one that made the spread jump. A
    // NaN distance fails the comparison and ends the walk too.
    int32_t passed = 0;
    while (passed < k - 1 && orderedKm[static_cast<std::size_t>(passed)] <= kLimitKm) ++passed;
    // The nearest station is kept even when it lies beyond the limit, so the later steps have at
    // least one to weight.
    picked = std::max(passed, 1);
    if (picked > WSP_MAX_SELECTED)
        return fail("i_num_selected > 10 and exceeds the size of i_selected_indexes(10)", 103);
    return kOk;
}

void CAL_INDEX_WT(std::span<const double> orderedKm, int32_t picked, std::vector<float>& weights) {
    weights.assign(static_cast<std::size_t>(picked), 0.0f);
    for (std::size_t j = 0; j < weights.size(); ++j) {
        const float d = static_cast<float>(orderedKm[j]);
        // A distance of 0 gives infinity here, which the check on the sum picks up; dividing by
        // that sum would turn the weight into NaN.
        weights[j] = 1.0f / (d * d);
    }
    const float sum = std::accumulate(weights.begin(), weights.end(), 0.0f);
    if (!std::isfinite(sum)) {
        // The nearest station is at the site: it takes the whole weight.
        std::fill(weights.begin(), weights.end(), 0.0f);
        weights[0] = 1.0f;
        return;
    }
    for (float& w : weights) w /= sum;
}

// Both spans must have the same length and hold at least one entry, since the minimum and maximum
// are dereferenced.
void CAL_PK_ELEVATION(std::span<const float> weights, std::span<const float> elevations, float& weighted,
                      float& range) {
    weighted = 0.0f;
    for (std::size_t j = 0; j < weights.size(); ++j) weighted += weights[j] * elevations[j];
    const auto [lo, hi] = std::minmax_element(elevations.begin(), elevations.end());
    range = *hi - *lo;
}

int32_t wspickn_cal(tStationPick& gen, std::span<tStationLocation> stations) {
    g_work.clear();
    // Plain references (not a structured binding): the sort's lambda captures them.
    std::vector<double>& distance = g_work.distance;
    std::vector<int32_t>& order = g_work.order;
    std::vector<double>& orderedKm = g_work.orderedKm;
    std::vector<float>& weights = g_work.weights;
    std::vector<float>& elevations = g_work.elevations;
    const auto n = static_cast<int32_t>(stations.size());
    if (n < kMinStations) return fail("at least 3 weather stations are needed", orfkv3::kRoutineError);

    const double latSite = CAL_DECIMAL_LATTLONG(gen.x_site_lat[0], gen.x_site_lat[1], gen.x_site_lat[2]);
    const double lonSite = CAL_DECIMAL_LATTLONG(gen.x_site_lon[0], gen.x_site_lon[1], gen.x_site_lon[2]);
    distance.resize(stations.size());
    for (std::size_t i = 0; i < stations.size(); ++i) {
        const tStationLocation& s = stations[i];
        distance[i] = great_circle_km(latSite, lonSite, CAL_DECIMAL_LATTLONG(s.x_lat_deg, s.x_lat_min, s.x_lat_sec),
                                      CAL_DECIMAL_LATTLONG(s.x_lon_deg, s.x_lon_min, s.x_lon_sec));
    }

    // Ascending by distance; equal distances keep the station order; uncomputable ones go last.
    order.resize(stations.size());
    std::iota(order.begin(), order.end(), 0);
    // NaN needs its own branches because a plain < on it would break the strict weak ordering that
    // the sort requires.
    std::stable_sort(order.begin(), order.end(), [&](int32_t a, int32_t b) {
        const double da = distance[static_cast<std::size_t>(a)], db = distance[static_cast<std::size_t>(b)];
        if (std::isnan(da)) return false;
        return std::isnan(db) || da < db;
    });
    orderedKm.resize(stations.size());
    for (std::size_t i = 0; i < order.size(); ++i) orderedKm[i] = distance[static_cast<std::size_t>(order[i])];
    // NaN sorts last, so a NaN in front means that no distance could be computed.
    if (std::isnan(orderedKm[0]))
        return fail("station distances cannot be computed for the site", orfkv3::kRoutineError);

    int32_t picked = 0;
    if (WS_SELECTION(orderedKm, gen.i_usecv, gen.x_tolerance, gen.i_max_stations, picked) != kOk) return kFail;

    CAL_INDEX_WT(orderedKm, picked, weights);
    // Weights fall with distance, so only the last can be the smallest. For 10, 50, 200 km the
    // third weighs 0.0024 and is dropped, and the others are reweighted to 0.9615 and 0.0385
    // before the next test.
    while (picked > 1 && weights[static_cast<std::size_t>(picked - 1)] < kWeightFloor) {
        --picked;
        CAL_INDEX_WT(orderedKm, picked, weights);
    }

    elevations.resize(static_cast<std::size_t>(picked));
    for (std::size_t j = 0; j < elevations.size(); ++j)
        elevations[j] = stations[static_cast<std::size_t>(order[j])].x_elevation;
    float weighted = 0.0f, range = 0.0f;
    CAL_PK_ELEVATION(weights, elevations, weighted, range);
    if (gen.i_elev_unit == kElevUnitFeet) {
        // Both elevation results follow the record's unit.
        weighted *= kFeetPerMetre;
        range *= kFeetPerMetre;
    }

    // Distances stay in kilometres until here because the 300 km limit is applied to them.
    const double distanceScale = gen.i_dist_unit == kDistUnitMile ? kMilesPerKm : 1.0;
    // Every input row gets its distance, picked or not.
    for (std::size_t i = 0; i < stations.size(); ++i)
        stations[i].x_spare = static_cast<float>(distance[i] * distanceScale);
    gen.i_num_selected = picked;
    for (std::size_t j = 0; j < static_cast<std::size_t>(picked); ++j) {
        // order holds 0-based indexes and the record 1-based numbers. Slots past the picked count
        // keep their old contents.
        gen.i_selected_indexes[j] = order[j] + 1;
        gen.x_weights[j] = weights[j];
    }
    gen.x_elevation = weighted;
    gen.x_elevation_range = range;
    return kOk;
}

}  // namespace orf_wsp
