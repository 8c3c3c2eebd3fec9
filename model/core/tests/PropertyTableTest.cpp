/*
 * Tests the numbered property table from its XML definition to its XML output. A fixture parses a
 * class element, hands its Property nodes to clsTestData and reads the resulting records, arrays
 * and logged events back. Further tests change values and units and watch which changes raise
 * DataChange. The writer tests send a loaded table through WriteProperties into a second document,
 * which is either loaded again for comparison or inspected after a failure. Two kinds of error are
 * kept apart: a bad property id throws to the caller, while faulty content in a definition is
 * logged and loading goes on.
 */
#include <gtest/gtest.h>

#include "model/core/PropertyTableObject.h"
#include "model/core/WriteProperties.h"
#include "model/core/mod_Properties.h"
#include "ModelTestSupport.h"
#include "platform/xml/Document.h"

namespace kv3dom {
namespace {

using namespace platform::automation;
using platform::xml::Node;
using testing::child;
using testing::clsTestData;
using testing::ModelTest;
using testing::prop;

// One DataChange event as it was raised: the property id, the new value, and the array index or,
// for a scalar, an object in its place.
struct Change {
    int32_t id;
    Variant data;
    Variant indexes;
};

class PropertyTable : public ModelTest {
protected:
    // The Property elements of a class element, parsed from text.
    platform::xml::NodeList nodesOf(const std::string& classXml) {
        // The member holds on to the most recently parsed document; another call replaces it, so a
        // test that loads twice has only the second one here.
        doc_ = platform::xml::Document::create();
        EXPECT_TRUE(doc_->loadXML(classXml)) << classXml;
        return doc_->documentElement().selectNodes("Property");
    }
    std::shared_ptr<clsTestData> loaded(const std::string& classXml, bool bLoadValues = true) {
        auto object = std::make_shared<clsTestData>();
        // With bLoadValues false the definitions are read and the arrays are sized, but scalar
        // values stay empty and array elements stay zero.
        object->LoadProperties(nodesOf(classXml), bLoadValues);
        return object;
    }
    void watch(clsTestData& object) {
        // The handler writes to the fixture's vector, so events of all watched objects would end
        // up in one list. Tests call this after loading, which keeps the list to the changes they
        // make themselves.
        object.DataChange.advise([this](int32_t id, const Variant& d, const Variant& i) {
            changes.push_back({id, d, i});
        });
    }
    std::shared_ptr<platform::xml::Document> doc_;
    std::vector<Change> changes;
};

TEST_F(PropertyTable, IdsWithGapsLeaveZeroRecords) {
    auto o = loaded("<C>" + prop(1, child("iDataType", "3") + child("vValue", "7")) +
                    prop(2, child("iDataType", "8") + child("vValue", "x")) +
                    prop(5, child("iDataType", "4") + child("vValue", "2.5")) + "</C>");
    // The size of the table comes from the last iID, 5, and not from the number of elements, 3.
    EXPECT_EQ(o->iNumProperties(), 5);
    // Id 0 exists but belongs to no property, and 3 and 4 are gaps. All three can be read and give
    // a zero record, whereas an id past the bound, 6, throws.
    for (int32_t id : {0, 3, 4}) {
        EXPECT_EQ(o->GetPropUDT(id), tProperty{}) << id;
        EXPECT_TRUE(o->GetPropValue(id).isEmpty()) << id;
    }
    EXPECT_EQ(o->GetPropValue(1).type(), VarType::Long);
    EXPECT_EQ(o->GetPropValue(5).toSingle(), 2.5f);
    EXPECT_THROW(o->GetPropUDT(6), ComError);
}

TEST_F(PropertyTable, EmptyMissingAndOddLists) {
    auto o = loaded("<C>" + prop(1, child("iDataType", "3")) + "</C>");
    o->LoadProperties(std::nullopt, true);  // no list: the table stays
    EXPECT_EQ(o->iNumProperties(), 1);
    // An empty list differs from no list: it replaces the table by one without properties, where
    // only the zero record at id 0 is left.
    o->LoadProperties(nodesOf("<C/>"), true);
    EXPECT_EQ(o->iNumProperties(), 0);
    EXPECT_EQ(o->GetPropUDT(0), tProperty{});

    // The last iID halves to even; a non-numeric iID is skipped; elements are taken by
    // position only below n.
    auto odd =
        loaded("<C>" + prop(1, child("iDataType", "8")) + "<Property iID=\"x\"><iDataType>3</iDataType></Property>" +
               prop(9, child("iDataType", "5")) + "<Property iID=\"2.5\"><iDataType>3</iDataType></Property></C>");
    // The last iID, 2.5, rounds to 2, so only positions 0 and 1 are read. Position 0 defines
    // property 1, and position 1 has the id "x" and is skipped. The element with id 9 stands at
    // position 2 and is not reached, which is why it logs no event.
    EXPECT_EQ(odd->iNumProperties(), 2);
    EXPECT_EQ(odd->GetPropUDT(1).iDataType, 8);
    EXPECT_EQ(odd->GetPropUDT(2).iDataType, 0);  // the element at position 3 is past n - 1
    EXPECT_TRUE(events().empty());
    // An id above the table's bound is skipped with an event; the others load.
    auto outOfOrder = loaded("<C>" + prop(1, child("iDataType", "8")) + prop(7, child("iDataType", "5")) +
                             prop(3, child("iDataType", "3")) + "</C>");
    // Here the last iID is 3, so positions 0 to 2 are read. Id 7 stands among them, exceeds the
    // bound and is logged, and reading goes on to id 3.
    EXPECT_EQ(outOfOrder->iNumProperties(), 3);
    EXPECT_EQ(outOfOrder->GetPropUDT(3).iDataType, 3);
    const auto logged = events();
    ASSERT_EQ(logged.size(), 1u);
    EXPECT_EQ(logged[0].source, "DefinePropertyDetails");
    EXPECT_NE(logged[0].description.find("7"), std::string::npos);
    EXPECT_THROW(loaded("<C>" + prop(1000000, "") + "</C>"), ComError);  // refused before allocating
}

TEST_F(PropertyTable, DefinitionsWithoutValues) {
    const std::string xml =
        "<C>" +
        prop(1, child("iDataType", "8") + child("iStoredDataType", "4") + child("iStringID", "42") +
                    child("bHasRange", "True") + child("iRangeUnit", "5") + child("vMin", "0.5") + child("vMax", "12") +
                    child("bHasUnits", "-1") + child("iUnit", "1") + child("iDefaultUnitMetric", "5") +
                    child("iDefaultUnitUSCS", "1") + child("iUnitList", "1,5,7") + child("iLookupID", "3") +
                    child("vValue", "2.5")) +
        prop(2, child("iDataType", "4") + child("bIsArray", "True") +
                    "<ArrayElement iStringID=\"101\">1</ArrayElement><ArrayElement>2</ArrayElement>"
                    "<ArrayElement iStringID=\"103\">3</ArrayElement>") +
        prop(3, child("iDataType", "4") + child("bHasRange", "False") + child("iRangeUnit", "5") + child("vMin", "1") +
                    child("vMax", "2") + child("bHasUnits", "False") + child("iUnit", "5") + child("iUnitList", "")) +
        "</C>";
    // The same XML is loaded twice, first without and further down with values, so that the two
    // results differ only by the flag.
    auto o = loaded(xml, false);
    const tProperty p = o->GetPropUDT(1);
    EXPECT_EQ(p.iDataType, 8);
    EXPECT_EQ(p.iStoredDataType, 4);
    EXPECT_EQ(p.iStringID, 42);
    EXPECT_TRUE(p.bHasRange);
    EXPECT_EQ(p.iRangeUnit, 5);
    // The range bounds take iStoredDataType, 4, although iDataType is 8. The displayed value may
    // thus be text while its limits can still be compared as numbers.
    EXPECT_EQ(p.vMin.type(), VarType::Single);  // in the stored type
    EXPECT_EQ(p.vMin.toSingle(), 0.5f);
    EXPECT_EQ(p.vMax.toSingle(), 12.0f);
    EXPECT_TRUE(p.bHasUnits);
    EXPECT_EQ(p.bHasUnits.raw(), -1);
    EXPECT_EQ(p.iUnit, 1);
    EXPECT_EQ(p.iUnitList, (std::vector<int32_t>{1, 5, 7}));
    EXPECT_EQ(p.iLookupID, 3);
    EXPECT_TRUE(p.vValue.isEmpty());  // no values loaded

    const tArray a = o->GetArrayUDT(2);
    EXPECT_EQ(a.iNumElements, 3);
    EXPECT_EQ(a.iLowerBound, 0);
    EXPECT_EQ(a.iUpperBound, 2);
    // The three elements set the count and the bounds, but their texts 1, 2 and 3 are not read, so
    // the storage holds zeros.
    EXPECT_EQ(a.xSingle, (std::vector<float>{0, 0, 0}));
    // The string ids belong to the definition and are read even without values. The second element
    // has no iStringID attribute and gets 0, which keeps the list aligned with the elements.
    EXPECT_EQ(a.iStringID, (std::vector<int32_t>{101, 0, 103}));

    // With bHasRange and bHasUnits False, the range and unit children are ignored even though they
    // are present: iRangeUnit and iUnit are 5 in the XML but 0 in the record.
    const tProperty none = o->GetPropUDT(3);
    EXPECT_TRUE(none.vMin.isEmpty());
    EXPECT_TRUE(none.vMax.isEmpty());
    EXPECT_EQ(none.iRangeUnit, 0);
    EXPECT_EQ(none.iUnit, 0);
    EXPECT_TRUE(none.iUnitList.empty());

    auto withValues = loaded(xml, true);
    EXPECT_EQ(withValues->GetPropValue(1).type(), VarType::String);  // the value in iDataType
    EXPECT_EQ(withValues->GetPropValue(2, 2).toSingle(), 3.0f);
    // An index past the upper bound of 2 gives an empty Variant, unlike an id past the table,
    // which throws.
    EXPECT_TRUE(withValues->GetPropValue(2, 3).isEmpty());
    EXPECT_TRUE(events().empty());
}

TEST_F(PropertyTable, ArrayElementTextsByType) {
    // The same two texts are loaded as Single and as Double, because the two types treat a text
    // that only begins with a number differently.
    const std::string elements = "<ArrayElement>1.5abc</ArrayElement><ArrayElement>4</ArrayElement>";
    auto o = loaded("<C>" + prop(1, child("iDataType", "4") + child("bIsArray", "True") + elements) +
                    prop(2, child("iDataType", "5") + child("bIsArray", "True") + elements) + "</C>");
    EXPECT_EQ(o->GetArrayUDT(1).xSingle, (std::vector<float>{1.5f, 4.0f}));  // the leading number
    // For Double the text "1.5abc" fails as a whole and ends the reading of that array. The valid
    // 4 after it is therefore not read either, and the single event logged below stands for the
    // entire array.
    EXPECT_EQ(o->GetArrayUDT(2).xDouble, (std::vector<double>{0.0, 0.0}));   // the rest stays zero
    const auto logged = events();
    ASSERT_EQ(logged.size(), 1u);
    EXPECT_EQ(logged[0].source, "mod_XML.GetArray");
}

TEST_F(PropertyTable, ABadDefinitionKeepsWhatWasRead) {
    auto o = loaded("<C>" + prop(1, child("iDataType", "4") + child("iStoredDataType", "four") + child("vValue", "1")) +
                    prop(2, child("iDataType", "3") + child("iStringID", "letters") + child("vValue", "2")) + "</C>");
    EXPECT_EQ(o->GetPropUDT(1).iDataType, 4);
    // The children read before the failure keep their values, so iDataType is 4, but vValue comes
    // after the faulty child and is not reached.
    EXPECT_TRUE(o->GetPropValue(1).isEmpty());  // reading stopped at iStoredDataType
    EXPECT_EQ(o->GetPropUDT(2).iStringID, 0);   // a Long child that is no number is 0, no failure
    EXPECT_EQ(o->GetPropValue(2).toLong(), 2);
    // Only property 1 logs an event. Its failure does not stop the loading of property 2.
    ASSERT_EQ(events().size(), 1u);
    EXPECT_EQ(events()[0].source, "DefinePropertyDetails");
}

TEST_F(PropertyTable, SetPropValueRaisesOnlyForAChange) {
    auto o = loaded("<C>" + prop(1, child("iDataType", "8") + child("vValue", "Road")) +
                    prop(2, child("iDataType", "4") + child("vValue", "1.5")) +
                    prop(3, child("iDataType", "3") + child("bIsArray", "True") +
                                "<ArrayElement>1</ArrayElement><ArrayElement>2</ArrayElement>") +
                    "</C>");
    watch(*o);
    // Of the six calls below three count as changes: the first "Highway", "HIGHWAY", and the 7
    // stored over the 1 in the array. The others store what is already there.
    o->SetPropValue(1, Variant("Highway"));
    o->SetPropValue(1, Variant("Highway"));
    o->SetPropValue(1, Variant("HIGHWAY"));  // case counts
    // The stored value is a Single and the new one a Double. The comparison goes by value and not
    // by type, so no event is raised.
    o->SetPropValue(2, Variant(1.5));        // equal as a Variant
    // The element at index 1 already holds 2. The comparison is made against that element and not
    // against the array as a whole.
    o->SetPropValue(3, Variant(int32_t{2}), 1);
    o->SetPropValue(3, Variant("7"), 0);
    ASSERT_EQ(changes.size(), 3u);
    EXPECT_EQ(changes[0].id, 1);
    EXPECT_EQ(changes[0].data.text(), "Highway");
    // A scalar has no index, so the event carries an object in that argument. A handler has to
    // test for this before it converts the argument to a number, as is done for the array change
    // below.
    EXPECT_TRUE(changes[0].indexes.isObject());
    EXPECT_EQ(changes[1].data.text(), "HIGHWAY");
    EXPECT_EQ(changes[2].id, 3);
    EXPECT_EQ(changes[2].indexes.toLong(), 0);
    // The text "7" was converted to the type of the array before it was stored, so it lies in
    // iLong beside the untouched 2.
    EXPECT_EQ(o->GetArrayUDT(3).iLong, (std::vector<int32_t>{7, 2}));

    o->setBAllowEvents(false);
    o->SetPropValue(1, Variant("Street"));
    EXPECT_EQ(changes.size(), 3u);
    EXPECT_EQ(o->GetPropValue(1).text(), "Street");  // stored all the same
    // The table ends at id 3. Writing past it throws just as reading does, even with events off.
    EXPECT_THROW(o->SetPropValue(4, Variant(1)), ComError);
}

TEST_F(PropertyTable, SetUnitConvertsThenSetsTheUnit) {
    // Unit 1 is inches and unit 5 millimetres in this test. Both properties start in inches.
    auto o = loaded(
        "<C>" +
        prop(1, child("iDataType", "8") + child("bHasUnits", "True") + child("iUnit", "1") + child("vValue", "2")) +
        prop(2, child("iDataType", "4") + child("bHasUnits", "True") + child("iUnit", "1") + child("bIsArray", "True") +
                    "<ArrayElement>1</ArrayElement><ArrayElement>2</ArrayElement>") +
        "</C>");
    watch(*o);
    // Without conversion only the unit changes: 2 in. becomes 2 mm, the text stays "2", and since
    // the value is the same no event is raised.
    o->SetUnit(1, 5, false);
    EXPECT_EQ(o->GetPropUDT(1).iUnit, 5);
    EXPECT_EQ(o->GetPropValue(1).text(), "2");
    EXPECT_TRUE(changes.empty());

    // The text holds 2 / 25.4 to seven significant digits, 0.07874016, as fits a Single. The unit
    // is 1 again but the value is not the original 2, because the step before changed the unit
    // alone.
    o->SetUnit(1, 1, true);  // 2 mm to inches
    EXPECT_EQ(o->GetPropUDT(1).iUnit, 1);
    EXPECT_EQ(o->GetPropValue(1).text(), "0.07874016");
    ASSERT_EQ(changes.size(), 1u);
    EXPECT_EQ(changes[0].data.text(), "0.07874016");

    o->SetUnit(2, 5, true);
    EXPECT_EQ(o->GetPropUDT(2).iUnit, 5);
    // The elements are converted one by one, here 2 * 25.4 = 50.8. The tolerance allows for Single
    // precision.
    EXPECT_NEAR(o->GetArrayUDT(2).xSingle[1], 50.8f, 1e-4);

    // A conversion that fails keeps text and unit.
    o->SetUnit(1, 0, true);
    EXPECT_EQ(o->GetPropUDT(1).iUnit, 1);
    EXPECT_EQ(o->GetPropValue(1).text(), "0.07874016");
    // One event came from the scalar conversion. The array of two elements and the failed
    // conversion together add just one more.
    EXPECT_EQ(changes.size(), 2u);
}

TEST_F(PropertyTable, DimArraySizesLongAndSingleArrays) {
    // The same record is sized three times in a row, so each call also has to replace what the one
    // before it left.
    tArray a;
    DimArray(3, a, DataTypeSingle);
    EXPECT_EQ(a.iNumElements, 3);
    EXPECT_EQ(a.iUpperBound, 2);
    EXPECT_EQ(a.xSingle.size(), 3u);
    DimArray(0, a, DataTypeSingle);
    EXPECT_EQ(a.iNumElements, 0);
    // No elements means bounds of -1 and -1, so a loop from the lower to the upper bound would
    // still run once, at -1. Test iNumElements before looping.
    EXPECT_EQ(a.iLowerBound, -1);
    EXPECT_EQ(a.iUpperBound, -1);
    EXPECT_TRUE(a.xSingle.empty());
    DimArray(2, a, DataTypeString);
    // For strings the count is set but sString stays empty, so iNumElements alone does not permit
    // indexing it.
    EXPECT_EQ(a.iNumElements, 2);
    EXPECT_TRUE(a.sString.empty());
}

// A table of every data type, scalars and arrays, with units and lookups.
const std::string kSource =
    "<C>" + prop(1, child("iDataType", "2") + child("vValue", "-12")) +
    prop(2, child("iDataType", "3") + child("bHasUnits", "True") + child("iUnit", "5") + child("vValue", "70000")) +
    prop(3, child("iDataType", "4") + child("vValue", "0.125")) +
    prop(4, child("iDataType", "5") + child("vValue", "2.5")) +
    prop(5, child("iDataType", "7") + child("vValue", "12/19/2026 4:05:00 PM")) +
    prop(6, child("iDataType", "8") + child("iLookupID", "3") +
                child("vValue",
                      "R\xC3\xBC"
                      "ckbau")) +
    prop(7, child("iDataType", "11") + child("vValue", "True")) +
    prop(8, child("iDataType", "17") + child("vValue", "200")) +
    prop(9, child("iDataType", "2") + child("bIsArray", "True") +
                "<ArrayElement>1</ArrayElement><ArrayElement>-2</ArrayElement>") +
    prop(10, child("iDataType", "3") + child("bIsArray", "True") + child("bHasUnits", "True") + child("iUnit", "7") +
                 "<ArrayElement>100000</ArrayElement>") +
    prop(11, child("iDataType", "4") + child("bIsArray", "True") +
                 "<ArrayElement>2</ArrayElement><ArrayElement>0.125</ArrayElement><ArrayElement>-1.5</ArrayElement>") +
    prop(12, child("iDataType", "5") + child("bIsArray", "True") + "<ArrayElement>3.25</ArrayElement>") +
    prop(13, child("iDataType", "7") + child("bIsArray", "True") +
                 "<ArrayElement>1/1/2000</ArrayElement><ArrayElement>2/29/2024 11:30:00 AM</ArrayElement>") +
    prop(14, child("iDataType", "8") + child("bIsArray", "True") +
                 "<ArrayElement>a, b</ArrayElement><ArrayElement></ArrayElement>") +
    prop(15, child("iDataType", "17") + child("bIsArray", "True") +
                 "<ArrayElement>0</ArrayElement><ArrayElement>255</ArrayElement>") +
    "</C>";

// The template's copy: the same definitions, other values, units and element counts.
std::string templateOf(const std::string& source) {
    std::string t = source;
    auto replaceAll = [&](const std::string& from, const std::string& to) {
        // The search resumes behind the inserted text. The first replacement below contains its
        // own search text, so searching again from the same place would find it forever.
        for (std::size_t at = t.find(from); at != std::string::npos; at = t.find(from, at + to.size()))
            t.replace(at, from.size(), to);
    };
    // This has to come first: it puts a 9 before each element text, turning -2 into 9-2 and 100000
    // into 9100000, and the replacements for properties 9 and 10 look for those changed texts.
    replaceAll("<ArrayElement>", "<ArrayElement>9");  // different texts
    replaceAll("<iUnit>5</iUnit>", "<iUnit>1</iUnit>");
    replaceAll("<iLookupID>3</iLookupID>", "<iLookupID>0</iLookupID>");
    // Property 9 gets more, property 10 fewer elements than the source.
    replaceAll("<ArrayElement>9-2</ArrayElement>",
               "<ArrayElement>9-2</ArrayElement><ArrayElement>8</ArrayElement><ArrayElement>7</ArrayElement>");
    // Property 10 loses its only element, so the writer has to create one, while property 9 now
    // has four elements where the source has two.
    replaceAll("<ArrayElement>9100000</ArrayElement>", "");
    return t;
}

TEST_F(PropertyTable, ATableWrittenAndLoadedBackIsEqualForEveryType) {
    auto source = loaded(kSource);
    // If the source itself had logged a failure, some values would be missing on both sides and
    // the comparison at the end would prove little.
    ASSERT_TRUE(events().empty());
    EXPECT_EQ(source->GetPropValue(5).type(), VarType::Date);
    EXPECT_EQ(source->GetPropValue(7).type(), VarType::Boolean);

    auto x = std::make_shared<ovdatlib::clsXMLFunctions>();
    x->setClsEventLog(sharedState().eventLog);
    Variant templateText(templateOf(kSource));
    ASSERT_TRUE(x->LoadXMLData(templateText));
    const auto nodes = x->clsXMLDOM()->document()->documentElement().selectNodes("Property");
    // Nodes refer to the loaded document, so the writer changes that document in place. The false
    // asks for plain array texts and not the formatted ones tested below.
    WriteProperties(nodes, source, false, *x);
    ASSERT_TRUE(events().empty());
    // Node positions start at 0 and ids at 1, so item 8 is property 9. It goes from four elements
    // down to the two of the source.
    EXPECT_EQ(nodes.item(8).selectNodes("ArrayElement").length(), 2);  // surplus elements trimmed
    EXPECT_EQ(nodes.item(9).selectNodes("ArrayElement").length(), 1);  // missing ones added

    // The output is loaded into a new object, so what it holds can only have come from the written
    // nodes.
    auto back = std::make_shared<clsTestData>();
    back->LoadProperties(nodes, true);
    ASSERT_EQ(back->iNumProperties(), source->iNumProperties());
    // The loop starts at 0 to include the record that belongs to no property, and compares the
    // whole record and the whole array, so units, lookups, bounds and counts count as well as
    // values.
    for (int32_t id = 0; id <= source->iNumProperties(); ++id) {
        EXPECT_EQ(back->GetPropUDT(id), source->GetPropUDT(id)) << id;
        EXPECT_EQ(back->GetArrayUDT(id), source->GetArrayUDT(id)) << id;
    }
    EXPECT_TRUE(events().empty());
}

TEST_F(PropertyTable, FormattedArraysAndWriterFailures) {
    auto source = loaded("<C>" +
                         prop(1, child("iDataType", "4") + child("bIsArray", "True") +
                                     "<ArrayElement>2</ArrayElement><ArrayElement>0.125</ArrayElement>") +
                         prop(2, child("iDataType", "3") + child("vValue", "4")) +
                         prop(3, child("iDataType", "3") + child("vValue", "5")) + "</C>");
    auto x = std::make_shared<ovdatlib::clsXMLFunctions>();
    x->setClsEventLog(sharedState().eventLog);
    // The target differs from the source on purpose: property 1 has no elements, property 2 no
    // vValue, and property 3 an empty vValue that shows whether it was written.
    Variant text("<C>" + prop(1, child("iDataType", "4") + child("bIsArray", "True")) +
                 prop(2, child("iDataType", "3")) + prop(3, child("iDataType", "3") + child("vValue", "")) +
                 prop(4, child("vValue", "")) + "</C>");
    ASSERT_TRUE(x->LoadXMLData(text));
    const auto nodes = x->clsXMLDOM()->document()->documentElement().selectNodes("Property");
    WriteProperties(nodes, source, true, *x);
    const auto elements = nodes.item(0).selectNodes("ArrayElement");
    ASSERT_EQ(elements.length(), 2);
    // Formatting gives the whole number 2 a trailing decimal point, while 0.125 already has one
    // and stays as it is.
    EXPECT_EQ(elements.item(0).text(), "2.");
    EXPECT_EQ(elements.item(1).text(), "0.125");
    // Property 2 has no vValue child: logged, and property 3 is not written.
    EXPECT_EQ(nodes.item(2).selectSingleNode("vValue").text(), "");
    const auto logged = events();
    ASSERT_EQ(logged.size(), 1u);
    EXPECT_EQ(logged[0].source, "Project.WriteProperties");
    // The description names the class of the table object on a line of its own, which tells the
    // reader of the log whose properties were being written.
    EXPECT_NE(logged[0].description.find("\r\nclsTestData.Property\r\n"), std::string::npos);
    EXPECT_EQ(logged[0].type, 48);
}

// A table object that hands out no arrays.
class clsNoArrays : public clsTestData {
public:
    // GetArrayUDT is still inherited as a C++ method but is missing from this table, so a call by
    // name fails while a direct call would compile and work.
    const MemberTable& memberTable() const override {
        static const MemberTable table("clsNoArrays", {
                                                          propertyMembers::iNumProperties,
                                                          propertyMembers::GetPropValue,
                                                          propertyMembers::GetPropUDT,
                                                      });
        return table;
    }
};

TEST_F(PropertyTable, AMemberTheObjectLacksIsLoggedAtTheElementThatCallsIt) {
    auto source = std::make_shared<clsNoArrays>();
    // Loading does not go through the member table, so the array property is read normally and the
    // gap shows only when the table is written.
    source->LoadProperties(
        nodesOf("<C>" + prop(1, child("iDataType", "3") + child("vValue", "4")) +
                prop(2, child("iDataType", "4") + child("bIsArray", "True") + "<ArrayElement>2</ArrayElement>") +
                "</C>"),
        true);
    auto x = std::make_shared<ovdatlib::clsXMLFunctions>();
    x->setClsEventLog(sharedState().eventLog);
    Variant text("<C>" + prop(1, child("iDataType", "3") + child("vValue", "")) +
                 prop(2, child("iDataType", "4") + child("bIsArray", "True")) + "</C>");
    ASSERT_TRUE(x->LoadXMLData(text));
    const auto nodes = x->clsXMLDOM()->document()->documentElement().selectNodes("Property");
    WriteProperties(nodes, source, false, *x);
    // Property 1 is a scalar and needs no array member, so it is written before the failure at
    // property 2. Members are looked up when they are called and not checked beforehand.
    EXPECT_EQ(nodes.item(0).selectSingleNode("vValue").text(), "4");
    const auto logged = events();
    ASSERT_EQ(logged.size(), 1u);
    EXPECT_EQ(logged[0].source, "Project.WriteProperties");
    EXPECT_NE(logged[0].description.find("Object doesn't support this property or method"), std::string::npos)
        << logged[0].description;
    // The class name in the log comes from the object's own member table, so it is clsNoArrays and
    // not the base class.
    EXPECT_NE(logged[0].description.find("\r\nclsNoArrays.Property\r\n"), std::string::npos);
}

TEST_F(PropertyTable, LateBoundMembersReachTheTable) {
    auto o = loaded("<C>" + prop(1, child("iDataType", "8") + child("vValue", "a")) + "</C>");
    EXPECT_EQ(o->invoke("iNumProperties", CallKind::PropertyGet).toLong(), 1);
    // The index argument is left out, as it may be in a direct call, and the text is stored as the
    // scalar value.
    o->invoke("SetPropValue", CallKind::Method, {Arg(int32_t{1}), Arg(Variant("b"))});
    EXPECT_EQ(o->invoke("GetPropValue", CallKind::Method, {Arg(int32_t{1})}).text(), "b");
    EXPECT_EQ(o->invoke("GetPropUDT", CallKind::Method, {Arg(int32_t{1})}).recordAs<tProperty>().vValue.text(), "b");
    // Setting a property by name uses PropertyLet; the result is read through the C++ getter to
    // show that both reach the same flag.
    o->invoke("bAllowEvents", CallKind::PropertyLet, {Arg(false)});
    EXPECT_FALSE(o->bAllowEvents());
}

}  // namespace
}  // namespace kv3dom
