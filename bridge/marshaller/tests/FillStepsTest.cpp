// The fill steps on a fake strategy: what each record holds when the engine is called.
#include <sys/stat.h>

#include <cmath>

#include "bridge/marshaller/tests/StrategyFixture.h"
#include "platform/automation/Handles.h"

namespace KV3WrapperZEHA::testing {
namespace {

using platform::automation::Variant;

// Builds fake strategies, changes a few of their properties, runs them through the wrapper and
// reads back by field name the argument records that the fake engine kept. Status 1 means the
// engine ran; status 3 with an empty run list means a fill step failed first. The fake engine and
// the event log are shared state, so a test with several runs assigns a fresh Engine, and often a
// fresh log, before the next one. Where a half-filled record matters, the test calls runFillStep
// on its own MarshalContext instead, because the wrapper clears its records when a run ends.
class FillStepsTest : public StrategyFixture {};

// --- General and analysis information ---------------------------------------------------

TEST_F(FillStepsTest, AReleaseBuildWritesNoDebugFilesForEveryRunKind) {
    // Types 3 and 1 go through one engine run each, type 5 through two, so the inner loop checks
    // the flag in whichever runs were recorded.
    for (const int32_t type : {3, 1, 5}) {
        SCOPED_TRACE(type);
        fakeEngine() = fake_engine::Engine{};
        const FakePtr strategy = type == 5 ? longTerm() : earlyAge("S" + std::to_string(type), type);
        EXPECT_EQ(run(strategy, true), 1);
        for (std::size_t r = 0; r < fakeEngine().runs.size(); ++r)
            EXPECT_EQ(record(ArgGeneral, "general", r).i("i_dbug_prt"), 1);
    }
    // Without the release build the developer input decides.
    fakeEngine() = fake_engine::Engine{};
    // The second argument of run is the release build flag. Leaving it out lets the developer
    // input through, which gives 2 instead of the forced 1.
    EXPECT_EQ(run(earlyAge("D", 3)), 1);
    EXPECT_EQ(record(ArgGeneral, "general").i("i_dbug_prt"), 2);
}

TEST_F(FillStepsTest, AnEarlyAgeRunDescribesItselfAndItsHost) {
    EXPECT_EQ(run(earlyAge("EA", 3)), 1);
    const RecordView g = record(ArgGeneral, "general");
    // The folder is the first field of the record, plain text without a terminator, so exactly the
    // 19 bytes of the expected path are compared.
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(fakeEngine().runs[0][ArgGeneral].data()), 19),
              "/projects/pavement/");
    // The record does not hold the strategy type itself: type 3 becomes analysis type 1, type 1
    // becomes 2, and type 5 stays 5.
    EXPECT_EQ(g.i("i_analysistype"), 1);
    EXPECT_EQ(g.i("i_analysis_level"), 3);
    EXPECT_FLOAT_EQ(g.r("x_reliability"), 90.0f);
    // Only a lower bound is checked for the handle. A field left unwritten would be 0 and fail
    // here.
    EXPECT_GE(g.i("iptr_hostwrapper"), 1000);
    // The plot array is the early-age array of the callback object.
    const RecordView ea = record(ArgEA, "ea_analysis_info");
    // In this flag 2 says no dowels and 1 says dowels. A 0 means the field was not filled for this
    // kind of run, as in the continuously reinforced and long-term cases below.
    EXPECT_EQ(ea.i("i_dowelflg"), 2);
    EXPECT_EQ(ea.i("i_respmthdflag"), 3);
    EXPECT_EQ(ea.i("i_rstrnswitch"), 8);
    EXPECT_EQ(ea.i("i_shrnkswitch"), 10);
    EXPECT_FLOAT_EQ(ea.r("x_covstrength"), 0.15f);
    EXPECT_FLOAT_EQ(ea.r("x_fudgezerostress"), 129.0f);
    EXPECT_EQ(ea.i("i_mcruns"), 0);
    // A successful run that had no need to move its debug files logs nothing at all.
    EXPECT_TRUE(events().empty());
}

TEST_F(FillStepsTest, ACrcpRunGetsItsOwnFieldsAndThePlotArrayOfTheCrackModel) {
    const FakePtr strategy = earlyAge("CR", 1);
    EXPECT_EQ(run(strategy), 1);
    EXPECT_EQ(record(ArgGeneral, "general").i("i_analysistype"), 2);
    const RecordView ea = record(ArgEA, "ea_analysis_info");
    // The same field stays 0 in the type 3 run above, so this value shows that the branch for type
    // 1 was taken.
    EXPECT_EQ(ea.i("i_mcruns"), 118);
    EXPECT_EQ(ea.i("i_crkwdthtmpflg"), 131);
    EXPECT_FLOAT_EQ(ea.r("x_closuretol"), 130.0f);
    EXPECT_FLOAT_EQ(ea.r("x_covstrength"), 0.12f);  // the concrete's, not the developer input
    // Dowels do not apply to this type, so the flag stays at the cleared 0 and is not set to the 2
    // of a jointed run without dowels.
    EXPECT_EQ(ea.i("i_dowelflg"), 0);
    // The path goes from the first layer group to its first layer, the slab, and from there to the
    // reinforcement record inside it.
    const RecordView bar = record(ArgLayers, "layer_group").nested("t_geolyr", 0).nested("t_reinforce");
    EXPECT_FLOAT_EQ(bar.r("x_bardiameter"), 0.75f);
    EXPECT_FLOAT_EQ(bar.r("x_steelmodulus"), 29000.0f);
    // The number needs its unit code: the dowel steel in the tests below arrives as 29000000, a
    // thousand times the 29000 given here in unit 60.
    EXPECT_EQ(bar.i("i_steelmodulusunit"), 60);
}

