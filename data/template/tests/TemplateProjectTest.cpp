// The installed default.xml as the program opens it: its structure, every class loaded through
// the model's loader and compared with the row of its table, and the values the rest of the
// suite relies on.
#include <gtest/gtest.h>

#include <algorithm>
#include <set>

#include "model/core/clsDefinitions.h"
#include "model/core/clsLanguage.h"
#include "model/core/mod_Properties.h"
#include "TemplateSupport.h"

namespace kv3template {
namespace {

using kv3dom::tArray;
using kv3dom::tProperty;
using platform::automation::Variant;
using platform::xml::Node;
using testing::InstalledTemplate;

// What the model's loader fills for one class. Both vectors are indexed by property id, so slot 0
// belongs to no property and the entry at an id in one goes with the same entry in the other. The
// count starts at -1 so that a loader that never sets it can't pass for a class with 0 properties.
struct LoadedClass {
    std::vector<tProperty> properties;
    std::vector<tArray> arrays;
    int32_t iNumProperties = -1;
};

// Compares field by field first, so that a failure names the field and the property, and the whole
// record last, which also catches a difference in a field not listed here.
void expectSameRecord(const tProperty& got, const tProperty& want, const std::string& name) {
    EXPECT_EQ(got.iDataType, want.iDataType) << name;
    EXPECT_EQ(got.iStoredDataType, want.iStoredDataType) << name;
    EXPECT_EQ(got.iStringID, want.iStringID) << name;
    EXPECT_EQ(got.bHasRange, want.bHasRange) << name;
    EXPECT_EQ(got.iRangeUnit, want.iRangeUnit) << name;
    EXPECT_TRUE(kv3dom::sameVariant(got.vMin, want.vMin)) << name << " vMin " << got.vMin.toString();
    EXPECT_TRUE(kv3dom::sameVariant(got.vMax, want.vMax)) << name << " vMax " << got.vMax.toString();
    EXPECT_EQ(got.iLookupID, want.iLookupID) << name;
    EXPECT_EQ(got.bHasUnits, want.bHasUnits) << name;
    EXPECT_EQ(got.iUnit, want.iUnit) << name;
    EXPECT_EQ(got.iDefaultUnitMetric, want.iDefaultUnitMetric) << name;
    EXPECT_EQ(got.iDefaultUnitUSCS, want.iDefaultUnitUSCS) << name;
    EXPECT_EQ(got.iUnitList, want.iUnitList) << name;
    EXPECT_EQ(got.bIsArray, want.bIsArray) << name;
    // Leaves before the whole-record comparison too, since that one would fail on the value the
    // table leaves empty.
    if (want.vValue.isEmpty()) return;  // the default site's values: checked against its station
    EXPECT_TRUE(kv3dom::sameVariant(got.vValue, want.vValue)) << name << " vValue \"" << got.vValue.toString() << "\"";
    EXPECT_TRUE(got == want) << name;  // the whole record, as GetPropUDT hands it out
}

// Takes only the Property elements directly below the class. Those of a nested class, such as
// clsAnalysisEvap inside clsAnalysisEACRCP, stay out and are loaded through a node of their own.
LoadedClass load(const Node& classNode) {
    LoadedClass c;
    kv3dom::LoadProperties(classNode.selectNodes("Property"), true, c.properties, c.arrays, c.iNumProperties);
    return c;
}

// Every Class element of the document with the template column and class table it comes from.
struct ClassNode {
    // Is null when the path matched nothing; the test that walks the list asserts it before
    // loading.
    Node node;
    std::string cls;
    std::string column;
};

class TemplateProject : public InstalledTemplate {
protected:
    // Lists the nodes by fixed paths instead of walking the document, so a class missing from the
    // template shows up as a null node and is not passed over. The project's two classes come
    // first, then each strategy with its classes and nested ones, then the comparisons.
    std::vector<ClassNode> classNodes() const {
        std::vector<ClassNode> out;
        out.push_back({root_.selectSingleNode("Class[@sName='clsProjectInfo']"), "clsProjectInfo", "P"});
        out.push_back({root_.selectSingleNode("Class[@sName='clsProjectEnv']"), "clsProjectEnv", "P"});
        for (const TemplateEntry& t : kTemplateStrategies) {
            // Strategies are found by key, so this list does not depend on their order in the
            // document.
            const Node s = root_.selectSingleNode(std::string("colStrategies/clsStrategy[@Key='") + t.key + "']");
            out.push_back({s, "clsStrategy", t.column});
            for (const std::string& cls : kStrategyClasses)
                out.push_back({s.selectSingleNode("Class[@sName='" + cls + "']"), cls, t.column});
            // The nested class is expected in every strategy, but its rows only where the type
            // fits: type 3 for the one in clsAnalysisEAJPCP, type 1 for the one in
            // clsAnalysisEACRCP. A strategy of type 5 gets the column "none" for both.
            out.push_back({s.selectSingleNode("Class[@sName='clsAnalysisEAJPCP']/Class[@sName='clsAnalysisEvap']"),
                           "clsAnalysisEvap", t.type == 3 ? t.column : "none"});
            out.push_back({s.selectSingleNode("Class[@sName='clsAnalysisEACRCP']/Class[@sName='clsAnalysisEvap']"),
                           "clsAnalysisEvap", t.type == 1 ? t.column : "none"});
            // The result sets share one class name and differ by iID, which counts from 1. Without
            // the iID in the path each round would select the first set again.
            for (int set = 1; set <= kCRCPResultSets; ++set)
                out.push_back({s.selectSingleNode(
                                   "Class[@sName='clsAnalysisEACRCP']/Class[@sName='clsAnalysisEACRCPData' and @iID=" +
                                   std::to_string(set) + "]"),
                               "clsAnalysisEACRCPData", t.type == 1 ? t.column : "none"});
        }
        // A comparison gives two entries: its own properties and the one class below it, whose
        // name follows from the comparison's type.
        for (const TemplateEntry& t : kTemplateComparisons) {
            const Node c = root_.selectSingleNode(std::string("colComparisons/clsComparison[@Key='") + t.key + "']");
            out.push_back({c, "clsComparison", t.column});
            out.push_back({c.selectSingleNode("Class[@sName='" + comparisonClass(t.type) + "']"),
                           comparisonClass(t.type), t.column});
        }
        return out;
    }
    const PropertyRow& row(const std::string& cls, const std::string& name) const {
        const PropertyRow* r = tables_.at(cls).find(name);
        EXPECT_TRUE(r) << cls << "." << name;
        return *r;
    }
    // Loads one class of the strategy with this key afresh on each call, so callers keep the
    // result when they need it more than once.
    LoadedClass strategyClass(const char* key, const std::string& cls) const {
        return load(root_.selectSingleNode(std::string("colStrategies/clsStrategy[@Key='") + key + "']/Class[@sName='" +
                                           cls + "']"));
    }
};

TEST_F(TemplateProject, OpensAtTheLastVersionWithTheTemplatesFirst) {
    EXPECT_EQ(root_.nodeName(), "Project");
    EXPECT_EQ(root_.getAttribute("Version").value_or(""), "1.023");
    std::vector<std::string> children;
    // Joins the element name and its sName, so a Class element of clsProjectInfo reads
    // "ClassclsProjectInfo" and colStrategies, without that attribute, just its name. Comparing
    // the whole list checks the order and that nothing else lies at this level.
    for (Node n = root_.firstChild(); n; n = n.nextSibling())
        children.push_back(n.nodeName() + n.getAttribute("sName").value_or(""));
    EXPECT_EQ(children, (std::vector<std::string>{"ClassclsProjectInfo", "ClassclsProjectEnv", "colStrategies",
                                                  "colComparisons"}));

    const auto strategies = select("colStrategies/clsStrategy");
    ASSERT_EQ(strategies.length(), 3);
    // Here the order counts: the first, second and third strategy must have the types 1, 3 and 5
    // in property 3.
    const int32_t types[] = {1, 3, 5};
    for (int32_t i = 0; i < 3; ++i) {
        const Node s = strategies.item(i);
        EXPECT_EQ(s.selectSingleNode("Property[@iID=3]/vValue").text(), std::to_string(types[i]));
        // Searching backwards from position 0 can match only at the start, so 0 means the key
        // begins with KV3ST.
        EXPECT_EQ(s.getAttribute("Key").value_or("").rfind("KV3ST", 0), 0u);
        std::vector<std::string> classes;
        for (const Node& c : s.selectNodes("Class")) classes.push_back(c.getAttribute("sName").value_or(""));
        // Equal vectors mean the same classes in the same order. The path takes direct children
        // only, so the nested classes checked next are not in the list.
        EXPECT_EQ(classes, kStrategyClasses);
        EXPECT_EQ(s.selectNodes("Class[@sName='clsAnalysisEAJPCP']/Class[@sName='clsAnalysisEvap']").length(), 1);
        EXPECT_EQ(s.selectNodes("Class[@sName='clsAnalysisEACRCP']/Class[@sName='clsAnalysisEvap']").length(), 1);
        const auto sets = s.selectNodes("Class[@sName='clsAnalysisEACRCP']/Class[@sName='clsAnalysisEACRCPData']");
        ASSERT_EQ(sets.length(), 5);
        // The sets lie in the order of their ids: item 0 has iID 1, item 4 has iID 5.
        for (int32_t k = 0; k < 5; ++k) EXPECT_EQ(sets.item(k).getAttribute("iID").value_or(""), std::to_string(k + 1));
    }

    const auto comparisons = select("colComparisons/clsComparison");
    ASSERT_EQ(comparisons.length(), 2);
    // One row for each comparison in document order: its type, the class that holds its data and
    // the number of ComparisonData elements in that class.
    const struct {
        int32_t type;
        const char* object;
        int32_t views;
    } expected[] = {{1, "clsComparisonEACRCP", 2}, {3, "clsComparisonEAJPCP", 4}};
    for (int32_t i = 0; i < 2; ++i) {
        const Node c = comparisons.item(i);
        EXPECT_EQ(c.selectSingleNode("Property[@iID=3]/vValue").text(), std::to_string(expected[i].type));
        ASSERT_EQ(c.selectNodes("Class").length(), 1);
        EXPECT_EQ(c.selectSingleNode("Class").getAttribute("sName").value_or(""), expected[i].object);
        const auto views = c.selectNodes("Class/ComparisonData");
        ASSERT_EQ(views.length(), expected[i].views);
        for (const Node& v : views) EXPECT_EQ(v.selectNodes("Property").length(), 1);
        // The report's model row: one per difference is copied from it.
        const Node model = c.selectSingleNode("Differences/*[1]");
        // The first child of Differences is taken whatever its element name is. The check is fatal
        // because the paths below start from it.
        ASSERT_TRUE(model);
        for (const char* name : {"sSection", "sPropString", "sUnits", "sValues", "bConverted", "sNames"})
            EXPECT_TRUE(model.selectSingleNode(std::string("Property[@sName='") + name + "']")) << name;
        // A further demand on sValues alone: it must also carry an iLookupID element.
        EXPECT_TRUE(model.selectSingleNode("Property[@sName='sValues']/iLookupID"));
    }
}

// Every class of every template loads with iNumProperties its highest id and each record equal
// to its row; ids the template leaves out stay empty records.
TEST_F(TemplateProject, EveryClassLoadsAsItsTableSays) {
    // Counts the compared array properties, so that the test can't pass by having found next to
    // nothing to compare.
    int32_t checked = 0;
    for (const ClassNode& c : classNodes()) {
        SCOPED_TRACE(c.cls + " in " + c.column);
        ASSERT_TRUE(c.node);
        // A class without a table makes at() throw, which fails the test.
        const ClassTable& table = tables_.at(c.cls);
        const auto rows = table.rowsIn(c.column);
        const LoadedClass loaded = load(c.node);
        // The last row stands for the highest id, which holds as long as rowsIn gives the rows in
        // ascending id. A class without rows in this column must load with 0.
        EXPECT_EQ(loaded.iNumProperties, rows.empty() ? 0 : rows.back()->iID);
        for (int32_t id = 1; id <= loaded.iNumProperties; ++id) {
            const PropertyRow* r = table.find(id);
            const tProperty& got = loaded.properties[static_cast<std::size_t>(id)];
            // Covers an id with no row at all and one whose row is not used in this column. For
            // example, ids 1, 2 and 5 in use give a count of 5, and 3 and 4 must equal a default
            // record.
            if (!r || !r->presentIn(c.column)) {
                EXPECT_EQ(got, tProperty{}) << "id " << id;
                continue;
            }
            expectSameRecord(got, expectedRecord(*r, c.column), r->sName);
            const tArray& a = loaded.arrays[static_cast<std::size_t>(id)];
            const auto elements = r->elementsIn(c.column);
            // Single values are done after the record comparison; only arrays go on to their
            // elements and to the counter.
            if (!r->definition.bIsArray) continue;
            // Fatal, because the loop indexes the loaded vectors by the table's number of
            // elements.
            ASSERT_EQ(a.iNumElements, static_cast<int32_t>(elements.size())) << r->sName;
            for (std::size_t i = 0; i < elements.size(); ++i) {
                EXPECT_EQ(a.iStringID[i], elements[i]->iStringID) << r->sName << " " << i;
                const std::string& v = elements[i]->values.at(c.column);
                // The data type decides which of the array's typed vectors holds the elements, so
                // only that one is read: sString, iLong or xSingle.
                if (r->definition.iDataType == kv3dom::DataTypeString) {
                    EXPECT_EQ(a.sString[i], v);
                }
                if (r->definition.iDataType == kv3dom::DataTypeLong) {
                    EXPECT_EQ(a.iLong[i], std::stol(v));
                }
                if (r->definition.iDataType == kv3dom::DataTypeSingle) {
                    EXPECT_FLOAT_EQ(a.xSingle[i], std::stof(v));
                }
            }
            ++checked;
        }
    }
    EXPECT_GT(checked, 100);
    // Loading must not have logged anything either. The message is built only on failure, so
    // front() is not reached while the list is empty.
    EXPECT_TRUE(events().empty()) << events().front().description;
}

// Every caption and element caption resolves in the installed language file, every lookup list in
// the installed definitions, and a lookup property's value is an entry of its list.
TEST_F(TemplateProject, StringIdsAndLookupsResolveInTheInstalledFiles) {
    // Opens the file through the model's own function for compressed XML, with the shared event
    // log attached to the reader. The caller holds the returned pointer, which keeps the
    // document's owner alive while the test uses it.
    auto openInstalled = [&](const std::string& name) {
        auto x = std::make_shared<ovdatlib::clsOVXML>();
        x->setClsEventLog(kv3dom::sharedState().eventLog);
        EXPECT_TRUE(kv3dom::OpenXMLCompressed2(*x, std::string(KV3_PROGRAM_FOLDER) + "/" + name));
        return x;
    };
    const auto languageXml = openInstalled("Languages/English.xml");
    const auto definitionsXml = openInstalled("definitions.xml");
    kv3dom::clsLanguage language;
    // The loader is given the parent of the root element, which is the document node, and not the
    // root itself.
    ASSERT_TRUE(kv3dom::LoadLanguageDocument(
        language, languageXml->XMLDOMDocument()->document()->documentElement().parentNode()));
    kv3dom::clsDefinitions definitions;
    ASSERT_TRUE(kv3dom::LoadDefinitionsDocument(
        definitions, definitionsXml->XMLDOMDocument()->document()->documentElement().parentNode()));

    // Searches at any depth, so strategies, comparisons and nested classes are all covered.
    // Property elements that lack an iID or an sName are left out.
    for (const Node& p : select("//Property[@iID and @sName]")) {
        const std::string name = p.getAttribute("sName").value_or("");
        const int32_t sid = std::stoi(p.selectSingleNode("iStringID").text());
        // An empty caption counts as one that did not resolve.
        EXPECT_FALSE(language.sStringTable(sid).empty()) << name << " " << sid;
        for (const Node& e : p.selectNodes("ArrayElement[@iStringID]"))
            EXPECT_FALSE(language.sStringTable(std::stoi(e.getAttribute("iStringID").value_or("0"))).empty()) << name;
        const int32_t lookup = std::stoi(p.selectSingleNode("iLookupID").text());
        // 0 means the property has no lookup list, so there is no list to check its value against.
        if (lookup == 0) continue;
        const kv3dom::tDefinition list = definitions.GetDefinition(lookup);
        // Fatal, since the value can't be looked for in a list that has no entries.
        ASSERT_GT(list.iNumber, 0) << name;
        const Node value = p.selectSingleNode("vValue");
        // A lookup property may have no vValue element or an empty one. Such a value is skipped,
        // and stoi would throw on the empty text.
        if (value && !value.text().empty()) {
            EXPECT_NE(std::find(list.iData.begin(), list.iData.end(), std::stoi(value.text())), list.iData.end())
                << name;
        }
    }
    // Ties one caption to its text: without it, ids that resolve to some other caption would still
    // pass the loop above.
    EXPECT_EQ(language.sStringTable(442), "User-Defined PCC CTE");
    EXPECT_EQ(select("//Property[@sName='bUserDefinedPCCCTE']/iStringID").item(0).text(), "442");
}

// The values the upgrade steps and the engine fix, in every template that holds them.
TEST_F(TemplateProject, HoldsTheFixedDefinitions) {
    // Gives the first match in document order, so a check through it looks at one element. Where
    // each occurrence matters, the test loops over select instead.
    const auto first = [&](const std::string& path) { return select(path).item(0); };
    EXPECT_EQ(first("//Property[@sName='sTiming']/vMax").text(), "73");
    // Compares two places in the template with each other, so the saw-cut time may change as long
    // as the lower limit of sTiming changes with it.
    EXPECT_EQ(first("//Property[@sName='sTiming']/vMin").text(),
              first("//Property[@sName='sUserDefinedSawing']/vValue").text());
    for (const Node& n : select("//Property[@sName='sComments']"))
        EXPECT_EQ(n.getAttribute("xml:space").value_or(""), "preserve");
    EXPECT_EQ(select("//Property[@sName='sComments']").length(), 4);  // the project's and each strategy's
    EXPECT_EQ(first("//Class[@sName='clsAnalysisEACRCP']/Property[@iID=8]/vValue").text(), "3");  // the critical day
    // The crack width limit of the analysis and the maximum in the geometry are two copies of one
    // number and must agree.
    EXPECT_EQ(first("//Class[@sName='clsAnalysisEACRCP']/Property[@sName='sLimitCrackWidth']/vValue").text(),
              first("//Class[@sName='clsGeometry']/Property[@sName='sCrackWidthMax']/vValue").text());
    // The array may be declared, but the template must give it no elements.
    EXPECT_EQ(select("//Property[@sName='xYDataFlatCurlStress']/ArrayElement").length(), 0);
    // These names must be gone from the whole document, not just from the class that might have
    // held them.
    for (const char* retired : {"xYDataCompStrength", "sAvgCrackWidth", "JCPLTBuiltInCurlingSwitch", "sDowelLength"})
        EXPECT_EQ(select(std::string("//Property[@sName='") + retired + "']").length(), 0) << retired;
    EXPECT_EQ(first("//Property[@sName='sHourlyAvgTemp']/vMin").text(), "-10");
    const Node wind = first("//Property[@sName='sHourlyAvgWindSpeed']");
    EXPECT_EQ(wind.selectSingleNode("iUnitList").text(), "26,27,28");
    EXPECT_EQ(wind.selectSingleNode("iDefaultUnitMetric").text(), "26");
    EXPECT_EQ(first("//Property[@sName='iAggType']/vMax").text(), "6");
    EXPECT_EQ(first("//Class[@sName='clsPCC']/Property[@iID=22]/vMax").text(), "41");
    EXPECT_EQ(first("//Property[@sName='sMaturityStrengths']/iDefaultUnitMetric").text(), "19");
    for (const Node& n : select("//Property[@sName='DebugPrinting']/vValue")) EXPECT_EQ(n.text(), "1");
    EXPECT_EQ(select("//Property[@sName='DebugPrinting']").length(), 3);
    EXPECT_EQ(select("//Property[@sName='PCCEvapUsed']").length(), 3);
    EXPECT_EQ(select("//Class[@sName='clsDevInputs']/Property[@iID=133]").length(), 0);

    // No property offers a unit the model means otherwise than the unit table converts.
    for (const Node& p : select("//Property[@iID and @sName]"))
        for (const char* field : {"iUnit", "iDefaultUnitMetric", "iDefaultUnitUSCS", "iUnitList"}) {
            const Node f = p.selectSingleNode(field);
            if (!f) continue;
            // Commas at both ends let a whole number be searched for: "26,27,28" becomes
            // ",26,27,28,", where ",26," is found but ",6," is not. A field with a single unit
            // goes through the same search.
            std::string list = "," + f.text() + ",";
            for (const int32_t u : kForbiddenUnits)
                EXPECT_EQ(list.find("," + std::to_string(u) + ","), std::string::npos)
                    << p.getAttribute("sName").value_or("") << " " << u;
        }
}

TEST_F(TemplateProject, StrategyTypesCarryWhatTheirRunsRead) {
    // Collects the ids in use. The loader leaves an empty record with data type 0 at an id the
    // template skips, so the size of the vector alone would not tell. Starting at 1 passes over
    // the unused slot 0.
    const auto ids = [](const LoadedClass& c) {
        std::set<int32_t> out;
        for (std::size_t i = 1; i < c.properties.size(); ++i)
            if (c.properties[i].iDataType != 0) out.insert(static_cast<int32_t>(i));
        return out;
    };
    // Returns a copy of the whole numbers in the array with this id, so the iterators taken below
    // stay valid on their own.
    const auto element = [](const LoadedClass& c, int32_t id) { return c.arrays[static_cast<std::size_t>(id)].iLong; };
    for (const TemplateEntry& t : kTemplateStrategies) {
        SCOPED_TRACE(t.key);
        const auto dev = strategyClass(t.key, "clsDevInputs");
        const auto pcc = strategyClass(t.key, "clsPCC");
        // This is the highest id and not the number of properties, so it is the same in all three
        // strategies although property 6 is in only one.
        EXPECT_EQ(dev.iNumProperties, 134);
        // One strength variation: the developer input in type 3, the concrete's elsewhere.
        EXPECT_EQ(ids(dev).count(6), t.type == 3 ? 1u : 0u);
        EXPECT_EQ(ids(pcc).count(47), t.type == 1 ? 1u : 0u);
        // The opening strength belongs to early-age JPCP.
        const auto construction = ids(strategyClass(t.key, "clsEAConstruction"));
        for (const int32_t id : {18, 19, 20})
            EXPECT_EQ(construction.count(id), t.type == 3 ? 1u : 0u) << "construction " << id;
        // The elements of this array are themselves property ids. None of the hidden ones may be
        // listed, and 134 must be there exactly once.
        const auto eaPcc = element(dev, 95);
        for (const int32_t hidden : {15, 17, 18, 19, 20})
            EXPECT_EQ(std::count(eaPcc.begin(), eaPcc.end(), hidden), 0) << hidden;
        EXPECT_EQ(std::count(eaPcc.begin(), eaPcc.end(), 134), 1);
        const auto info = element(dev, 94);
        const auto six = std::find(info.begin(), info.end(), 6), seven = std::find(info.begin(), info.end(), 7);
        // Fatal, because 7 is the fixed point for the order checked next.
        ASSERT_NE(seven, info.end());
        if (t.type == 3) {
            // Not only must 6 be listed, it must stand directly before 7.
            EXPECT_EQ(six + 1, seven);
        } else {
            EXPECT_EQ(six, info.end());
        }
        // Every category in the list is a category property of its own.
        for (const int32_t category : element(dev, 91))
            EXPECT_TRUE(dev.properties[static_cast<std::size_t>(category)].bIsArray);
        // The maturity arrays hold sNumMaturityPoints elements.
        const int32_t points = std::stoi(pcc.properties[20].vValue.toString());
        for (const int32_t id : {23, 24, 25}) EXPECT_EQ(pcc.arrays[static_cast<std::size_t>(id)].iNumElements, points);

        const auto geometry = ids(strategyClass(t.key, "clsGeometry"));
        const auto crcp = ids(strategyClass(t.key, "clsAnalysisEACRCP"));
        const auto steel = ids(strategyClass(t.key, "clsSteel"));
        // True only when the analysis has all four properties 10 to 13. The geometry and steel
        // checks below compare presence with this flag, so they fail both when a property is
        // missing and when it is there without the analysis needing it.
        const bool crcpHolds = crcp.count(10) && crcp.count(11) && crcp.count(12) && crcp.count(13);
        for (const int32_t id : {5, 7, 15}) EXPECT_EQ(geometry.count(id) == 1, crcpHolds) << "geometry " << id;
        EXPECT_EQ(steel.count(6) == 1, crcpHolds);
        EXPECT_EQ(crcpHolds, t.type == 1);
        const auto info2 = ids(strategyClass(t.key, "clsStrategyInfo"));
        // Each strategy has the clsTrafficLoading element, so what counts is whether it holds
        // properties. Strategy information must have 9, 10 and 17 exactly when it does, which is
        // in type 5.
        const bool traffic = !ids(strategyClass(t.key, "clsTrafficLoading")).empty();
        for (const int32_t id : {9, 10, 17}) EXPECT_EQ(info2.count(id) == 1, traffic) << "strategy information " << id;
        EXPECT_EQ(traffic, t.type == 5);
    }
}

TEST_F(TemplateProject, TheEnvironmentHoldsTheDefaultSiteStation) {
    const auto stations = select("Class[@sName='clsProjectEnv']/colWeatherStations");
    ASSERT_EQ(stations.length(), 1);
    const Node list = stations.item(0);
    EXPECT_EQ(list.getAttribute("ObjectType").value_or(""), "Collection");
    EXPECT_EQ(list.getAttribute("UseSavedKeys").value_or(""), "True");
    const auto items = list.selectNodes("*");
    // Fatal, as the single station is the one all later checks read. The path counts children of
    // any name, so an extra element of another kind fails too.
    ASSERT_EQ(items.length(), 1);
    const Node station = items.item(0);
    EXPECT_EQ(station.getAttribute("ObjectType").value_or(""), "CollectionItem");
    const std::string key = station.getAttribute("Key").value_or("");
    // The key is derived from the station's own id: "WS" followed by the text of sStationID.
    EXPECT_EQ(key, "WS" + station.selectSingleNode("sStationID").text());
    // Goes over every child whatever its name, so an element added to the station later must also
    // carry its ObjectType and a DataType.
    for (const Node& p : station.selectNodes("*")) {
        EXPECT_EQ(p.getAttribute("ObjectType").value_or(""), "Property") << p.nodeName();
        EXPECT_FALSE(p.getAttribute("DataType").value_or("").empty()) << p.nodeName();
    }
    // The site's properties are the station's.
    const LoadedClass env = load(root_.selectSingleNode("Class[@sName='clsProjectEnv']"));
    // Makes up for expectSameRecord, which skips values the table leaves empty: here they are
    // compared with the station's key, coordinates and index, as text, so the spelling must match
    // as well.
    EXPECT_EQ(env.properties[2].vValue.toString(), key);
    EXPECT_EQ(env.properties[3].vValue.toString(), station.selectSingleNode("sLatitude").text());
    EXPECT_EQ(env.properties[4].vValue.toString(), station.selectSingleNode("sLongitude").text());
    EXPECT_EQ(env.properties[1].vValue.toString(), station.selectSingleNode("iThornwaite").text());
    EXPECT_EQ(env.arrays[6].iNumElements, 12);
    // Twelve elements with the caption ids 1 to 12 in order: element 0 has 1, element 11 has 12.
    for (int32_t m = 0; m < 12; ++m) EXPECT_EQ(env.arrays[6].iStringID[static_cast<std::size_t>(m)], m + 1);
}

}  // namespace
}  // namespace kv3template
