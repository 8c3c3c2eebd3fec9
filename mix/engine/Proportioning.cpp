/*
 * Turns the four factors of each mix into weights and volumes per cubic yard, and its regressors
 * into predicted cost and strengths through the fitted coefficients. Both loops over mixes work in
 * two passes: results go to a local buffer and are checked for finiteness, and they are copied
 * into the records only once every mix has passed. A failure therefore logs an error and returns 3
 * with the mixes unchanged.
 */
#include "mix/engine/Proportioning.h"

#include <cmath>
#include <vector>

#include "numeric/errhandler/ORF_ERRHNDLER.h"

namespace orf_vanto {

namespace {

// Unit weight of water (lb/ft3, single precision) and cubic feet per cubic yard.
constexpr double kWaterUnitWeight = 62.42796f;
constexpr double kCubicFeetPerYard = 27.0;

// Weight to absolute volume of water, and back: K is applied in two steps, as the factors.
double per_k(double w) { return w / kWaterUnitWeight / kCubicFeetPerYard; }
double times_k(double v) { return v * kWaterUnitWeight * kCubicFeetPerYard; }

// The ten outputs of one mix, weights then volumes.
struct Proportions {
    float w[5];
    float v[5];
    // Checks the stored floats, so a value that overflows when narrowed from double is caught as
    // well as one spoilt by a division by zero.
    bool finite() const {
        for (int i = 0; i < 5; ++i)
            if (!std::isfinite(w[i]) || !std::isfinite(v[i])) return false;
        return true;
    }
};

}  // namespace

void absvol_proportion(float f, float CM, float p, float wcm, float SGc, float SGp, float SGca, float SGfa, float& Wc,
                       float& Wp, float& Ww, float& Wca, float& Wfa, float& Vc, float& Vp, float& Vw, float& Vca,
                       float& Vfa) {
    const double wc = (1.0 - p) * CM;
    const double wp = static_cast<double>(CM) * p;
    const double ww = static_cast<double>(CM) * wcm;
    const double vc = per_k(wc) / SGc;
    const double vp = per_k(wp) / SGp;
    const double vw = per_k(ww);
    const double paste = vc + vp + vw;
    // Both aggregates share the yard left by the paste. With (1 - f) pounds of fine aggregate to
    // each pound of coarse, dividing the free volume by the volume of that pair gives the coarse
    // weight. For f 0.6, both gravities 2.65 and a paste of 0.279, it is about 2300 lb, with 920
    // lb of fine aggregate.
    const double wca = (1.0 - paste) / (per_k((1.0 - f) / SGfa) + per_k(1.0 / SGca));
    // Takes the volume still free, so the five volumes add up to 1 apart from rounding.
    const double wfa = times_k((1.0 - paste - per_k(wca / SGca)) * SGfa);
    Wc = static_cast<float>(wc);
    Wp = static_cast<float>(wp);
    Ww = static_cast<float>(ww);
    Wca = static_cast<float>(wca);
    Wfa = static_cast<float>(wfa);
    Vc = static_cast<float>(vc);
    Vp = static_cast<float>(vp);
    Vw = static_cast<float>(vw);
    Vca = static_cast<float>(per_k(wca) / SGca);
    Vfa = static_cast<float>(per_k(wfa) / SGfa);
}

int32_t proportion_mixes(int32_t n, const ConstituentView& constituents, t_mix* mixes) {
    const float sgc = constituents(1).spcgrv, sgp = constituents(2).spcgrv;
    const float sgca = constituents(3).spcgrv, sgfa = constituents(4).spcgrv;
    std::vector<Proportions> out(static_cast<std::size_t>(n > 0 ? n : 0));
    for (std::size_t i = 0; i < out.size(); ++i) {
        const t_mix& m = mixes[i];
        Proportions& o = out[i];
        // Slots 0 to 4 are cement, pozzolan, water, coarse and fine aggregate, the order in which
        // predict_apriori_responses reads x_gravimetric.
        absvol_proportion(m.pctcoagg, m.cmnticnt, m.pctcmntma1, m.wcratio, sgc, sgp, sgca, sgfa, o.w[0], o.w[1], o.w[2],
                          o.w[3], o.w[4], o.v[0], o.v[1], o.v[2], o.v[3], o.v[4]);
        if (!o.finite()) {
            orfkv3::LOG_ORFERR("mix proportions are not finite: check the specific gravities and the factor limits",
                               "proportion_mixes", orfkv3::kRoutineError, orfkv3::SeveritySomeFailure);
            return 3;
        }
    }
    for (std::size_t i = 0; i < out.size(); ++i)
        for (int c = 0; c < 5; ++c) {
            mixes[i].x_volumetric[c] = out[i].v[c];
            mixes[i].x_gravimetric[c] = out[i].w[c];
        }
    return 1;
}

int32_t predict_mix_responses(int32_t n, const model_coefficients& coefficients, t_mix* mixes) {
    std::vector<float> y(static_cast<std::size_t>(n > 0 ? n : 0) * kResponses);
    for (std::size_t i = 0; i * kResponses < y.size(); ++i)
        for (int k = 0; k < kResponses; ++k) {
            // Element 0 is the constant term, so regressor j pairs with coefficient j + 1.
            double sum = coefficients[k][0];
            for (int j = 0; j < kRegressors; ++j)
                sum += static_cast<double>(mixes[i].x_regressor[j]) * coefficients[k][j + 1];
            const float value = static_cast<float>(sum);
            if (!std::isfinite(value)) {
                orfkv3::LOG_ORFERR("predicted mix responses are not finite: check the fitted models",
                                   "predict_mix_responses", orfkv3::kRoutineError, orfkv3::SeveritySomeFailure);
                return 3;
            }
            // The three responses of a mix lie side by side: the third response of the second mix
            // is element 1 * 3 + 2 = 5.
            y[i * kResponses + k] = value;
        }
    for (std::size_t i = 0; i * kResponses < y.size(); ++i)
        for (int k = 0; k < kResponses; ++k) mixes[i].*kMixResponses[k] = y[i * kResponses + k];
    return 1;
}

}  // namespace orf_vanto
