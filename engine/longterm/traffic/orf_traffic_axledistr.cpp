// Axle load spectra from the yearly ESALs: the ESALs spread over the default axle mix and the
// default load distribution of each axle column, scaled so that the spectra give the ESALs back.
#include <cfloat>
#include <cmath>

#include "numeric/errhandler/ORF_ERRHNDLER.h"
#include "engine/longterm/traffic/orf_traffic.h"

namespace orfkv3::traffic {

namespace {

constexpr double kCutOff = 0.001;

// The default axle columns: share of all axles, and the scale (pounds) and shape of the
// cumulative load distribution F(x) = exp(-(scale / x)^shape).
struct DefaultColumn {
    double share;
    double scale;
    double shape;
};
constexpr DefaultColumn kDefaultColumns[kColumns] = {
    {0.33, 6474.81, 5.881},  {0.14, 6474.81, 5.881},   // single axle, single and dual tyres
    {0.08, 13743.38, 6.45},  {0.31, 13743.38, 6.45},   // tandem axle
    {0.01, 19265.31, 7.091}, {0.14, 19265.31, 7.091},  // tridem axle
};

double cumulative(const DefaultColumn& column, double pounds) {
    return std::exp(-std::pow(column.scale / pounds, column.shape));
}

double cut(double value) { return value < kCutOff ? 0.0 : value; }

// The load equivalency factor of each axle group at the middle of each bin.
void ESALS_4_AXLEGRPS(int32_t iRIGIDFLEX, double pt, double SN, double D, double (&lef)[kAxleGroups][kBins]) {
    for (int a = 1; a <= kAxleGroups; ++a) {
        for (int k = 1; k <= kBins; ++k) {
            lef[a - 1][k - 1] = CONVERT2ESAL(iRIGIDFLEX, a, pt, SN, D, 1000.0 + 2000.0 * (k - 1));
            if (ORF_ERR()) {
                APPEND_TRAIL("ESALS_4_AXLEGRPS");
                return;
            }
        }
    }
}

}  // namespace

void DEFAULT_AXLEDISTR(double (&shares)[kColumns], double (&distr)[kBins][kColumns]) {
    for (int j = 0; j < kColumns; ++j) {
        const DefaultColumn& column = kDefaultColumns[j];
        shares[j] = column.share;
        double sum = 0.0;
        double below = 0.0;  // the cut cumulative value at the bin's lower edge
        for (int k = 1; k <= kBins; ++k) {
            const double upper = cut(cumulative(column, 2000.0 * k));
            distr[k - 1][j] = k == 1 ? upper : cut(upper - below);
            below = upper;
            sum += distr[k - 1][j];
        }
        for (auto& bin : distr) bin[j] /= sum;
    }
}

int32_t ESAL2SPECTRA2(const esalcv_parameters& /*parameters*/, const void* /*vehicleAxleLoads*/,
                      esalcv_loading& loading) {
    constexpr const char* kRoutine = "ESAL2SPECTRA2";
    const int32_t surface = loading.iRIGIDFLEX;
    const double pt = loading.xTerminalPSI;
    const double SN = loading.xStructuralNumber;
    const double D = loading.xSlabThickness;
    const double esal = loading.xAnnualESALs;

    if (pt < DBL_EPSILON) {
        LOG_ORFERR("terminal serviceability should be > 0", kRoutine, kRoutineError, SeveritySomeFailure);
        return kNoTerminalServiceability;
    }
    if (surface == idx_esalcvsurf_pcc && D < DBL_EPSILON) {
        LOG_ORFERR("FOR PCC SURFACE, THE PCC THICKNESS SHOULD NOT BE ZERO", kRoutine, kRoutineError,
                   SeveritySomeFailure);
        return kNoSlabThickness;
    }

    double shares[kColumns];
    double distr[kBins][kColumns];
    DEFAULT_AXLEDISTR(shares, distr);
    double lef[kAxleGroups][kBins];
    ESALS_4_AXLEGRPS(surface, pt, SN, D, lef);
    if (ORF_ERR()) {
        APPEND_TRAIL(kRoutine);
        return kUnknownSurface;
    }

    // The ESALs of one axle drawn from the default mix.
    double perAxle = 0.0;
    for (int j = 0; j < kColumns; ++j) {
        for (int k = 0; k < kBins; ++k) perAxle += shares[j] * distr[k][j] * lef[j / 2][k];
    }
    const double axles = esal / perAxle;
    for (int k = 0; k < kBins; ++k) {
        for (int j = 0; j < kColumns; ++j) {
            loading.xLoadBins[k][j] = static_cast<float>(axles * shares[j] * distr[k][j]);
            loading.xLoadBinsCV[k][j] = 1.0f;
        }
    }
    return 1;
}

}  // namespace orfkv3::traffic
