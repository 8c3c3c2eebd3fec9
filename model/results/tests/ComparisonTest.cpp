// Comparisons: the collection, a comparison's selection and rows, the input comparison of its
// strategies and the early-life CRCP comparison object.
#include <gtest/gtest.h>

#include <map>

#include "ResultFixtures.h"
#include "model/core/clsLanguage.h"
#include "model/results/clsComparison.h"

namespace kv3dom {
namespace {

using namespace platform::automation;
using testing::FakeInput;
using testing::PropertyDef;
using testing::ResultTest;

// The current project: counts the lets of bChanged.
class CountingProject : public Dispatch {
public:
    // Tests read this before and after a call and compare, because loading and selecting may add
    // to it as well.
    int changes = 0;
    bool bRunning() const { return false; }
    // The argument is ignored, so a let to False would count just like a let to True. A test can
    // therefore tell one mark from two, which a plain flag could not show.
    void setChanged(bool) { ++changes; }
    const MemberTable& memberTable() const override {
        static const MemberTable table("Project", {getter<&CountingProject::bRunning>("bRunning"),
                                                   letter<&CountingProject::setChanged>("bChanged")});
        return table;
    }
};

// The position in this list is the template index of InputsStrategy::input, and the text is both
// the member name and the key of the inputs map. Reordering is harmless only while the member
// table keeps taking name and getter with the same index.
constexpr const char* kInputObjects[] = {
    "clsStrategyInfo",  "clsGeometry",       "clsSteel",    "clsSlabSupport",    "clsCement",   "clsPCC",
    "clsEAEnvironment", "clsEAConstruction", "clsLTDesign", "clsTrafficLoading", "clsDevInputs"};

// A strategy with the eleven input objects, each empty until a test fills it.
class InputsStrategy : public Dispatch {
public:
    // The inputs exist from construction on, so a test can fill one through inputs.at(name)
    // without making it first. A misspelt name then throws instead of adding a twelfth object.
    InputsStrategy() {
        for (const char* name : kInputObjects) inputs[name] = std::make_shared<FakeInput>(name);
    }
    std::map<std::string, std::shared_ptr<FakeInput>> inputs;
    // One getter per index, because a member table entry takes a member function as a template
    // argument and cannot pass a name along. Index 4, for example, returns the object under
    // "clsCement".
    template <int I>
    DispatchPtr input() const {
        return inputs.at(kInputObjects[I]);
    }
    const MemberTable& memberTable() const override {
        using C = InputsStrategy;
        // Built once and shared by every strategy. That works because the entries hold member
        // functions, not objects, so S1 and S2 answer through one table but with their own inputs.
        static const MemberTable table("clsStrategy", {
                                                          getter<&C::input<0>>(kInputObjects[0]),
                                                          getter<&C::input<1>>(kInputObjects[1]),
                                                          getter<&C::input<2>>(kInputObjects[2]),
                                                          getter<&C::input<3>>(kInputObjects[3]),
                                                          getter<&C::input<4>>(kInputObjects[4]),
                                                          getter<&C::input<5>>(kInputObjects[5]),
                                                          getter<&C::input<6>>(kInputObjects[6]),
                                                          getter<&C::input<7>>(kInputObjects[7]),
                                                          getter<&C::input<8>>(kInputObjects[8]),
                                                          getter<&C::input<9>>(kInputObjects[9]),
                                                          getter<&C::input<10>>(kInputObjects[10]),
                                                      });
        return table;
    }
};

// The strategies collection as the comparison reads it: Item by key.
template <class S>
class StrategiesOf : public Dispatch {
public:
    // Keyed like the comparison's selection: the texts given to AddStrategy and to property 5 are
    // looked up here.
    std::map<std::string, std::shared_ptr<S>> items;
    std::shared_ptr<Dispatch> Item(const std::string& key) const {
        const auto it = items.find(key);
        // A key without a strategy raises an error instead of returning nothing. The tests with an
        // unknown strategy depend on this to make the comparison fail and log.
        if (it == items.end()) throw ComError(5, "colStrategies", "Invalid procedure call or argument");
        return it->second;
    }
    const MemberTable& memberTable() const override {
        // Each instantiation has its own static table, so the collections of InputsStrategy and of
        // FakeStrategy do not share getters although both call themselves colStrategies.
        static const MemberTable table("colStrategies", {getter<&StrategiesOf::Item>("Item")});
        return table;
    }
};
using Strategies = StrategiesOf<InputsStrategy>;

// The type given is the default of property 3 and decides which comparison object loading creates:
// 3 gives the JPCP one, 1 the CRCP one.
std::vector<PropertyDef> comparisonTemplate(int32_t type = 3) {
    // The second number is the variant type (8 text, 3 long, 11 Boolean), and the third is -1 for
    // a scalar or the element count of an array. Property 4, the selection, is thus a text array
    // that starts with no elements.
    return {{1, 8, -1, 0, 0, "Comparison"}, {2, 3, -1, 0, 0, "1"},    {3, 3, -1, 0, 0, std::to_string(type)}, {4, 8, 0},
            {5, 8, -1, 0, 0, "-"},          {6, 11, -1, 0, 0, "True"}};
}

class Comparisons : public ResultTest {
protected:
    void SetUp() override {
        ResultTest::SetUp();
        // Put in place before the comparison is loaded or changed, since a changed property sets
        // bChanged on whatever project is current.
        sharedState().currentProject = project;
        auto language = std::make_shared<clsLanguage>();
        language->setINumStrings(100);
        // The ids from 10 on are those the tests store as iStringID of an input property. A row's
        // sPropString is looked up here, so id 10 comes out as "Lane width".
        language->setSStringTable(10, "Lane width");
        language->setSStringTable(11, "Hourly temperature");
        language->setSStringTable(12, "Construction time");
        language->setSStringTable(13, "Ambient humidity");
        language->setSStringTable(14, "Thickness");
        sharedState().language = language;
        comparison = std::make_shared<clsComparison>();
        load(*comparison, "clsComparison", comparisonTemplate());
        for (const char* key : {"S1", "S2", "S3"}) strategies->items[key] = std::make_shared<InputsStrategy>();
        // The three strategies start with the same value 8, so this property gives no row and
        // property 6 stays True unless a test stores differing values.
        input("clsEAEnvironment", 16, DataTypeLong, 12,
              {{Variant(int32_t{8}), 0}, {Variant(int32_t{8}), 0}, {Variant(int32_t{8}), 0}});
    }
    // Property a of class c in every strategy: (value, unit) per strategy key.
    void input(const std::string& c, int32_t a, int32_t type, int32_t stringId,
               const std::vector<std::pair<Variant, int32_t>>& values) {
        // Values are handed out by position: the first pair goes to S1, the second to S2. A
        // shorter list leaves the remaining strategies as they were, so two pairs do not touch S3.
        // Calling it again for the same property replaces the value.
        int i = 0;
        for (const char* key : {"S1", "S2", "S3"}) {
            if (i >= static_cast<int>(values.size())) break;
            auto& o = *strategies->items[key]->inputs.at(c);
            // Here the unit comes before the type, although the parameters of input have the type
            // first.
            o.set(a, values[static_cast<std::size_t>(i)].first, values[static_cast<std::size_t>(i)].second, type);
            o.record(a).iStringID = stringId;
            ++i;
        }
    }
    // Adds to whatever is already selected and does not clear it, so a second call with the same
    // keys would select them twice. The order of the keys is the order of sValues, bConverted and
    // the result series.
    void select(std::initializer_list<const char*> keys, const char* base) {
        for (const char* k : keys) comparison->AddStrategy(k);
        comparison->SetPropValue(5, Variant(base));
    }
    std::shared_ptr<CountingProject> project = std::make_shared<CountingProject>();
    std::shared_ptr<clsComparison> comparison;
    std::shared_ptr<Strategies> strategies = std::make_shared<Strategies>();
};

TEST_F(Comparisons, KeysAreCOMPAndTheSmallestFreeNumber) {
    colComparisons c;
    EXPECT_EQ(c.Add()->sKey(), "COMP1");
    c.Add("COMP3");
    // COMP1 and COMP3 are taken, so the gap at 2 is filled. A key made from the count plus one
    // would have been COMP3 and would have collided.
    EXPECT_EQ(c.Add()->sKey(), "COMP2");
    EXPECT_EQ(c.Count(), 3);
    EXPECT_EQ(c.Add(std::nullopt, "A title"), nullptr);  // a new comparison has no table
    EXPECT_EQ(c.Count(), 3);
    // A key in use gives no object rather than an error, so callers have to test the result before
    // using it.
    EXPECT_EQ(c.Add("COMP1"), nullptr);
    EXPECT_TRUE(c.Exists("COMP3"));
    EXPECT_FALSE(c.Exists("COMP4"));

    std::vector<std::pair<int32_t, std::string>> raised;
    c.DataChange.advise([&](int32_t id, const Variant& v, const Variant&) { raised.emplace_back(id, v.toString()); });
    c.Remove(Variant("COMP3"));  // events are off at creation
    EXPECT_TRUE(raised.empty());
    c.setBAllowEvents(true);
    c.Add("X");
    // The number is a position counted from 1, not part of a key: COMP1 is removed, and COMP2 and
    // X stay.
    c.Remove(Variant(int32_t{1}));
    ASSERT_EQ(raised.size(), 2u);
    EXPECT_EQ(raised[0], std::make_pair(1, std::string("X")));
    EXPECT_EQ(raised[1], std::make_pair(2, std::string("1")));  // the position as passed
    EXPECT_THROW(c.Item(Variant("nope")), ComError);
}

TEST_F(Comparisons, SelectionAndBaseStrategy) {
    // Removing from a selection that has no elements yet must neither fail nor mark the project
    // changed.
    comparison->RemoveStrategy("S1");
    EXPECT_EQ(project->changes, 0);
    select({"S1", "S2", "S3"}, "S2");
    comparison->AddStrategy("S2");  // no duplicate test
    tArray a = comparison->GetArrayUDT(4);
    EXPECT_EQ(a.sString, (std::vector<std::string>{"S1", "S2", "S3", "S2"}));
    EXPECT_EQ(a.iUpperBound, 3);
    const int before = project->changes;
    comparison->RemoveStrategy("S9");
    EXPECT_EQ(project->changes, before);
    // Takes out the first S2 only; the one added twice stays at the end. The base is cleared all
    // the same, because its key equals the removed one, even though S2 is still selected.
    comparison->RemoveStrategy("S2");
    a = comparison->GetArrayUDT(4);
    EXPECT_EQ(a.sString, (std::vector<std::string>{"S1", "S3", "S2"}));
    EXPECT_EQ(comparison->GetPropValue(5).toString(), "");
    for (const char* k : {"S1", "S3", "S2"}) comparison->RemoveStrategy(k);
    a = comparison->GetArrayUDT(4);
    // An emptied selection has an upper bound of -1, so a loop from 0 to iUpperBound does not run.
    EXPECT_EQ(a.iNumElements, 0);
    EXPECT_EQ(a.iUpperBound, -1);
}

TEST_F(Comparisons, PropertiesMarkTheProjectAndTypeThreeMakesAFreshObject) {
    comparison->SetPropValue(1, Variant("comparison"));  // a case-only change counts
    EXPECT_EQ(project->changes, 1);
    comparison->SetPropValue(1, Variant("comparison"));
    EXPECT_EQ(project->changes, 1);
    // Keeping this pointer also keeps the old object alive, so the new one cannot be given the
    // same address and the comparison for inequality below is reliable.
    const DispatchPtr first = comparison->clsComparisonEAJPCPObject();
    ASSERT_TRUE(first);
    // Storing the type it already has still replaces the comparison object, and whatever was
    // loaded into the old one goes with it. A pointer taken earlier no longer refers to the
    // comparison's own object.
    comparison->SetPropValue(3, Variant(int32_t{3}));
    EXPECT_NE(comparison->clsComparisonEAJPCPObject(), first);
    EXPECT_EQ(comparison->clsComparisonCurrent(), comparison->clsComparisonEAJPCPObject());
    EXPECT_EQ(project->changes, 1);  // the same value: not changed
    const DispatchPtr current = comparison->clsComparisonCurrent();
    // Types without a comparison object leave the current one in place, so after such a change
    // clsComparisonCurrent still returns the JPCP object and not nothing.
    for (int32_t type : {2, 4, 5}) {
        comparison->SetPropValue(3, Variant(type));
        EXPECT_EQ(comparison->clsComparisonCurrent(), current) << type;
    }
    comparison->SetPropValue(3, Variant(int32_t{1}));
    EXPECT_EQ(comparison->clsComparisonCurrent(), comparison->clsComparisonEACRCPObject());

    // Growing the row count adds empty rows; going back to 0 makes even index 0 out of range,
    // which raises an error.
    comparison->setINumItems(2);
    EXPECT_EQ(comparison->tComparisonUDT(1).sSection, "");
    comparison->setINumItems(0);
    EXPECT_THROW(comparison->tComparisonUDT(0), ComError);
    EXPECT_THROW(comparison->GetPropValue(7), ComError);
}

TEST_F(Comparisons, OneStrategyGivesNoRows) {
    input("clsGeometry", 1, DataTypeSingle, 10, {{Variant(12.0f), 2}});
    select({"S1"}, "S1");
    // The only selected strategy is also the base, so there is nothing it could differ from. That
    // counts as a successful comparison with no rows, not as a failure.
    EXPECT_TRUE(comparison->CompareStrategies(strategies));
    EXPECT_EQ(comparison->iNumItems(), 0);
    EXPECT_TRUE(comparison->GetPropValue(6).toBoolean());
}

TEST_F(Comparisons, SinglesWithinAThousandthAreEqual) {
    select({"S1", "S2"}, "S1");
    // The difference is 0.0009, below the tolerance of 0.001, so no row is made. The later 12.002
    // differs by 0.002 and does get one.
    input("clsGeometry", 1, DataTypeSingle, 10, {{Variant(12.0f), 2}, {Variant(12.0009f), 2}});
    const bool compared = comparison->CompareStrategies(strategies);
    // Prints what was logged before the assertion stops the test; a bare False would not tell
    // which section failed.
    for (const auto& e : events()) ADD_FAILURE() << e.source << ": " << e.description;
    ASSERT_TRUE(compared);
    EXPECT_EQ(comparison->iNumItems(), 0);
    input("clsGeometry", 1, DataTypeSingle, 10, {{Variant(12.0f), 2}, {Variant(12.002f), 2}});
    // Each comparison starts its rows anew, so the count afterwards is of this run alone.
    ASSERT_TRUE(comparison->CompareStrategies(strategies));
    ASSERT_EQ(comparison->iNumItems(), 1);
    const tKV3Comparison row = comparison->tComparisonUDT(0);
    EXPECT_EQ(row.sSection, "Geometry");
    EXPECT_EQ(row.sPropString, "Lane width");
    EXPECT_EQ(row.sUnits, "ft");
    EXPECT_EQ(row.sValues, (std::vector<std::string>{"12", "12.002"}));
    EXPECT_FALSE(row.bConverted[0]);
    EXPECT_FALSE(row.bConverted[1]);
}

TEST_F(Comparisons, OtherUnitsAreConvertedIntoTheBasesAndFlagged) {
    select({"S1", "S2"}, "S2");
    // S2 is the base, so its unit rules: 250 / 25.4 = 9.84252 in for S1. The base sits at index 1
    // here, which shows that it is found by key and not taken to be the first one selected.
    input("clsGeometry", 2, DataTypeSingle, 14, {{Variant(250.0f), 5}, {Variant(10.0f), 1}});
    ASSERT_TRUE(comparison->CompareStrategies(strategies));
    ASSERT_EQ(comparison->iNumItems(), 1);
    const tKV3Comparison row = comparison->tComparisonUDT(0);
    EXPECT_EQ(row.sUnits, "in");
    EXPECT_EQ(row.sValues[1], "10");
    EXPECT_NEAR(Variant(row.sValues[0]).toDouble(), 9.84252, 1e-4);
    EXPECT_TRUE(row.bConverted[0]);
    EXPECT_FALSE(row.bConverted[1]);  // the base is never flagged

    // A unit-system marker as the base unit takes the values as they are.
    input("clsGeometry", 2, DataTypeSingle, 14, {{Variant(250.0f), 5}, {Variant(10.0f), 71}});
    ASSERT_TRUE(comparison->CompareStrategies(strategies));
    EXPECT_EQ(comparison->tComparisonUDT(0).sValues[0], "250");
    EXPECT_FALSE(comparison->tComparisonUDT(0).bConverted[0]);
}

TEST_F(Comparisons, ArrayElementsAreNamedByTheirOwnTextOrIndex) {
    select({"S1", "S2"}, "S1");
    for (const char* key : {"S1", "S2"}) {
        auto& env = *strategies->items[key]->inputs.at("clsEAEnvironment");
        env.set(1, Variant(), 33, DataTypeSingle);  // beside property 16 of the fixture
        env.record(1).bIsArray = true;
        env.record(1).iStringID = 11;
        tArray& t = env.values(1);
        t.iNumElements = 3;
        t.iLowerBound = 0;
        t.iUpperBound = 2;
        // Elements 0 and 1 agree and only element 2 differs (22 against 25), so the array gives
        // one row and not three.
        t.xSingle = {20, 21, std::string(key) == "S1" ? 22.0f : 25.0f};
        // No element has a text of its own, so the row's name falls back on the property's text
        // followed by the index in brackets.
        t.iStringID = {0, 0, 0};
    }
    ASSERT_TRUE(comparison->CompareStrategies(strategies));
    ASSERT_EQ(comparison->iNumItems(), 1);
    EXPECT_EQ(comparison->tComparisonUDT(0).sPropString, "Hourly temperature (2)");
    EXPECT_TRUE(comparison->GetPropValue(6).toBoolean());  // other environment rows leave it true
}

TEST_F(Comparisons, OnlyADifferingConstructionTimeMakesItNotConstant) {
    select({"S1", "S2"}, "S1");
    // Only S1 and S2 are given values. S3 keeps 8, which has no influence because it is not
    // selected.
    input("clsEAEnvironment", 16, DataTypeLong, 12, {{Variant(int32_t{8}), 0}, {Variant(int32_t{10}), 0}});
    ASSERT_TRUE(comparison->CompareStrategies(strategies));
    EXPECT_FALSE(comparison->GetPropValue(6).toBoolean());
    EXPECT_EQ(comparison->tComparisonUDT(0).sSection, "Environment");
}

TEST_F(Comparisons, FailuresAreLoggedAndKeepTheRowsBefore) {
    EXPECT_FALSE(comparison->CompareStrategies(strategies));  // no base strategy
    ASSERT_EQ(events().size(), 1u);
    EXPECT_EQ(events()[0].source, "clsComparison.CompareStrategies");
    EXPECT_EQ(events()[0].type, 48);
    clearEvents();

    select({"S1", "S2"}, "S1");
    // Slab support comes before cement and PCC after it. The differing pair on each side shows
    // which sections were reached: the row for slab support is kept, while the one for PCC is
    // never made.
    input("clsSlabSupport", 1, DataTypeLong, 10, {{Variant(int32_t{1}), 0}, {Variant(int32_t{2}), 0}});
    input("clsPCC", 1, DataTypeLong, 10, {{Variant(int32_t{1}), 0}, {Variant(int32_t{2}), 0}});
    // The second strategy's cement cannot be read.
    auto& cement = *strategies->items["S1"]->inputs.at("clsCement");
    // Only S1, the base, gets this property. Looking up the same id in S2's cement is what fails.
    cement.set(1, Variant(int32_t{1}), 0, DataTypeLong);
    ASSERT_FALSE(comparison->CompareStrategies(strategies));
    ASSERT_EQ(comparison->iNumItems(), 1);
    EXPECT_EQ(comparison->tComparisonUDT(0).sSection, "Slab Support");
    ASSERT_EQ(events().size(), 1u);
    // A failing section is logged once, under the method that compares a section.
    // CompareStrategies just returns False and does not log it a second time.
    EXPECT_EQ(events()[0].source, "clsComparison.CompareClasses");
}

TEST_F(Comparisons, CRCPComparisonObjectPreparesItsChartAndDrawsNothing) {
    comparison->SetPropValue(3, Variant(int32_t{1}));
    auto crcp = std::dynamic_pointer_cast<clsComparisonEACRCP>(comparison->clsComparisonEACRCPObject());
    ASSERT_TRUE(crcp);
    // Two arrays of three elements follow the analysis; the second is in unit 2, which gives the
    // SetUnit call below something it could change.
    load(*crcp, "clsComparisonEACRCP", {{1, 3, -1, 0, 0, "1"}, {2, 4, 3}, {3, 4, 3, 2}});
    auto c = newChart();
    crcp->Chart(c);
    EXPECT_EQ(c->group(1).Data()->NumSeries(), 0);
    EXPECT_EQ(c->axis(platform::chart::AxisId::X).Min()->Value(), 0.0);
    // The set-up changes many chart settings in a batch and has to end it, even when it is started
    // from binding the chart.
    EXPECT_FALSE(c->IsBatched());
    const tArray before = crcp->GetArrayUDT(3);
    crcp->Plot();
    // Were this carried out, property 3 would move from unit 2 to unit 7 and its values with it;
    // both are compared afterwards.
    crcp->SetUnit(3, 7, true);
    crcp->ResetSeries();
    // Null strategies are accepted because this object never looks at them.
    crcp->AddStrategyResults(nullptr, nullptr);
    EXPECT_EQ(crcp->GetArrayUDT(3), before);
    EXPECT_EQ(crcp->GetPropUDT(3).iUnit, 2);
    const int changes = project->changes;
    crcp->SetPropValue(1, Variant(int32_t{2}));
    EXPECT_EQ(project->changes, changes + 1);
    crcp->SetPropValue(1, Variant(int32_t{2}));
    EXPECT_EQ(project->changes, changes + 1);
}

// --- the result comparisons --------------------------------------------------------------

using testing::FakeStrategy;
using ResultStrategies = StrategiesOf<FakeStrategy>;
namespace chart = platform::chart;

// Marks an hour without a value. It is stored among the real values, so arithmetic and unit
// conversion have to step over it; it is compared exactly, without a tolerance.
constexpr float kHoleValue = -9999.0f;

// Early-age JPCP comparisons of strategies with hourly results: strength 400 + 10 h and
// critical stress 100 + 2 h (psi) unless a test stores others.
class ResultComparisons : public Comparisons {
protected:
    void SetUp() override {
        Comparisons::SetUp();
        // This is the object the comparison holds at the moment. A test that sets property 3
        // afterwards would leave jpcp pointing at a replaced object.
        jpcp = std::dynamic_pointer_cast<clsComparisonEAJPCP>(comparison->clsComparisonEAJPCPObject());
        ASSERT_TRUE(jpcp);
        // The table ends with the x data, so the series added by CompareAnalyses take the ids from
        // 3 on, in the order of the selection.
        load(*jpcp, "clsComparisonEAJPCP", {{1, 3, -1, 0, 0, "1"}, {2, 4, 73}});
        jpcp->Chart(chartControl);
    }
    // Unit 16 is psi and 19 is kPa. The unit decides how the results are stored, not how they are
    // passed in. The scale acts on strength and stress alike, so it changes the series but not
    // their ratio.
    std::shared_ptr<FakeStrategy> addStrategy(const std::string& key, int32_t unit = 16, float scale = 1) {
        auto s = FakeStrategy::create();
        s->key = key;
        // The table has to be loaded before the points are added, because it holds the arrays and
        // the unit they are converted into.
        load(*s->eajpcp, "clsAnalysisEAJPCP", testing::eajpcpTemplate(unit));
        for (int32_t h = 0; h < 73; ++h) {
            s->eajpcp->AddPoint(2, h, scale * (400.0f + 10.0f * static_cast<float>(h)));  // given in psi
            s->eajpcp->AddPoint(3, h, scale * (100.0f + 2.0f * static_cast<float>(h)));
        }
        results->items[key] = s;
        return s;
    }
    // Kinds are 1 strength, 2 critical stress, 3 strength minus stress and 4 stress over strength
    // in percent. This only stores the kind; the series stay those of the previous kind until
    // CompareAnalyses runs again.
    void analysis(int32_t kind) { jpcp->SetPropValue(1, Variant(kind)); }
    // Series are counted from 1 and property 2 is the x data, so series 1 is property 3.
    std::vector<float> series(int32_t n) const { return jpcp->GetArrayUDT(2 + n).xSingle; }
    // Group 1 carries the strategies' series, group 2 the 100 % line of the ratio.
    chart::ChartData& group(int32_t g) { return *chartControl->group(g).Data(); }

