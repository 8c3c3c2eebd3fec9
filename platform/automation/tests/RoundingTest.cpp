#include "platform/automation/Rounding.h"

#include <gtest/gtest.h>

#include <cmath>

#include "TestSupport.h"

namespace {

using namespace platform::automation;

TEST(Rounding, HalvesGoToTheEvenNeighbour) {
    const std::pair<double, double> cases[] = {
        {2.5, 2},  {3.5, 4},   {0.5, 0},   {1.5, 2},   {-2.5, -2}, {-3.5, -4},
        {2.4999, 2}, {2.5001, 3}, {-0.4, 0}, {7, 7},     {1e15 + 0.5, 1e15}};
    for (auto [in, out] : cases) EXPECT_EQ(RoundHalfEven(in), out) << in;
}

TEST(Rounding, HalvesAwayFromZero) {
    const std::pair<double, double> cases[] = {
        {2.5, 3}, {3.5, 4}, {-2.5, -3}, {0.49999999999999994, 0}, {2.4999, 2}, {-0.5, -1}};
    for (auto [in, out] : cases) EXPECT_EQ(RoundHalfAwayFromZero(in), out) << in;
}

TEST(Rounding, IntegerKindsRoundThenCheckTheirRange) {
    EXPECT_EQ(RoundHalfEvenToInteger(32767.4), 32767);
    EXPECT_EQ(RoundHalfEvenToInteger(-32768.5), -32768);  // halves to even stay inside
    EXPECT_EQ(RoundHalfEvenToLong(2.5), 2);
    EXPECT_EQ(RoundHalfEvenToLong(-2147483648.0), INT32_MIN);
    EXPECT_EQ(RoundHalfEvenToByte(255.4), 255);
    EXPECT_EQ(RoundHalfEvenToByte(-0.5), 0);
    EXPECT_COM_ERROR(RoundHalfEvenToInteger(32767.5), errors::Overflow);
    EXPECT_COM_ERROR(RoundHalfEvenToInteger(40000), errors::Overflow);
    EXPECT_COM_ERROR(RoundHalfEvenToLong(2147483647.5), errors::Overflow);
    EXPECT_COM_ERROR(RoundHalfEvenToByte(255.5), errors::Overflow);
    EXPECT_COM_ERROR(RoundHalfEvenToByte(-0.6), errors::Overflow);
    EXPECT_COM_ERROR(RoundHalfEvenToLong(std::nan("")), errors::Overflow);
}

}  // namespace

TEST(RoundingTest, IntegerDivisionRoundsItsOperandsToEvenFirst) {
    struct Case {
        double a, b;
        int32_t quotient;
    };
    for (const Case& c : std::vector<Case>{{7.0, 2.0, 3}, {-7.0, 2.0, -3}, {2.5, 1.0, 2}, {3.5, 1.0, 4},
                                           {10.0, 2.5, 5}, {10.0, 3.5, 2}, {14496.0, 30.0, 483}})
        EXPECT_EQ(platform::automation::IntegerDivide(c.a, c.b), c.quotient) << c.a << " \\ " << c.b;
    EXPECT_THROW(platform::automation::IntegerDivide(1.0, 0.4), platform::automation::ComError);
}
