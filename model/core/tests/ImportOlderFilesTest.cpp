// The item reader of the older sequential files and the importers of versions 2.4 ("kvo") and
// 2.5 ("k25"), on a strategy made from the template's early-age JPCP strategy and the sample
// files fixtures/sample24.kvo and fixtures/sample25.k25.
#include <chrono>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "DocumentTestSupport.h"
#include "FakeModulusPredictor.h"
#include "model/core/import/ImportOlderFiles.h"
#include "model/core/import/ItemReader.h"
#include "model/core/mod_Utility.h"
#include "model/inputs/clsCement.h"
#include "model/inputs/clsEAConstruction.h"
#include "model/inputs/clsEAEnvironment.h"
#include "model/inputs/clsGeometry.h"
#include "model/inputs/clsPCC.h"
#include "model/inputs/clsSlabSupport.h"
#include "model/inputs/clsStrategyInfo.h"
#include "testsupport/PeakMemory.h"

namespace kv3dom::testing {
namespace {

using platform::automation::ComError;
using platform::automation::Variant;

// Drives the readers and importers with small files written on the spot and with the samples.
// Reader tests compare the items returned with expected lists. Import tests take a sample apart,
// change items by number, write it back and import it into a strategy loaded from the template,
// then check values, units and logged events. Within one test the imports go into the same
// strategy unless it is replaced, so a value set by one import is still there when the next
// begins.
const std::filesystem::path kFixtures = KV3_MODEL_FIXTURES;

class ItemReaderTest : public ModelTest {};

// Reads exactly as many items as expected, then asks for one more, which must raise an error. That
// last step shows that a closing line end does not add an empty item: "1\r\n2\n3\r\n" holds three
// items, not four.
TEST_F(ItemReaderTest, ItemsAreSeparatedByCommasOrLineEnds) {
    struct Case {
        std::string text;
        std::vector<std::string> items;
    };
    const Case cases[] = {
        {"1,2,3", {"1", "2", "3"}},
        {"1\r\n2\n3\r\n", {"1", "2", "3"}},
        {"  1,\t 2 ,3  \r\n", {"1", "2", "3"}},                               // blanks in front and behind
        {"\"Smith, J.\",\"  kept  \"\r\n4", {"Smith, J.", "  kept  ", "4"}},  // quoted items
        {"\"open\"junk,5", {"open", "5"}},                                    // after the closing quote
        {"1,,3", {"1", "", "3"}},                                             // empty between commas
        {"1,\r\n2", {"1", "2"}},                                              // comma then line end: one separator
        {"\"no end", {"no end"}},
        {"caf\xE9", {"caf\xC3\xA9"}},  // Windows-1252
    };
    for (const Case& c : cases) {
        ItemReader reader = ItemReader::open(write("items.kvo", c.text));
        std::vector<std::string> got;
        for (std::size_t i = 0; i < c.items.size(); ++i) got.push_back(reader.next());
        EXPECT_EQ(got, c.items) << c.text;
        // Checked before the read past the end, so the count covers only items that were returned.
        EXPECT_EQ(reader.itemsRead(), static_cast<int32_t>(c.items.size()));
        try {
            reader.next();
            ADD_FAILURE() << "an item past the end: " << c.text;
        } catch (const ComError& e) {
            // The number for reading past the last item. The importers log the same number when a
            // file ends early.
            EXPECT_EQ(e.number(), 62);
        }
    }
}

// Text after a leading number is ignored and text without one counts as 0. Whole values round
// halves to the even neighbour: 2.5 gives 2, 3.5 gives 4 and -2.5 gives -2. The unit flag looks at
// the unrounded value, so 0.4 is metric although its whole value is 0.
TEST_F(ItemReaderTest, ValuesWholeValuesAndUnitFlags) {
    const struct {
        const char* item;
        double value;
        int32_t whole;
        bool metric;
    } cases[] = {
        {"2.5", 2.5, 2, true},   {"3.5", 3.5, 4, true}, {"-2.5", -2.5, -2, true}, {" 12abc", 12, 12, true},
        {"abc", 0, 0, false},    {"", 0, 0, false},     {"0", 0, 0, false},       {"-1", -1, -1, true},
        {"1e2", 100, 100, true}, {"0.4", 0.4, 0, true},
    };
    for (const auto& c : cases) {
        EXPECT_DOUBLE_EQ(ItemValue(c.item), c.value) << c.item;
        EXPECT_EQ(ItemWholeValue(c.item), c.whole) << c.item;
        EXPECT_EQ(ItemIsMetric(c.item), c.metric) << c.item;
    }
}

// Each row must begin where the one before it stopped. A row at item 1 that covers three items,
// for example, requires the next one to start at 4, so a gap, an overlap or a swapped pair fails
// at the first row out of place.
TEST_F(ItemReaderTest, TheTablesReadEveryItemOnceInOrder) {
    for (const auto& [rows, total] : {std::pair{KV24Rows(), 226}, std::pair{KV25Rows(), 215}}) {
        int32_t next = 1;
        for (const import::Row& row : rows) {
            // Rows with item 0 have no place in the numbering and are left out of the chain.
            if (row.item == 0) continue;
            EXPECT_EQ(row.item, next) << total;
            next += import::itemsOf(row);
        }
        // next is one past the last item covered, so the total is one less.
        EXPECT_EQ(next - 1, total);
    }
}

// Splits a sample file into its items as written (quotes kept), for tests to change one.
std::vector<std::string> rawItems(const std::string& name) {
    // Binary mode keeps the bytes as they are on every platform; the carriage returns are dropped
    // in the loop below.
    std::ifstream in(kFixtures / name, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    std::vector<std::string> items;
    std::string item;
    bool quoted = false;
    for (const char c : text.str()) {
        // Each quote flips the state, so the comma in "Smith, J." stays inside its item. The quote
        // itself is kept, so the item can be written back and read as one again.
        if (c == '"') quoted = !quoted;
        if (!quoted && (c == ',' || c == '\n')) {
            // An item is stored only when its separator is met, so text after the last separator
            // is not returned. Tests that depend on the number of items check the size first.
            items.push_back(item);
            item.clear();
        } else if (c != '\r') {
            item += c;
        }
    }
    return items;
}

// Fixture with one project and one strategy holding the template's values, plus helpers to write
// changed files and to read properties as text.
class ImportTest : public DocumentTest {
protected:
    // The order matters: the base set-up makes the shared state and registers the classes, the
    // predictor must be registered before a strength type can change, and newStrategy selects its
    // node from the template loaded here.
    void SetUp() override {
        DocumentTest::SetUp();
        FakeModulusPredictor::registerCounting(predictions);
        loadTemplate();
        projects = Projects::create();
        project = projects->Add();
        project->LoadProjectData(true);
        strategy = newStrategy();
    }
    // Adds a further strategy to the same project and fills it from the template, so a test can
    // start again from unchanged values or compare two imports.
    std::shared_ptr<clsStrategy> newStrategy() const {
        auto s = project->colStrategies()->Add();
        // Picks a strategy by its stored iStrategyType of 3, not by its position in the template.
        const auto e = sharedState().xmlTemplate->SelectNode(
            "/Project/colStrategies/clsStrategy[Property[@sName='iStrategyType'][vValue=3]]");
        EXPECT_TRUE(e);
        project->LoadStrategy(true, *s, e);
        return s;
    }
    // The separator follows every item, the last one too. Items are written as given, so a text
    // with a comma must still carry its quotes.
    std::string writeItems(const std::string& name, const std::vector<std::string>& items,
                           const std::string& separator = "\r\n") const {
        std::string text;
        for (const auto& item : items) text += item + separator;
        return write(name, text);
    }
    static PropertyTableObject& table(const clsStrategy& s, StrategyChild which) {
        // The cast to a reference throws when the child is of another type, so a wrong child ends
        // the test instead of yielding a null pointer.
        return dynamic_cast<PropertyTableObject&>(*s.child(which));
    }
    PropertyTableObject& pcc() const { return table(*strategy, StrategyChild::PCC); }
    PropertyTableObject& construction() const { return table(*strategy, StrategyChild::EAConstruction); }
    PropertyTableObject& environment() const { return table(*strategy, StrategyChild::EAEnvironment); }
    PropertyTableObject& geometry() const { return table(*strategy, StrategyChild::Geometry); }
    // Arrays need an index, counted from 0; single values are read without one.
    static std::string value(const PropertyTableObject& o, int32_t id, std::optional<int32_t> index = std::nullopt) {
        return o.GetPropValue(id, index).toString();
    }
    static int32_t unit(const PropertyTableObject& o, int32_t id) { return o.GetPropUDT(id).iUnit; }
    std::vector<std::string> hourlyTemperatures() const {
        std::vector<std::string> out;
        for (int32_t i = 0; i < environment().GetArrayUDT(sHourlyAvgTemp).iNumElements; ++i)
            out.push_back(value(environment(), sHourlyAvgTemp, i));
        return out;
    }
    // Every input of the strategy as text (the construction date, which is the import's time,
    // aside).
    static std::string snapshot(const clsStrategy& s) {
        // One line per property with its id, unit and value, array elements joined by semicolons.
        // Because the unit is included, a property whose unit alone changed also makes two
        // snapshots differ. The project's own data is not covered and has to be compared
        // separately.
        std::string out;
        for (const StrategyChild which :
             {StrategyChild::EAConstruction, StrategyChild::EAEnvironment, StrategyChild::SlabSupport,
              StrategyChild::Geometry, StrategyChild::StrategyInfo, StrategyChild::PCC, StrategyChild::Cement}) {
            const PropertyTableObject& o = table(s, which);
            // Property ids count from 1, while the array elements below count from 0.
            for (int32_t id = 1; id <= o.iNumProperties(); ++id) {
                if (which == StrategyChild::EAEnvironment && id == dConstructionDate) continue;
                const tProperty p = o.GetPropUDT(id);
                out += std::to_string(id) + "/" + std::to_string(p.iUnit) + "=";
                if (p.bIsArray) {
                    for (int32_t i = 0; i < o.GetArrayUDT(id).iNumElements; ++i) out += value(o, id, i) + ";";
                } else {
                    out += o.GetPropValue(id).toString();
                }
                out += "\n";
            }
        }
        return out;
    }
    // Writes one item per line, whereas import25 separates by commas, so the edge-case tests use
    // both layouts. Both import into the fixture's current strategy and do not reset it.
    bool import24(const std::vector<std::string>& items) const {
        return ImportKV24File(*project, *strategy, writeItems("changed.kvo", items));
    }
    bool import25(const std::vector<std::string>& items) const {
        return ImportKV25File(*project, *strategy, writeItems("changed.k25", items, ","));
    }

    // Shared with the registered factory, which keeps its own reference and hands it to each
    // predictor it makes. It is initialised with the fixture, before SetUp passes it on.
    std::shared_ptr<int> predictions = std::make_shared<int>(0);
    std::shared_ptr<Projects> projects;
    std::shared_ptr<Project> project;
    std::shared_ptr<clsStrategy> strategy;
};

TEST_F(ImportTest, AVersion24FileFillsTheStrategyAndTheProject) {
    int raised = 0;
    // Counts the change events raised while the import sets the properties; the count must stay 0,
    // and events must be allowed again afterwards.
    auto sink = strategy->DataChange.connect([&](int32_t, const Variant&, const Variant&) { ++raised; });
    const std::string file = (kFixtures / "sample24.kvo").string();
    ASSERT_TRUE(ImportKV24File(*project, *strategy, file)) << eventsText();
    EXPECT_EQ(raised, 0);  // events off during the import
    EXPECT_TRUE(strategy->bAllowEvents());
    EXPECT_EQ(eventsText(), "");
    EXPECT_EQ(construction().GetPropValue(iCuringMethod).toLong(), 2);
    EXPECT_EQ(environment().GetPropValue(iConstructionTime).toLong(), 8);
    EXPECT_EQ(value(construction(), sInitialMixTemp), "70");
    EXPECT_EQ(unit(construction(), sInitialMixTemp), 35);
    const auto& slab = table(*strategy, StrategyChild::SlabSupport);
    EXPECT_EQ(slab.GetPropValue(iBaseType).toLong(), 3);
    EXPECT_TRUE(slab.GetPropValue(bDefaultRestraint).toBoolean());
    EXPECT_FALSE(slab.GetPropValue(bLinearRestraint).toBoolean());
    EXPECT_EQ(value(slab, sSlope), "3.5");
    EXPECT_EQ(value(table(*strategy, StrategyChild::StrategyInfo), sEngineerName), "Smith, J.");
    EXPECT_EQ(value(*project->clsProjectInfo(), sProjectName), "I-35 overlay");
    EXPECT_EQ(pcc().GetPropValue(iPCCStrengthType).toLong(), strIndirectTensile);
    EXPECT_EQ(value(pcc(), s28DayStrength), "650");
    EXPECT_EQ(pcc().GetPropValue(iAggType).toLong(), 2);
    EXPECT_EQ(value(pcc(), sConstituents, 3), "564");
    EXPECT_EQ(value(pcc(), sConstituents, 0), "1900");
    EXPECT_EQ(pcc().GetPropValue(iAdmixtures).toLong(), 1);
    EXPECT_TRUE(pcc().GetPropValue(bMaturity).toBoolean());
    // The array takes its size from the file's count of points, so index 3 below is the last
    // element.
    EXPECT_EQ(pcc().GetArrayUDT(sMaturityAges).iNumElements, 4);
    EXPECT_EQ(value(pcc(), sMaturityStrengths, 3), "600");
    EXPECT_EQ(unit(pcc(), sMaturityValues), 94);
    EXPECT_EQ(unit(pcc(), sMaturityStrengths), 16);
    EXPECT_TRUE(pcc().GetPropValue(bPlotVersusMaturity).toBoolean());
    const auto& cement = table(*strategy, StrategyChild::Cement);
    EXPECT_TRUE(cement.GetPropValue(bCementType).toBoolean());
    EXPECT_EQ(cement.GetPropValue(sCompounds, 1).toDouble(), 18);
    EXPECT_EQ(value(cement, sCompounds, 4), "0");
    EXPECT_EQ(environment().GetPropValue(iSelectedVariable).toLong(), 1);
    const auto hourly = hourlyTemperatures();
    // Stops the test when the size is wrong, because the checks below index up to 72. Indices 0 to
    // 72 make 73 values.
    ASSERT_EQ(hourly.size(), 73u);
    EXPECT_EQ(hourly[0], "60");
    EXPECT_EQ(hourly[72], "60");
    EXPECT_EQ(hourly[23], "71");
    EXPECT_EQ(unit(environment(), sHourlyAvgTemp), 35);
    EXPECT_EQ(unit(pcc(), sConstituents), 11);
}

// Writes the same 226 items once by lines and once by commas. The second import needs a fresh
// strategy, so that both start from the template's values and a difference can only come from the
// reading.
TEST_F(ImportTest, OneItemPerLineImportsAsOneLineOfCommas) {
    const auto items = rawItems("sample24.kvo");
    ASSERT_EQ(items.size(), 226u);
    ASSERT_TRUE(import24(items)) << eventsText();
    const auto other = newStrategy();
    ASSERT_TRUE(ImportKV24File(*project, *other, writeItems("oneline.kvo", items, ","))) << eventsText();
    EXPECT_EQ(snapshot(*other), snapshot(*strategy));
}

// A missing last item makes the import return false and log one event, but what was read before it
// stays applied. The import is not rolled back.
TEST_F(ImportTest, AFileThatEndsEarlyStopsWhereItEnds) {
    auto items = rawItems("sample24.kvo");
    items.pop_back();
    const std::string before = value(pcc(), sConstituents, 1);
    const int32_t unitBefore = unit(pcc(), sConstituents);
    items[224 - 1] = "1";  // the flag of element 0 would make the proportions metric
    const std::string file = writeItems("short.kvo", items);
    EXPECT_FALSE(ImportKV24File(*project, *strategy, file));
    ASSERT_EQ(events().size(), 1u);
    EXPECT_EQ(events()[0].source, "ImportKV24File - " + file);
    EXPECT_EQ(events()[0].type, 48);
    EXPECT_EQ(events()[0].number, 62);
    // A failed import must turn the events back on as well, or the strategy would stay silent for
    // later changes.
    EXPECT_TRUE(strategy->bAllowEvents());
    // Applied up to the hourly temperatures; the constituent units stay the template's.
    EXPECT_EQ(hourlyTemperatures()[23], "71");
    EXPECT_EQ(unit(pcc(), sConstituents), unitBefore);
    // The values of the proportions were applied although their unit was not, which shows how far
    // the import got.
    EXPECT_EQ(value(pcc(), sConstituents, 1), "1200");
    EXPECT_NE(before, "");
    // Clears the first failure, so the single event counted next belongs to the file that does not
    // exist.
    clearEvents();
    EXPECT_FALSE(ImportKV24File(*project, *strategy, path("none.kvo")));
    EXPECT_EQ(events().size(), 1u);
}

TEST_F(ImportTest, Version24ItemsWithTheirEdgeCases) {
    const auto base = rawItems("sample24.kvo");
    // Gives a copy of the sample with some items replaced. Items are numbered from 1 as in the
    // importers' tables, hence the subtraction. The copy starts from the sample each time, but the
    // strategy keeps what earlier imports set.
    auto with = [&](std::vector<std::pair<int, std::string>> changes) {
        auto items = base;
        for (const auto& [item, text] : changes) items[static_cast<std::size_t>(item - 1)] = text;
        return items;
    };
    // The construction hour: 0 stands for 24.
    for (const auto& [item, hour] : {std::pair{"0", 24}, std::pair{"7", 7}}) {
        ASSERT_TRUE(import24(with({{2, item}})));
        EXPECT_EQ(environment().GetPropValue(iConstructionTime).toLong(), hour) << item;
    }
    // Sawing: below 0.05 green, above 71.95 user defined, between as before.
    construction().SetPropValue(bGreenSawcutting, Variant(true));
    construction().SetPropValue(bUserDefinedSawing, Variant(false));
    ASSERT_TRUE(import24(with({{6, "12"}})));
    EXPECT_TRUE(construction().GetPropValue(bGreenSawcutting).toBoolean());
    EXPECT_FALSE(construction().GetPropValue(bUserDefinedSawing).toBoolean());
    ASSERT_TRUE(import24(with({{6, "72"}})));
    EXPECT_FALSE(construction().GetPropValue(bGreenSawcutting).toBoolean());
    EXPECT_TRUE(construction().GetPropValue(bUserDefinedSawing).toBoolean());
    EXPECT_EQ(value(construction(), sUserDefinedSawing), "72");
    ASSERT_TRUE(import24(with({{6, "0"}})));
    EXPECT_TRUE(construction().GetPropValue(bGreenSawcutting).toBoolean());
    EXPECT_FALSE(construction().GetPropValue(bUserDefinedSawing).toBoolean());
    // The datum temperature: whole value less 4 in °F, or its °C equivalent.
    ASSERT_TRUE(import24(with({{59, "50"}, {46, "0"}})));
    EXPECT_EQ(value(pcc(), sDatumTemp), "46");
    EXPECT_EQ(unit(pcc(), sDatumTemp), 35);
    // The subtraction comes before the conversion: 50 less 4 is 46 °F, and (46 - 32) * 5 / 9 is
    // 7.777778 °C in single precision. Flag 46 also moves the maturity values and strengths to
    // their metric units.
    ASSERT_TRUE(import24(with({{59, "50"}, {46, "1"}})));
    EXPECT_EQ(value(pcc(), sDatumTemp), platform::automation::SingleText(ConvertUnit(35, 33, Variant(46.0))));
    EXPECT_EQ(value(pcc(), sDatumTemp), "7.777778");
    EXPECT_EQ(unit(pcc(), sDatumTemp), 33);
    EXPECT_EQ(unit(pcc(), sMaturityValues), 95);
    EXPECT_EQ(unit(pcc(), sMaturityStrengths), 19);
    // Tells the rounding apart: 2.5 goes to the even 2, and 2 less 4 is -2. Rounding up to 3 would
    // give -1.
    ASSERT_TRUE(import24(with({{59, "2.5"}, {46, "0"}})));
    EXPECT_EQ(value(pcc(), sDatumTemp), "-2");
    // Unit flags: any value but 0 is metric, without converting what was read.
    for (const auto& [flag, expected] : {std::pair{"0", 1}, std::pair{"1", 6}, std::pair{"2", 6}, std::pair{"-1", 6}}) {
        ASSERT_TRUE(import24(with({{210, flag}})));
        EXPECT_EQ(unit(geometry(), sSlabThicknessNew), expected) << flag;
        EXPECT_EQ(value(geometry(), sSlabThicknessNew), "10") << flag;
    }
    EXPECT_EQ(eventsText(), "");
}

// The proportions share one unit for the whole list, although the file has a flag for each
// element. Element 0 decides the unit, and an element flagged differently is converted to it.
TEST_F(ImportTest, Version24ConstituentUnitsAndFlyAsh) {
    const auto base = rawItems("sample24.kvo");
    // Item 225 is the flag of element 0, which gives the list its unit; only 1 means kg/m³.
    for (const auto& [flag, expected] : {std::pair{"1", 13}, std::pair{"2", 11}, std::pair{"0", 11}}) {
        auto items = base;
        items[224] = flag;
        ASSERT_TRUE(import24(items));
        EXPECT_EQ(unit(pcc(), sConstituents), expected) << flag;
    }
    // Element 0 metric, cement (item 219) in lb/yd³: cement is converted into kg/m³.
    auto items = base;
    items[224] = "1";
    ASSERT_TRUE(import24(items));
    EXPECT_EQ(value(pcc(), sConstituents, 0), "1900");
    // 564 lb/yd³ comes to about 335 kg/m³. The expected text is made with the model's own
    // conversion, so its rounding matches.
    EXPECT_EQ(value(pcc(), sConstituents, 3), ConvertValue(DataTypeString, Variant("564"), 11, 13).toString());
    EXPECT_NE(value(pcc(), sConstituents, 3), "564");
    // Element 1 flagged like element 0 stays as read.
    items[225] = "1";
    ASSERT_TRUE(import24(items));
    EXPECT_EQ(value(pcc(), sConstituents, 1), "1200");
    // The fly ash item used depends on the template's iFlyAsh.
    for (const auto& [flyAsh, expected] : {std::pair{1, "0"}, std::pair{2, "88"}, std::pair{3, "99"}}) {
        // Sets element 4 back to 0 in each round, so that the 88 or 99 of an earlier import cannot
        // pass for the result of this one.
        pcc().SetPropValue(sConstituents, Variant("0"), 4);
        // Must be set before the import, which uses it to choose between the two fly ash items: 2
        // takes 88 and 3 takes 99, while 1 ends with 0.
        pcc().SetPropValue(iFlyAsh, Variant(int32_t{flyAsh}));
        ASSERT_TRUE(import24(base));
        EXPECT_EQ(value(pcc(), sConstituents, 4), expected) << flyAsh;
    }
    EXPECT_EQ(eventsText(), "");
}

// Expects many of the same values as the 2.4 sample, among them the names, the aggregate type, the
// curing method and the temperature of 71 at index 23, though the items stand at other numbers.
TEST_F(ImportTest, AVersion25FileFillsTheStrategy) {
    const std::string file = (kFixtures / "sample25.k25").string();
    ASSERT_TRUE(ImportKV25File(*project, *strategy, file)) << eventsText();
    EXPECT_TRUE(strategy->bAllowEvents());
    EXPECT_EQ(value(table(*strategy, StrategyChild::StrategyInfo), sEngineerName), "Smith, J.");
    EXPECT_EQ(value(*project->clsProjectInfo(), sProjectName), "I-35 overlay");
    EXPECT_EQ(value(geometry(), sLaneWidth), "12");
    EXPECT_EQ(unit(geometry(), sLaneWidth), 2);
    EXPECT_EQ(value(geometry(), sSlabThicknessNew), "10");
    EXPECT_EQ(value(pcc(), sDatumTemp), "46");
    EXPECT_EQ(pcc().GetPropValue(iAggType).toLong(), 2);
    EXPECT_EQ(value(pcc(), sConstituents, 2), "250");
    EXPECT_EQ(construction().GetPropValue(iCuringMethod).toLong(), 2);
    EXPECT_EQ(environment().GetPropValue(iConstructionTime).toLong(), 8);
    EXPECT_EQ(value(construction(), sTiming), "0.04");
    EXPECT_EQ(hourlyTemperatures()[23], "71");
    EXPECT_EQ(eventsText(), "");
}

TEST_F(ImportTest, Version25AdmixturesSawCutTimingAndProportions) {
    const auto base = rawItems("sample25.k25");
    ASSERT_EQ(base.size(), 215u);
    auto with = [&](std::vector<std::pair<int, std::string>> changes) {
        auto items = base;
        for (const auto& [item, text] : changes) items[static_cast<std::size_t>(item - 1)] = text;
        return items;
    };
    // Four flags, items 116 to 119, become one code. The third alone gives 2 and the fourth alone
    // 3; the first with the third gives 4, the second with the fourth 5, and all four 6. The other
    // combinations listed give 1, such as the third and fourth together. A first flag of 2 does
    // not count as set, so 2, 0, 1, 0 gives 2 and not 4.
    const struct {
        const char *a, *b, *c, *d;
        int32_t expected;
    } admixtures[] = {{"1", "0", "1", "0", 4}, {"0", "0", "1", "1", 1}, {"0", "1", "0", "1", 5},
                      {"0", "0", "0", "0", 1}, {"1", "1", "1", "1", 6}, {"0", "0", "1", "0", 2},
                      {"0", "0", "0", "1", 3}, {"1", "0", "0", "0", 1}, {"2", "0", "1", "0", 2}};
    for (const auto& c : admixtures) {
        ASSERT_TRUE(import25(with({{116, c.a}, {117, c.b}, {118, c.c}, {119, c.d}})));
        // The strategy is reused, so a 1 that follows a 4 or a 5 shows that the code is written
        // anew and not left over.
        EXPECT_EQ(pcc().GetPropValue(iAdmixtures).toLong(), c.expected) << c.a << c.b << c.c << c.d;
    }
    // 0.04 keeps the saw cut and 0.05 skips it. iSkipSawcutting is 2 in both cases, so
    // bSkipSawcutting alone tells them apart.
    for (const auto& [timing, skip] : {std::pair{"0.04", false}, std::pair{"0.05", true}}) {
        ASSERT_TRUE(import25(with({{215, timing}})));
        EXPECT_EQ(construction().GetPropValue(bSkipSawcutting).toBoolean(), skip) << timing;
        EXPECT_EQ(construction().GetPropValue(iSkipSawcutting).toLong(), 2);
        EXPECT_EQ(value(construction(), sTiming), timing);
    }
    // Item 108 changes the unit of the list without converting its values: cement stays 564 even
    // in kg/m³, where the 2.4 importer makes it about 335.
    for (const auto& [flag, expected] : {std::pair{"1", 13}, std::pair{"2", 11}}) {
        ASSERT_TRUE(import25(with({{108, flag}})));
        EXPECT_EQ(unit(pcc(), sConstituents), expected) << flag;
        EXPECT_EQ(value(pcc(), sConstituents, 0), "1900");
        EXPECT_EQ(value(pcc(), sConstituents, 3), "564");
    }
    for (const auto& [flyAsh, expected] : {std::pair{1, "0"}, std::pair{2, "88"}, std::pair{3, "99"}}) {
        pcc().SetPropValue(sConstituents, Variant("0"), 4);
        pcc().SetPropValue(iFlyAsh, Variant(int32_t{flyAsh}));
        ASSERT_TRUE(import25(base));
        EXPECT_EQ(value(pcc(), sConstituents, 4), expected) << flyAsh;
    }
    EXPECT_EQ(eventsText(), "");
}

// An item after the 215th is ignored without an event, while one item too few fails the import.
TEST_F(ImportTest, Version25ReadsNoMoreThan215Items) {
    auto items = rawItems("sample25.k25");
    items.push_back("999");
    ASSERT_TRUE(import25(items));
    EXPECT_EQ(eventsText(), "");
    // 214 items: everything up to item 214 applied, the hourly temperatures not.
    strategy = newStrategy();
    const auto templateHourly = hourlyTemperatures();
    // Drops the extra item and item 215 together, leaving item 214 as the last. Its new value of
    // 72 must arrive, which shows that the import ran to the end of the file.
    items.resize(214);
    items[213] = "72";
    EXPECT_FALSE(import25(items));
    EXPECT_EQ(events().size(), 1u);
    EXPECT_EQ(value(construction(), sUserDefinedSawing), "72");
    EXPECT_EQ(hourlyTemperatures(), templateHourly);
    // Makes sure that the template's value differs from the sample's; otherwise unchanged
    // temperatures would prove nothing.
    EXPECT_NE(hourlyTemperatures()[23], "71");
}

// A count of maturity points beyond the twenty that the files' lists and the concrete's form
// hold, or any count that is not a whole number from 0 to 20, fails the import at once, before anything is applied or sized from it: the 613-byte
// sample with 10,000,000 points once took seconds and gigabytes.
TEST_F(ImportTest, AMaturityCountAboveTwentyIsRefusedBeforeAnythingIsApplied) {
    struct Case {
        const char* file;
        int item;
        bool version25;
        const char* source;
    };
    const auto import = [&](const Case& c, const std::vector<std::string>& items) {
        return c.version25 ? import25(items) : import24(items);
    };
    for (const Case c :
         {Case{"sample25.k25", 35, true, "ImportKV25File - "}, Case{"sample24.kvo", 58, false, "ImportKV24File - "}}) {
        auto items = rawItems(c.file);
        // Taken anew for each file, because the first file's round ends with a successful import
        // that changes the strategy.
        const std::string before = snapshot(*strategy);
        const std::string projectName = value(*project->clsProjectInfo(), sProjectName);
        // Covers the first count above the limit, the largest 32-bit value, hexadecimal forms of
        // 10,000,000, and texts that a lenient reading would let through: ItemValue gives 0 for an
        // empty item, and ItemWholeValue turns 2.5 into 2. The count is therefore held to a
        // stricter rule than other items.
        for (const char* count : {"10000000", "2147483647", "21", "NaN", "inf", "-inf", "&H989680", "0x989680",
                                  "10000000#", "-10000000", "-1", "1e400", "2.5", "", "twenty"}) {
            items[static_cast<std::size_t>(c.item - 1)] = count;
            clearEvents();
            const ovtest::PeakMemory memory;
            const auto start = std::chrono::steady_clock::now();
            EXPECT_FALSE(import(c, items)) << c.file << " " << count;
            const auto took = std::chrono::steady_clock::now() - start;
            // Milliseconds in a release build; the bound leaves room for the sanitizers on a
            // loaded machine, and is still below the seconds a sized array would take (whose
            // memory the next check would find as well).
            EXPECT_LT(took, std::chrono::milliseconds(1000)) << c.file;
            // The limit is 50 MiB, or 52,428,800 bytes. Ten million points at only eight bytes
            // each would take 80,000,000.
            EXPECT_LT(memory.growthBytes(), 50 << 20) << c.file;
            ASSERT_EQ(events().size(), 1u) << c.file;
            // A search that may match only at position 0, so the source must begin with the
            // importer's name; the file path follows it.
            EXPECT_EQ(events()[0].source.rfind(c.source, 0), 0u);
            // The blank after the number keeps item 35 from matching a longer number such as 350.
            EXPECT_NE(events()[0].description.find("Item " + std::to_string(c.item) + " "), std::string::npos)
                << events()[0].description;
            // The message must quote the refused text. For the empty count this search finds a
            // match at once, so the checks around it carry that case.
            EXPECT_NE(events()[0].description.find(count), std::string::npos);
            EXPECT_NE(events()[0].description.find("a whole number from 0 to 20"), std::string::npos);
            EXPECT_EQ(snapshot(*strategy), before) << c.file;
            EXPECT_EQ(value(*project->clsProjectInfo(), sProjectName), projectName);
        }
        // Twenty points is the most, and imports.
        items[static_cast<std::size_t>(c.item - 1)] = "20";
        ASSERT_TRUE(import(c, items)) << eventsText();
        EXPECT_EQ(pcc().GetArrayUDT(sMaturityAges).iNumElements, 20);
    }
}

}  // namespace
}  // namespace kv3dom::testing
