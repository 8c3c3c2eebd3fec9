/*
 * Builds the 29 trial mixes of a study and estimates their cost and strengths from fixed formulas,
 * without fitted coefficients. trialbatch clears the caller's batches and then runs a chain inside
 * run_reported: the design table picks factor levels, proportion_mixes turns them into weights,
 * the formulas read those weights, and the report prints the result. Each step uses fields stored
 * by the ones before, so the order is fixed, and the first calculation that fails ends the chain
 * with a return of 3.
 */
#include "mix/engine/TrialBatch.h"

#include <bit>
#include <cmath>
#include <vector>

#include "mix/engine/Proportioning.h"
#include "mix/engine/VantoEvents.h"
#include "mix/engine/VantoReports.h"

namespace orf_vanto {

// Columns follow kMixFactors: w/cm ratio, coarse aggregate factor, cementitious content, pozzolan
// share. The 16 corner, 8 face and 5 centre runs must add up to kTrialBatches; a shorter list
// would leave rows of 0, which index below x_level.
const int32_t kTrialDesign[kTrialBatches][kPropFactors] = {
    // Two-level factorial at the limits, factor 1 slowest.
    {1, 1, 1, 1},
    {1, 1, 1, 3},
    {1, 1, 3, 1},
    {1, 1, 3, 3},
    {1, 3, 1, 1},
    {1, 3, 1, 3},
    {1, 3, 3, 1},
    {1, 3, 3, 3},
    {3, 1, 1, 1},
    {3, 1, 1, 3},
    {3, 1, 3, 1},
    {3, 1, 3, 3},
    {3, 3, 1, 1},
    {3, 3, 1, 3},
    {3, 3, 3, 1},
    {3, 3, 3, 3},
    // Axial runs on the faces.
    {1, 2, 2, 2},
    {3, 2, 2, 2},
    {2, 1, 2, 2},
    {2, 3, 2, 2},
    {2, 2, 1, 2},
    {2, 2, 3, 2},
    {2, 2, 2, 1},
    {2, 2, 2, 3},
    // The centre, five times.
    {2, 2, 2, 2},
    {2, 2, 2, 2},
    {2, 2, 2, 2},
    {2, 2, 2, 2},
    {2, 2, 2, 2}};

namespace {

constexpr std::size_t kMostFactors = 4;  // i_propo_max
constexpr std::size_t kBatchRoom = 100;  // i_mixes
constexpr int32_t kReportLevels = 3;

// Constants of the a-priori formulas, single precision.
constexpr double kStrengthIntercept = 51290.0f;
constexpr double kStrengthBase = 23.66f;
constexpr double kCementitiousExponent = 0.000378f;
constexpr double kPozzolanNumerator = 11.5f;
constexpr double kPozzolanConstant = 6.0f;
constexpr double kPozzolanCoefficient = 5.5f;
constexpr double kPozzolanBase = 6.3f;
constexpr double kAggregateExponent = 0.17f;
constexpr double k28DayFactor = std::bit_cast<float>(0x3F7FE780u);
constexpr double kEarlyAgeFactor = 0.358125f;

int32_t fail_generate_cases(std::string_view message) {
    orfkv3::LOG_ORFERR(message, "generate_cases", orfkv3::kRoutineError, orfkv3::SeveritySomeFailure);
    return 3;
}

// Batches 1 to 29: ids and the factor levels of the design.
int32_t generate_cases(std::span<const t_propfactor> factors, int32_t& i_nmixes, std::span<t_mix> batches) {
    // Set ahead of the checks, so the count reads 29 even when one of them fails.
    i_nmixes = kTrialBatches;
    if (factors.size() > kMostFactors) return fail_generate_cases("size(t_propfctotr) > i_propo_max");
    if (batches.size() < kBatchRoom) return fail_generate_cases("i_mixes > size(t_mixestr)");
    for (int i = 0; i < kTrialBatches; ++i) {
        batches[i].mix_id = i + 1;
        // Codes 1 to 3 become indices 0 to 2. Batch 2 is {1, 1, 1, 3}, so it takes x_level[0] of
        // the first three factors and x_level[2] of the pozzolan share.
        for (int j = 0; j < kPropFactors; ++j) batches[i].*kMixFactors[j] = factors[j].x_level[kTrialDesign[i][j] - 1];
    }
    return 1;
}

}  // namespace

int32_t predict_apriori_responses(int32_t n, const ConstituentView& constituents, t_mix* batches) {
    struct Responses {
        float cost, strngea, strng28d;
    };
    std::vector<Responses> out(static_cast<std::size_t>(n > 0 ? n : 0));
    for (std::size_t i = 0; i < out.size(); ++i) {
        const float* w = batches[i].x_gravimetric;
        const double wc = w[0], wp = w[1], ww = w[2], wca = w[3], wfa = w[4];
        // Water has no cost term.
        const double cost = wp * constituents(2).cost + wc * constituents(1).cost + wca * constituents(3).cost +
                            wfa * constituents(4).cost;
        const double cm = wc + wp;
        // With a water ratio of 0.45 and 600 lb of cementitious material the exponent is 0.45 +
        // 0.2268 = 0.6768, which gives about 6027. Narrowing to float here affects the last digits
        // of both strengths.
        const float s =
            static_cast<float>(kStrengthIntercept / std::pow(kStrengthBase, ww / cm + kCementitiousExponent * cm));
        // Without pozzolan the power is 1 and the factor is 11.5 / (6 + 5.5) = 1; at wp / wc =
        // 0.25 it falls to about 0.78.
        const float p = static_cast<float>(
            kPozzolanNumerator / (kPozzolanConstant + kPozzolanCoefficient * std::pow(kPozzolanBase, wp / wc)));
        const double a = std::pow(wfa / wca, kAggregateExponent);
        const double sp = static_cast<double>(s) * p;
        out[i] = {static_cast<float>(cost), static_cast<float>(kEarlyAgeFactor * sp * a),
                  static_cast<float>(k28DayFactor * sp * a)};
        if (!std::isfinite(out[i].cost) || !std::isfinite(out[i].strngea) || !std::isfinite(out[i].strng28d)) {
            orfkv3::LOG_ORFERR("a-priori responses are not finite: check the factor limits", "predict_responses",
                               orfkv3::kRoutineError, orfkv3::SeveritySomeFailure);
            return 3;
        }
    }
    for (std::size_t i = 0; i < out.size(); ++i) {
        batches[i].cost = out[i].cost;
        batches[i].strngea = out[i].strngea;
        batches[i].strng28d = out[i].strng28d;
    }
    return 1;
}

int32_t trialbatch(const char* folder, int32_t i_debug, const ConstituentView& constituents,
                   std::span<const t_propfactor> factors, int32_t& i_nmixes, std::span<t_mix> batches) {
    // Cleared before run_reported looks at the error state, so a call refused because of an
    // earlier error still hands back zeroed batches and a count of 0.
    i_nmixes = 0;
    for (t_mix& m : batches) m = {};
    return run_reported(folder, "trialbatch", i_debug, [&](int32_t unit) {
        if (generate_cases(factors, i_nmixes, batches) != 1) return false;
        if (proportion_mixes(kTrialBatches, constituents, batches.data()) != 1) return false;
        if (predict_apriori_responses(kTrialBatches, constituents, batches.data()) != 1) return false;
        prnt_mix_proportions(unit, kReportLevels, kTrialBatches, constituents, factors.data(), batches.data());
        return true;
    });
}

}  // namespace orf_vanto
