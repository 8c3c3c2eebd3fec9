// The moisture half of module ORF_MOIST: the monthly suction and moisture model of the base and
// the subgrade and its hourly expansion over the year.
#include <algorithm>
#include <cstdio>
#include <string_view>

#include "engine/calendar/Calendar.h"
#include "engine/models/MachineNumbers.h"
#include "engine/models/ModelDebugFile.h"
#include "engine/models/ModelSupport.h"
#include "engine/models/ov_moist.h"
#include "engine/models/sbsupport.h"
#include "numeric/errhandler/ORF_ERRHNDLER.h"

namespace orfkv3 {

namespace {

using namespace models;

// Soil-group properties. The base and subgrade values of w1 and dw are equal, but each layer
// reads its own.
struct SoilGroup {
    float w1Base, dwBase, w1Subgrade, dwSubgrade;
    float hs;  // pivot suction
    float dx;  // greatest rise above the pivot moisture
    float F;   // selector of the reference-suction relation
};

constexpr SoilGroup kSoilGroups[9] = {
    {10.0f, 2.0f, 10.0f, 2.0f, 1.8f, 0.2f, 5.0f},     {10.0f, 3.0f, 10.0f, 3.0f, 2.5f, 1.0f, 10.0f},
    {12.0f, 4.0f, 12.0f, 4.0f, 2.7f, 2.4f, 25.0f},    {12.0f, 4.0f, 12.0f, 4.0f, 2.9f, 4.4f, 30.0f},
    {12.0f, 4.0f, 12.0f, 4.0f, 2.4f, 0.3f, 5.0f},     {40.0f, 7.0f, 40.0f, 7.0f, 2.8f, 2.2f, 20.0f},
    {65.0f, 20.0f, 65.0f, 20.0f, 3.0f, 5.3f, 30.0f},  {40.0f, 20.0f, 40.0f, 20.0f, 3.2f, 8.4f, 40.0f},
    {65.0f, 40.0f, 65.0f, 40.0f, 3.5f, 26.2f, 70.0f},
};

// Soil group (1 to 9) of a USC class 1 to 41: groups by the upper end of each class range.
int32_t soil_group_of_usc(int32_t usc) {
    struct Range {
        int32_t last;
        int32_t group;
    };
    constexpr Range kRanges[] = {{6, 1},  {13, 2}, {16, 3}, {19, 5}, {23, 3},
                                 {26, 4}, {29, 6}, {30, 7}, {34, 8}, {41, 9}};
    for (const Range& r : kRanges)
        if (usc <= r.last) return r.group;
    return 0;
}

// Suction at which the moisture line reaches 0.
constexpr double kZeroMoistureSuction = widened(5.5f);

// The residual moisture of a soil dried by an arid climate, percent. The moisture line falls to
// zero at suction 5.5, which the reference suction of arid sites passes (a Thornthwaite index
// below about -53 for the soils of F >= 40, the bound bases among them); a soil in the field keeps
// its hygroscopic water. The floor is the lowest moisture at which the thermal model of the same
// layers stays physical: its conductivity of fine soils, (0.9 ln w - 0.2) 10^(0.01 gamma_d) / 12,
// is positive only above w = e^(0.2 / 0.9) = 1.249 %.
constexpr double kResidualMoisture = 1.25;

// Days of the months of the hourly table's year: always 366 days, February 29.
constexpr int32_t days_of_month(int month) { return calendar::i_lengthmonths[month] + (month == 1 ? 1 : 0); }

// Reference suction h0 of a layer from the Thornthwaite index.
double reference_suction(bool subgrade, int32_t usc, float F, double tmi) {
    if ((subgrade && usc == 9) || F >= 40.0f)
        return tmi <= -widened(5.98f) ? widened(3.23f) - widened(0.043f) * tmi : widened(3.4f) - widened(0.0118f) * tmi;
    if (F <= 6.0f) return tmi < -widened(12.5f) ? widened(1.69f) - widened(0.0141f) * tmi : widened(1.86f);
    return tmi <= -widened(0.5f) ? widened(2.5f) - widened(0.0251f) * tmi : widened(2.46f) - widened(0.0062f) * tmi;
}

// Moisture (percent) at suction x of a layer of the group, on the soil group's moisture line.
double moisture_line(bool subgrade, const SoilGroup& g, double x) {
    const double w1 = subgrade ? g.w1Subgrade : g.w1Base;
    const double dw = subgrade ? g.dwSubgrade : g.dwBase;
    const double hs = g.hs;
    const double dx = g.dx;
    const double a = w1 - dw;
    const double b = a + dx;
    if (x >= hs) return a * (x - kZeroMoistureSuction) / (hs - kZeroMoistureSuction);
    const double y = (x - hs) / (1.0 - hs);
    const double limit = hs + (1.0 - hs) * dx / dw;
    if (!subgrade && b >= w1) return x <= 1.0 ? b : a + dx * y;
    if (x <= limit) return b;
    return b < w1 ? a + dw * y : a + dx * y;
}

// Moisture (percent) at suction x, never below the residual moisture of a dry soil.
double moisture_of_suction(bool subgrade, const SoilGroup& g, double x) {
    const double w = moisture_line(subgrade, g, x);
    return w < kResidualMoisture ? kResidualMoisture : w;
}

// A bound base (base types 1 to 6) is modelled as this USC class.
constexpr int32_t kBoundBaseUsc = 31;

}  // namespace

void MOIST_SBSG(const general& t_gen, int32_t ib_pavedshoulder, int32_t i_uscbase, int32_t i_uscsubgrade, double tmi,
                std::span<const double, 12> rainfall, monthly_series sbmois, monthly_series sgmois,
                monthly_series sbsuct, monthly_series sgsuct) {
    constexpr const char* kRoutine = "sbsg_moist";
    ModelDebugFile debugFile;
    if (!debugFile.start(t_gen, kRoutine)) return;
    for (monthly_series v : {sbmois, sgmois, sbsuct, sgsuct}) std::fill(v.begin(), v.end(), 0.0);

    // Step "cal_min_max_ave_rainfall".
    const auto [minIt, maxIt] = std::minmax_element(rainfall.begin(), rainfall.end());
    const double rmin = *minIt;
    const double rmax = *maxIt;
    const double ravg = (rmax + rmin) * 0.5;

    auto stop = [&](const char* message, const char* step) {
        fail(message, step);
        APPEND_TRAIL(kRoutine);
        debugFile.close(kExitOwnError);
    };

    for (int layer = 1; layer <= 2; ++layer) {
        const bool subgrade = layer == 2;
        const int32_t usc = subgrade ? i_uscsubgrade : i_uscbase;
        // Step "assign_soil_prop".
        const int32_t group = usc >= 1 && usc <= 41 ? soil_group_of_usc(usc) : 0;
        if (group == 0) return stop("org aashto index is not correct", "assign_soil_prop");
        const SoilGroup& g = kSoilGroups[group - 1];
        // Step "cal_ref_suction".
        const double h0 = reference_suction(subgrade, usc, g.F, tmi);
        // Step "cal_var_suction".
        double amplitude = 0.0;
        switch (ib_pavedshoulder) {
        case 1: amplitude = widened(0.25f); break;
        case 2: amplitude = 0.5; break;
        default: return stop("ib_pavedshoulder is undefined", "cal_var_suction");
        }
        monthly_series suction = subgrade ? sgsuct : sbsuct;
        monthly_series moisture = subgrade ? sgmois : sbmois;
        for (std::size_t m = 0; m < 12; ++m) {
            const double r = rainfall[m];
            double h = h0;
            if (r > ravg) h = h0 - amplitude * (r - ravg) / (rmax - ravg);
            else if (r < ravg) h = h0 + amplitude * (ravg - r) / (ravg - rmin);
            suction[m] = h;
            moisture[m] = moisture_of_suction(subgrade, g, h);
        }
    }
    if (std::FILE* f = debugFile.file()) {
        std::fprintf(f, " month  rainfall  base suction  base moisture  subgrade suction  subgrade moisture\n");
        for (std::size_t m = 0; m < 12; ++m)
            std::fprintf(f, "%6zu %9.3f %13.4f %14.4f %17.4f %18.4f\n", m + 1, rainfall[m], sbsuct[m], sbmois[m],
                         sgsuct[m], sgmois[m]);
    }
    debugFile.close(kExitNoError);
}

void MOISTSBSG_DRV(const general& t_gen, int32_t i_shouldertype, std::span<const subbase_subgrade> t_sbsg,
                   const slab_support& t_suprt, const enviroment_info& env, const monthly_weatherdata& monthly,
                   hourly_series d_sbmois, hourly_series d_sgmois, hourly_series d_sbsuct, hourly_series d_sgsuct) {
    constexpr const char* kRoutine = "moistsbsg_drv";
    for (hourly_series v : {d_sbmois, d_sgmois, d_sbsuct, d_sgsuct}) std::fill(v.begin(), v.end(), 0.0);
    ModelDebugFile debugFile;
    if (!debugFile.start(t_gen, kRoutine)) return;
    auto stop = [&](const char* message) {
        fail(message, kRoutine);
        debugFile.close(kExitOwnError);
    };
    auto stopAfterCall = [&]() {
        APPEND_TRAIL(kRoutine);
        debugFile.close(kExitCalledError);
    };

    int32_t paved = 0;
    switch (i_shouldertype) {
    case 1: paved = 2; break;
    case 2:
    case 3:
    case 4: paved = 1; break;
    default: return stop("undefined i_shouldertype");
    }
    // The USC class of a soil entry: false (the file closed) on a failure.
    auto soilClass = [&](const subbase_subgrade& soil, int32_t& usc) {
        switch (soil.i_classidx) {
        case 1:
            usc = AASHTO_2_USC(soil.i_aashtoidx);
            if (!ORF_ERR()) return true;
            stopAfterCall();
            return false;
        case 2: usc = soil.i_uscidx; return true;
        case 3: stop("soil class idx_classusr is not supported now"); return false;
        default: stop("t_sbsg(idx_sbsginst_sg)%i_classidx"); return false;
        }
    };
    int32_t uscBase = 0;
    if (t_suprt.i_layertype >= 1 && t_suprt.i_layertype <= 6) {
        uscBase = kBoundBaseUsc;
    } else if (t_suprt.i_layertype >= 7 && t_suprt.i_layertype <= 10) {
        if (!soilClass(t_sbsg[0], uscBase)) return;
    } else {
        return stop("undefined t_suprt%i_layertype");
    }
    int32_t uscSubgrade = 0;
    if (!soilClass(t_sbsg[1], uscSubgrade)) return;

    const double tmi = env.i_thornthwaite;
    double rainfall[12];
    for (int m = 0; m < 12; ++m) rainfall[m] = monthly.x_data[m][6];

    double sbmois[12], sgmois[12], sbsuct[12], sgsuct[12];
    MOIST_SBSG(t_gen, paved, uscBase, uscSubgrade, tmi, rainfall, sbmois, sgmois, sbsuct, sgsuct);
    if (orf_err_state().code != 0) {
        debugFile.close(kExitCalledError);
        return;
    }

    std::size_t hour = 0;
    for (int m = 0; m < 12; ++m) {
        for (int32_t h = 0; h < days_of_month(m) * 24; ++h, ++hour) {
            d_sbmois[hour] = sbmois[m];
            d_sgmois[hour] = sgmois[m];
            d_sbsuct[hour] = sbsuct[m];
            d_sgsuct[hour] = sgsuct[m];
        }
    }
    // With the residual moisture as floor, only a suction of no number (a Thornthwaite index or a
    // rainfall of no number) leaves a layer without moisture; the message names the site's climate.
    const auto dry = [&](const char* layer) {
        char text[200];
        std::snprintf(text, sizeof text,
                      "the %s has no moisture at the site's climate (Thornthwaite index %d): check the site's "
                      "Thornthwaite index and monthly rainfall",
                      layer, env.i_thornthwaite);
        stop(text);
    };
    for (std::size_t i = 0; i < d_sbmois.size(); ++i) {
        if (!(d_sbmois[i] >= kEpsilonDouble)) return dry("subbase");
        if (!(d_sgmois[i] >= kEpsilonDouble)) return dry("subgrade");
    }
    debugFile.close(kExitNoError);
}

}  // namespace orfkv3
