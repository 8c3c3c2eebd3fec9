#pragma once
// Shared fixture of the slab stress tests: a clean error state and its readers, plus the check
// of a fatal failure.
#include <cmath>
#include <span>

#include "engine/frame/math/tests/MathTestSupport.h"

namespace orfkv3::testing {

class SlabTest : public MathTest {
protected:
    static void expect_fatal(std::string_view text, std::string_view routine_trail) {
        EXPECT_TRUE(ORF_ERR());
        EXPECT_EQ(message(), text);
        EXPECT_EQ(code(), 101);
        EXPECT_EQ(severity(), SeverityFatal);
        EXPECT_EQ(trail(), routine_trail);
    }
};

// A piecewise map at one of its breakpoints: the value there (the lower piece's) and just above.
struct BreakpointCase {
    const char* name;
    double (*map)(double);
    double breakpoint, at, above;
};

inline void expect_breakpoints_belong_below(std::span<const BreakpointCase> cases) {
    for (const BreakpointCase& c : cases) {
        EXPECT_NEAR(c.map(c.breakpoint), c.at, 1e-12) << c.name;
        EXPECT_NEAR(c.map(std::nextafter(c.breakpoint, 100.0)), c.above, 1e-12) << c.name;
    }
}

}  // namespace orfkv3::testing