TEST_F(FillStepsTest, ALongTermRunIsTypeFiveWithItsOwnReliabilityAndPlotArray) {
    const FakePtr lt = longTerm();
    EXPECT_EQ(run(lt), 1);
    // An assertion that ends the test is used because the loop indexes into both runs, the base
    // case and the comparison.
    ASSERT_EQ(fakeEngine().runs.size(), 2u);
    for (std::size_t r = 0; r < 2; ++r) {
        SCOPED_TRACE(r);
        // The records are filled from a different early-age strategy in each run, yet the
        // long-term fields must come out the same in both. Only the run index differs.
        const RecordView g = record(ArgGeneral, "general", r);
        EXPECT_EQ(g.i("i_analysistype"), 5);
        EXPECT_FLOAT_EQ(g.r("x_reliability"), 95.0f);
        const RecordView ea = record(ArgEA, "ea_analysis_info", r);
        // These three fields belong to the early-age analysis and must remain zero, even though
        // early-age strategies supply the rest of the input.
        EXPECT_EQ(ea.i("i_dowelflg"), 0);
        EXPECT_EQ(ea.i("i_mcruns"), 0);
        EXPECT_FLOAT_EQ(ea.r("x_closuretol"), 0.0f);
        const RecordView info = record(ArgLT, "lt_analysis_info", r);
        // The engine counts runs from 1, so element 0 of the recorded list carries index 1 and
        // element 1 carries index 2.
        EXPECT_EQ(info.i("i_runidx"), static_cast<int32_t>(r + 1));
        EXPECT_EQ(info.i("i_builtincurlflg"), 2);
        EXPECT_FLOAT_EQ(info.r("x_period"), 20.0f);
        EXPECT_EQ(info.i("i_jointopen"), 108);
        EXPECT_EQ(info.i("i_strnglossflg"), 113);
        const RecordView slab = record(ArgLayers, "layer_group", r).nested("t_geolyr", 0);
        // The slab is marked 2 in a long-term run, while the same field is 1 when the slab is the
        // subject of an early-age run.
        EXPECT_EQ(slab.i("i_eaflg"), 2);
        // Reading element 9 shows that the list of set temperatures was copied beyond its first
        // entry.
        EXPECT_FLOAT_EQ(slab.r("x_settemp", 9), 39.0f);
        EXPECT_FLOAT_EQ(slab.r("x_settime", 0), 5.0f);
        EXPECT_EQ(slab.i("i_settmp3psunit"), 33);
        // The strength loss is written for long-term runs. The admixture test further down relies
        // on this 0.9 to show that its step ended early.
        EXPECT_FLOAT_EQ(record(ArgPCC, "pcc_material", r).r("x_strngloss"), 0.9f);
    }
    // The plot field holds the long-term array of the callback object: the engine wrote nothing
    // into it, so the handle is checked as the engine would resolve it.
    const int32_t plot = record(ArgGeneral, "general").i("iptr_plotdata");
    EXPECT_GE(plot, 1000);
    EXPECT_EQ(platform::automation::resolveHandle<orfkv3::ltjpcp_plot_array>(plot), nullptr);  // released with the run
}

TEST_F(FillStepsTest, ALongTermCurlingSwitchThatIsOnGivesOne) {
    const FakePtr lt = longTerm();
    // Off is written as 2 and on as 1, so the switch cannot be read as a plain zero or nonzero
    // value. The test above covers the off case.
    lt->child("clsStrategyInfo")->set(19, Variant(true));
    EXPECT_EQ(run(lt), 1);
    EXPECT_EQ(record(ArgLT, "lt_analysis_info").i("i_builtincurlflg"), 1);
}

TEST_F(FillStepsTest, DowelsOfAnEarlyAgeRunComeFromTheGeometry) {
    const FakePtr strategy = earlyAge("EA", 3);
    // This property switches the dowels on. Without it the whole dowel record stays zero and the
    // flag reads 2, as the layer stack test checks.
    strategy->child("clsGeometry")->set(14, Variant(true));
    EXPECT_EQ(run(strategy), 1);
    EXPECT_EQ(record(ArgEA, "ea_analysis_info").i("i_dowelflg"), 1);
    const RecordView slab = record(ArgLayers, "layer_group").nested("t_geolyr", 0);
    // Element 0 of the load transfer array holds the dowels and element 1 the tie bars.
    const RecordView dowel = slab.nested("t_loadtransfer", 0);
    EXPECT_FLOAT_EQ(dowel.r("x_bardiameter"), 1.25f);
    EXPECT_FLOAT_EQ(dowel.r("x_barspacing"), 12.0f);
    EXPECT_FLOAT_EQ(dowel.r("x_steelmodulus"), 29000000.0f);
    EXPECT_FLOAT_EQ(dowel.r("x_steelpoisson"), 0.2f);
    // An early-age run leaves the bar material at 0, whereas the long-term test with device 4
    // expects 1 in the same field.
    EXPECT_EQ(dowel.i("i_barmaterial"), 0);
    // The early-age support value differs from the 1000000 that the long-term test expects, so the
    // two kinds of run take it from different inputs.
    EXPECT_FLOAT_EQ(slab.r("x_dowelsupport"), 1500000.0f);
    EXPECT_EQ(slab.i("i_dowelsupportunit"), 161);
    // With dowels the compressive conversion comes from the concrete.
    const RecordView pcc = record(ArgPCC, "pcc_material");
    EXPECT_FLOAT_EQ(pcc.r("x_strngcoef", 2), 2.0f);
    EXPECT_FLOAT_EQ(pcc.r("x_strngcoef", 6), 1.1f);
}

