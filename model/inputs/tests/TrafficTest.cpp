/*
 * Exercises the traffic loading inputs end to end: the layout of the records handed to the axle
 * conversion library, the conversion between annual ESALs and axle load spectra in both
 * directions, the growth series and the charts. The fixture builds two early-age strategies and a
 * long-term one that names them by key, because the conversion needs the mean of their slab
 * thicknesses. Tests pick the conversion library by setting its path in the shared state, so the
 * path has to be set before an estimate runs. The real library shows that results are consistent,
 * while the fake one keeps the last record it received, which the tests then read back.
 */
#include <gtest/gtest.h>

#include <dlfcn.h>

#include <cstddef>
#include <filesystem>

#include "InputsTestSupport.h"
#include "model/core/mod_UtilityCharts.h"
#include "model/inputs/clsGeometry.h"
#include "model/inputs/clsStrategyInfo.h"
#include "model/inputs/clsTrafficLoading.h"
#include "model/inputs/mod_Traffic.h"

namespace kv3dom {
namespace {

using namespace platform::automation;
using testing::boolProp;
using testing::child;
using testing::InputsTest;
using testing::longProp;
using testing::prop;
using testing::Raised;
using testing::textProp;

// Unit codes as the stored properties hold them; they go in as the third argument of textProp.
constexpr int kInches = 1, kMillimetres = 5, kPsi = 16, kKPa = 19;

// The conversion library receives these records as raw memory, so a member added, moved or resized
// would shift what it reads.
TEST(TrafficRecords, SizesAndOffsets) {
    EXPECT_EQ(sizeof(tTrafficDistribution), 352u);
    EXPECT_EQ(sizeof(tVehicleAxleLoads), 2216u);
    EXPECT_EQ(sizeof(std::array<tVehicleAxleLoads, 5>), 5 * 2216u);
    EXPECT_EQ(sizeof(tTrafficConversion), 2216u);
    EXPECT_EQ(offsetof(tTrafficConversion, xTirePressure), 2208u);
    // The 1080 bytes from here to xTirePressure at 2208 are what 45 bins of 6 four-byte values
    // take.
    EXPECT_EQ(offsetof(tTrafficConversion, xLoadBinsCV), 1128u);
    EXPECT_EQ(offsetof(tTrafficDistribution, xReserved4CV), 348u);
    EXPECT_EQ(offsetof(tVehicleAxleLoads, xLoadBinsCV), 1136u);
    tTrafficConversion t{};
    const auto* start = reinterpret_cast<const char*>(&t) + offsetof(tTrafficConversion, xLoadBins);
    // k is the bin and g the axle group, both counted from 1. A bin's six groups lie side by side,
    // so bin 20, group 4 sits 24 * 19 + 4 * 3 = 468 bytes after the start.
    for (int k : {1, 2, 20, 45})
        for (int g : {1, 4, 6})
            EXPECT_EQ(reinterpret_cast<const char*>(&t.xLoadBins[k - 1][g - 1]), start + 24 * (k - 1) + 4 * (g - 1));
}

class Traffic : public InputsTest {
protected:
    // The child classes are chosen before addStrategy, since the strategies made there use them.
    // Only the two analysis children are faked; with a faked traffic child the cast to
    // clsTrafficLoading below would give null.
    void SetUp() override {
        InputsTest::SetUp();
        resetStrategyChildClasses();  // the real traffic class
        fake(StrategyChild::AnalysisEACRCP);
        fake(StrategyChild::AnalysisLTJPCP);
        sharedState().traffic.library.setPath(AXLECONV_PATH);
        InitTrafficVehicles2();
        // The order matters: the keys KV3ST1 and KV3ST2 loaded below refer to the first two
        // strategies added.
        base = addStrategy(EA_JPCP);
        comparison = addStrategy(EA_JPCP);
        longTerm = addStrategy(LT_JPCP);
        thickness(base, "8", kInches);
        thickness(comparison, "10", kInches);
        // Property 6 is the period of 3 years, 9 and 10 are the keys of the base and comparison
        // strategies, and 17 is the terminal PSI.
        load(*longTerm->strategyInfo(),
             textProp(6, "3") + textProp(9, "KV3ST1") + textProp(10, "KV3ST2") + textProp(17, "2.5"));
        traffic = std::dynamic_pointer_cast<clsTrafficLoading>(longTerm->trafficLoading());
        // A fatal failure in SetUp keeps the test body from running, so the tests can use traffic
        // without checking it.
        ASSERT_TRUE(traffic);
        loadTraffic("1000000");
    }
    static void thickness(const std::shared_ptr<clsStrategy>& s, const std::string& value, int unit) {
        load(*s->geometry(), textProp(1, "12", 2) + textProp(2, value, unit));
    }
    // Builds an array property of n equal elements in the XML form the loader reads.
    static std::string spectrum(int id, int n, const std::string& value = "0") {
        std::string c = child("iDataType", "8") + child("bIsArray", "True");
        for (int i = 0; i < n; ++i) c += "<ArrayElement>" + value + "</ArrayElement>";
        return prop(id, c);
    }
    // The ESALs are passed as text so that a test can also load an empty value, which is different
    // from a zero.
    void loadTraffic(const std::string& esals, const std::string& growthFunction = "1", const std::string& rate = "4") {
        std::string p = boolProp(1, "False") + boolProp(2, "True") + textProp(3, esals) + textProp(4, "120", kPsi) +
                        longProp(7, growthFunction) +
                        prop(9, child("iDataType", "8") + child("iStringID", "125") + child("vValue", rate)) +
                        textProp(10, "300") + textProp(11, "10") + longProp(12, "1");
        // Ids 13, 14 and 19 are the single axle spectra with 20 bins; the tandem and tridem
        // spectra have 45.
        for (int id = 13; id <= 21; ++id) p += spectrum(id, id == 13 || id == 14 || id == 19 ? 20 : 45);
        load(*traffic, p);
    }
    // The index counts from 0, so bin 16 is element 15.
    std::string element(int id, int i) const { return traffic->GetPropValue(id, i).toString(); }
    // Runs one direction of the conversion through the fake library, whose path stays set for the
    // rest of the test. The result is the ESALs, or 0 when the ESALs were the input.
    float fieldAfterFill(bool esalsToSpectra = true) {
        sharedState().traffic.library.setPath(FAKE_AXLECONV_PATH);
        float esals = 0;
        if (esalsToSpectra) traffic->EstimateTraffic();
        else traffic->EstimateESALs(esals);
        return esals;
    }
    // Reads back the last record the fake library received. RTLD_NOLOAD finds the library only if
    // it is already loaded, so a conversion through the fake must have run first. The dlclose
    // gives back just the reference taken here, which is why the returned record can still be read
    // afterwards.
    const tTrafficConversion& sent() {
        void* h = dlopen(FAKE_AXLECONV_PATH, RTLD_NOW | RTLD_NOLOAD);
        EXPECT_TRUE(h);
        auto last = reinterpret_cast<const tTrafficConversion* (*)()>(dlsym(h, "fake_last_conversion"));
        const tTrafficConversion* t = last();
        dlclose(h);
        return *t;
    }
    std::shared_ptr<clsStrategy> base, comparison, longTerm;
    std::shared_ptr<clsTrafficLoading> traffic;
};

TEST_F(Traffic, TheVehicleTable) {
    const auto& vehicles = sharedState().traffic.vehicles;
    // What the vehicles have in common: two axles, 31 percent in the fourth group, and nothing in
    // the lowest bin.
    for (const auto& v : vehicles) {
        EXPECT_EQ(v.xAxleCount, 2.0f);
        EXPECT_EQ(v.xGroupPercent[3], 31);
        for (int g = 0; g < 6; ++g) EXPECT_EQ(v.xLoadBins[0][g], 0);
    }
    EXPECT_EQ(vehicles[0].xLoadBins[1][0], 0);
    // The first filled bin holds the whole cumulative share up to it: 0.209 is also what
    // AcumAxleDistr returns below for 6000.
    EXPECT_NEAR(vehicles[0].xLoadBins[2][0], 0.209, 1e-6);
    // First and last bin, counted from 1, that may be filled in each group. Two neighbouring
    // groups share a range.
    const int ranges[6][2] = {{3, 12}, {3, 12}, {6, 23}, {6, 23}, {8, 29}, {8, 29}};
    for (int g = 0; g < 6; ++g) {
        float sum = 0;
        for (int k = 1; k <= 45; ++k) {
            const float bin = vehicles[4].xLoadBins[k - 1][g];
            sum += bin;
            if (bin != 0) {
                EXPECT_TRUE(k >= ranges[g][0] && k <= ranges[g][1]) << "group " << g + 1 << " bin " << k;
            }
        }
        // The bins are shares of their group, so they add up to 1 within 0.002.
        EXPECT_NEAR(sum, 1, 2e-3);
    }
    EXPECT_FLOAT_EQ(AcumAxleDistr(6474.81f, 5.881f, 6000), 0.209f);
    clearEvents();
    // A zero as the last argument gives 0 and one logged event instead of an exception.
    EXPECT_EQ(AcumAxleDistr(1, 1, 0), 0);
    ASSERT_EQ(events().size(), 1u);
    EXPECT_EQ(events()[0].source, "AcumAxleDistr");
}

TEST_F(Traffic, TheFillSendsTheMeanSlabInInchesAndTheSpectra) {
    // Text that is not a number as a whole is sent as 0; its leading digits are not taken, so this
    // does not become 12.
    traffic->SetPropValue(sTandemSingleAxleLoad, Variant("12abc"), 0);
    traffic->SetPropValue(sTandemDualAxleLoad, Variant("7"), 44);
    fieldAfterFill();
    // The mean of the base slab of 8 inches and the comparison slab of 10.
    EXPECT_FLOAT_EQ(sent().xSlabThickness, 9.0f);
    EXPECT_FLOAT_EQ(sent().xTerminalPSI, 2.5f);
    EXPECT_FLOAT_EQ(sent().xAnnualESALs, 1000000);
    EXPECT_FLOAT_EQ(sent().xTirePressure, 120);
    EXPECT_EQ(sent().iRIGIDFLEX, 2);
    EXPECT_EQ(sent().iSpectraPeriod, 2);
    EXPECT_EQ(sent().xLoadBins[0][2], 0);  // "12abc"
    // Element 44 is bin 45, and the tandem dual spectrum is the fourth group.
    EXPECT_EQ(sent().xLoadBins[44][3], 7);
    // The single axle groups get their variation of 0.1 only up to bin 20, while the tandem group
    // still has it in bin 21.
    EXPECT_FLOAT_EQ(sent().xLoadBinsCV[19][0], 0.1f);
    EXPECT_EQ(sent().xLoadBinsCV[20][0], 0);
    EXPECT_FLOAT_EQ(sent().xLoadBinsCV[20][2], 0.1f);

    // 203.2 mm is 8 inches, so the mean must still be 9. SetUnit turns 120 psi into about 827.4
    // kPa, and the fill has to turn it back; the tolerances allow for the rounding on the way.
    thickness(base, "203.2", kMillimetres);
    traffic->SetUnit(sTirePressure, kKPa, true);
    fieldAfterFill();
    EXPECT_NEAR(sent().xSlabThickness, 9.0f, 1e-5);
    EXPECT_NEAR(sent().xTirePressure, 120, 1e-3);
}

TEST_F(Traffic, StoredBinsAreWholeNumbersAndTheSingleAxlesStopAtBin20) {
    fieldAfterFill();
    EXPECT_EQ(element(sTandemSingleAxleLoad, 0), "13");
    EXPECT_EQ(element(sTandemSingleAxleLoad, 1), "0");
    // The fake's values here fit 100 * bin + group: bin 20 of group 1 gives 2001, and bin 45 of
    // group 6 below gives 4506.
    EXPECT_EQ(element(sSingleSingleAxleLoad, 19), "2001");
    EXPECT_EQ(traffic->GetArrayUDT(sSingleSingleAxleLoad).iNumElements, 20);
    EXPECT_EQ(element(sTridemDualAxleLoad, 44), "4506");
    // Totals are sums of the stored whole numbers of properties 15 and 16, so they match exactly;
    // rounding a total separately could leave it one off.
    for (int i = 0; i < 45; ++i)
        EXPECT_EQ(Val(element(sTandemTotalAxleLoad, i)), Val(element(15, i)) + Val(element(16, i)));
}

TEST_F(Traffic, ARejectedConversionLeavesTheSpectra) {
    traffic->SetPropValue(sTandemSingleAxleLoad, Variant("55"), 3);
    // KV3ST9 names no strategy. The key is not empty, so the estimate goes ahead, and it is the
    // library that turns down the slab of 0.
    load(*longTerm->strategyInfo(),
         textProp(6, "3") + textProp(9, "KV3ST1") + textProp(10, "KV3ST9") + textProp(17, "2.5"));
    clearEvents();
    EXPECT_FALSE(traffic->EstimateTraffic());  // the real library: a slab of 0 is refused
    ASSERT_EQ(events().size(), 1u);
    EXPECT_EQ(events()[0].source, "mod_Traffic.CallTrafficFunctions2");
    EXPECT_EQ(events()[0].description, "True: -2");
    // The spectra are written only after a successful conversion, so the value set above is still
    // there.
    EXPECT_EQ(element(sTandemSingleAxleLoad, 3), "55");
    EXPECT_EQ(sharedState().traffic.conversion.xSlabThickness, 0);

    // Without both keys: false; silently for the model's own estimates (a long-term strategy
    // waits for its second choice), logged with the missing choice for one a user asked for.
    struct MissingCase {
        const char* base;
        const char* comparison;
        // Text the logged description must contain.
        const char* named;
    };
    // With both keys empty, only the base strategy is reported.
    for (const MissingCase& c :
         {MissingCase{"KV3ST1", "", "comparison early-age strategy"},
          MissingCase{"", "KV3ST1", "base early-age strategy"}, MissingCase{"", "", "base early-age strategy"}}) {
        load(*longTerm->strategyInfo(),
             textProp(6, "3") + textProp(9, c.base) + textProp(10, c.comparison) + textProp(17, "2.5"));
        clearEvents();
        EXPECT_FALSE(traffic->EstimateTraffic()) << c.named;
        EXPECT_TRUE(events().empty()) << c.named;
        EXPECT_FALSE(traffic->EstimateTrafficForUser()) << c.named;
        ASSERT_EQ(events().size(), 1u) << c.named;
        EXPECT_EQ(events()[0].source, "clsTrafficLoading.EstimateTraffic");
        EXPECT_NE(events()[0].description.find(c.named), std::string::npos) << events()[0].description;
        EXPECT_EQ(element(sTandemSingleAxleLoad, 3), "55");
    }

    // A missing library: the "CallTrafficFunctions2" event.
    load(*longTerm->strategyInfo(),
         textProp(6, "3") + textProp(9, "KV3ST1") + textProp(10, "KV3ST2") + textProp(17, "2.5"));
    sharedState().traffic.library.setPath(path("libnone.so"));
    clearEvents();
    EXPECT_FALSE(traffic->EstimateTraffic());
    ASSERT_EQ(events().size(), 1u);
    // This source has no module prefix, unlike the refusal above, so the log tells a library that
    // could not be loaded from one that returned an error.
    EXPECT_EQ(events()[0].source, "CallTrafficFunctions2");
}

TEST_F(Traffic, NothingCarriesOverFromAnotherStrategysConversion) {
    // Leaves the shared conversion record filled with the first strategy's values, which the
    // second must not pick up.
    fieldAfterFill();
    EXPECT_EQ(element(sTandemSingleAxleLoad, 0), "13");
    // A second long-term strategy without annual ESALs keeps its spectra.
    auto second = addStrategy(LT_JPCP);
    load(*second->strategyInfo(),
         textProp(6, "3") + textProp(9, "KV3ST1") + textProp(10, "KV3ST2") + textProp(17, "2.5"));
    auto other = std::dynamic_pointer_cast<clsTrafficLoading>(second->trafficLoading());
    // The helpers work on the traffic member, so after the swap they act on the second strategy.
    std::swap(traffic, other);
    loadTraffic("");
    traffic->SetPropValue(sTandemSingleAxleLoad, Variant("77"), 0);
    clearEvents();
    // Without ESALs the estimate stops with one event and leaves the spectra as they were.
    EXPECT_FALSE(traffic->EstimateTraffic());
    EXPECT_EQ(element(sTandemSingleAxleLoad, 0), "77");
    ASSERT_EQ(events().size(), 1u);
    EXPECT_EQ(events()[0].source, "clsTrafficLoading.EstimateTraffic");
    // Spectra to ESALs sends 0 as its unused input.
    EXPECT_FLOAT_EQ(fieldAfterFill(false), 1234.5f);
    // The first conversion put 1000000 in this field, so a 0 shows that it was written anew.
    EXPECT_EQ(sent().xAnnualESALs, 0);
}

TEST_F(Traffic, EstimationOffChangesNothingAndTotalsFollowTheirParts) {
    traffic->SetPropValue(bEstimateSpectra, Variant(false));
    // With estimation off the call still succeeds, although ESALs are loaded and the spectra stay
    // at 0.
    EXPECT_TRUE(traffic->EstimateTraffic());
    EXPECT_EQ(element(sTandemSingleAxleLoad, 0), "0");

    std::vector<Raised> raised;
    auto c = traffic->DataChange.connect([&](int32_t id, const Variant& d, const Variant& i) {
        raised.push_back({id, d, i});
    });
    // Setting a part recomputes its total at the same index: 50 + 150 = 200.
    traffic->SetPropValue(sTandemSingleAxleLoad, Variant("50"), 3);
    traffic->SetPropValue(sTandemDualAxleLoad, Variant("150"), 3);
    EXPECT_EQ(element(sTandemTotalAxleLoad, 3), "200");
    // A total that disagrees with its parts makes a recomputation visible: it would bring back
    // 200.
    traffic->SetPropValue(sTandemTotalAxleLoad, Variant("999"), 3);
    raised.clear();
    traffic->SetPropValue(sTandemDualAxleLoad, Variant("150"), 3);  // the same text: raised, nothing recomputed
    ASSERT_EQ(raised.size(), 1u);
    EXPECT_EQ(raised[0].indexes.toLong(), 3);
    EXPECT_EQ(element(sTandemTotalAxleLoad, 3), "999");

    // The growth function also decides which label the growth rate carries, so the string id has
    // to change both ways.
    traffic->SetPropValue(iGrowthFunction, Variant(int32_t{3}));
    EXPECT_EQ(traffic->GetPropUDT(sGrowthRate).iStringID, 390);
    traffic->SetPropValue(iGrowthFunction, Variant(int32_t{2}));
    EXPECT_EQ(traffic->GetPropUDT(sGrowthRate).iStringID, 125);
    EXPECT_TRUE(raised.back().indexes.isObject());  // scalars carry nothing
}

TEST_F(Traffic, WithTheRealLibraryESALsToSpectraAndBackGiveTheESALsAgain) {
    traffic->SetPropValue(sAnnualESALs, Variant("2500000"));  // estimates at once
    for (int i = 0; i < 20; ++i)
        EXPECT_EQ(Val(element(sSingleTotalAxleLoad, i)), Val(element(13, i)) + Val(element(14, i)));
    for (int i = 0; i < 45; ++i)
        EXPECT_EQ(Val(element(sTridemTotalAxleLoad, i)), Val(element(17, i)) + Val(element(18, i)));
    // A filled bin shows that the sums above did not just compare zeros.
    EXPECT_GT(Val(element(sTandemDualAxleLoad, 15)), 0);
    // Starts at a value no conversion gives, so an output left unwritten fails the comparison
    // below.
    float esals = -1;
    ASSERT_TRUE(traffic->EstimateESALs(esals));
    // Whole-number bins lose a little on the way, so 0.1 percent, here 2500 ESALs, is allowed.
    EXPECT_NEAR(esals, 2500000, 2500000 * 0.001);
}

TEST_F(Traffic, GrowthSeries) {
    using P = std::vector<std::pair<float, float>>;
    // Points are pairs of year and percent of the first year's traffic. Function 1 adds the rate
    // of the first year's traffic from year 2 on, giving 104 and 108, and year 0 repeats the 100.
    EXPECT_EQ(GrowthSeries(1, 3, 0.04f, 0, 0, true), (P{{0, 100}, {1, 100}, {2, 104}, {3, 108}}));
    const P cumulative = GrowthSeries(1, 3, 0.04f, 0, 0, false);
    // The running sum includes year 0: 100 + 100 + 104 + 108 = 412.
    EXPECT_FLOAT_EQ(cumulative[3].second, 412);
    EXPECT_FLOAT_EQ(cumulative[2].second, 304);
    // Function 2 compounds: 100 * 1.1 = 110 in year 2, then 121 in year 3.
    const P compound = GrowthSeries(2, 3, 0.1f, 0, 0, true);
    EXPECT_FLOAT_EQ(compound[2].second, 110);
    EXPECT_FLOAT_EQ(compound[3].second, 121);
    // Function 3 climbs from 100 towards the fourth argument and never falls on the way.
    const P logistic = GrowthSeries(3, 20, 0.3f, 300, 10, true);
    EXPECT_FLOAT_EQ(logistic.front().second, 100);
    EXPECT_NEAR(logistic.back().second, 300, 1e-3);
    for (std::size_t i = 1; i < logistic.size(); ++i) EXPECT_GE(logistic[i].second, logistic[i - 1].second);
    // With the ceiling already at 100, or with a rate of 0 below, the logistic curve stays flat.
    for (const auto& p : GrowthSeries(3, 5, 0.3f, 100, 10, true)) EXPECT_EQ(p.second, 100);
    for (const auto& p : GrowthSeries(3, 5, 0, 300, 10, true)) EXPECT_EQ(p.second, 100);
    EXPECT_EQ(GrowthSeries(1, 0, 0.04f, 0, 0, true), (P{{0, 100}}));
    // An unknown function number gives -9999 in place of a percentage, and its second point stands
    // at 2, not at 1.
    const P other = GrowthSeries(4, 2, 0.04f, 0, 0, true);
    EXPECT_EQ(other[1], (std::pair<float, float>{2, -9999}));
}

TEST_F(Traffic, ChartsOnTheHiddenChart) {
    // The Init and Plot calls draw on this shared chart, so it has to exist before them.
    sharedState().hiddenChart = CreateHiddenChart();
    // Names an existing directory to copy the pictures to for viewing; when it is unset nothing is
    // copied.
    const char* keep = std::getenv("KV3_KEEP_PICTURES");
    loadTraffic("1000000", "3", "30");
    traffic->InitTLGrowthChart(false);
    EXPECT_TRUE(traffic->PlotTLGrowth(false));
    if (keep)
        std::filesystem::copy_file(path("TLGrowthCumulative.png"), std::string(keep) + "/TLGrowthCumulative.png",
                                   std::filesystem::copy_options::overwrite_existing);
    loadTraffic("1000000", "2", "-5");  // a negative rate counts as 0
    traffic->InitTLGrowthChart(true);
    EXPECT_TRUE(traffic->PlotTLGrowth(true));
    // A reference to the chart's own data, so it shows the later plot as well.
    const auto& data = *sharedState().hiddenChart->group(1).Data();
    // A period of 3 years gives the points 0 to 3.
    ASSERT_EQ(data.NumPoints(1), 4);
    EXPECT_DOUBLE_EQ(data.Y(1, 4), 100);
    EXPECT_DOUBLE_EQ(data.X(1, 4), 3);
    EXPECT_DOUBLE_EQ(sharedState().hiddenChart->axis(platform::chart::AxisId::X).DataMax()->Value(), 3);
    EXPECT_DOUBLE_EQ(sharedState().hiddenChart->axis(platform::chart::AxisId::X).Max()->Value(), 3);
    EXPECT_TRUE(std::filesystem::exists(path("TLGrowthAnnual.png")));

    load(*longTerm->strategyInfo(),
         textProp(6, "") + textProp(9, "KV3ST1") + textProp(10, "KV3ST2") + textProp(17, "2.5"));
    traffic->PlotTLGrowth(true);
    EXPECT_EQ(data.NumPoints(1), 1);  // an empty period: the point (0, 100)

    // Estimates the spectra at once, so the bars below have heights.
    traffic->SetPropValue(sAnnualESALs, Variant("2500000"));
    traffic->InitTLSpectraChart(sTandemTotalAxleLoad);
    EXPECT_TRUE(traffic->PlotTLSpectra(sTandemTotalAxleLoad));
    const auto& chart = *sharedState().hiddenChart;
    EXPECT_EQ(chart.header().Text(), "Tandem Axle, Total Load Spectra");
    EXPECT_EQ(chart.group(1).ChartType(), static_cast<int32_t>(platform::chart::ChartType::StackingBar));
    // Series 2 is the dual tire part of the stacked bar, and point 16 is element 15.
    EXPECT_DOUBLE_EQ(chart.group(1).Data()->Y(2, 16), Val(element(sTandemDualAxleLoad, 15)));
    EXPECT_DOUBLE_EQ(chart.group(1).Data()->X(1, 1), 1000);
    EXPECT_TRUE(std::filesystem::exists(path("tandemtotal.png")));
    traffic->InitTLSpectraChart(sTridemSingleAxleLoad);
    traffic->PlotTLSpectra(sTridemSingleAxleLoad);
    // The file name is compared as the plot method spells it.
    EXPECT_TRUE(std::filesystem::exists(path("triedemsingle.png")));
    if (keep)
        for (const char* name : {"tandemtotal.png"})
            std::filesystem::copy_file(path(name), std::string(keep) + "/" + name,
                                       std::filesystem::copy_options::overwrite_existing);
}

}  // namespace
}  // namespace kv3dom
