// ESALs from axle load spectra, with the coefficient of variation of the ESALs estimated from
// those of the counts, of the structural number or slab thickness and of the terminal
// serviceability.
#include <cmath>

#include "engine/longterm/traffic/LoadEquivalency.h"
#include "engine/longterm/traffic/MonthShare.h"
#include "engine/longterm/traffic/orf_traffic.h"

namespace orfkv3::traffic {

int32_t SPECTRA2ESAL(const esalcv_parameters& parameters, esalcv_loading& loading) {
    const int32_t surface = loading.iRIGIDFLEX;
    const double pt = loading.xTerminalPSI;
    const bool rigid = surface == idx_esalcvsurf_pcc;
    const double S = rigid ? loading.xSlabThickness : loading.xStructuralNumber;
    const double sCV = rigid ? loading.xSlabThicknessCV : loading.xStructuralNumberCV;

    if (pt < kSmallestAccepted) return -1;
    if (rigid && S < kSmallestAccepted) return -2;
    const SurfaceCoefficients* c = surface_coefficients(surface);
    if (c == nullptr) return -3;
    if (loading.iSpectraPeriod != 1 && loading.iSpectraPeriod != 2) return -4;

    // Daily counts of one month become annual counts: the days of the month over its share.
    double toAnnual = 1.0;
    if (loading.iSpectraPeriod == 1) {
        MonthShare m{};
        switch (month_share(parameters, loading.iSpectraMonth, m)) {
        case MonthShareResult::Ok: break;
        case MonthShareResult::MonthOutOfRange: return kSpectraMonthOutOfRange;
        case MonthShareResult::NoPercentage:
        case MonthShareResult::NoDays: return kSpectraMonthWithoutTraffic;
        }
        toAnnual = m.days / m.share;
    }

    // The counts and their variances, annual; the variance of a count follows its conversion.
    double n[kBins][kColumns];
    double varN[kBins][kColumns];
    for (int k = 0; k < kBins; ++k) {
        for (int j = 0; j < kColumns; ++j) {
            n[k][j] = static_cast<double>(loading.xLoadBins[k][j]) * toAnnual;
            varN[k][j] = square(n[k][j] * static_cast<double>(loading.xLoadBinsCV[k][j]));
        }
    }
    const double varS = square(S * sCV);
    const double varPt = square(pt * static_cast<double>(loading.xTerminalPSICV));

    double esal = 0.0;
    double variance = 0.0;
    for (int a = 1; a <= kAxleGroups; ++a) {
        const int single = 2 * a - 2;  // column 2a-1, single tyres
        const int dual = 2 * a - 1;    // column 2a, dual tyres
        for (int k = 0; k < kBins; ++k) {
            const double loadKips = 2.0 * (k + 1) - 1.0;
            const LoadEquivalency f = load_equivalency(*c, a, pt, S, loadKips);
            const double varLef = lef_variance(*c, f, pt, S, varPt, varS);
            const double ns = n[k][single];
            const double nd = n[k][dual];
            esal += f.lef * ns + f.lef * nd;
            variance += (ns * ns + nd * nd) * varLef + f.lef * f.lef * (varN[k][single] + varN[k][dual]);
        }
    }

    loading.xAnnualESALs = static_cast<float>(esal);
    // No ESALs (every count zero) have no spread.
    loading.xAnnualESALsCV = esal == 0.0 ? 0.0f : static_cast<float>(std::sqrt(variance) / esal);
    return 1;
}

}  // namespace orfkv3::traffic