TEST_F(FillStepsTest, AFolderTheEngineCannotTakeSendsTheFilesToAPrivateFolder) {
    // The first folder is 10 + 70 + 1 = 81 bytes, one more than the 80-byte field holds. The
    // second is only 15 bytes long but has characters outside ASCII, so it is refused for its
    // content and not for its length.
    for (const std::string& folder : std::vector<std::string>{"/projects/" + std::string(70, 'x') + "/",
                                                              std::string("/projets/\xC3\xA9t\xC3\xA9/")}) {
        SCOPED_TRACE(folder);
        fakeEngine() = fake_engine::Engine{};
        // A new log for each folder keeps the count of exactly one event below valid in the second
        // pass.
        log = std::make_shared<ovevent::clsEventLog>();
        project->sPath = folder;
        EXPECT_EQ(run(earlyAge("EA", 3)), 1);
        const auto& bytes = fakeEngine().runs[0][ArgGeneral];
        // The field is padded with blanks to 80 bytes and has no terminator, so the full width is
        // taken first and the padding cut off afterwards.
        std::string written(reinterpret_cast<const char*>(bytes.data()), 80);
        // If the field is all blanks, the search returns npos, and adding 1 wraps to 0, so the
        // text becomes empty. The next assertion catches that before back() is called on it.
        written.erase(written.find_last_not_of(' ') + 1);
        ASSERT_FALSE(written.empty());
        EXPECT_EQ(written.back(), '/');
        EXPECT_NE(written, folder);
        struct stat st {};
        // The folder must exist by the time the run is over, and the stat result is needed by the
        // two checks that follow, so a failure ends the test here.
        ASSERT_EQ(::stat(written.c_str(), &st), 0);
        EXPECT_TRUE(S_ISDIR(st.st_mode));
        // The mask drops the file type bits. What remains must give access to the owner alone.
        EXPECT_EQ(st.st_mode & 0777, 0700u);
        ASSERT_EQ(events().size(), 1u);
        EXPECT_EQ(events()[0].first, "InputGeneralEA");
        // The event has to name the replacement folder, since a user would otherwise look for the
        // debug files in the project folder.
        EXPECT_NE(events()[0].second.find(written), std::string::npos);
        ::rmdir(written.c_str());
    }
    // Without debug files nothing is made and nothing is said.
    fakeEngine() = fake_engine::Engine{};
    log = std::make_shared<ovevent::clsEventLog>();
    // The project still has the last folder of the loop, one the engine cannot take. The release
    // build leaves the field as 80 blanks, not zero bytes, and makes no folder.
    EXPECT_EQ(run(earlyAge("EA2", 3), true), 1);
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(fakeEngine().runs[0][ArgGeneral].data()), 80),
              std::string(80, ' '));
    EXPECT_TRUE(events().empty());
}

// --- Thresholds and traffic -------------------------------------------------------------

TEST_F(FillStepsTest, ThresholdsArriveInTheEnginesUnits) {
    EXPECT_EQ(run(longTerm()), 1);
    const RecordView t = record(ArgThresholds, "ltdistress_threshold");
    // One row for each threshold in use. The element is counted from zero, while the trace message
    // adds 1 to give the engine's count.
    struct Expected {
        std::size_t element;
        float value;
        int32_t unit;
    };
    const Expected expected[] = {{0, 0.15f, 1},  {2, 10.0f, 98},  {3, 15.0f, 98},
                                 {4, 12.0f, 98}, {5, 172.0f, 56}, {6, 2.5f, 0}};
    for (const Expected& e : expected) {
        SCOPED_TRACE(e.element + 1);
        // A small tolerance is allowed because a value converted to another unit need not come out
        // as the exact float.
        EXPECT_NEAR(t.at(e.element).r("x_thrshval"), e.value, 1e-5);
        EXPECT_EQ(t.at(e.element).i("i_thrshunit"), e.unit);
        EXPECT_EQ(t.at(e.element).i("i_considerthrsh"), 1);
    }
    // The six elements above and these three make nine. An unused one must be zero from its first
    // byte, including its unit and its consider flag.
    for (const std::size_t unused : {1u, 7u, 8u}) EXPECT_TRUE(t.at(unused).zeroFrom(0)) << unused + 1;
}

TEST_F(FillStepsTest, TrafficCarriesTheSpectraAndTheirESALs) {
    const FakePtr lt = longTerm();
    EXPECT_EQ(run(lt), 1);
    const RecordView t = record(ArgTraffic, "traffic_loading");
    EXPECT_NEAR(t.r("x_tirepress"), 120.0f, 0.01);
    EXPECT_EQ(t.i("i_tirepressunit"), 16);
    EXPECT_FLOAT_EQ(t.r("x_annualesal"), 250000.0f);
    EXPECT_EQ(t.i("i_estspectraflg"), 1);
    EXPECT_EQ(t.i("i_trfldspflg"), 2);
    // Six axle values are stored for each load bin, so the index is 6 * (bin - 1) + axle position.
    // Bin 45 with the last position gives 6 * 44 + 5 = 269.
    EXPECT_FLOAT_EQ(t.r("x_axlespectra", 6 * 44 + 5), 544.0f);  // bin 45, tridem dual
    EXPECT_FLOAT_EQ(t.r("x_axlespectra", 6 * 1 + 2), 201.0f);   // bin 2, tandem single
    const RecordView growth = t.nested("t_growth");
    EXPECT_EQ(growth.i("i_growthfunction"), 2);
    EXPECT_FLOAT_EQ(growth.r("x_growthperiod"), 20.0f);
    EXPECT_FLOAT_EQ(growth.r("x_crossoveryr"), 10.0f);
    const RecordView esal = record(ArgEsal, "esal_conversion");
    EXPECT_EQ(esal.i("i_surftype"), 2);
    // The ESAL conversion needs the slab thickness again, and it must agree with the 10 that the
    // layer record holds for the same slab.
    EXPECT_FLOAT_EQ(esal.r("x_pccthick"), 10.0f);
    EXPECT_EQ(esal.i("i_pccthickunit"), 1);
    EXPECT_FLOAT_EQ(esal.r("x_terminalpsi"), 2.5f);
}

TEST_F(FillStepsTest, EnteredSpectraTakeTheEstimatedESALs) {
    const FakePtr lt = longTerm();
    const auto traffic = lt->child("clsTrafficLoading");
    // This switch says that the spectra were entered. The annual ESALs then come from the
    // strategy's own estimate instead of the stored 250000.
    traffic->set(1, Variant(true));
    traffic->estimatedESALs = 1.5e6f;
    EXPECT_EQ(run(lt), 1);
    EXPECT_FLOAT_EQ(record(ArgTraffic, "traffic_loading").r("x_annualesal"), 1.5e6f);

    // A failed estimate stops the step and with it the run.
    fakeEngine() = fake_engine::Engine{};
    // An empty optional makes the fake's estimate fail. The strategy is otherwise the one that has
    // just run successfully, so the failure has this one cause.
    traffic->estimatedESALs.reset();
    EXPECT_EQ(run(lt), 3);
    EXPECT_TRUE(fakeEngine().runs.empty());
    // The whole log is searched because a failed run also adds a closing event of its own after
    // the one from the step.
    EXPECT_TRUE(std::find(events().begin(), events().end(),
                          std::pair<std::string, std::string>{"InputTraffic", "Error converting annual ESALs"}) !=
                events().end());
}

// --- Support, geometry and layers -------------------------------------------------------

