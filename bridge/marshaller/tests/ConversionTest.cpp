// The marshaller's unit conversions and value coercion.
#include <gtest/gtest.h>

#include "bridge/marshaller/MarshalContext.h"
#include "platform/automation/ComError.h"

namespace KV3WrapperZEHA {
namespace {

using platform::automation::ComError;
using platform::automation::VarType;

// Checks how a MarshalContext turns stored text and numbers into singles in a requested unit,
// coerces variants to a type code and converts whole arrays. Each test gets a fresh context that
// writes to the fixture's own event log, so sources() shows which conversions reported a problem
// and inputFailed shows whether the inputs were marked as failed. The test of refused conversions
// clears that flag before each call, so that every expectation proves its own call.
class ConversionTest : public ::testing::Test {
protected:
    ConversionTest() { context.eventLog = log; }
    std::vector<std::string> sources() const {
        std::vector<std::string> out;
        // The event collection counts from 1, so the loop has to include Count() itself.
        for (int32_t i = 1; i <= log->colEvents()->Count(); ++i) out.push_back(log->colEvents()->Item(i)->sSource());
        return out;
    }
    // The default type code 8 goes with text values; the array tests pass 2 for integers and 4 for
    // singles.
    static tProperty property(Variant value, int32_t unit, int32_t dataType = 8) {
        tProperty p;
        p.vValue = std::move(value);
        p.iUnit = unit;
        p.iDataType = dataType;
        return p;
    }
    std::shared_ptr<ovevent::clsEventLog> log = std::make_shared<ovevent::clsEventLog>();
    MarshalContext context;
};

TEST_F(ConversionTest, NoLibraryCallForNoUnitOrTheSameUnit) {
    // Without a library every call would fail: none is made.
    context.unitLibrary.setPath("/nonexistent/liborf_unitcv.so");
    // A property unit of 0, a property unit equal to the target and a target unit of 0 each leave
    // 2.5 unscaled.
    EXPECT_FLOAT_EQ(context.GetConvertedValue(property("2.5", 0), 4, 1).toSingle(), 2.5f);
    EXPECT_FLOAT_EQ(context.GetConvertedValue(property("2.5", 1), 4, 1).toSingle(), 2.5f);
    EXPECT_FLOAT_EQ(context.GetConvertedValue(property("2.5", 5), 4, 0).toSingle(), 2.5f);
    EXPECT_TRUE(sources().empty());
    EXPECT_FALSE(context.inputFailed);
    // A conversion that is asked for reports the missing library.
    EXPECT_FLOAT_EQ(context.GetConvertedValue(property("2.5", 5), 4, 1).toSingle(), 0.0f);
    // The failed conversion gave 0, not the unscaled 2.5, so only the event and inputFailed tell
    // it from a real zero.
    EXPECT_EQ(sources(), (std::vector<std::string>{"ConvertUnit"}));
    EXPECT_TRUE(context.inputFailed);
}

TEST_F(ConversionTest, ValuesConvertThroughTheLibrary) {
    EXPECT_FLOAT_EQ(context.GetConvertedValue(property("25.4", 5), 4, 1).toSingle(), 1.0f);
    // Text is read up to the end of its leading number: 12.5 * 25.4 = 317.5. Text without a number
    // counts as 0 and is not an error.
    EXPECT_FLOAT_EQ(context.ConvertUnit(1, 5, Variant("12.5 in")), 317.5f);
    EXPECT_FLOAT_EQ(context.ConvertUnit(1, 5, Variant("inches")), 0.0f);
    EXPECT_FLOAT_EQ(context.ConvertUnit(1, 5, Variant(2.0f)), 50.8f);
    EXPECT_TRUE(sources().empty());
    EXPECT_FALSE(context.inputFailed);
}

TEST_F(ConversionTest, UnitSystemsAndRefusedConversionsGiveZeroAndFailTheInputs) {
    for (const int32_t marker : {70, 71}) {
        // Cleared in each pass, or the second marker could pass on the flag left by the first.
        context.inputFailed = false;
        EXPECT_FLOAT_EQ(context.ConvertUnit(marker, 1, Variant("3")), 0.0f);
        EXPECT_TRUE(context.inputFailed);
    }
    context.inputFailed = false;
    EXPECT_FLOAT_EQ(context.ConvertUnit(1, 16, Variant("3")), 0.0f);  // inch into psi
    EXPECT_TRUE(context.inputFailed);
    // The two markers logged one event each and the inch-to-psi attempt the third, so Item(3) is
    // the latest.
    ASSERT_EQ(log->colEvents()->Count(), 3);
    const auto refused = log->colEvents()->Item(3);
    EXPECT_EQ(refused->sSource(), "KV3WrapperZEHA.Wrapper.ConvertUnit");
    EXPECT_EQ(refused->sDescription(), "Attempt to convert from 1 to 16");
    EXPECT_EQ(refused->iType(), 48);
}

TEST_F(ConversionTest, CoercionRoundsHalvesToEvenAndOverflowRaises) {
    // A half goes to the even neighbour: 2.5 gives 2 and 3.5 gives 4, where rounding up would give
    // 3 and 4.
    EXPECT_EQ(MarshalContext::CoerceToType(2, Variant(2.5)).toInteger(), 2);
    EXPECT_EQ(MarshalContext::CoerceToType(2, Variant(3.5)).toInteger(), 4);
    EXPECT_EQ(MarshalContext::CoerceToType(3, Variant("7.5")).type(), VarType::Long);
    EXPECT_EQ(MarshalContext::CoerceToType(3, Variant("7.5")).toLong(), 8);
    // Unreadable text under code 4 comes back as an Integer zero, so the result's type need not
    // match the code asked for.
    EXPECT_EQ(MarshalContext::CoerceToType(4, Variant("abc")).type(), VarType::Integer);
    EXPECT_EQ(MarshalContext::CoerceToType(4, Variant("abc")).toInteger(), 0);
    EXPECT_TRUE(MarshalContext::CoerceToType(7, Variant("abc")).isEmpty());
    EXPECT_TRUE(MarshalContext::CoerceToType(99, Variant(1)).isEmpty());
    EXPECT_TRUE(MarshalContext::CoerceToType(11, Variant(int32_t{1})).toBoolean());
    // 40000 is above the Integer limit of 32767, and 256 is one more than a byte holds; neither is
    // wrapped or clamped.
    EXPECT_THROW(MarshalContext::CoerceToType(2, Variant(40000.0)), ComError);
    EXPECT_THROW(MarshalContext::CoerceToType(17, Variant(int32_t{256})), ComError);
}

TEST_F(ConversionTest, ArraysOfIntegersAndTextsBecomeSinglesInTheTargetUnit) {
    tArray integers;
    integers.iNumElements = 2;
    integers.iLowerBound = 0;
    integers.iUpperBound = 1;
    integers.iInteger = {1, 2};
    SafeArray out(VarType::Single);
    EXPECT_EQ(context.ConvertArray2(integers, out, property({}, 1, 2), 5), 1);
    ASSERT_EQ(out.upperBound(), 1);
    EXPECT_FLOAT_EQ(out.data<float>()[1], 50.8f);

    tArray texts = integers;
    // The copy still holds the integers 1 and 2; type code 8 is what makes the conversion read
    // sString instead.
    texts.sString = {"1.5 in", "x"};
    EXPECT_EQ(context.ConvertArray2(texts, out, property({}, 1, 8), 0), 0);
    EXPECT_FLOAT_EQ(out.data<float>()[0], 1.5f);
    EXPECT_FLOAT_EQ(out.data<float>()[1], 0.0f);
    EXPECT_TRUE(sources().empty());

    // A refused conversion keeps the values and fails the inputs.
    EXPECT_EQ(context.ConvertArray2(texts, out, property({}, 1, 8), 16), 3);
    // Unlike ConvertUnit, which gives 0 on refusal, the array keeps the parsed 1.5, so callers
    // must heed the status 3 or inputFailed.
    EXPECT_FLOAT_EQ(out.data<float>()[0], 1.5f);
    EXPECT_EQ(sources(), (std::vector<std::string>{"ConvertArray2"}));
    EXPECT_EQ(log->colEvents()->Item(1)->sDescription(), "Org Unit : 1 Target Unit : 16");
    EXPECT_TRUE(context.inputFailed);
}

TEST_F(ConversionTest, AnArrayOfSinglesLeavesTheOutputUntouched) {
    tArray singles;
    singles.iNumElements = 1;
    singles.iLowerBound = 0;
    singles.iUpperBound = 0;
    singles.xSingle = {3.0f};
    SafeArray out(VarType::Single);
    // The status 0 is the same as for texts copied without scaling, so it does not say that the
    // output was filled: here it still has no dimensions.
    EXPECT_EQ(context.ConvertArray2(singles, out, property({}, 0, 4), 0), 0);
    EXPECT_EQ(out.dims(), 0);
}

}  // namespace
}  // namespace KV3WrapperZEHA
