// The comparison tables of a report save, written by the model's comparison classes for the
// early-age strategies of the installed template: one row per difference with one element per
// strategy in each list, the model row gone; one picture and the per-strategy series per view;
// an empty Differences when nothing differs; a failure logged and the element kept.
#include <filesystem>

#include "ReportTestSupport.h"
#include "model/core/ReportComparisonData.h"
#include "model/results/clsComparison.h"

namespace kv3dom::testing {
namespace {

using platform::automation::Variant;
using platform::xml::Node;

class ReportComparisonDataTest : public TemplateProjectTest {
protected:
    void SetUp() override {
        TemplateProjectTest::SetUp();
        // A second early-age JPCP strategy, "Thicker slab", 12 in. instead of 10.
        const auto s = project->colStrategies()->Add(std::string("KV3ST9"));
        project->LoadStrategy(
            true, *s, sharedState().xmlTemplate->SelectNode("/Project/colStrategies/clsStrategy[@Key='KV3ST2']"));
        s->SetPropValue(1, Variant("Thicker slab"));
        std::dynamic_pointer_cast<PropertyTableObject>(s->child(StrategyChild::Geometry))
            ->SetPropValue(2, Variant("12"));
        x = templateCopy();
        clearEvents();
    }
    // The JPCP comparison COMP2 of `keys`, base the first, and a copy of its template element
    // with `views` ComparisonData elements.
    std::shared_ptr<clsComparison> comparison(const std::vector<std::string>& keys, int views, Node& e) {
        const auto c = project->colComparisons()->Item(Variant("COMP2"));
        for (const std::string& k : keys) c->AddStrategy(k);
        c->SetPropValue(5, Variant(keys.front()));
        e = x->SelectNode("/Project/colComparisons/clsComparison[Property[@iID=3]/vValue = 3]").cloneNode(true);
        const auto data = e.selectNodes("Class/ComparisonData");
        for (int32_t i = data.length() - 1; i >= views; --i) data.item(i).parentNode().removeChild(data.item(i));
        return c;
    }
    std::vector<std::string> texts(const Node& context, const std::string& selection) const {
        std::vector<std::string> out;
        for (const Node& n : context.selectNodes(selection)) out.push_back(n.text());
        return out;
    }
    std::shared_ptr<ovdatlib::clsXMLFunctions> x;
};

TEST_F(ReportComparisonDataTest, DifferencesGetOneRowEachAndEveryViewItsPictureAndSeries) {
    Node e;
    const auto c = comparison({"KV3ST2", "KV3ST9"}, 3, e);
    report::WriteComparisonData(*x, e, c, 3, project->colStrategies());
    EXPECT_EQ(eventsText(), "");

    const auto rows = e.selectNodes("Differences/*");
    ASSERT_EQ(rows.length(), c->iNumItems());
    ASSERT_GE(rows.length(), 1);
    bool thickness = false;
    for (const Node& row : rows) {
        for (const char* list : {"bConverted", "sNames", "sValues"})
            EXPECT_EQ(row.selectNodes(std::string("Property[@sName='") + list + "']/ArrayElement").length(), 2) << list;
        EXPECT_EQ(texts(row, "Property[@sName='sNames']/ArrayElement"),
                  (std::vector<std::string>{"Early-Age JPCP", "Thicker slab"}));
        if (row.selectSingleNode("Property[@sName='sPropString']/vValue").text() == "New Slab Thickness") {
            thickness = true;
            EXPECT_EQ(texts(row, "Property[@sName='sValues']/ArrayElement"), (std::vector<std::string>{"10", "12"}));
            EXPECT_EQ(row.selectSingleNode("Property[@sName='sSection']/vValue").text(), "Geometry");
            EXPECT_EQ(row.selectSingleNode("Property[@sName='sValues']/iLookupID").text(), "0");
        }
    }
    EXPECT_TRUE(thickness);

    int k = 0;
    for (const Node& data : e.selectNodes("Class/ComparisonData")) {
        ++k;
        EXPECT_TRUE(std::filesystem::exists(path("compare" + std::to_string(k) + ".png"))) << k;
        EXPECT_EQ(texts(data, "Property/@iID"), (std::vector<std::string>{"1", "2"})) << k;
        EXPECT_EQ(texts(data, "Property/*[1]"), (std::vector<std::string>{"Early-Age JPCP", "Thicker slab"})) << k;
    }
    EXPECT_EQ(k, 3);
    EXPECT_FALSE(std::filesystem::exists(path("compare4.png")));
    // The comparison object keeps the hidden chart as its chart.
    EXPECT_EQ(std::dynamic_pointer_cast<ComparisonObject>(c->clsComparisonEAJPCPObject())->GetChart(),
              sharedState().hiddenChart);
}

TEST_F(ReportComparisonDataTest, StrategiesThatDoNotDifferLeaveAnEmptyDifferencesElement) {
    Node e;
    const auto c = comparison({"KV3ST2", "KV3ST2"}, 1, e);
    report::WriteComparisonData(*x, e, c, 3, project->colStrategies());
    EXPECT_EQ(c->iNumItems(), 0);
    const Node differences = e.selectSingleNode("Differences");
    ASSERT_TRUE(differences);
    EXPECT_EQ(differences.selectNodes("*").length(), 0);
    EXPECT_EQ(eventsText(), "");
}

TEST_F(ReportComparisonDataTest, AFailureIsLoggedAndTheElementKeepsWhatWasWritten) {
    Node e;
    const auto c = comparison({"KV3ST2", "KV3ST9"}, 2, e);
    // No strategies to compare: the writer stops before the first row.
    report::WriteComparisonData(*x, e, c, 3, nullptr);
    const auto logged = events();
    ASSERT_EQ(logged.size(), 1u) << eventsText();
    EXPECT_EQ(logged[0].source, "Project.WriteComparisonData");
    EXPECT_EQ(logged[0].type, 48);
    EXPECT_EQ(e.selectNodes("Differences/*").length(), 1);  // the model row is still there
    EXPECT_EQ(e.selectNodes("Class/ComparisonData").length(), 2);
}

}  // namespace
}  // namespace kv3dom::testing