TEST_F(FillStepsTest, TheSupportNeedsAKValueOrASubgradeModulus) {
    const FakePtr strategy = earlyAge("EA", 3);
    // The k-value is switched off while the subgrade modulus stays off too, so the step has
    // neither of the two inputs it can work with.
    strategy->child("clsSlabSupport")->set(2, Variant(false));
    EXPECT_EQ(run(strategy), 3);
    EXPECT_TRUE(fakeEngine().runs.empty());
    // The step's own event comes first; the event that reports the failed run follows it.
    EXPECT_EQ(events().front(),
              (std::pair<std::string, std::string>{"InputSlabSupport", "invalid Subbase characterization input"}));
    // Only the layer type was written.
    MarshalContext context;
    context.strategy = strategy;
    // The step is called alone because a run through the wrapper would clear the record before it
    // could be read. This context has no event log, so the failure shows only in inputFailed.
    runFillStep(context, FillStep{"InputSlabSupport", LogWith::AddEvent, &InputSlabSupport});
    EXPECT_TRUE(context.inputFailed);
    EXPECT_EQ(context.inputs().slab_support.i_layertype, 8);
    // The stiffness type is 1 for a k-value and 2 for a subgrade modulus. The 0 shows that the
    // step stopped before it chose.
    EXPECT_EQ(context.inputs().slab_support.i_stiffnesstype, 0);
    EXPECT_FLOAT_EQ(context.inputs().slab_support.x_sbthick, 0.0f);
}

TEST_F(FillStepsTest, SupportByKValueOrBySubgradeModulus) {
    const FakePtr strategy = earlyAge("EA", 3);
    EXPECT_EQ(run(strategy), 1);
    RecordView s = record(ArgSupport, "slab_support");
    EXPECT_EQ(s.i("i_layertype"), 8);
    EXPECT_EQ(s.i("i_stiffnesstype"), 1);
    EXPECT_FLOAT_EQ(s.r("x_kvalue"), 200.0f);
    EXPECT_EQ(s.i("i_kvalueunit"), 161);
    EXPECT_FLOAT_EQ(s.r("x_sbmodulus"), 30000.0f);
    EXPECT_FLOAT_EQ(s.r("x_sbthick"), 6.0f);
    // The restraint flag is 1 here and becomes 3 in the second half, where property 8 is switched
    // on.
    EXPECT_EQ(s.i("i_axrstrnflg"), 1);
    EXPECT_FLOAT_EQ(s.r("x_axrstrnmov"), 0.02f);

    // Records are read from the list of runs, so the first run has to be discarded before the
    // second one can be checked.
    fakeEngine() = fake_engine::Engine{};
    strategy->child("clsSlabSupport")->set(2, Variant(false));
    strategy->child("clsSlabSupport")->set(3, Variant(true));
    strategy->child("clsSlabSupport")->set(8, Variant(true));
    EXPECT_EQ(run(strategy), 1);
    s = record(ArgSupport, "slab_support");
    EXPECT_EQ(s.i("i_stiffnesstype"), 2);
    // The property still holds its 200, but only the chosen kind of stiffness may reach the
    // engine, so this field must be zero.
    EXPECT_FLOAT_EQ(s.r("x_kvalue"), 0.0f);
    EXPECT_EQ(s.i("i_axrstrnflg"), 3);
    // Element 1 is material 2 in the engine's count from 1, the index that the subgrade row of the
    // master layer table refers to.
    const RecordView subgrade = record(ArgSBSG, "subbase_subgrade").at(1);
    EXPECT_FLOAT_EQ(subgrade.r("x_sbsgmod"), 15000.0f);
    // This unit code is stored as a floating-point number, unlike the integer unit fields of the
    // other records, and therefore has to be read with r.
    EXPECT_FLOAT_EQ(subgrade.r("x_sbsgmodunit"), 16.0f);
    EXPECT_EQ(subgrade.i("i_sbsgmattype"), 2);  // the material step keeps the modulus
    EXPECT_FLOAT_EQ(subgrade.r("x_sieve", 12), 123.0f);
}

TEST_F(FillStepsTest, BaseTypesSixAndSevenForceATwentyInchBase) {
    struct Case {
        int32_t baseType;
        bool kValue;
        float modulus;
        int32_t layerType, material;
    };
    // Type 6 keeps a modulus of 100000 and has its own layer type and material. Type 7 takes layer
    // type 9 and material 2, the same as the subgrade, so its modulus is 0 with a k-value and the
    // subgrade's 15000 without one.
    const Case cases[] = {{6, true, 100000.0f, 6, 3}, {7, true, 0.0f, 9, 2}, {7, false, 15000.0f, 9, 2}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.baseType);
        fakeEngine() = fake_engine::Engine{};
        const FakePtr strategy = earlyAge("B" + std::to_string(c.baseType) + (c.kValue ? "k" : "m"), 3);
        const auto support = strategy->child("clsSlabSupport");
        support->set(1, Variant(int16_t(c.baseType)));
        support->set(2, Variant(c.kValue));
        // Exactly one of the two inputs is on in each case, since the support step fails when both
        // are off.
        support->set(3, Variant(!c.kValue));
        EXPECT_EQ(run(strategy), 1);
        const RecordView s = record(ArgSupport, "slab_support");
        EXPECT_FLOAT_EQ(s.r("x_sbmodulus"), c.modulus);
        // The forced 20 replaces the 6 that other base types take from the strategy, and it must
        // appear in both the support record and the layer record.
        EXPECT_FLOAT_EQ(s.r("x_sbthick"), 20.0f);
        const RecordView base = record(ArgLayers, "layer_group").at(1).nested("t_geolyr", 0);
        EXPECT_FLOAT_EQ(base.r("x_thickness"), 20.0f);
        EXPECT_EQ(base.i("i_lyrtype"), c.layerType);
        EXPECT_EQ(base.i("i_matlidx"), c.material);
        // The layer type is held in two places, the master table and the layer itself, and the two
        // must agree.
        EXPECT_EQ(record(ArgMaster, "master_layertable").at(1).i("i_lyrtype"), c.layerType);
    }
}

