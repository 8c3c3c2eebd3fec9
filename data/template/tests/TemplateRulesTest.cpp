// The generator refuses tables that break a rule of the template: each case changes one cell
// of the real tables and names the reason the refusal must give.
#include <gtest/gtest.h>

#include <functional>

#include "TemplateSupport.h"

namespace kv3template {
namespace {

using kv3dom::DataTable;

// One edit of a single cell. The cell is written as text, the form in which the rows hold their
// values. A case passes only if the refusal contains both reason and cls, so a refusal for another
// rule or another table does not count.
struct Change {
    const char* what;
    const char* cls;
    int32_t id;  // the row's iID (0: the change edits the table itself)
    const char* column;
    const char* value;
    const char* reason;  // part of the refusal
};

// Searches the rows in order and returns the first match by reference, so a write through it
// changes the fixture's own table. An id that is not there throws, which fails the test instead of
// letting a case run with nothing changed.
std::map<std::string, std::string>& rowOf(DataTable& table, int32_t id) {
    for (auto& row : table.rows)
        if (row.at("iID") == std::to_string(id)) return row;
    throw std::runtime_error("no row " + std::to_string(id));
}

// The values are chosen against the real tables, so a change of those tables can make a case
// harmless. In the second case, for example, the refusal must name 15, the one unit of the list
// 1,5,6,15 that is not offered.
const Change kChanges[] = {
    {"a unit list lacking its metric default", "clsGeometry", 1, "iUnitList", "2", "lacks a default unit"},
    {"a unit the model means otherwise", "clsGeometry", 2, "iUnitList", "1,5,6,15", "15 is not offered"},
    {"a forbidden default unit", "clsSlabSupport", 11, "iDefaultUnitMetric", "41", "41 is not offered"},
    {"a unit the table lacks", "clsGeometry", 2, "iUnitList", "1,5,6,400", "no unit of the unit table"},
    {"a value not in the US unit", "clsGeometry", 2, "iUnit", "5", "US unit"},
    {"a default above its range", "clsGeometry", 1, "S1", "30", "outside its range"},
    {"an unknown string id", "clsGeometry", 3, "caption", "", "unknown string id"},
    {"a caption for a string id of another text", "clsGeometry", 3, "iStringID", "442", "in the language table"},
    {"an unknown lookup list", "clsSlabSupport", 9, "iLookupID", "77", "unknown lookup list"},
    {"a value outside its lookup list", "clsSlabSupport", 9, "S3", "4", "no entry of lookup list"},
    {"a type against the name", "clsGeometry", 1, "iDataType", "3", "where the name asks for"},
    {"a number that is none", "clsGeometry", 4, "S5", "eight", "is not a number"},
    {"a range without limits", "clsGeometry", 1, "vMin", "", "vMin <= vMax"},
    {"a row without a source", "clsDevInputs", 119, "source", "", "every row names its source"},
    {"a source that gives no reason", "clsDevInputs", 120, "source", "engine default", "gives no reason"},
    {"a developer input of the wrong stored type", "clsDevInputs", 1, "iStoredDataType", "8", "stored type 3"},
};

class TemplateRules : public ::testing::Test {
protected:
    // Reads everything from disk again. The tests also call it themselves between cases, to drop
    // the change made by the case before.
    void SetUp() override {
        refs_ = testing::sourceReferences();
        sources_ = readTemplateSources(testing::dataFile("template"));
    }
    // Runs the generator on the changed sources and turns the outcome into text, the exception's
    // message or "accepted", so that one string search serves every test. Only std::runtime_error
    // is caught; an exception of another kind fails the test.
    std::string refusal() const {
        try {
            (void)templateTables(sources_, refs_);
        } catch (const std::runtime_error& e) {
            return e.what();
        }
        return "accepted";
    }

public:
    // The plain rows of a class are the first of its pair and the array elements the second. Both
    // accessors are public because the coupling cases change the tables through lambdas, which are
    // not members of the fixture.
    DataTable& table(const std::string& cls) { return sources_.classes.at(cls).first; }
    DataTable& arrays(const std::string& cls) { return sources_.classes.at(cls).second; }

protected:
    References refs_;
    TemplateSources sources_;
};

// The baseline for the other tests: only if the unchanged tables pass can a refusal be put down to
// the changed cell.
TEST_F(TemplateRules, TheRealTablesAreAccepted) { EXPECT_EQ(refusal(), "accepted"); }

TEST_F(TemplateRules, OneBrokenCellIsRefusedWithItsReason) {
    for (const Change& c : kChanges) {
        // Without the reload the changes would add up, and a later case could be refused for an
        // earlier one's reason.
        SetUp();
        rowOf(table(c.cls), c.id)[c.column] = c.value;
        const std::string why = refusal();
        EXPECT_NE(why.find(c.reason), std::string::npos) << c.what << ": " << why;
        EXPECT_NE(why.find(c.cls), std::string::npos) << c.what << ": " << why;
    }
}

TEST_F(TemplateRules, AnUnorderedIdIsRefused) {
    // Two ways to break the order: neighbours swapped, then a copy of the first row put at the
    // end, where its id follows higher ones.
    auto& rows = table("clsSlabSupport").rows;
    std::swap(rows[3], rows[4]);
    EXPECT_NE(refusal().find("ids must ascend"), std::string::npos);
    SetUp();
    table("clsGeometry").rows.push_back(table("clsGeometry").rows.front());
    EXPECT_NE(refusal().find("ids must ascend"), std::string::npos);
}

TEST_F(TemplateRules, AnElementOutOfRangeOrAGapIsRefused) {
    // An element is found by its row id and its index together. If none matches, nothing changes
    // and refusal() returns "accepted", so the test fails rather than passing unnoticed.
    for (auto& e : arrays("clsEAEnvironment").rows)
        if (e.at("iID") == "1" && e.at("index") == "5") e["S3"] = "-40";
    EXPECT_NE(refusal().find("outside its range"), std::string::npos) << refusal();
    SetUp();
    for (auto& e : arrays("clsCement").rows)
        if (e.at("iID") == "8" && e.at("index") == "2") e["S1"] = "-";
    EXPECT_NE(refusal().find("leave a gap"), std::string::npos) << refusal();
}

// The couplings between classes of one template.
TEST_F(TemplateRules, ABrokenCouplingIsRefused) {
    // Each change is a function because it picks its own class and row; the rule it breaks
    // involves more than the changed cell.
    const struct {
        const char* what;
        std::function<void(TemplateRules&)> change;
        const char* reason;
    } cases[] = {
        {"crack limits without CRCP results", [](TemplateRules& t) { rowOf(t.table("clsGeometry"), 5)["S3"] = "3.5"; },
         "is missing where"},
        {"CRCP results without the steel grade", [](TemplateRules& t) { rowOf(t.table("clsSteel"), 6)["S1"] = "-"; },
         "is missing where"},
        {"base strategy keys without traffic",
         [](TemplateRules& t) { rowOf(t.table("clsStrategyInfo"), 9)["S3"] = ""; }, "is missing where"},
        {"two strength variations", [](TemplateRules& t) { rowOf(t.table("clsPCC"), 47)["S3"] = "0.12"; },
         "is present where"},
        {"maturity points unlike the arrays", [](TemplateRules& t) { rowOf(t.table("clsPCC"), 20)["S5"] = "4"; },
         "elements, not 4"},
    };
    for (const auto& c : cases) {
        SetUp();
        c.change(*this);
        const std::string why = refusal();
        EXPECT_NE(why.find(c.reason), std::string::npos) << c.what << ": " << why;
        // The message must name the coupling table, which shows that a coupling refused the change
        // and not a rule for single cells.
        EXPECT_NE(why.find("couplings.tsv"), std::string::npos) << c.what << ": " << why;
    }
}

TEST_F(TemplateRules, OneStringIdHasOneCaption) {
    // The steel row keeps its own caption but takes the string id of a geometry row, so one id
    // would stand for two captions.
    rowOf(table("clsSteel"), 1)["iStringID"] = rowOf(table("clsGeometry"), 1).at("iStringID");
    EXPECT_NE(refusal().find("is already"), std::string::npos) << refusal();
}

}  // namespace
}  // namespace kv3template