    std::shared_ptr<clsComparisonEAJPCP> jpcp;
    std::shared_ptr<chart::Chart> chartControl = newChart();
    std::shared_ptr<ResultStrategies> results = std::make_shared<ResultStrategies>();
};

TEST_F(ResultComparisons, WithoutABaseNothingIsComparedOrLogged) {
    addStrategy("S1");
    comparison->AddStrategy("S1");
    comparison->SetPropValue(5, Variant(std::string()));
    EXPECT_FALSE(comparison->CompareAnalyses(results));
    EXPECT_TRUE(events().empty());
    // The type object is untouched: it has its two loaded properties and no series, and the status
    // stays 1.
    EXPECT_EQ(jpcp->iNumProperties(), 2);
    EXPECT_EQ(comparison->GetPropValue(2).toLong(), 1);
}

TEST_F(ResultComparisons, LoadingPutsTheHoursIntoTheXData) {
    const tArray x = jpcp->GetArrayUDT(2);
    ASSERT_EQ(x.iNumElements, 73);
    EXPECT_EQ(x.iUpperBound, 72);
    EXPECT_EQ(x.xSingle.front(), 0.0f);
    EXPECT_EQ(x.xSingle.back(), 72.0f);
    jpcp->PlotAll();  // no series: the chart is left alone
    EXPECT_EQ(chartControl->Header()->Text(), "");
    EXPECT_EQ(group(1).NumSeries(), 0);
}

TEST_F(ResultComparisons, OtherStrategiesAreDrawnInTheBaseUnit) {
    addStrategy("S1", 16);
    addStrategy("S2", 19);  // stored in kPa
    select({"S2", "S1"}, "S2");
    // Against itself the base stays as it is stored.
    ASSERT_TRUE(comparison->CompareAnalyses(results));
    EXPECT_EQ(comparison->GetPropValue(2).toLong(), 4);
    ASSERT_EQ(jpcp->iNumProperties(), 4);
    EXPECT_EQ(jpcp->GetPropUDT(3).iUnit, 19);
    // Exact equality, because the base's values must be copied as stored. A round trip through psi
    // could change the last digits.
    EXPECT_EQ(series(1), results->items["S2"]->eajpcp->GetArrayUDT(2).xSingle);
    EXPECT_EQ(jpcp->GetPropUDT(4).iUnit, 19);
    // Strength at hour 10 is 400 + 10 * 10 = 500 psi, about 3447 kPa.
    EXPECT_NEAR(series(2)[10], 500.0f * 6.894757f, 0.5f);

    // A psi base draws a kPa strategy in psi.
    comparison->SetPropValue(5, Variant("S1"));
    ASSERT_TRUE(comparison->CompareAnalyses(results));
    EXPECT_EQ(jpcp->GetPropUDT(3).iUnit, 16);
    EXPECT_NEAR(series(1)[10], 500.0f, 0.05f);
    EXPECT_EQ(series(2), results->items["S1"]->eajpcp->GetArrayUDT(2).xSingle);
    jpcp->PlotAll();
    EXPECT_EQ(group(1).NumSeries(), 2);
    EXPECT_EQ(group(1).NumPoints(2), 73);
    // Chart points are counted from 1, so hour 10 is point 11.
    EXPECT_NEAR(group(1).Y(1, 11), 500.0, 0.05);
    EXPECT_EQ(chartControl->Header()->Text(), sharedState().definitions->GetDefinition(26).sName.at(0));
    EXPECT_EQ(chartControl->axis(chart::AxisId::Y).Title()->Text(), "PCC Strength (psi)");
    EXPECT_EQ(chartControl->group(1).styles().Item(2)->Line()->Color(), sharedState().comparisonColors[1]);
    // The second group stays empty for anything but the ratio; a 100 % line would mean nothing on
    // a scale in psi.
    EXPECT_EQ(group(2).NumSeries(), 0);
    EXPECT_TRUE(chartControl->axis(chart::AxisId::Y).Max()->IsDefault());
    EXPECT_FALSE(chartControl->IsBatched());
    EXPECT_TRUE(events().empty());

    // Strength minus stress, and the stress on its own, also in the base's unit.
    analysis(3);
    ASSERT_TRUE(comparison->CompareAnalyses(results));
    // At hour 10 this is 500 - 120 = 380 psi. S2's values are stored in kPa, so both terms need
    // the same conversion.
    EXPECT_NEAR(series(1)[10], 380.0f, 0.05f);
    analysis(2);
    ASSERT_TRUE(comparison->CompareAnalyses(results));
    EXPECT_NEAR(series(1)[10], 120.0f, 0.05f);
    jpcp->PlotAll();
    EXPECT_EQ(chartControl->axis(chart::AxisId::Y).Title()->Text(), "Critical Stress (psi)");

    // A change of unit converts every series.
    jpcp->SetYUnit(19);
    EXPECT_EQ(jpcp->GetPropUDT(3).iUnit, 19);
    EXPECT_NEAR(series(1)[10], 120.0f * 6.894757f, 0.5f);
    EXPECT_EQ(chartControl->axis(chart::AxisId::Y).Title()->Text(), "Critical Stress (kPa)");
}

TEST_F(ResultComparisons, RatiosBelowFullStrengthFixTheMaximumAndShowTheFullLine) {
    addStrategy("S1");
    addStrategy("S2", 16, 1.2f);
    select({"S1", "S2"}, "S1");
    analysis(4);
    ASSERT_TRUE(comparison->CompareAnalyses(results));
    EXPECT_EQ(jpcp->GetPropUDT(3).iUnit, 0);  // a ratio has no unit and is never converted
    // 100 / 400 * 100 = 25 at hour 0. The ratio then falls to 244 / 1120, about 21.8 %, so nothing
    // reaches 100 and the maximum is fixed there to keep the full line in view.
    EXPECT_NEAR(series(1)[0], 25.0f, 1e-4f);
    jpcp->PlotAll();
    const chart::Axis& y = chartControl->axis(chart::AxisId::Y);
    EXPECT_FALSE(y.Max()->IsDefault());
    EXPECT_EQ(y.Max()->Value(), 100.0);
    EXPECT_EQ(y.Title()->Text(), "Stress/Strength Ratio (%)");
    ASSERT_EQ(group(2).NumSeries(), 1);
    ASSERT_EQ(group(2).NumPoints(1), 2);
    EXPECT_EQ(group(2).X(1, 1), 0.0);
    EXPECT_EQ(group(2).X(1, 2), 72.0);
    EXPECT_EQ(group(2).Y(1, 1), 100.0);
    EXPECT_EQ(group(2).Y(1, 2), 100.0);
    EXPECT_EQ(chartControl->group(2).styles().Item(1)->Line()->Color(), platform::chart::rgb(255, 0, 0));
    // The second y axis gets the same maximum as the first, so 100 stands at the same height on
    // both.
    EXPECT_EQ(chartControl->axis(chart::AxisId::Y2).Max()->Value(), 100.0);

    // A ratio of 100 % or more leaves the maximum automatic.
    auto& s2 = *results->items["S2"]->eajpcp;
    // S2's strength at hour 40 is 1.2 * 800 = 960 psi, so 2000 psi of stress makes about 208 %.
    // One such hour in one series is enough to give up the fixed maximum, which would cut the
    // curve off.
    s2.AddPoint(3, 40, 2000.0f);
    ASSERT_TRUE(comparison->CompareAnalyses(results));
    jpcp->PlotAll();
    EXPECT_TRUE(chartControl->axis(chart::AxisId::Y).Max()->IsDefault());
    EXPECT_GT(chartControl->axis(chart::AxisId::Y).Max()->Value(), 100.0);
}

TEST_F(ResultComparisons, HoleHoursAndStressOverNoStrengthStayHoles) {
    auto s = addStrategy("S1");
    // Adding a point for an hour that has one replaces its value, so these lines make gaps in the
    // full set of 73 hours.
    s->eajpcp->AddPoint(2, 5, kHoleValue);  // no strength
    s->eajpcp->AddPoint(3, 6, kHoleValue);  // no stress
    s->eajpcp->AddPoint(2, 7, kHoleValue);  // neither
    s->eajpcp->AddPoint(3, 7, kHoleValue);
    s->eajpcp->AddPoint(2, 3, 0.0f);  // stress over no strength
    s->eajpcp->AddPoint(2, 9, 0.0f);  // no stress over no strength
    s->eajpcp->AddPoint(3, 9, 0.0f);
    select({"S1"}, "S1");
    struct Case {
        int32_t kind;
        int32_t hour;
        float expected;
    };
    const Case cases[] = {
        {3, 5, kHoleValue},
        {3, 6, kHoleValue},
        {3, 7, kHoleValue},
        {3, 3, -106.0f},
        {3, 4, 440.0f - 108.0f},
        {4, 5, kHoleValue},
        {4, 6, kHoleValue},
        {4, 7, kHoleValue},
        {4, 3, kHoleValue},
        {4, 9, 0.0f},
        {4, 4, 108.0f / 440.0f * 100.0f},  // the hours after a zero strength are right
        {4, 72, 244.0f / 1120.0f * 100.0f},
        {1, 5, kHoleValue},
    };
    for (const Case& c : cases) {
        // Kind and series are renewed for each case, so the order of the cases does not matter.
        analysis(c.kind);
        ASSERT_TRUE(comparison->CompareAnalyses(results));
        EXPECT_NEAR(series(1).at(static_cast<std::size_t>(c.hour)), c.expected, 1e-3f)
            << "analysis " << c.kind << ", hour " << c.hour;
    }
    // A unit change keeps the holes.
    analysis(3);
    ASSERT_TRUE(comparison->CompareAnalyses(results));
    jpcp->SetYUnit(19);
    // Converted like a value, the hole would become about -68940 and be drawn as a real point.
    EXPECT_EQ(series(1)[5], kHoleValue);
    EXPECT_NEAR(series(1)[4], 332.0f * 6.894757f, 0.5f);
}

TEST_F(ResultComparisons, TheTimeOfDayAxisHasThirteenClockLabels) {
    struct Case {
        int32_t constructionHour;
        std::vector<std::string> first;
    };
    // Hour 8 gives 8, 14, 20, 26 and 32, the last two wrapping past midnight to 2 AM and 8 AM.
    // Hour 0 checks that both midnight and noon are written as 12. The second round also shows
    // that labels are replaced and not added to, as there are still 13.
    for (const Case& c : {Case{8, {"8 AM", "2 PM", "8 PM", "2 AM", "8 AM"}}, Case{0, {"12 AM", "6 AM", "12 PM"}}}) {
        jpcp->UpdateXAxis(false, c.constructionHour);
        const chart::Axis& x = chartControl->axis(chart::AxisId::X);
        EXPECT_EQ(x.AnnotationMethod(), static_cast<int32_t>(chart::Annotation::ValueLabels));
        EXPECT_EQ(x.Title()->Text(), "Time Of Day");
        const auto& labels = x.ValueLabels()->labels();
        ASSERT_EQ(labels.size(), 13u);
        EXPECT_EQ(labels.back()->Value(), 72.0);
        for (std::size_t i = 0; i < c.first.size(); ++i) {
            EXPECT_EQ(labels[i]->Value(), 6.0 * static_cast<double>(i));
            EXPECT_EQ(labels[i]->Text(), c.first[i]) << c.constructionHour << " + " << 6 * i;
        }
        EXPECT_TRUE(x.NumSpacing()->IsDefault());
    }
    // Going back to elapsed time has to remove the clock labels and restore the fixed spacing,
    // since both forms use the same axis.
    jpcp->UpdateXAxis(true, 8);
    const chart::Axis& x = chartControl->axis(chart::AxisId::X);
    EXPECT_EQ(x.ValueLabels()->Count(), 0);
    EXPECT_EQ(x.AnnotationMethod(), static_cast<int32_t>(chart::Annotation::Values));
    EXPECT_EQ(x.Title()->Text(), "Elapsed Time Since Construction Began (hours)");
    EXPECT_EQ(x.NumSpacing()->Value(), 6.0);
    EXPECT_EQ(x.TickSpacing()->Value(), 3.0);
    EXPECT_EQ(x.MajorGrid()->Spacing()->Value(), 6.0);
    EXPECT_EQ(x.Max()->Value(), 72.0);
    EXPECT_FALSE(chartControl->IsBatched());
}

TEST_F(ResultComparisons, FailuresAreLoggedAndTheSeriesBeforeStay) {
    addStrategy("S1");
    // S1 comes first, so its series is finished before the lookup of S9 raises the error.
    select({"S1", "S9"}, "S1");  // S9 is not a strategy
    EXPECT_FALSE(comparison->CompareAnalyses(results));
    ASSERT_EQ(events().size(), 1u);
    EXPECT_EQ(events()[0].source, "clsComparison.CompareAnalyses");
    EXPECT_EQ(events()[0].type, 48);
    // Two loaded properties and the series of S1. The status below stays 1, so a partly built
    // comparison is not taken for an analysed one.
    EXPECT_EQ(jpcp->iNumProperties(), 3);
    EXPECT_EQ(comparison->GetPropValue(2).toLong(), 1);
    clearEvents();
    // Without a chart the set-up fails.
    comparison->RemoveStrategy("S9");
    // Binding nothing is accepted and sets nothing up; the error comes later, from the first call
    // that needs the chart.
    jpcp->Chart(nullptr);
    EXPECT_FALSE(comparison->CompareAnalyses(results));
    EXPECT_EQ(events().size(), 1u);
    // CompareAnalyses turns the error into a log entry and False, whereas PlotAll lets it through
    // to its caller.
    EXPECT_THROW(jpcp->PlotAll(), ComError);
}

TEST_F(ResultComparisons, ACRCPComparisonIsAnalysedWithAnEmptyChart) {
    auto crcpComparison = std::make_shared<clsComparison>();
    // Type 1 makes loading create the CRCP object as the current one, so CompareAnalyses works on
    // it without a separate choice here.
    load(*crcpComparison, "clsComparison", comparisonTemplate(1));
    auto crcp = std::dynamic_pointer_cast<clsComparisonEACRCP>(crcpComparison->clsComparisonCurrent());
    ASSERT_TRUE(crcp);
    load(*crcp, "clsComparisonEACRCP", {{1, 3, -1, 0, 0, "1"}, {2, 4, 3}});
    crcp->Chart(chartControl);
    addStrategy("S1");
    crcpComparison->AddStrategy("S1");
    crcpComparison->SetPropValue(5, Variant("S1"));
    ASSERT_TRUE(crcpComparison->CompareAnalyses(results));
    // The status becomes analysed although no series was made: the type object accepts each
    // strategy's results and does nothing with them.
    EXPECT_EQ(crcpComparison->GetPropValue(2).toLong(), 4);
    EXPECT_EQ(chartControl->group(1).Data()->NumSeries(), 0);
    EXPECT_EQ(crcp->iNumProperties(), 2);
}

TEST_F(ResultComparisons, ThreeStrategyRatioInTimeOfDayPicture) {
    // Three different stress histories over like strengths (S3 stored in kPa).
    addStrategy("S1");
    const auto s2 = addStrategy("S2", 16, 0.8f);
    const auto s3 = addStrategy("S3", 19, 1.3f);
    for (int32_t h = 0; h < 73; ++h) {
        const auto t = static_cast<float>(h);
        // Only the stress is replaced, so the scaled strength remains: S2 runs from 150 / 320,
        // about 47 %, to 438 / 896, about 49 %.
        s2->eajpcp->AddPoint(3, h, 150.0f + 4.0f * t);
        // Given in psi although S3 stores kPa. Its ratio climbs from 60 / 520, about 12 %, to 708
        // / 1456, about 49 %, so the curves differ clearly and stay below the 100 % line.
        s3->eajpcp->AddPoint(3, h, 60.0f + 9.0f * t);
    }
    select({"S1", "S2", "S3"}, "S1");
    analysis(4);
    ASSERT_TRUE(comparison->CompareAnalyses(results));
    jpcp->UpdateXAxis(false, 8);
    jpcp->PlotAll();
    EXPECT_EQ(group(1).NumSeries(), 3);
    // The size only shows that a picture of some substance was written; how the chart looks is not
    // tested.
    EXPECT_GT(std::filesystem::file_size(picture(*chartControl, "comparisoneajpcp.png")), 1000u);
}

}  // namespace
}  // namespace kv3dom