TEST_F(FillStepsTest, TheLayerStackHasTheSlabTheBaseAndTheSubgrade) {
    EXPECT_EQ(run(earlyAge("EA", 3)), 1);
    const RecordView master = record(ArgMaster, "master_layertable");
    // Each row lists group, layer within the group, layer type and material, all counted from 1.
    // The row 2, 2, 9, 2 is the subgrade: second layer of group 2, made of material 2.
    const int32_t rows[3][4] = {{1, 1, 4, 1}, {2, 1, 8, 1}, {2, 2, 9, 2}};
    for (std::size_t r = 0; r < 3; ++r) {
        EXPECT_EQ(master.at(r).i("i_lyrgpidx"), rows[r][0]);
        EXPECT_EQ(master.at(r).i("i_lyridx"), rows[r][1]);
        EXPECT_EQ(master.at(r).i("i_lyrtype"), rows[r][2]);
        EXPECT_EQ(master.at(r).i("i_matlidx"), rows[r][3]);
    }
    // The row after the last layer must be blank, so that nothing left over looks like a fourth
    // layer.
    EXPECT_TRUE(master.at(3).zeroFrom(0));
    const RecordView layers = record(ArgLayers, "layer_group");
    const RecordView slab = layers.nested("t_geolyr", 0);
    EXPECT_EQ(slab.i("i_eaflg"), 1);
    EXPECT_EQ(slab.i("i_topflg"), 1);
    EXPECT_FLOAT_EQ(slab.r("x_thickness"), 10.0f);  // 254 mm
    EXPECT_FLOAT_EQ(slab.r("x_jointspace", 1), 15.0f);
    // This strategy has no dowels, so the dowel record and the support value below must both stay
    // empty.
    EXPECT_TRUE(slab.nested("t_loadtransfer", 0).zeroFrom(0));
    EXPECT_FLOAT_EQ(slab.r("x_dowelsupport"), 0.0f);
    // The accessors count from 0, so this is group 2, layer 2 of the master table.
    const RecordView subgrade = layers.at(1).nested("t_geolyr", 1);
    EXPECT_FLOAT_EQ(subgrade.r("x_thickness"), 120.0f);
    EXPECT_EQ(subgrade.i("i_eaflg"), 2);
    EXPECT_TRUE(layers.at(2).zeroFrom(0));
    const RecordView h = record(ArgHorizontal, "horizontal_geometry");
    EXPECT_FLOAT_EQ(h.r("x_lanewidth"), 12.0f);
    EXPECT_EQ(h.i("i_shouldertype"), 3);
    EXPECT_EQ(h.i("i_edgedrainflg"), 109);
    // Thermal data: the new concrete's weight flag is always 1; base and subgrade take
    // theirs from the developer inputs and have nothing from offset 36 on.
    const RecordView concrete = slab.nested("t_therm");
    EXPECT_EQ(concrete.i("i_spcweightflg"), 1);
    EXPECT_FLOAT_EQ(concrete.r("x_thrmcndtadj", 1), 0.6f);
    EXPECT_FLOAT_EQ(concrete.r("x_convcoef"), 89.0f);
    EXPECT_EQ(concrete.i("i_evapcoolflg"), 128);
    const RecordView base = layers.at(1).nested("t_geolyr", 0).nested("t_therm");
    // Base and subgrade take their flags from different developer inputs, so 77 here and 83 for
    // the ground show that the two have not been swapped.
    EXPECT_EQ(base.i("i_spcweightflg"), 77);  // granular subbase
    EXPECT_FLOAT_EQ(base.r("x_thrmcndtini"), 82.0f);
    EXPECT_TRUE(base.zeroFrom(36));
    const RecordView ground = subgrade.nested("t_therm");
    EXPECT_EQ(ground.i("i_spcweightflg"), 83);
    EXPECT_EQ(ground.i("i_thrmcndtunit"), 76);
    EXPECT_TRUE(ground.zeroFrom(36));
}

TEST_F(FillStepsTest, LongTermLoadTransferByDevice) {
    for (const int32_t device : {3, 4}) {
        SCOPED_TRACE(device);
        fakeEngine() = fake_engine::Engine{};
        // The long-term helper takes no name, so the project and its weather data are rebuilt to
        // keep the strategies of the first pass out of the second.
        project = bridge::testing::makeProject(calls);
        weatherCache = bridge::testing::populateProject(*project);
        const FakePtr lt = longTerm();
        lt->child("clsLTDesign")->set(5, Variant(int16_t(device)));
        EXPECT_EQ(run(lt), 1);
        const RecordView slab = record(ArgLayers, "layer_group").nested("t_geolyr", 0);
        EXPECT_EQ(slab.i("i_loadtransfer"), device);
        // Tie bars are written for both devices, so these checks stand outside the branch.
        const RecordView tie = slab.nested("t_loadtransfer", 1);
        EXPECT_FLOAT_EQ(tie.r("x_bardiameter"), 0.75f);
        EXPECT_FLOAT_EQ(tie.r("x_barspacing"), 12.0f);
        EXPECT_FLOAT_EQ(tie.r("x_steelmodulus"), 29000000.0f);
        EXPECT_EQ(tie.i("i_steelcteunit"), 50);
        const RecordView dowel = slab.nested("t_loadtransfer", 0);
        // Device 3 has no dowels and its record must be blank. Device 4 fills the same element.
        if (device == 3) {
            EXPECT_TRUE(dowel.zeroFrom(0));
        } else {
            EXPECT_EQ(dowel.i("i_barmaterial"), 1);
            EXPECT_FLOAT_EQ(dowel.r("x_bardiameter"), 1.25f);
            EXPECT_EQ(dowel.i("i_barlengthunit"), 1);
            EXPECT_FLOAT_EQ(dowel.r("x_steelgrade"), 60.0f);
        }
        // The support value is written whichever device is chosen, even when the dowel record is
        // empty.
        EXPECT_FLOAT_EQ(slab.r("x_dowelsupport"), 1000000.0f);
    }
}

// --- Materials --------------------------------------------------------------------------

