#pragma once
// Shared fixture of the maths module's tests: a clean error state, a way to leave an earlier
// trail in it, and readers of its fields.
#include <gtest/gtest.h>

#include <string>

#include "numeric/errhandler/ORF_ERRHNDLER.h"

namespace orfkv3::testing {

class MathTest : public ::testing::Test {
protected:
    void SetUp() override { ERRHNDLR_INI(); }

    // An earlier routine's trail, as a caller up the chain would have left it.
    static void leave_trail(std::string_view trail) { set_fixed(orf_err_state().trail, trail); }

    static std::string message() { return std::string(trimmed(orf_err_state().message)); }
    static std::string trail() { return std::string(trimmed(orf_err_state().trail)); }
    static int32_t code() { return orf_err_state().code; }
    static int32_t severity() { return orf_err_state().severity; }

    // The error state a failing routine leaves.
    static void expect_failure(std::string_view text, int32_t error_code, std::string_view routine_trail) {
        EXPECT_TRUE(ORF_ERR());
        EXPECT_EQ(message(), text);
        EXPECT_EQ(code(), error_code);
        EXPECT_EQ(severity(), SeveritySomeFailure);
        EXPECT_EQ(trail(), routine_trail);
    }
};

}  // namespace orfkv3::testing
