// The strict reader of numbers from files: plain decimal numbers only, finite, and whole numbers
// within their limits.
#include <gtest/gtest.h>

#include <limits>

#include "platform/automation/FileNumber.h"

namespace platform::automation {
namespace {

TEST(FileNumber, OnlyPlainFiniteDecimalNumbersAreNumbers) {
    // Text too small for a double still counts and reads as 0, as 1e-400 does, while text too
    // large, such as 1e309, gives no value. Blanks may surround a number but not split it, and a
    // point needs a digit on at least one side.
    const std::pair<const char*, std::optional<double>> cases[] = {
        {"0", 0.0},           {"-12.5", -12.5},   {"+3", 3.0},          {" 7 ", 7.0},        {".5", 0.5},
        {"5.", 5.0},          {"1e3", 1000.0},    {"1.5E-2", 0.015},    {"1e308", 1e308},    {"1e-400", 0.0},
        {"NaN", std::nullopt}, {"nan", std::nullopt}, {"inf", std::nullopt}, {"-Infinity", std::nullopt},
        {"1e309", std::nullopt}, {"-1e400", std::nullopt}, {"", std::nullopt}, {" ", std::nullopt},
        {"abc", std::nullopt}, {"12abc", std::nullopt}, {"&H989680", std::nullopt}, {"0x989680", std::nullopt},
        {"10000000#", std::nullopt}, {"1,000", std::nullopt}, {"1e", std::nullopt}, {".", std::nullopt},
        {"--1", std::nullopt}, {"1 2", std::nullopt},
    };
    for (const auto& [text, expected] : cases) EXPECT_EQ(fileNumber(text), expected) << '"' << text << '"';
}

TEST(FileNumber, WholeNumbersKeepToTheirLimits) {
    // Fixes the limits to those of int32_t. Both ends are inclusive: 2147483647 is accepted and
    // 2147483648 is not.
    const auto i32 = [](const char* t) {
        return fileWholeNumber(t, std::numeric_limits<int32_t>::min(), std::numeric_limits<int32_t>::max());
    };
    EXPECT_EQ(i32("-2147483648"), std::optional<int64_t>(-2147483648LL));
    EXPECT_EQ(i32("2147483647"), std::optional<int64_t>(2147483647));
    EXPECT_EQ(i32("2147483648"), std::nullopt);
    // The value decides, not the spelling: 3.0 is whole, while 3.5 is refused rather than rounded.
    EXPECT_EQ(i32("3.0"), std::optional<int64_t>(3));
    EXPECT_EQ(i32("3.5"), std::nullopt);
    EXPECT_EQ(i32("1e400"), std::nullopt);
    // A number outside the limits gives no value instead of the nearest limit: -10000000 does not
    // become 0, nor 101 become 100.
    EXPECT_EQ(fileWholeNumber("-10000000", 0, 100), std::nullopt);
    EXPECT_EQ(fileWholeNumber("100", 0, 100), std::optional<int64_t>(100));
    EXPECT_EQ(fileWholeNumber("101", 0, 100), std::nullopt);
}

}  // namespace
}  // namespace platform::automation