TEST_F(FillStepsTest, ACompressiveStrengthGivesAllFourStrengths) {
    EXPECT_EQ(run(earlyAge("EA", 3)), 1);
    const RecordView pcc = record(ArgPCC, "pcc_material");
    EXPECT_EQ(pcc.i("i_strngtype"), 3);
    // Element 2 is the entered strength and the other three are computed from it as a * f^b. For
    // 4000 that gives about 581, 673 and 119408; the last is much larger, hence its wider
    // tolerance.
    EXPECT_NEAR(pcc.r("x_strng28d", 0), 2.3 * std::pow(4000.0, 0.667), 0.01);
    EXPECT_NEAR(pcc.r("x_strng28d", 1), 2.662 * std::pow(4000.0, 0.667), 0.01);
    EXPECT_FLOAT_EQ(pcc.r("x_strng28d", 2), 4000.0f);
    EXPECT_NEAR(pcc.r("x_strng28d", 3), 0.472 * std::pow(4000.0, 1.5), 1.0);
    EXPECT_EQ(pcc.i("i_strng28dunit"), 16);
    // A 1 means that no maturity curve is given, and the next test expects 2 when one is.
    EXPECT_EQ(pcc.i("i_maturityflg"), 1);
    EXPECT_EQ(pcc.i("i_mod28dflg"), 2);
    EXPECT_EQ(pcc.i("i_pcccteflg"), 2);
    EXPECT_FLOAT_EQ(pcc.r("x_poisson"), 0.15f);
    EXPECT_FLOAT_EQ(pcc.r("x_shrnkfact", 2), 3.0f);
    const RecordView agg = record(ArgAggregate, "aggregate");
    EXPECT_EQ(agg.i("i_aggtype"), 1);
    EXPECT_EQ(agg.i("i_aggcteflg"), 2);
    EXPECT_FLOAT_EQ(agg.r("x_aggcte"), 5.5f);
    EXPECT_EQ(agg.at(1).i("i_aggtype"), 27);
    EXPECT_EQ(agg.at(3).i("i_aggcteflg"), 1);
    // Four aggregates are filled, and the blank fifth element has to match the count of 4 in the
    // general material record.
    EXPECT_TRUE(agg.at(4).zeroFrom(0));
    const RecordView counts = record(ArgMatGeneral, "material_general");
    EXPECT_EQ(counts.i("i_numagg"), 4);
    EXPECT_EQ(counts.i("i_numpcc"), 3);
}

TEST_F(FillStepsTest, TemperatureTimeMaturityBecomesAgesAtTwentyDegrees) {
    const FakePtr strategy = earlyAge("EA", 3);
    const auto pcc = strategy->child("clsPCC");
    // Both switches are needed here: together they select a maturity curve whose points are given
    // as temperature-time factors.
    pcc->set(17, Variant(true));
    pcc->set(18, Variant(true));
    EXPECT_EQ(run(strategy), 1);
    const RecordView m = record(ArgPCC, "pcc_material");
    EXPECT_EQ(m.i("i_maturityflg"), 2);
    EXPECT_EQ(m.i("i_nummatpts"), 3);
    EXPECT_EQ(m.i("i_maturityfunctype"), 2);
    EXPECT_FLOAT_EQ(m.r("x_acteng"), 40000.0f);
    EXPECT_EQ(m.i("i_actengunit"), 85);
    EXPECT_EQ(m.i("i_maturstrngtype"), 4);
    EXPECT_FLOAT_EQ(m.r("x_datumtemp"), -10.0f);
    const float factors[] = {600, 1800, 4200};
    const double strengths[] = {1000, 2500, 4000};
    for (std::size_t p = 0; p < 3; ++p) {
        const RecordView point = m.nested("t_maturity", p);
        // The equivalent age at 20 degrees is the factor divided by 20 minus the datum. With a
        // datum of -10 the divisor is 30, so 600, 1800 and 4200 become 20, 60 and 140.
        EXPECT_FLOAT_EQ(point.r("x_eqage"), factors[p] / 30.0f);
        EXPECT_FLOAT_EQ(point.r("x_tmptime"), factors[p]);
        EXPECT_EQ(point.i("i_eqageunit"), 38);
        // Compressive points (the entered type) converted with the tensile coefficients.
        EXPECT_NEAR(point.r("x_maturstrng"), 0.472 * std::pow(strengths[p], 1.5), 0.05);
    }
    // Only as many points as the count states are written; the place after them stays blank.
    EXPECT_TRUE(m.nested("t_maturity", 3).zeroFrom(0));
}

TEST_F(FillStepsTest, MaturityPointsBeyondTwentyAndADatumOfTwentyFail) {
    const FakePtr strategy = earlyAge("EA", 3);
    const auto pcc = strategy->child("clsPCC");
    pcc->set(17, Variant(true));
    pcc->set(18, Variant(true));
    pcc->set(20, Variant("21"));
    std::vector<std::string> values;
    // The texts run from 30 to 630 in steps of 30, so point 20 is 600, and with the datum of -10
    // its age is 600 / 30 = 20.
    for (int i = 1; i <= 21; ++i) values.push_back(std::to_string(30 * i));
    pcc->setTexts(23, values, 38);
    pcc->setTexts(24, values, 95);
    pcc->setTexts(25, values, 16);
    // The step runs on its own context so that the points written before the failure can still be
    // read.
    MarshalContext context;
    context.eventLog = log;
    context.strategy = strategy;
    runFillStep(context, FillStep{"InputMatPCCEA", LogWith::AddEvent, &InputMatPCCEA});
    EXPECT_TRUE(context.inputFailed);
    EXPECT_TRUE(hasEvent("InputMatPCCEA"));
    const orfkv3::pcc_material& m = context.inputs().pcc_material[0];
    // Index 19 is the last place in the array. It is filled before point 21 makes the step fail.
    EXPECT_FLOAT_EQ(m.t_maturity[19].x_tmptime, 600.0f);
    EXPECT_FLOAT_EQ(m.t_maturity[19].x_eqage, 20.0f);
    // The step ended there: the mix was not written.
    EXPECT_EQ(m.t_mixprprtn.i_mixunit, 0);

    // A datum of 20 degrees gives no ages and fails the run.
    log = std::make_shared<ovevent::clsEventLog>();
    // Only the count goes back to 3; the lists still hold 21 texts. That removes the first failure
    // and lets the step reach the datum check.
    pcc->set(20, Variant("3"));
    // A datum of 20 would make the divisor 20 - 20 = 0, so the step has to refuse it before it
    // computes an age.
    pcc->set(22, Variant("20"), 33);
    EXPECT_EQ(run(strategy), 3);
    EXPECT_TRUE(fakeEngine().runs.empty());
    ASSERT_FALSE(events().empty());
    EXPECT_EQ(events().front().first, "InputMatPCCEA");
    EXPECT_NE(events().front().second.find("not below 20"), std::string::npos);
}

