/*
 * Pins how fractions become whole numbers, with tables of inputs and exact results: ties to the
 * even neighbour, ties away from zero, ties at a decimal place, and whole-number division. The
 * integer kinds check their range only after rounding. Results are compared without tolerance, but
 * a negative zero still passes for zero.
 */
#include "platform/automation/Rounding.h"

#include <gtest/gtest.h>

#include <cmath>

#include "TestSupport.h"

namespace {

using namespace platform::automation;

TEST(Rounding, HalvesGoToTheEvenNeighbour) {
    const std::pair<double, double> cases[] = {{2.5, 2},   {3.5, 4},   {0.5, 0},          {1.5, 2},
                                               {-2.5, -2}, {-3.5, -4}, {2.4999, 2},       {2.5001, 3},
                                               {-0.4, 0},  {7, 7},     {1e15 + 0.5, 1e15}};
    for (auto [in, out] : cases) EXPECT_EQ(RoundHalfEven(in), out) << in;
}

TEST(Rounding, HalvesAwayFromZero) {
    // 0.49999999999999994 is the double just below one half. Adding 0.5 and taking the floor would
    // give 1, because the sum itself rounds up.
    const std::pair<double, double> cases[] = {{2.5, 3},    {3.5, 4},  {-2.5, -3}, {0.49999999999999994, 0},
                                               {2.4999, 2}, {-0.5, -1}};
    for (auto [in, out] : cases) EXPECT_EQ(RoundHalfAwayFromZero(in), out) << in;
}

TEST(Rounding, IntegerKindsRoundThenCheckTheirRange) {
    EXPECT_EQ(RoundHalfEvenToInteger(32767.4), 32767);
    EXPECT_EQ(RoundHalfEvenToInteger(-32768.5), -32768);  // halves to even stay inside
    EXPECT_EQ(RoundHalfEvenToLong(2.5), 2);
    EXPECT_EQ(RoundHalfEvenToLong(-2147483648.0), INT32_MIN);
    EXPECT_EQ(RoundHalfEvenToByte(255.4), 255);
    EXPECT_EQ(RoundHalfEvenToByte(-0.5), 0);
    // The tie 32767.5 goes to the even 32768, one past the top. Likewise 255.5 becomes 256 and
    // -0.6 becomes -1, while -0.5 above became 0.
    EXPECT_COM_ERROR(RoundHalfEvenToInteger(32767.5), errors::Overflow);
    EXPECT_COM_ERROR(RoundHalfEvenToInteger(40000), errors::Overflow);
    EXPECT_COM_ERROR(RoundHalfEvenToLong(2147483647.5), errors::Overflow);
    EXPECT_COM_ERROR(RoundHalfEvenToByte(255.5), errors::Overflow);
    EXPECT_COM_ERROR(RoundHalfEvenToByte(-0.6), errors::Overflow);
    EXPECT_COM_ERROR(RoundHalfEvenToLong(std::nan("")), errors::Overflow);
}

TEST(Rounding, ToDecimalPlacesHalvesToEvenOnTheShownDigits) {
    struct Case {
        double value;
        int decimals;
        double expected;
    };
    // 2.675 is stored slightly below its decimal text, so rounding the stored value would give
    // 2.67. The shown digits are a tie and go to the even 2.68.
    const Case cases[] = {
        {2.675, 2, 2.68},
        {2.665, 2, 2.66},
        {1.0005, 3, 1.0},
        {1.0015, 3, 1.002},
        {-2.5, 0, -2},
        {3.5, 0, 4},
        {0.12345, 4, 0.1234},
        {0.12346, 4, 0.1235},
        {123.456, 1, 123.5},
        {0.0004, 3, 0.0},
        {1e-20, 3, 0.0},
        {12.5, 5, 12.5},
        {1234567.891, 2, 1234567.89},
        {-0.0005, 3, -0.0},
    };
    for (const Case& c : cases)
        EXPECT_EQ(RoundHalfEvenDecimals(c.value, c.decimals), c.expected) << c.value << " to " << c.decimals;
    EXPECT_COM_ERROR(RoundHalfEvenDecimals(1.5, -1), errors::InvalidProcedureCall);
}

TEST(Rounding, IntegerDivisionRoundsItsOperandsFirst) {
    struct Case {
        double a, b;
        int32_t expected;
    };
    const Case cases[] = {{7, 2, 3},   {-7, 2, -3}, {2.5, 1, 2},  {3.5, 1, 4},
                          {9, 2.5, 4}, {9, 3.5, 2}, {11, -3, -3}, {1920 - 801, 2, 559}};
    for (const Case& c : cases) EXPECT_EQ(IntegerDivide(c.a, c.b), c.expected) << c.a << " \\ " << c.b;
    EXPECT_COM_ERROR(IntegerDivide(5, 0.4), errors::DivisionByZero);
    EXPECT_COM_ERROR(IntegerDivide(-2147483648.0, -1), errors::Overflow);
    // The quotient 1.5e9 would fit a Long, but the operand 3e9 does not.
    EXPECT_COM_ERROR(IntegerDivide(3e9, 2), errors::Overflow);
}

}  // namespace
