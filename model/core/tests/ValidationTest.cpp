/*
 * Checks the range and order validation of data objects. A test builds an object from property
 * XML, hands it to clsValidation and reads back the findings with their limits, value, unit, label
 * and reason. The fixture first loads the installed definitions and language documents into the
 * shared state, because the unit texts and property names in a finding are looked up there.
 * ValidateClass tests one object, while ValidateSections takes several in order, applies rules
 * between two inputs and sets an overall status. A finding is a normal result and the call still
 * returns true; false means that a section could not be validated.
 */
#include <gtest/gtest.h>

#include "model/core/clsDefinitions.h"
#include "model/core/clsLanguage.h"
#include "model/core/clsValidation.h"
#include "model/core/mod_XML.h"
#include "ModelTestSupport.h"
#include "platform/xml/Document.h"

namespace kv3dom {
namespace {

using namespace platform::automation;
using testing::child;
using testing::clsTestData;
using testing::ModelTest;
using testing::prop;

// The installed unit texts and string table serve as the labels.
class Validation : public ModelTest {
protected:
    void SetUp() override {
        ModelTest::SetUp();
        auto definitions = std::make_shared<clsDefinitions>();
        auto language = std::make_shared<clsLanguage>();
        // A fatal assertion in SetUp keeps the test body from running, so missing label files are
        // reported here and not as a series of wrong names and units.
        ASSERT_TRUE(LoadDefinitionsDocument(*definitions, installed("definitions.xml")));
        ASSERT_TRUE(LoadLanguageDocument(*language, installed("Languages/English.xml")));
        sharedState().definitions = definitions;
        sharedState().language = language;
    }
    platform::xml::Node installed(const std::string& file) {
        auto x = std::make_shared<ovdatlib::clsOVXML>();
        EXPECT_TRUE(OpenXMLCompressed2(*x, std::string(KV3_PROGRAM_FOLDER) + "/" + file));
        // Only a node leaves this function, so docs_ keeps the object that opened the file alive
        // until the test ends.
        docs_.push_back(x);
        return x->XMLDOMDocument()->document()->documentElement().parentNode();
    }
    // The properties are wrapped in a root element because an XML document may have only one.
    std::shared_ptr<clsTestData> object(const std::string& properties) {
        auto doc = platform::xml::Document::create();
        EXPECT_TRUE(doc->loadXML("<C>" + properties + "</C>"));
        auto o = std::make_shared<clsTestData>();
        o->LoadProperties(doc->documentElement().selectNodes("Property"), true);
        return o;
    }
    std::vector<std::shared_ptr<ovdatlib::clsOVXML>> docs_;
};

// A ranged property: its type, range and value (with units when unit is not 0).
std::string ranged(int id, int type, const std::string& min, const std::string& max, const std::string& value,
                   int stringId = 1, int unit = 0, int rangeUnit = 0, int storedType = 0) {
    // storedType says what the content of a text property stands for: type 8 with storedType 4 is
    // text that should hold a Single. rangeUnit is the unit of min and max and may differ from the
    // unit of the value.
    std::string c = child("iDataType", std::to_string(type)) + child("iStoredDataType", std::to_string(storedType)) +
                    child("iStringID", std::to_string(stringId)) + child("bHasRange", "True") +
                    child("iRangeUnit", std::to_string(rangeUnit)) + child("vMin", min) + child("vMax", max);
    if (unit != 0) c += child("bHasUnits", "True") + child("iUnit", std::to_string(unit));
    return prop(id, c + child("vValue", value));
}

TEST_F(Validation, SinglesWithToleranceLongsStrictly) {
    clsValidation v;
    // The tolerance for Singles lies between 0.000005 and 0.00002: 10.000005 and -0.000005 pass
    // against 0 to 10, while 10.00002 is found. Longs have none, so 0 is below 1, but 5 passes
    // because a limit belongs to its range.
    auto o =
        object(ranged(1, 4, "0", "10", "10.000005") + ranged(2, 4, "0", "10", "10.00002", 2) +
               ranged(3, 3, "1", "5", "0", 3) + ranged(4, 3, "1", "5", "5", 4) + ranged(5, 4, "0", "10", "-0.000005"));
    EXPECT_TRUE(v.ValidateClass("Geometry", o));
    ASSERT_EQ(v.iNumItems(), 2);
    const tKV3Validation single = v.Item(0);
    EXPECT_EQ(single.sSection, "Geometry");
    EXPECT_EQ(single.sPropString, "February");  // string id 2
    EXPECT_EQ(single.sValue, "10.00002");
    EXPECT_EQ(single.sUnits, "");
    const tKV3Validation whole = v.Item(1);
    EXPECT_EQ(whole.sMin, "1");
    EXPECT_EQ(whole.sMax, "5");
    EXPECT_EQ(whole.sValue, "0");
    // Findings are numbered from 0, so with two of them index 2 is already outside and raises.
    EXPECT_THROW(v.Item(2), ComError);
    EXPECT_TRUE(events().empty());
}

TEST_F(Validation, LimitsAreShownInThePropertysUnit) {
    clsValidation v;
    // Stored in inches (1), the range in millimetres (5): 12 in is 304.8 mm, above 254 mm.
    auto o = object(ranged(1, 4, "0", "254", "12", 5, 1, 5) + ranged(2, 4, "0", "254", "9.5", 5, 1, 5) +
                    ranged(3, 4, "0", "10", "12", 6, 1, 1));
    EXPECT_TRUE(v.ValidateClass("Geometry", o));
    // The second property passes, as 9.5 in is 241.3 mm. The third has its range in inches too, so
    // 12 is compared with 10 directly.
    ASSERT_EQ(v.iNumItems(), 2);
    EXPECT_EQ(v.Item(0).sMin, "0");
    EXPECT_EQ(v.Item(0).sMax, "10");  // 254 mm in inches
    EXPECT_EQ(v.Item(0).sValue, "12");
    EXPECT_EQ(v.Item(0).sUnits, "in");
    EXPECT_EQ(v.Item(0).sPropString, "May");
    EXPECT_EQ(v.Item(1).sMax, "10");  // equal units: the limit's own text
}

TEST_F(Validation, TextNumbersArraysAndUntestedTypes) {
    clsValidation v;
    const std::string elements =
        "<ArrayElement iStringID=\"20\">11</ArrayElement><ArrayElement>5</ArrayElement>"
        "<ArrayElement iStringID=\"21\">-1</ArrayElement><ArrayElement>12</ArrayElement>";
    auto o = object(ranged(1, 8, "1", "5", "n/a", 7, 0, 0, 4) +  // text stored as Single: tested as 0
                    prop(2, child("iDataType", "4") + child("iStringID", "8") + child("bHasRange", "True") +
                                child("vMin", "0") + child("vMax", "10") + child("bIsArray", "True") + elements) +
                    prop(3, child("iDataType", "4") + child("bHasRange", "False") + child("vMin", "0") +
                                child("vMax", "1") + child("vValue", "50")) +
                    ranged(4, 2, "0", "1", "50") + ranged(5, 5, "0", "1", "50") +
                    ranged(6, 7, "1/1/2000", "1/2/2000", "1/1/2020"));
    EXPECT_TRUE(v.ValidateClass("PCC", o));
    // The "n/a" is tested as 0 and lies below 1; of the elements, 11, -1 and 12 lie outside 0 to
    // 10 and 5 does not. The other properties also hold values beyond their limits but give no
    // finding: property 3 has bHasRange off, and the types 2, 5 and 7 are not tested.
    ASSERT_EQ(v.iNumItems(), 4);
    EXPECT_EQ(v.Item(0).sValue, "n/a");
    EXPECT_EQ(v.Item(0).sReason, "\"n/a\" is not a number");
    EXPECT_EQ(v.Item(0).sPropString, "July");
    EXPECT_EQ(v.Item(1).sPropString, "SiO2");  // the element's own string id
    EXPECT_EQ(v.Item(1).sValue, "11");
    EXPECT_EQ(v.Item(2).sPropString, "Al2O3");
    EXPECT_EQ(v.Item(3).sPropString, "August");  // no id of its own: the property's
    EXPECT_EQ(v.Item(3).sValue, "12");
}

TEST_F(Validation, EachFindingSaysWhyItsValueCannotBeUsed) {
    // Inches (1) with the range in millimetres (5); text stored as Single (8 over 4).
    const struct {
        std::string property;
        std::string reason;
    } cases[] = {
        {ranged(1, 3, "1", "5", "0"), "0 is below the minimum of 1"},
        {ranged(1, 4, "0", "10", "12"), "12 is above the maximum of 10"},
        {ranged(1, 4, "0", "254", "12", 5, 1, 5), "12 in is above the maximum of 10 in"},
        {ranged(1, 4, "101.6", "254", "-4", 5, 1, 5), "-4 in is below the minimum of 4 in"},
        {ranged(1, 8, "0", "100", "abc", 7, 0, 0, 4), "\"abc\" is not a number"},
        {ranged(1, 8, "-10", "100", "", 7, 0, 0, 4), "no value is given"},  // 0 would be in range
    };
    // Limits are converted before they are put into words: a minimum of 101.6 mm reads as 4 in
    // beside a value in inches. A property without units gets bare numbers.
    for (const auto& c : cases) {
        clsValidation v;
        EXPECT_TRUE(v.ValidateClass("Geometry", object(c.property)));
        ASSERT_EQ(v.iNumItems(), 1) << c.reason;
        EXPECT_EQ(v.Item(0).sReason, c.reason);
    }
}

TEST_F(Validation, InputsOutOfTheirOrderAreFoundNamingBoth) {
    // A minimum (string id 7, "July") and its maximum (8, "August"), each in degrees F (35) or
    // C (33), both within their own ranges; the order is tested in the first's unit.
    const auto pair = [](const std::string& low, int lowUnit, const std::string& high, int highUnit) {
        // Both ranges are given in °F whatever the unit of the value, so 5 °C is range-tested as
        // 41 °F against -76 to 140.
        return ranged(1, 8, "-76", "140", low, 7, lowUnit, 35, 4) + ranged(2, 8, "-76", "140", high, 8, highUnit, 35, 4);
    };
    const struct {
        std::string properties;
        std::string reason;  // "" for none
        std::string max;
    } cases[] = {
        {pair("100", 35, "40", 35), "100 °F is above August (40 °F)", "40"},
        {pair("40", 35, "100", 35), "", ""},
        {pair("40", 35, "40", 35), "", ""},
        {pair("50", 35, "5", 33), "50 °F is above August (41 °F)", "41"},  // 5 °C is 41 °F
        {pair("abc", 35, "40", 35), "", ""},  // not a number: the range test's finding only
    };
    for (const auto& c : cases) {
        clsValidation v;
        int32_t status = 0;
        // An order rule names its section, the input that must not be greater, the input that
        // bounds it and the words for the reason. The rule for Geometry has no matching section in
        // this call and must be passed over without an event.
        EXPECT_TRUE(v.ValidateSections({{"Environment", object(c.properties)}}, status,
                                       {{"Environment", 1, 2, "is above"}, {"Geometry", 2, 1, "is above"}}));
        std::vector<tKV3Validation> ordered;
        // The name of the other input appears only in the reason of an order finding, which
        // separates these from the findings of the range test.
        for (int32_t i = 0; i < v.iNumItems(); ++i)
            if (v.Item(i).sReason.find("August") != std::string::npos) ordered.push_back(v.Item(i));
        if (c.reason.empty()) {
            EXPECT_TRUE(ordered.empty()) << c.properties;
            // The status is not looked at for these cases, because "abc" has no order finding but
            // still has one from its range test.
            continue;
        }
        ASSERT_EQ(ordered.size(), 1u) << c.properties;
        EXPECT_EQ(ordered[0].sPropString, "July");
        EXPECT_EQ(ordered[0].sReason, c.reason);
        EXPECT_EQ(ordered[0].sMin, "-76");
        // The finding keeps the property's own minimum but shows the other input as its maximum,
        // converted to the first input's unit.
        EXPECT_EQ(ordered[0].sMax, c.max);
        EXPECT_EQ(status, StatusInvalid);
    }
    EXPECT_TRUE(events().empty());
}

// An object that is not a data class of the scheme.
class NotAData : public Dispatch {
public:
    // Announces one property but has no member to read it with, so validation fails on its first
    // access by name.
    int32_t iNumProperties() const { return 1; }
    const MemberTable& memberTable() const override {
        static const MemberTable table("NotAData", {getter<&NotAData::iNumProperties>("iNumProperties")});
        return table;
    }
};

TEST_F(Validation, SectionsInOrderAndAFailedOneNeverReadsAsPassed) {
    clsValidation v;
    auto geometry = object(ranged(1, 3, "1", "5", "9"));
    auto clean = object(ranged(1, 3, "1", "5", "3"));
    int32_t status = 0;
    EXPECT_TRUE(v.ValidateSections({{"Strategy Information", clean}, {"Geometry", geometry}}, status));
    EXPECT_EQ(status, StatusInvalid);
    EXPECT_TRUE(v.bValidated());
    // Automation dates count days from 30 December 1899, and 40000 falls in 2009, so this tells a
    // real date from one left at zero.
    EXPECT_GT(v.dValidationDate().toDate(), 40000.0);
    ASSERT_EQ(v.iNumItems(), 1);
    EXPECT_EQ(v.Item(0).sSection, "Geometry");

    EXPECT_TRUE(v.ValidateSections({{"Strategy Information", clean}}, status));
    EXPECT_EQ(status, StatusValidated);
    EXPECT_EQ(v.iNumItems(), 0);  // a second validation holds only its own findings

    // A section that fails stops the sequence; without findings the status is still invalid.
    EXPECT_FALSE(v.ValidateSections(
        {{"Strategy Information", clean}, {"Geometry", std::make_shared<NotAData>()}, {"Steel", geometry}}, status));
    EXPECT_EQ(status, StatusInvalid);
    // The object under Steel holds 9 against a maximum of 5 and would have given a finding, so an
    // empty list shows that the sequence ended at Geometry.
    EXPECT_EQ(v.iNumItems(), 0);
    ASSERT_EQ(events().size(), 1u);
    EXPECT_EQ(events()[0].source, "clsValidation.ValidateClass");
    EXPECT_EQ(events()[0].number, 438);
}

TEST_F(Validation, TheListCanBeSizedAndErased) {
    clsValidation v;
    EXPECT_TRUE(v.ValidateClass("A", object(ranged(1, 3, "1", "5", "9") + ranged(2, 3, "1", "5", "0"))));
    v.setINumItems(3);
    EXPECT_EQ(v.iNumItems(), 3);
    EXPECT_EQ(v.Item(1).sValue, "0");  // kept
    EXPECT_EQ(v.Item(2).sValue, "");
    // A negative size empties the list and does not raise.
    v.setINumItems(-1);
    EXPECT_EQ(v.iNumItems(), 0);
    // The count must also be reachable by name, as a late-bound caller would read it.
    const Variant byName = v.invoke("iNumItems", CallKind::PropertyGet);
    EXPECT_EQ(byName.toLong(), 0);
}

}  // namespace
}  // namespace kv3dom