TEST_F(FillStepsTest, CementTypesIPAndISMoveCementIntoFlyAshOrSlag) {
    struct Case {
        int16_t cementType;
        float cement, flyash, slag;
        int32_t flyashType;
    };
    // Type 2 moves a fifth of the cement, 70 of 350, into fly ash, and type 3 moves two fifths,
    // 140, into slag. The total stays 350 in each case.
    const Case cases[] = {{1, 350.0f, 0.0f, 0.0f, 36}, {2, 280.0f, 70.0f, 0.0f, 3}, {3, 210.0f, 0.0f, 140.0f, 36}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.cementType);
        fakeEngine() = fake_engine::Engine{};
        const FakePtr strategy = earlyAge("C" + std::to_string(c.cementType), 3);
        strategy->child("clsCement")->set(1, Variant(c.cementType));
        // The entered fly ash type is kept for cement types 1 and 3, while type 2 overrides it
        // with 3 because the fly ash then comes from the cement.
        strategy->child("clsPCC")->set(36, Variant(int16_t{36}));
        EXPECT_EQ(run(strategy), 1);
        const RecordView mix = record(ArgPCC, "pcc_material").nested("t_mixprprtn");
        EXPECT_FLOAT_EQ(mix.r("x_cement"), c.cement);
        EXPECT_FLOAT_EQ(mix.r("x_flyash"), c.flyash);
        EXPECT_FLOAT_EQ(mix.r("x_slag"), c.slag);
        EXPECT_EQ(mix.i("i_flyashtype"), c.flyashType);
        // The constituents by name: element 1 is the fine aggregate, element 0 the coarse.
        EXPECT_FLOAT_EQ(mix.r("x_fineagg"), 700.0f);
        EXPECT_FLOAT_EQ(mix.r("x_coarseagg"), 1100.0f);
        // Cement type 1 keeps the entered ratio. For the others it is worked out again from 150 of
        // water and the cement that is left: 150 / 280 is about 0.536 and 150 / 210 about 0.714.
        EXPECT_FLOAT_EQ(mix.r("x_wcratio"), c.cementType == 1 ? 0.45f : 150.0f / c.cement);
    }
}

TEST_F(FillStepsTest, AdmixtureZeroStopsTheConcreteBeforeItsLastParts) {
    const FakePtr strategy = earlyAge("EA", 3);
    // The admixture code has to be at least 1; a zero counts as out of range and not as no
    // admixture.
    strategy->child("clsPCC")->set(37, Variant(int16_t{0}));
    MarshalContext context;
    context.eventLog = log;
    context.strategy = strategy;
    // A long-term context would normally also receive the strength loss, so the zero checked below
    // shows that the step stopped before reaching it.
    context.longTerm = true;
    runFillStep(context, FillStep{"InputMatPCCEA", LogWith::AddEvent, &InputMatPCCEA});
    EXPECT_TRUE(context.inputFailed);
    EXPECT_EQ(events(), (std::vector<std::pair<std::string, std::string>>{
                            {"InputMatPCCEA", "mt_pcc(i).t_mixprprtn.i_chmadmx is not within range"}}));
    const orfkv3::pcc_material& m = context.inputs().pcc_material[0];
    EXPECT_FLOAT_EQ(m.t_mixprprtn.x_cement, 350.0f);  // the mix was written
    EXPECT_FLOAT_EQ(m.x_strngloss, 0.0f);
    EXPECT_FLOAT_EQ(m.x_poisson, 0.0f);
    EXPECT_EQ(m.t_hydrparam.i_hydrcnstsunit[0], 0);

    // The same strategy also has to fail through the wrapper, with the engine left uncalled.
    EXPECT_EQ(run(strategy), 3);
    EXPECT_TRUE(fakeEngine().runs.empty());
}

TEST_F(FillStepsTest, AdmixturesShiftTheEquivalentAge) {
    const std::pair<int16_t, float> cases[] = {{1, 0.0f}, {3, -2.0f}, {6, 3.0f}};
    for (const auto& [admixture, shift] : cases) {
        SCOPED_TRACE(admixture);
        fakeEngine() = fake_engine::Engine{};
        const FakePtr strategy = earlyAge("A" + std::to_string(admixture), 3);
        strategy->child("clsPCC")->set(37, Variant(admixture));
        EXPECT_EQ(run(strategy), 1);
        const RecordView mix = record(ArgPCC, "pcc_material").nested("t_mixprprtn");
        EXPECT_FLOAT_EQ(mix.r("x_ageshift"), shift);
        // The unit is written only together with a shift. Admixture 1 shifts nothing and leaves
        // the unit field at 0.
        EXPECT_EQ(mix.i("i_ageshiftunit"), admixture == 1 ? 0 : 38);
    }
}

TEST_F(FillStepsTest, OxidesFillSevenPositionsAndAnEighthFails) {
    const FakePtr strategy = earlyAge("EA", 3);
    const auto cement = strategy->child("clsCement");
    // Turning property 5 off and property 6 on makes the step read the cement's composition from
    // the list of oxides.
    cement->set(5, Variant(false));
    cement->set(6, Variant(true));
    cement->setSingles(8, {60, 20, 5, 3, 2, 3});
    EXPECT_EQ(run(strategy), 1);
    RecordView c = record(ArgCement, "cement");
    EXPECT_EQ(c.i("i_chemflg"), 2);
    EXPECT_FLOAT_EQ(c.r("x_oxides", 5), 3.0f);
    // Six values were given for seven positions, so the last position stays zero and the step
    // still succeeds.
    EXPECT_FLOAT_EQ(c.r("x_oxides", 6), 0.0f);
    EXPECT_EQ(c.i("i_defltfine_flg"), 1);
    EXPECT_EQ(c.at(1).i("i_cmnttype"), 26);
    EXPECT_TRUE(c.at(2).zeroFrom(0));

    fakeEngine() = fake_engine::Engine{};
    // Eight values are one more than the record can take. The step must fail and not drop the last
    // value silently.
    cement->setSingles(8, {60, 20, 5, 3, 2, 3, 1, 6});
    EXPECT_EQ(run(strategy), 3);
    EXPECT_TRUE(hasEvent("InputMatCement"));
    EXPECT_TRUE(fakeEngine().runs.empty());
}

