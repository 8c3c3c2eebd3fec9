// Significant digits, typed values, unit conversions and array counts.
#include <gtest/gtest.h>

#include "mix/model/mod_Utility.h"
#include "mix/model/tests/MixTestSupport.h"
#include "platform/automation/ComError.h"

namespace ovvantodom {
namespace {

using platform::automation::ComError;
using platform::automation::SafeArray;
using platform::automation::Variant;
using platform::automation::VarType;

// Pins down the value helpers of the model: formatting to significant digits, conversion by
// numeric type code, unit conversion and array counting. They are called directly with literals,
// and the expected values fix the rounding and the fallbacks for unusable input. The unit test
// alone needs an application, since a refused conversion shows up in its log.
TEST(MixValues, FormatSigDigits) {
    struct Case {
        float x;
        int32_t n;
        const char* text;
    };
    // Whole digits are not dropped, so 99999 to 2 digits stays "99999". The point remains when the
    // whole digits just fill the count, as in "12.". 2.5 and 0.125 are exact ties in a float and
    // go to the even digit, while -1234.5, with more whole digits than asked for, gives "-1235".
    const Case cases[] = {
        {1234.6f, 3, "1235"}, {0.012345f, 3, "0.0123"},   {12.34f, 3, "12.3"},    {0.0f, 3, "0."},
        {12.3f, 2, "12."},    {0.1f, 2, "0.100"},         {1234.567f, 3, "1235"}, {-1234.5f, 3, "-1235"},
        {2.5f, 1, "2."},      {0.0045f, 6, "0.00450000"}, {99999.0f, 2, "99999"}, {0.125f, 2, "0.12"},
    };
    for (const Case& c : cases) EXPECT_EQ(FormatSigDigits(c.x, c.n), c.text) << c.x << " to " << c.n;
}

TEST(MixValues, ConvertToTypeByCode) {
    EXPECT_EQ(ConvertToType(Variant("abc"), 3).type(), VarType::Long);
    // Text that is no number becomes 0 of the requested type instead of raising an error.
    EXPECT_EQ(ConvertToType(Variant("abc"), 3).toLong(), 0);
    EXPECT_EQ(ConvertToType(Variant("2.5"), 3).toLong(), 2);  // halves to even
    EXPECT_EQ(ConvertToType(Variant("3.5"), 2).type(), VarType::Integer);
    EXPECT_EQ(ConvertToType(Variant("3.5"), 2).toInteger(), 4);
    EXPECT_FLOAT_EQ(ConvertToType(Variant("1.25"), 4).toSingle(), 1.25f);
    EXPECT_EQ(ConvertToType(Variant("x"), 5).toDouble(), 0.0);
    EXPECT_EQ(ConvertToType(Variant("200"), 17).type(), VarType::Byte);
    EXPECT_TRUE(ConvertToType(Variant(""), 7).isEmpty());
    EXPECT_EQ(ConvertToType(Variant("1/2/2020"), 7).type(), VarType::Date);
    EXPECT_EQ(ConvertToType(Variant("as is"), 8).text(), "as is");
    EXPECT_TRUE(ConvertToType(Variant("True"), 11).toBoolean());
    EXPECT_FALSE(ConvertToType(Variant("False"), 11).toBoolean());
    EXPECT_TRUE(ConvertToType(Variant("1"), 11).toBoolean());
    // Booleans are stricter than numbers: text that is neither a truth word nor a number throws.
    EXPECT_THROW(ConvertToType(Variant("yes"), 11), ComError);
    // An unknown type code gives an empty Variant and does not throw.
    EXPECT_TRUE(ConvertToType(Variant("1"), 99).isEmpty());
}

TEST(MixValues, ConvertValueUnitsAndConvertUnit) {
    testing::TestApplication app(false);
    // No unit or equal units: only typed.
    EXPECT_FLOAT_EQ(ConvertValueUnits(app, Variant("7.5"), 4, 0, 13).toSingle(), 7.5f);
    EXPECT_FLOAT_EQ(ConvertValueUnits(app, Variant("7.5"), 4, 11, 11).toSingle(), 7.5f);
    // psi to MPa, and lb/yd3 to kg/m3, through the unit library.
    EXPECT_NEAR(ConvertValueUnits(app, Variant("1000"), 4, 16, 20).toSingle(), 6.894757f, 1e-4);
    EXPECT_NEAR(ConvertUnit(app, 11, 13, Variant("500")), 296.64f, 0.01f);
    // The factor is about 2.20462, the number of pounds in a kilogram: 0.05 * 2.20462 = 0.110231.
    EXPECT_NEAR(ConvertUnit(app, 168, 169, Variant("0.05")), 0.110231f, 1e-5);
    // Successful conversions log nothing, so the single event counted below must come from the
    // refusal.
    EXPECT_TRUE(app.events().empty());
    // A conversion the library refuses keeps the value and is logged.
    EXPECT_FLOAT_EQ(ConvertUnit(app, 16, 13, Variant("12.5")), 12.5f);
    ASSERT_EQ(app.events().size(), 1u);
    EXPECT_EQ(app.events()[0].source, "ConvertUnit");
    EXPECT_EQ(app.events()[0].type, 48);
}

TEST(MixValues, ArrayCount) {
    // Bounds are lower and upper, both inclusive: 4 - 0 + 1 = 5. An upper bound one below the
    // lower means no elements, and a value that is no array also counts 0.
    EXPECT_EQ(ArrayCount(Variant(SafeArray(VarType::Long, {{0, 4}}))), 5);
    EXPECT_EQ(ArrayCount(Variant(SafeArray(VarType::Long, {{1, 3}}))), 3);
    EXPECT_EQ(ArrayCount(Variant(SafeArray(VarType::Long, {{0, -1}}))), 0);
    EXPECT_EQ(ArrayCount(Variant(int32_t{3})), 0);
}

}  // namespace
}  // namespace ovvantodom
