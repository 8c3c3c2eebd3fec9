#include "engine/calendar/Calendar.h"

#include <gtest/gtest.h>

#include <climits>
#include <numeric>

namespace orfkv3::calendar {
namespace {

TEST(Calendar, MonthTableIsACommonYear) {
  EXPECT_EQ(std::accumulate(std::begin(i_lengthmonths), std::end(i_lengthmonths), 0), 365);
  EXPECT_EQ(i_lengthmonths[1], 28);
}

struct WrapCase {
  std::int32_t leap;
  std::int32_t hour;
  std::int32_t expected;
};

TEST(Calendar, EngineWrapUsesTheYearOfTheLeapFlag) {
  const WrapCase cases[] = {
      {0, 1, 1},         {0, 8760, 8760}, {0, 8761, 1},    {0, 17521, 1},
      {0, 0, 8760},      {0, -1, 8759},   {0, -8760, 8760}, {1, 8784, 8784},
      {1, 8785, 1},      {1, 0, 8760},    {1, -24, 8736},   {2, 8770, 10},
      {0, INT_MIN, 4072}, {1, INT_MAX, 6463}};
  for (const auto& c : cases) {
    EXPECT_EQ(CORRECT_HOUROFYEAR(c.leap, c.hour), c.expected) << c.leap << " " << c.hour;
  }
}

TEST(Calendar, MarshallerWrapAlwaysUses8784) {
  const std::pair<std::int32_t, std::int32_t> cases[] = {
      {0, 8784}, {8785, 1}, {-1, 8783}, {17569, 1}, {1, 1}, {8784, 8784}, {8761, 8761}};
  for (const auto& [hour, expected] : cases) {
    EXPECT_EQ(CorrectHourOfYear(hour), expected) << hour;
  }
}

}  // namespace
}  // namespace orfkv3::calendar
