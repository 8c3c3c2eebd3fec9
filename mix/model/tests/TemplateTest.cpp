// The installed template Default.xml: built from its table, shaped as the project needs, and
// converted to metric and back without losing a written digit.
#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <set>

#include "mix/model/Project.h"
#include "mix/model/mo_XML.h"
#include "mix/model/tests/MixTestSupport.h"
#include "mix/model/tools/TemplateTable.h"
#include "platform/automation/Variant.h"
#include "platform/xml/Document.h"

namespace ovvantodom {
namespace {

using platform::automation::Val;

// Keyed by id, so if the table repeated an id, only its last row would be seen here.
std::map<int, TemplateProperty> tableById() {
    std::map<int, TemplateProperty> byId;
    for (auto& p : readTemplateTable(testing::templateTable())) byId[p.id] = p;
    return byId;
}

// Decimals written in a value text ("0.005" has 3).
int decimalsOf(const std::string& text) {
    const auto dot = text.find('.');
    // A text without a point has no decimals. For 3.15 the point is at index 1 of 4 characters,
    // which gives 4 - 1 - 1 = 2.
    return dot == std::string::npos ? 0 : static_cast<int>(text.size() - dot - 1);
}

TEST(MixTemplate, TheTableHasTheShapesTheProjectNeeds) {
    const auto byId = tableById();
    std::set<int> ids;
    for (const auto& [id, p] : byId) ids.insert(id);
    std::set<int> expected;
    // The ids run from 1 to 37 without 19. Comparing whole sets catches a missing id as well as an
    // extra one.
    for (int id = 1; id <= 37; ++id)
        if (id != 19) expected.insert(id);
    EXPECT_EQ(ids, expected);

    for (int id : {1, 2}) EXPECT_EQ(byId.at(id).values.size(), 4u) << id;
    for (int id = 3; id <= 6; ++id) EXPECT_EQ(byId.at(id).values.size(), 2u) << id;
    // The properties come in pairs, 12 with 13, 14 with 15 and 16 with 17. Both of a pair need the
    // same number of values, from 2 to 10.
    for (int x : {12, 14, 16}) {
        EXPECT_EQ(byId.at(x).values.size(), byId.at(x + 1).values.size()) << x;
        EXPECT_LE(byId.at(x).values.size(), 10u) << x;
        EXPECT_GE(byId.at(x).values.size(), 2u) << x;
        EXPECT_FALSE(byId.at(x).iUnit.empty()) << x;
        EXPECT_FALSE(byId.at(x).iStringID.empty()) << x;
    }
    for (int id : {36, 37}) {
        EXPECT_FALSE(byId.at(id).bIsArray);
        // Must stop the test on failure, because the next line reads the first value.
        ASSERT_EQ(byId.at(id).values.size(), 1u);
        EXPECT_EQ(byId.at(id).values[0], "False");
    }
    // These start without values. Since readTemplateTable refuses a scalar that has none, all of
    // them are arrays in the template.
    for (int id : {7, 8, 9, 10, 11, 18, 20, 21, 22, 23, 24, 25, 26, 27, 28, 29, 30, 31, 32, 33, 34, 35})
        EXPECT_TRUE(byId.at(id).values.empty()) << id;
    // Costs keep their digits through a conversion.
    for (int id : {2, 9, 12, 26, 33}) EXPECT_FALSE(byId.at(id).iNumSigDigits.empty()) << id;
    // Unit pairs of the unit library: stored in US customary, each with its metric twin.
    const std::map<std::string, std::string> metricOf = {{"168", "169"}, {"170", "171"}, {"11", "13"}, {"16", "20"}};
    for (const auto& [id, p] : byId) {
        if (p.iUnit.empty()) continue;
        // Stops at an unknown unit, because metricOf.at below would throw for it.
        ASSERT_TRUE(metricOf.count(p.iUnit)) << id;
        EXPECT_EQ(p.iUnitDefaultUSCS, p.iUnit) << id;
        EXPECT_EQ(p.iUnitDefaultMetric, metricOf.at(p.iUnit)) << id;
    }
    EXPECT_EQ(byId.at(2).iUnit, "168");
    EXPECT_EQ(byId.at(12).iUnit, "170");
    EXPECT_EQ(byId.at(4).iUnit, "11");
    EXPECT_EQ(byId.at(14).iUnit, "16");
}

TEST(MixTemplate, TheInstalledFileIsTheTableAndSurvivesARoundTripThroughMetric) {
    auto app = std::make_shared<testing::TestApplication>();
    ovdatlib::clsOVXML2 installed;
    ASSERT_TRUE(OpenXMLCompressed(*app, installed, testing::installedTemplate()));
    auto expected = platform::xml::Document::create();
    ASSERT_TRUE(expected->loadXML(templateXml(readTemplateTable(testing::templateTable()))));
    // Both sides are written out by the same document class, so a difference lies in the content
    // and not in how the file was packed.
    EXPECT_EQ(installed.XMLDOMDocument()->xml(), expected->xml());

    auto project = std::make_shared<Project>();
    project->SetParent(app);
    ASSERT_TRUE(app->options->bMetric());
    ASSERT_TRUE(project->OpenFile(testing::installedTemplate(), false));  // converts to metric
    EXPECT_EQ(project->sFile(), "");
    EXPECT_EQ(project->GetPropertyNode(2).selectSingleNode("iUnit").text(), "169");
    // Proves that the opening really converted. Otherwise the way back would compare untouched
    // values and show nothing.
    EXPECT_NE(project->GetPropValue(2, 1), "0.05");

    app->options->SetbMetric(false);
    app->options->SetbUSCS(true);
    ASSERT_TRUE(project->SetUnits());
    for (const auto& [id, p] : tableById()) {
        const auto property = project->GetPropertyNode(id);
        ASSERT_TRUE(property) << id;
        EXPECT_EQ(property.getAttribute("sName").value_or(""), p.sName);
        if (!p.iUnit.empty()) {
            EXPECT_EQ(property.selectSingleNode("iUnit").text(), p.iUnit) << id;
        }
        if (!p.bIsArray) {
            // A scalar has exactly one value, as readTemplateTable enforces, and its text must
            // return unchanged.
            EXPECT_EQ(project->GetPropValue(id), p.values[0]);
            continue;
        }
        for (std::size_t i = 0; i < p.values.size(); ++i) {
            // The vector counts from 0 and the project from 1.
            const std::string back = project->GetPropValue(id, static_cast<int32_t>(i + 1));
            // Half a unit of the last written decimal: 0.05 may be off by 0.005 and 300 by 0.5, so
            // rounding to the written digits gives the same number again.
            const double tolerance = 0.5 * std::pow(10.0, -decimalsOf(p.values[i]));
            EXPECT_NEAR(Val(back), Val(p.values[i]), tolerance) << id << "[" << i + 1 << "] came back as " << back;
        }
    }
    EXPECT_TRUE(app->events().empty());
}

}  // namespace
}  // namespace ovvantodom
