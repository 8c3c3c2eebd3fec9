// The fixed-width forms of the engine's text files, including rounding, signs and overflow.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>

#include "engine/frame/debug/FortranFormat.h"

namespace {

using namespace orfkv3::debug;

// One row for the two real forms: the value, the total width w, the digits d after the point, and
// the exact text.
struct Case {
    double value;
    int w;
    int d;
    const char* expected;
};

TEST(FortranFormat, IntegerForm) {
    // The sign counts towards the width, and a number that does not fit fills the field with stars
    // instead of being cut. The last row is spelled as a subtraction because 2147483648 does not
    // fit an int.
    const struct {
        long long value;
        int w;
        const char* expected;
    } cases[] = {
        {2, 15, "              2"},
        {-17, 10, "       -17"},
        {0, 1, "0"},
        {-999999999, 10, "-999999999"},
        {-1000000000, 10, "**********"},  // needs 11 columns
        {2147483647, 10, "2147483647"},
        {12345, 4, "****"},
        {-2147483647 - 1, 15, "    -2147483648"},
    };
    for (const auto& c : cases) EXPECT_EQ(format_i(c.value, c.w), c.expected) << c.value;
}

TEST(FortranFormat, ExponentForm) {
    // The digits are scaled to 0.ddd, so 12345 becomes 0.123E+05. At -90.0 the full form needs 10
    // columns; 9 are enough without the leading zero, and 8 give stars.
    const Case cases[] = {
        {90.0, 10, 3, " 0.900E+02"},
        {90.0, 15, 3, "      0.900E+02"},
        {-90.0, 10, 3, "-0.900E+02"},
        {0.0, 10, 3, " 0.000E+00"},
        {1.0, 10, 3, " 0.100E+01"},
        {0.1, 10, 3, " 0.100E+00"},
        {0.09996, 10, 3, " 0.100E+00"},  // rounding carries into the exponent
        {0.09995, 10, 3, " 0.999E-01"},  // just below the half in binary
        {0.9999, 10, 3, " 0.100E+01"},
        {12345.0, 10, 3, " 0.123E+05"},
        {0.00012345, 10, 3, " 0.123E-03"},
        {static_cast<double>(std::numeric_limits<float>::max()), 10, 3, " 0.340E+39"},
        {static_cast<double>(std::numeric_limits<float>::denorm_min()), 10, 3, " 0.140E-44"},
        {1.0e120, 10, 3, " 0.100+121"},  // a three-digit exponent drops the letter
        {-90.0, 9, 3, "-.900E+02"},      // the leading zero goes first
        {-90.0, 8, 3, "********"},
        {static_cast<double>(0.35f), 10, 3, " 0.350E+00"},
    };
    for (const Case& c : cases) EXPECT_EQ(format_e(c.value, c.w, c.d), c.expected) << c.value;
}

TEST(FortranFormat, FixedForm) {
    // The point stays even with no decimals, so -2.4 becomes "-2.". 123456.0 would need 8 columns
    // and gets stars in 6.
    const Case cases[] = {
        {3.14159, 8, 3, "   3.142"}, {-0.5, 6, 2, " -0.50"}, {0.5, 3, 2, ".50"},  // leading zero dropped to fit
        {123456.0, 6, 1, "******"},  {-2.4, 4, 0, " -2."},
    };
    for (const Case& c : cases) EXPECT_EQ(format_f(c.value, c.w, c.d), c.expected) << c.value;
}

TEST(FortranFormat, NonFiniteValuesByName) {
    // Names are right-aligned. "-Infinity" needs 9 columns, so a width of 5 falls back to "-Inf",
    // and a width of 2 cannot hold even "Inf".
    EXPECT_EQ(format_e(std::nan(""), 10, 3), "       NaN");
    EXPECT_EQ(format_e(HUGE_VAL, 10, 3), "  Infinity");
    EXPECT_EQ(format_e(-HUGE_VAL, 10, 3), " -Infinity");
    EXPECT_EQ(format_f(-HUGE_VAL, 5, 1), " -Inf");
    EXPECT_EQ(format_e(HUGE_VAL, 2, 1), "**");
}

TEST(FortranFormat, TextFormRightAlignsOrCuts) {
    // The label has 25 characters, so 20 blanks fill the 45 columns. A longer label keeps its
    // beginning and loses its end.
    EXPECT_EQ(format_a("   Debug print flag    = ", 45), std::string(20, ' ') + "   Debug print flag    = ");
    EXPECT_EQ(format_a("   CRCP If using crack-width measurement temperature             = ", 45),
              "   CRCP If using crack-width measurement temp");
    EXPECT_EQ(format_a("abc", 3), "abc");
}

TEST(FortranFormat, ListDirectedRecords) {
    // A record starts with one blank. Another blank goes between two numbers, while a text joins
    // its neighbours directly.
    EXPECT_EQ(ListRecord().text("error code   : ").integer(101).str(), " error code   : 101");
    EXPECT_EQ(ListRecord().integer(3).integer(0).integer(60).str(), " 3 0 60");
    EXPECT_EQ(ListRecord().text(">>>").text("i = ").integer(-2).str(), " >>>i = -2");
    EXPECT_EQ(ListRecord().str(), " ");
}

TEST(FortranFormat, ListDirectedReals) {
    // Reals show nine significant digits, so 564.3f reveals its stored value 564.299988. Very
    // large values and those below 0.1 switch to the exponent form.
    EXPECT_EQ(ListRecord().text(" = ").real(564.3f).str(), "  = 564.299988");
    EXPECT_EQ(ListRecord().real(0.0).str(), " 0.000000000");
    EXPECT_EQ(ListRecord().real(-0.25).str(), " -0.250000000");
    EXPECT_EQ(ListRecord().real(1.5e10).str(), " 0.150000000E+11");
    EXPECT_EQ(ListRecord().real(-0.05).str(), " -0.500000000E-01");
    EXPECT_EQ(ListRecord().integer(2).real(14.0).str(), " 2 14.0000000");
}

}  // namespace
