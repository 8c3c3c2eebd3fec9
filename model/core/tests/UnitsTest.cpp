/*
 * Exercises the unit and data-type conversions of the model on single values, properties, arrays
 * and whole objects. The event log serves as a second result: a failed unit conversion returns
 * zero or false and leaves an event naming its source, while an empty log shows that nothing
 * failed. Pointing the shared state at a library that does not exist extends this, since a path
 * that leaves no event then cannot have asked for the library. Data-type conversion differs in
 * that it can raise to its caller.
 */
#include <gtest/gtest.h>

#include "model/core/ModelEvents.h"
#include "model/core/mod_Utility.h"
#include "ModelTestSupport.h"

namespace kv3dom {
namespace {

using namespace platform::automation;
using testing::ModelTest;

// Unit ids as the conversions take them; the tests further down pass 0 for no unit.
constexpr int32_t kInch = 1, kMm = 5, kMeter = 7;

class Units : public ModelTest {
protected:
    // Points the model at a library that does not exist, so that any library call is an event.
    void withoutLibrary() { sharedState().unitLibrary.setPath(path("liborf_unitcv_missing.so")); }
};

TEST_F(Units, ConvertUnitCases) {
    struct Case {
        int32_t from, to;
        Variant value;
        float expected;
    };
    const Case cases[] = {
        {kInch, kMm, Variant(2.0f), 50.8f},
        {kMm, kInch, Variant("25.4 mm"), 1.0f},  // text by its leading number
        {kMeter, kMeter, Variant(int32_t{3}), 3.0f},
        {kInch, kMm, Variant("abc"), 0.0f},  // no leading number: 0
    };
    // The tolerance allows for float rounding, as 50.8 has no exact binary form.
    for (const Case& c : cases)
        EXPECT_NEAR(ConvertUnit(c.from, c.to, c.value), c.expected, 1e-4) << c.from << "->" << c.to;
    // Text without a leading number is accepted input and not a failure, so even the "abc" row
    // leaves no event.
    EXPECT_TRUE(events().empty());
}

TEST_F(Units, UnitSystemsAreNeverConverted) {
    withoutLibrary();
    // With no library to load, an attempted conversion would return 0 and log an event. Getting
    // 12.5 back shows that a unit system as the source returns the value before the library is
    // needed.
    EXPECT_EQ(ConvertUnit(UnitMetric, kMeter, Variant(12.5)), 12.5f);
    EXPECT_EQ(ConvertUnit(UnitUSCS, kInch, Variant(12.5)), 12.5f);
    EXPECT_TRUE(events().empty());  // the library was never asked for
}

TEST_F(Units, ALibraryFailureIsOneEventAndZero) {
    // Unit 0 is no valid target for a value in inches. The call reports this through the log and
    // its zero, and does not throw.
    EXPECT_EQ(ConvertUnit(1, 0, Variant(5)), 0.0f);
    const auto logged = events();
    ASSERT_EQ(logged.size(), 1u);
    EXPECT_EQ(logged[0].source, "mod_Utility.ConvertUnit");
    EXPECT_EQ(logged[0].description, "Attempt to convert from 1 to 0");
    EXPECT_EQ(logged[0].type, 48);
}

TEST_F(Units, AMissingLibraryIsTheConvertUnitEvent) {
    withoutLibrary();
    EXPECT_EQ(ConvertUnit(kInch, kMm, Variant(1.0f)), 0.0f);
    const auto logged = events();
    ASSERT_EQ(logged.size(), 1u);
    // The source tells the two failures apart: a pair of units that cannot be converted is logged
    // as mod_Utility.ConvertUnit, a library that cannot be loaded as ConvertUnit, with the file
    // name in the description.
    EXPECT_EQ(logged[0].source, "ConvertUnit");
    EXPECT_EQ(logged[0].number, 53);
    EXPECT_NE(logged[0].description.find("liborf_unitcv_missing.so"), std::string::npos);
}

TEST_F(Units, ConvertToDataTypeTable) {
    struct Case {
        int32_t type;
        Variant in;
        // Listed apart from the expected value because unusable text also changes the type:
        // "letters" asked for as Long gives an Integer 0, and "no date" asked for as Date gives
        // Empty.
        VarType kind;
        Variant expected;
    };
    // Halves go to the even neighbour, so "2.5" becomes 2 while "3.5" becomes 4. The last row
    // passes a type id that has no conversion and gets Empty.
    const Case cases[] = {
        {DataTypeLong, Variant("2.5"), VarType::Long, Variant(int32_t{2})},
        {DataTypeLong, Variant("3.5"), VarType::Long, Variant(int32_t{4})},
        {DataTypeLong, Variant("letters"), VarType::Integer, Variant(int16_t{0})},
        {DataTypeInteger, Variant(2.5), VarType::Integer, Variant(int16_t{2})},
        {DataTypeSingle, Variant("0.5"), VarType::Single, Variant(0.5f)},
        {DataTypeSingle, Variant("x"), VarType::Integer, Variant(int16_t{0})},
        {DataTypeDouble, Variant(int16_t{7}), VarType::Double, Variant(7.0)},
        {DataTypeByte, Variant("200"), VarType::Byte, Variant(uint8_t{200})},
        {DataTypeDate, Variant("12/19/2026"), VarType::Date, Variant::fromDate(46375.0)},
        {DataTypeDate, Variant("no date"), VarType::Empty, Variant()},
        {DataTypeString, Variant(12.5), VarType::Double, Variant(12.5)},  // not made text
        {DataTypeBoolean, Variant("True"), VarType::Boolean, Variant(true)},
        {DataTypeBoolean, Variant(int32_t{0}), VarType::Boolean, Variant(false)},
        {9, Variant(1), VarType::Empty, Variant()},
    };
    for (const Case& c : cases) {
        const Variant out = ConvertToDataType(c.type, c.in);
        EXPECT_EQ(out.type(), c.kind) << c.type << " of " << TypeName(c.in);
        // For an expected Empty the type check above already settles the case.
        if (!c.expected.isEmpty()) {
            EXPECT_TRUE(out == c.expected) << c.type << " of " << TypeName(c.in);
        }
    }
}

TEST_F(Units, ConvertToDataTypeRaisesToItsCaller) {
    // These failures are thrown and not turned into a zero: "maybe" has no truth value, 40000 is
    // above the Integer limit of 32767, and 300 is above the Byte limit of 255. A caller has to be
    // ready to catch ComError.
    EXPECT_THROW(ConvertToDataType(DataTypeBoolean, Variant("maybe")), ComError);
    EXPECT_THROW(ConvertToDataType(DataTypeInteger, Variant(40000)), ComError);
    EXPECT_THROW(ConvertToDataType(DataTypeByte, Variant("300")), ComError);
}

TEST_F(Units, ConvertValueConvertsOnlyBetweenTwoDifferentUnits) {
    withoutLibrary();
    // No source unit, equal units and no target unit each skip the unit conversion, so the value
    // is only brought to the requested data type and the absent library does not matter.
    for (auto [from, to] : {std::pair{0, kMeter}, std::pair{kMeter, kMeter}, std::pair{kMeter, 0}}) {
        const Variant out = ConvertValue(DataTypeSingle, Variant("3.5"), from, to);
        EXPECT_EQ(out.type(), VarType::Single);
        EXPECT_EQ(out.toSingle(), 3.5f);
    }
    EXPECT_TRUE(events().empty());
    sharedState().unitLibrary.setPath(ORF_UNITCV_PATH);
    const Variant mm = ConvertValue(DataTypeLong, Variant("2"), kInch, kMm);
    EXPECT_EQ(mm.type(), VarType::Long);
    EXPECT_EQ(mm.toLong(), 51);  // 50.8 rounded
}

// Builds a property whose value is text but which still has a unit. Fields not set here keep the
// defaults of tProperty.
tProperty textProperty(const char* value, int32_t unit) {
    tProperty p;
    p.iDataType = DataTypeString;
    p.bHasUnits = true;
    p.iUnit = unit;
    p.vValue = Variant(value);
    return p;
}

TEST_F(Units, ConvertPropValueConvertsNumericTextOnly) {
    tProperty p = textProperty("2", kInch);
    EXPECT_TRUE(ConvertPropValue(p, kMm));
    EXPECT_EQ(p.vValue.text(), "50.8");
    // Until the caller stores the new unit, the property holds 50.8 under the id for inches.
    // ConvertPropValueArray, by contrast, updates iUnit itself.
    EXPECT_EQ(p.iUnit, kInch);  // the caller sets the unit

    tProperty letters = textProperty("n/a", kInch);
    // Text that is no number counts as success and is left alone, so an entry such as "n/a"
    // survives a change of units.
    EXPECT_TRUE(ConvertPropValue(letters, kMm));
    EXPECT_EQ(letters.vValue.text(), "n/a");

    tProperty single;
    single.iDataType = DataTypeSingle;
    single.iUnit = kInch;
    single.vValue = Variant(2.0f);
    EXPECT_TRUE(ConvertPropValue(single, kMm));
    EXPECT_EQ(single.vValue.toSingle(), 2.0f);  // only text-held values are converted
    EXPECT_TRUE(events().empty());
}

TEST_F(Units, AFailedTextConversionKeepsItsText) {
    tProperty p = textProperty("12.5", 1);
    // ConvertUnit returns 0 when it fails. Writing that back would replace 12.5 by 0, so the
    // failure has to be noticed before the text is touched.
    EXPECT_FALSE(ConvertPropValue(p, 0));
    EXPECT_EQ(p.vValue.text(), "12.5");
    ASSERT_EQ(events().size(), 1u);
    EXPECT_EQ(events()[0].source, "mod_Utility.ConvertUnit");
}

TEST_F(Units, ArrayConversionSingleAndText) {
    tProperty p;
    p.iDataType = DataTypeSingle;
    p.iUnit = kInch;
    tArray a;
    // iUpperBound is the last index and so stays one below iNumElements.
    a.iNumElements = 3;
    a.iUpperBound = 2;
    a.xSingle = {1.0f, 2.0f, 0.5f};
    EXPECT_TRUE(ConvertPropValueArray(p, a, kMm));
    EXPECT_EQ(p.iUnit, kMm);
    EXPECT_NEAR(a.xSingle[0], 25.4f, 1e-4);
    EXPECT_NEAR(a.xSingle[1], 50.8f, 1e-4);
    EXPECT_NEAR(a.xSingle[2], 12.7f, 1e-4);

    tProperty t = textProperty("", kInch);
    tArray s;
    s.iNumElements = 3;
    s.iUpperBound = 2;
    s.sString = {"1", "oops", "2.5"};
    // The format argument decides how the results are written: 1 inch becomes 25.40 and 2.5 inches
    // become 63.50. Unlike the text of a single property, an array element that is no number is
    // not kept, so "oops" is overwritten with 0.00.
    EXPECT_TRUE(ConvertPropValueArray(t, s, kMm, "0.00"));
    EXPECT_EQ(s.sString, (std::vector<std::string>{"25.40", "0.00", "63.50"}));  // a non-number counts as 0
    EXPECT_EQ(t.iUnit, kMm);
    EXPECT_TRUE(events().empty());
}

TEST_F(Units, ArrayConversionWithEqualUnitsOrAFailureChangesNothing) {
    withoutLibrary();
    tProperty p;
    p.iDataType = DataTypeSingle;
    p.iUnit = kInch;
    tArray a;
    a.iNumElements = 1;
    a.xSingle = {4.0f};
    const tArray before = a;
    EXPECT_TRUE(ConvertPropValueArray(p, a, kInch));
    EXPECT_EQ(a, before);
    EXPECT_TRUE(events().empty());  // no library call

    sharedState().unitLibrary.setPath(ORF_UNITCV_PATH);
    // Values and unit must change together or not at all. If iUnit moved on although the
    // conversion failed, the 4 inches would from then on be read as 4 of another unit.
    EXPECT_FALSE(ConvertPropValueArray(p, a, 0));  // inch to no unit fails
    EXPECT_EQ(a, before);
    EXPECT_EQ(p.iUnit, kInch);  // values and unit still agree
    ASSERT_EQ(events().size(), 1u);
    // The array version logs under its own name, so the log shows which of the two entry points
    // failed.
    EXPECT_EQ(events()[0].source, "mod_Utility.ConvertPropValueArray");
    EXPECT_EQ(events()[0].description, "Attempt to convert from 1 to 0");
}

TEST_F(Units, ArrayValuesWithoutAUnitTakeTheNewUnitAsTheyStand) {
    sharedState().unitLibrary.setPath(ORF_UNITCV_PATH);
    tProperty p;
    p.iDataType = DataTypeSingle;
    p.iUnit = 0;  // values no unit was given yet (a result's class spacings, say)
    tArray a;
    a.iNumElements = 2;
    a.iUpperBound = 1;
    a.xSingle = {0.5f, 1.5f};
    const tArray before = a;
    // With 0 as the source unit there is nothing to convert from, so the numbers stay and only
    // iUnit is set. The opposite direction, from inches to 0, is a failure.
    EXPECT_TRUE(ConvertPropValueArray(p, a, kInch));
    EXPECT_EQ(a, before);
    EXPECT_EQ(p.iUnit, kInch);
    EXPECT_TRUE(events().empty());
}

TEST_F(Units, ElementAccessByType) {
    tArray a;
    a.iNumElements = 2;
    a.iUpperBound = 1;
    a.iInteger = {1, 2};
    a.iLong = {3, 4};
    a.xSingle = {0.5f, 1.5f};
    a.xDouble = {2.25, 3.25};
    a.dDate = {46375.0, 46376.5};
    a.sString = {"a", "b"};
    a.iByte = {7, 8};
    // Data-type ids with the Variant kind that a read must return. The id selects which list of
    // the tArray is read, so the lists above are all filled.
    const std::pair<int32_t, VarType> kinds[] = {{2, VarType::Integer}, {3, VarType::Long}, {4, VarType::Single},
                                                 {5, VarType::Double},  {7, VarType::Date}, {8, VarType::String},
                                                 {17, VarType::Byte}};
    for (auto [type, kind] : kinds) {
        EXPECT_EQ(GetArrayElementValue(a, 1, type).type(), kind) << type;
        // Index 2 is the first one past the two elements. Reading there gives Empty and logs
        // nothing, whereas the read at -1 further down does log an event.
        EXPECT_TRUE(GetArrayElementValue(a, 2, type).isEmpty()) << type;  // at iNumElements
    }
    // A Boolean read gives Empty even at a valid index.
    EXPECT_TRUE(GetArrayElementValue(a, 0, DataTypeBoolean).isEmpty());
    EXPECT_EQ(GetArrayElementValue(a, 1, 8).text(), "b");

    // A written value is first brought to the type of its list: "2.5" becomes the Long 2 and 3.5
    // the Integer 4, both rounded to even, and the Single 1.5 becomes text.
    SetArrayElementValue(a, 0, DataTypeLong, Variant("2.5"));
    SetArrayElementValue(a, 1, DataTypeInteger, Variant(3.5));
    SetArrayElementValue(a, 0, DataTypeString, Variant(1.5f));
    EXPECT_EQ(a.iLong[0], 2);
    EXPECT_EQ(a.iInteger[1], 4);
    EXPECT_EQ(a.sString[0], "1.5");
    EXPECT_TRUE(events().empty());

    // Neither of these calls throws; each leaves one event under its own name, in the order of the
    // calls.
    SetArrayElementValue(a, 5, DataTypeLong, Variant(1));  // outside the array
    GetArrayElementValue(a, -1, DataTypeLong);
    const auto logged = events();
    ASSERT_EQ(logged.size(), 2u);
    EXPECT_EQ(logged[0].source, "SetArrayElementValue");
    EXPECT_EQ(logged[1].source, "GetArrayElementValue");
}

TEST_F(Units, ConvertArrayBuildsTheTargetFromTheSource) {
    tArray a;
    a.iNumElements = 3;
    a.iUpperBound = 2;
    a.sString = {"1.5", "x", "2.5"};
    // Each call fills the list of the target type from the list of the source type, so the three
    // calls build on one another. The "x" becomes 0 in the first step and therefore returns as "0"
    // in the second. In the third, 1.5 and 2.5 both round to 2.
    ConvertArray(a, DataTypeString, DataTypeSingle);
    EXPECT_EQ(a.xSingle, (std::vector<float>{1.5f, 0.0f, 2.5f}));
    EXPECT_EQ(a.sString.size(), 3u);  // the source stays
    ConvertArray(a, DataTypeSingle, DataTypeString);
    EXPECT_EQ(a.sString, (std::vector<std::string>{"1.5", "0", "2.5"}));
    ConvertArray(a, DataTypeSingle, DataTypeLong);
    EXPECT_EQ(a.iLong, (std::vector<int32_t>{2, 0, 2}));
    EXPECT_TRUE(events().empty());
}

TEST_F(Units, DefaultCoefficientsOfThermalExpansion) {
    struct Case {
        bool concrete;
        int32_t aggregate, unit;
        const char* expected;
    };
    // The results are text with one decimal. Concrete with aggregate 1 gives 10.9 per °C and 6.1
    // per °F, because a Fahrenheit degree is 5/9 of a Celsius degree and 10.9 × 5/9 is about 6.06.
    // The rows with concrete 7 and aggregate 0 show that an id without a default gives "0.0".
    const Case cases[] = {
        {false, 1, UnitMicrostrainsPerF, "2.6"}, {true, 7, UnitMicrostrainsPerC, "0.0"},
        {true, 1, UnitMicrostrainsPerC, "10.9"}, {true, 6, UnitMicrostrainsPerC, "13.0"},
        {true, 1, UnitMicrostrainsPerF, "6.1"},  {false, 4, UnitMicrostrainsPerC, "11.7"},
        {false, 0, UnitMicrostrainsPerF, "0.0"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.concrete ? GetDefaultPCCCTE(c.aggregate, c.unit) : GetDefaultAggCTE(c.aggregate, c.unit),
                  c.expected)
            << c.concrete << " " << c.aggregate;
}

// A data class reached by member name, recording SetUnit calls and DataChange-relevant state.
class UnitObject : public Dispatch {
public:
    bool bAllowEvents() const { return allow; }
    // Keeps the sequence of settings as well as the last one, so a test can see that events went
    // off first and on afterwards.
    void setAllowEvents(bool v) {
        allow = v;
        allowHistory.push_back(v);
    }
    // The highest property id and not the count: five entries give 4.
    int32_t iNumProperties() const { return static_cast<int32_t>(props.size()) - 1; }
    tProperty GetPropUDT(int32_t id) const { return props.at(static_cast<std::size_t>(id)); }
    void SetUnit(int32_t id, int32_t unit, bool convert) {
        // Stores the event setting as it is at the moment of the call, which later proves that
        // events were off while the unit was being set.
        calls.push_back({id, unit, convert, allow});
        props.at(static_cast<std::size_t>(id)).iUnit = unit;
    }
    const MemberTable& memberTable() const override {
        // SetObjectUnitSystem finds the members through these names at run time, so a misspelt
        // name would show up as a failed call and not as a compile error.
        static const MemberTable table("UnitObject", {
                                                         getter<&UnitObject::bAllowEvents>("bAllowEvents"),
                                                         letter<&UnitObject::setAllowEvents>("bAllowEvents"),
                                                         getter<&UnitObject::iNumProperties>("iNumProperties"),
                                                         method<&UnitObject::GetPropUDT>("GetPropUDT"),
                                                         method<&UnitObject::SetUnit>("SetUnit"),
                                                     });
        return table;
    }
    struct Call {
        int32_t id, unit;
        bool convert, eventsOn;
    };
    std::vector<tProperty> props;
    std::vector<Call> calls;
    std::vector<bool> allowHistory;
    bool allow = false;
};

TEST_F(Units, SetObjectUnitSystemVisitsUnitBearingPropertiesByName) {
    auto object = std::make_shared<UnitObject>();
    object->props.resize(5);
    auto& withUnits = object->props[1];
    withUnits.bHasUnits = true;
    withUnits.iDefaultUnitMetric = kMm;
    withUnits.iDefaultUnitUSCS = kInch;
    object->props[3] = withUnits;
    object->props[3].iDefaultUnitUSCS = 0;  // no US default: left alone
    object->props[4] = withUnits;
    object->props[4].bHasUnits = false;

    EXPECT_TRUE(SetObjectUnitSystem(object, true));
    // Only property 1 qualifies. Property 3 is passed over here although it does have a metric
    // default, so both defaults must be set before either direction applies. Property 4 has both
    // defaults but bHasUnits is off.
    ASSERT_EQ(object->calls.size(), 1u);
    EXPECT_EQ(object->calls[0].id, 1);
    EXPECT_EQ(object->calls[0].unit, kMm);
    EXPECT_TRUE(object->calls[0].convert);
    EXPECT_FALSE(object->calls[0].eventsOn);
    EXPECT_EQ(object->allowHistory, (std::vector<bool>{false, true}));  // on at the end, whatever before

    object->calls.clear();
    SetObjectUnitSystem(object, false);
    ASSERT_EQ(object->calls.size(), 1u);
    EXPECT_EQ(object->calls[0].unit, kInch);
}

}  // namespace
}  // namespace kv3dom
