// The traffic module in process, where the error state of the library that links it can be read.
#include <gtest/gtest.h>

#include <cstring>
#include <numeric>
#include <string>

#include "numeric/errhandler/ORF_ERRHNDLER.h"
#include "engine/longterm/traffic/axleconv.h"
#include "engine/longterm/traffic/orf_traffic.h"

namespace orfkv3::traffic {
namespace {

// Copies the text out of the shared error state without its padding, so it can be compared with a
// plain literal.
std::string message() { return std::string(trimmed(orf_err_state().message)); }
std::string trail() { return std::string(trimmed(orf_err_state().trail)); }

// Zeroes the whole record first, so each field not set here is 0. Surface, D and pt are parameters
// because they are the inputs the failure cases vary.
esalcv_loading loading(int32_t surface, float D, float pt) {
    esalcv_loading l;
    std::memset(&l, 0, sizeof l);
    l.iRIGIDFLEX = surface;
    l.xStructuralNumber = 5.0f;
    l.xSlabThickness = D;
    l.xTerminalPSI = pt;
    l.iSpectraPeriod = 2;
    l.xAnnualESALs = 1.0e6f;
    return l;
}

class TrafficModule : public ::testing::Test {
protected:
    void SetUp() override {
        // The error state outlives a single test, so without this reset a failure recorded by one
        // test would show up in the next.
        ERRHNDLR_INI();
        std::memset(&parameters, 0, sizeof parameters);
    }
    esalcv_parameters parameters;
};

TEST_F(TrafficModule, ESAL2SPECTRA2RecordsEachFailureWithItsTrail) {
    struct Case {
        esalcv_loading record;
        int32_t result;
        const char* message;
        const char* trail;
    };
    // Each record breaks one rule only: asphalt with pt 0, concrete with D 0, then surface 3 with
    // a valid pt and D. The last gets past both input checks and fails deeper down, so its trail
    // lists the routines from the innermost outwards.
    const Case cases[] = {
        {loading(1, 10.0f, 0.0f), -1, "terminal serviceability should be > 0", "ESAL2SPECTRA2"},
        {loading(2, 0.0f, 2.5f), -2, "FOR PCC SURFACE, THE PCC THICKNESS SHOULD NOT BE ZERO", "ESAL2SPECTRA2"},
        {loading(3, 10.0f, 2.5f), -3, "iRIGIDFLEX should be either idx_esalcvsurf_asph or idx_esalcvsurf_pcc",
         "CONVERT2ESAL/ESALS_4_AXLEGRPS/ESAL2SPECTRA2"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.message);
        // SetUp runs once per test, not per case, so the previous case's message and trail must be
        // cleared here.
        ERRHNDLR_INI();
        esalcv_loading l = c.record;
        EXPECT_EQ(ESAL2SPECTRA2(parameters, nullptr, l), c.result);
        EXPECT_EQ(message(), c.message);
        EXPECT_EQ(trail(), c.trail);
        EXPECT_EQ(orf_err_state().code, 101);
        EXPECT_EQ(orf_err_state().severity, SeveritySomeFailure);
    }
}

// Its thresholds are the machine epsilon of doubles, not the 1e-8 of SPECTRA2ESAL.
TEST_F(TrafficModule, ESAL2SPECTRA2AcceptsTinyServiceabilityAndThickness) {
    // 1e-9 lies between the double epsilon, about 2.2e-16, and 1e-8, so one value passes here and
    // fails in SPECTRA2ESAL.
    esalcv_loading l = loading(2, 1.0e-9f, 1.0e-9f);
    EXPECT_EQ(ESAL2SPECTRA2(parameters, nullptr, l), 1);
    esalcv_loading s = loading(2, 1.0e-9f, 1.0e-9f);
    EXPECT_EQ(SPECTRA2ESAL(parameters, s), -1);
    // With pt valid, the thickness of 1e-9 is what fails, which shows that pt is checked before D.
    s.xTerminalPSI = 2.5f;
    EXPECT_EQ(SPECTRA2ESAL(parameters, s), -2);
    EXPECT_FALSE(ORF_ERR());  // SPECTRA2ESAL reports through its result only
}

TEST_F(TrafficModule, CONVERT2ESALTakesTheGroupLoadInPounds) {
    EXPECT_NEAR(CONVERT2ESAL(1, 1, 2.5, 5.0, 0.0, 19000.0), 1.238003, 5e-7);
    // The load is that of the whole tandem group. Exact equality holds because surface 1 must give
    // the flexible routine's result unaltered.
    EXPECT_EQ(CONVERT2ESAL(1, 2, 2.5, 5.0, 0.0, 33000.0), CONVERT2EASL_FLEX(2, 2.5, 5.0, 33000.0));
    EXPECT_NEAR(CONVERT2ESAL(2, 3, 2.5, 0.0, 10.0, 45000.0), 1.941333, 5e-7);
    // The 18-kip single axle is the standard axle.
    EXPECT_NEAR(CONVERT2ESAL(1, 1, 2.5, 5.0, 0.0, 18000.0), 1.0, 1e-6);
    EXPECT_NEAR(CONVERT2ESAL(2, 1, 2.5, 0.0, 10.0, 18000.0), 1.0, 1e-6);
    EXPECT_FALSE(ORF_ERR());
    // An unknown surface yields 0.0 and also records an error, so the clean-state check has to
    // come before this call.
    EXPECT_EQ(CONVERT2ESAL(0, 1, 2.5, 5.0, 10.0, 18000.0), 0.0);
    EXPECT_EQ(trail(), "CONVERT2ESAL");
}

TEST_F(TrafficModule, DefaultDistributionsSumToOneAndSharesTo101Percent) {
    double shares[kColumns];
    double distr[kBins][kColumns];
    DEFAULT_AXLEDISTR(shares, distr);
    EXPECT_NEAR(std::accumulate(std::begin(shares), std::end(shares), 0.0), 1.01, 1e-12);
    for (int j = 0; j < kColumns; ++j) {
        double sum = 0.0;
        for (const auto& bin : distr) {
            // A bin is either empty or holds at least 0.001, so no tiny remainders are left in the
            // table.
            EXPECT_TRUE(bin[j] == 0.0 || bin[j] >= 0.001) << "column " << j + 1;
            sum += bin[j];
        }
        EXPECT_NEAR(sum, 1.0, 1e-12) << "column " << j + 1;
    }
    for (int k = 0; k < kBins; ++k) EXPECT_EQ(distr[k][0], distr[k][1]);
}

// The exports clear the library's error state first, so a failure left by an earlier call does
// not decide the next one.
TEST_F(TrafficModule, EveryExportStartsWithAClearedErrorState) {
    LOG_ORFERR("left over", "earlier", 101, SeveritySomeFailure);
    esalcv_loading l = loading(1, 0.0f, 2.5f);
    // The leading :: picks the global export, which takes pointers, over the namespace function,
    // which takes references. A D of 0 is accepted because the surface is asphalt.
    EXPECT_EQ(::ESAL2SPECTRA2(&parameters, nullptr, &l), 1);
    EXPECT_EQ(message(), "");

    // Planted again because the export above has already cleared the first one.
    LOG_ORFERR("left over", "earlier", 101, SeveritySomeFailure);
    EXPECT_EQ(::SPECTRA2ESAL(&parameters, &l), 1);
    EXPECT_EQ(trail(), "");
}

}  // namespace
}  // namespace orfkv3::traffic
