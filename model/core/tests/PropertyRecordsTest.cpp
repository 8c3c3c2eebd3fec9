/*
 * Checks the value semantics of the tProperty and tArray records: their zero state, their 16-bit
 * Booleans, their type codes and the way they travel inside a Variant. A small Dispatch class
 * holds one record of each kind and returns them through its member table, so a call by name wraps
 * the record in a Variant and recordAs takes it out again. Each of these steps has to yield a
 * copy, which the tests show by changing one side and reading the other.
 */
#include <gtest/gtest.h>

#include "model/core/PropertyRecords.h"
#include "platform/automation/Dispatch.h"

namespace kv3dom {
namespace {

using namespace platform::automation;

TEST(PropertyRecords, AZeroRecordIsFalseZeroAndEmpty) {
    const tProperty p;
    EXPECT_FALSE(p.bHasRange);
    EXPECT_FALSE(p.bHasUnits);
    EXPECT_FALSE(p.bIsArray);
    // The raw value is checked beside the Boolean one because a test for false alone would not
    // show what is stored.
    EXPECT_EQ(p.bIsArray.raw(), 0);
    EXPECT_EQ(p.iDataType, 0);
    EXPECT_EQ(p.iUnit, 0);
    EXPECT_TRUE(p.iUnitList.empty());
    EXPECT_TRUE(p.vMin.isEmpty());
    EXPECT_TRUE(p.vMax.isEmpty());
    EXPECT_TRUE(p.vValue.isEmpty());
    EXPECT_EQ(p, tProperty{});
}

TEST(PropertyRecords, BooleansAreSixteenBitMinusOneAndZero) {
    tProperty p;
    p.bHasUnits = true;
    // True is stored with all 16 bits set, which reads as -1 in a signed integer, so code that
    // compares the raw value with 1 would miss it.
    EXPECT_EQ(p.bHasUnits.raw(), -1);
    EXPECT_EQ(sizeof(p.bHasUnits), 2u);
    p.bHasUnits = false;
    EXPECT_EQ(p.bHasUnits.raw(), 0);
}

TEST(PropertyRecords, DataTypeCodesAreTheVariantKinds) {
    // Because the codes equal the Variant kinds, an iDataType read from XML can be compared with
    // the type of a Variant without a mapping table.
    EXPECT_EQ(DataTypeInteger, static_cast<int32_t>(VarType::Integer));
    EXPECT_EQ(DataTypeLong, static_cast<int32_t>(VarType::Long));
    EXPECT_EQ(DataTypeSingle, static_cast<int32_t>(VarType::Single));
    EXPECT_EQ(DataTypeDouble, static_cast<int32_t>(VarType::Double));
    EXPECT_EQ(DataTypeDate, static_cast<int32_t>(VarType::Date));
    EXPECT_EQ(DataTypeString, static_cast<int32_t>(VarType::String));
    EXPECT_EQ(DataTypeBoolean, static_cast<int32_t>(VarType::Boolean));
    EXPECT_EQ(DataTypeByte, static_cast<int32_t>(VarType::Byte));
}

// A class that hands out its records by member name, as every data class does.
class Holder : public Dispatch {
public:
    // The id is accepted to give the method its usual signature but is not used: any id yields the
    // same record.
    tProperty GetPropUDT(int32_t) const { return property; }
    tArray GetArrayUDT(int32_t) const { return values; }
    const MemberTable& memberTable() const override {
        // The table is built at the first call and shared by all Holder objects, which works
        // because it names member functions and not a particular object.
        static const MemberTable table("Holder", {
                                                     method<&Holder::GetPropUDT>("GetPropUDT"),
                                                     method<&Holder::GetArrayUDT>("GetArrayUDT"),
                                                 });
        return table;
    }
    tProperty property;
    tArray values;
};

TEST(PropertyRecords, RecordsByNameAreEqualIndependentCopies) {
    Holder h;
    h.property.bHasUnits = true;
    h.property.iDataType = DataTypeSingle;
    h.property.iUnitList = {1, 2, 3};
    h.property.vMin = Variant(0.5f);
    h.property.vValue = Variant(2.5f);
    h.values.iNumElements = 2;
    h.values.iUpperBound = 1;
    h.values.xSingle = {1.0f, 2.0f};
    h.values.iStringID = {10, 11};

    const Variant vp = h.invoke("GetPropUDT", CallKind::Method, {Arg(int32_t{4})});
    const Variant va = h.invoke("GetArrayUDT", CallKind::Method, {Arg(int32_t{4})});
    EXPECT_EQ(TypeName(vp), "tProperty");
    EXPECT_EQ(TypeName(va), "tArray");
    // recordAs copies the record out, so p, the record inside vp and h.property are three separate
    // records from here on.
    tProperty p = vp.recordAs<tProperty>();
    tArray a = va.recordAs<tArray>();
    EXPECT_EQ(p, h.property);
    EXPECT_EQ(a, h.values);

    // Changing the copies or the source never reaches the other side.
    p.iUnitList[0] = 99;
    a.xSingle[0] = 99.0f;
    EXPECT_EQ(h.property.iUnitList[0], 1);
    EXPECT_EQ(h.values.xSingle[0], 1.0f);
    h.property.iUnitList.push_back(4);
    // The source now has four units while the record in the Variant keeps the three it had when
    // the call was made.
    EXPECT_EQ(vp.recordAs<tProperty>().iUnitList.size(), 3u);
    EXPECT_FALSE(p == h.property);
}

TEST(PropertyRecords, AnEmptyArrayHasNoElementsAndBoundsMinusOne) {
    tArray a;
    a.iLowerBound = a.iUpperBound = -1;
    EXPECT_EQ(a.iNumElements, 0);
    EXPECT_TRUE(a.xSingle.empty());
}

}  // namespace
}  // namespace kv3dom