TEST_F(FillStepsTest, HydrationParametersByMethod) {
    const FakePtr strategy = earlyAge("EA", 3);
    strategy->child("clsDevInputs")->set(22, Variant(int32_t{5}));
    EXPECT_EQ(run(strategy), 1);
    const RecordView m = record(ArgPCC, "pcc_material");
    const RecordView h = m.nested("t_hydrparam");
    EXPECT_EQ(h.i("i_hydmthd_flg"), 5);
    EXPECT_EQ(h.i("i_hydrcnstsunit", 0), 84);
    EXPECT_EQ(h.i("i_hydrcnstsunit", 2), 36);
    // Method 5 uses the two-peak constants, so the one-peak array is left empty.
    EXPECT_FLOAT_EQ(h.r("x_1pkhydrcnsts", 0), 0.0f);
    // Peak 1 and peak 2 of constant m lie next to each other.
    EXPECT_FLOAT_EQ(h.r("x_2pkhydrcnsts", 2), 12.0f);
    // Constant m of peak p lies at index 2 * m + p - 1, so index 2 is constant 1 of peak 1, and
    // index 3 is constant 1 of peak 2.
    EXPECT_FLOAT_EQ(h.r("x_2pkhydrcnsts", 3), 22.0f);
    EXPECT_FLOAT_EQ(h.r("x_tmpref"), 20.0f);
    // Without maturity the activation energy is the two-peak constant 1 of peak 1.
    EXPECT_FLOAT_EQ(m.r("x_acteng"), 12.0f);
    EXPECT_EQ(m.i("i_actengunit"), 85);
}

TEST_F(FillStepsTest, TheRealEngineRefusesABondedOverlayFilledByTheSteps) {
    // A new wrapper is set up by hand because this test needs the real engine library. The library
    // path and the log must be in place before RunAnalysis.
    wrapper = std::make_shared<Wrapper>();
    wrapper->EventLog(log);
    wrapper->bReleaseBuild(true);
    wrapper->setEngineLibrary(ORFKV3_PATH);
    EXPECT_EQ(wrapper->RunAnalysis(project, earlyAge("BCO", 4), Variant(DispatchPtr(weatherCache))), 3);
    const auto all = events();
    // The first event comes from the engine itself, the second from the wrapper, which reports the
    // status that the engine returned.
    ASSERT_EQ(all.size(), 2u);
    EXPECT_EQ(all[1], (std::pair<std::string, std::string>{"WrapperInputs.RunEngine", "Analysis error is 3"}));
    // The log counts its items from 1, so Item(1) is the same event as all[0].
    EXPECT_EQ(log->colEvents()->Item(1)->iNumber(), 3);
    EXPECT_FALSE(all[0].second.empty());
}

// --- Every step's failure ---------------------------------------------------------------

TEST_F(FillStepsTest, EveryStepLogsItsFailureUnderItsSourceAndNoEngineRuns) {
    // The member is written as a method name, a hash sign and the property number, which lets one
    // table make a single read fail in the middle of a step.
    struct Case {
        const char* source;
        const char* object;  // of the strategy under fill ("LT." of the long-term strategy)
        const char* member;
        bool longTerm;
    };
    // The source is the name the event must carry, and it can differ from the object that fails.
    // InputConstruction appears twice because it reads the early-age construction data in one kind
    // of run and the long-term design in the other.
    const Case cases[] = {
        {"InputGeneralEA", "clsStrategyInfo", "GetPropValue#3", false},
        {"WrapperInputs.InputAnalysisInfoEA", "clsDevInputs", "GetPropValue#3", false},
        {"InputSlabSupport", "clsSlabSupport", "GetPropValue#2", false},
        {"InputGeometryAndLayers", "clsGeometry", "GetPropUDT#2", false},
        {"InputMatAggregate", "clsPCC", "GetPropValue#44", false},
        {"InputMatCement", "clsCement", "GetPropValue#5", false},
        {"InputMatPCCEA", "clsPCC", "GetPropValue#5", false},
        {"InputMatSBSG", "clsDevInputs", "GetPropValue#31", false},
        {"ThermPropEAPCCInput", "clsDevInputs", "GetPropValue#41", false},
        {"ThermPropGranSBInput", "clsDevInputs", "GetPropValue#78", false},
        {"InputEnvironment", "clsEAEnvironment", "GetPropValue#15", false},
        {"InputConstruction", "clsEAConstruction", "GetPropValue#4", false},
        {"InputConstruction", "LT.clsLTDesign", "GetPropValue#14", true},
        {"InputGeneralLT", "LT.clsStrategyInfo", "GetPropValue#3", true},
        {"InputAnalysisinfoLT", "LT.clsStrategyInfo", "GetPropValue#19", true},
        {"InputLTDistressThresholds", "LT.clsStrategyInfo", "GetPropUDT#11", true},
        {"InputTraffic", "LT.clsTrafficLoading", "GetPropUDT#4", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.source);
        fakeEngine() = fake_engine::Engine{};
        log = std::make_shared<ovevent::clsEventLog>();
        // The planted failure stays with the fake object, so each case starts with a new project
        // and new strategies.
        project = bridge::testing::makeProject(calls);
        weatherCache = bridge::testing::populateProject(*project);
        FakePtr strategy = c.longTerm ? longTerm() : earlyAge("EA", 3);
        std::string object = c.object;
        FakePtr filled = strategy;
        // The prefix only selects the strategy and is cut off before the child object is looked up
        // by name.
        if (object.rfind("LT.", 0) == 0) {
            object = object.substr(3);
        } else if (c.longTerm) {
            filled = std::static_pointer_cast<FakeObject>(project->child("colStrategies")->items.at("BASE"));
        }
        filled->child(object)->fail(c.member);
        EXPECT_EQ(run(strategy), 3);
        EXPECT_TRUE(fakeEngine().runs.empty());
        EXPECT_TRUE(hasEvent(c.source));
        // When a step has failed, this text has no blank before the number. After a status
        // returned by the engine it reads with a blank, so the closing event tells the two paths
        // apart.
        EXPECT_EQ(events().back(),
                  (std::pair<std::string, std::string>{"WrapperInputs.RunEngine", "Analysis error is3"}));
    }
}

}  // namespace
}  // namespace KV3WrapperZEHA::testing
