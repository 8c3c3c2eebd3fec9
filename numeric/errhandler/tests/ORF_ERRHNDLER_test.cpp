/*
 * Drives the error module through its public routines and reads the results back from the shared
 * error state and event record. The fixture resets the state before each test, while the event
 * record carries over from one conversion to the next. Both the run-status rule and the older
 * code-based rule for building events are covered.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "numeric/errhandler/ORF_ERRHNDLER.h"

namespace orfkv3 {
namespace {

class ErrorModule : public ::testing::Test {
protected:
    void SetUp() override {
        ERRHNDLR_INI();
        // ERRHNDLR_INI leaves the run status alone, so it is cleared by hand to keep one test's
        // status out of the next.
        orf_err_state().run_status = 0;
    }
    static std::string message() { return std::string(trimmed(orf_err_state().message)); }
    static std::string trail() { return std::string(trimmed(orf_err_state().trail)); }
};

TEST_F(ErrorModule, LogReplacesEverythingAndCutsAt128) {
    LOG_ORFERR("first", "alpha", 7, 3);
    LOG_ORFERR(std::string(200, 'x'), "beta  ", 101, 2);
    EXPECT_EQ(message(), std::string(128, 'x'));
    EXPECT_EQ(trail(), "beta");
    EXPECT_EQ(orf_err_state().code, 101);
    EXPECT_EQ(orf_err_state().severity, 2);
}

TEST_F(ErrorModule, TrailGrowsOutwardAndKeepsItsFirst128Characters) {
    LOG_ORFERR("m", "inner", 1, 2);
    APPEND_TRAIL("driver");
    APPEND_TRAIL("orf_kv3");
    EXPECT_EQ(trail(), "inner/driver/orf_kv3");
    // The trail holds 20 characters here and each "/outer" adds 6, so 18 appends fill the 128
    // exactly and the remaining 12 change nothing.
    for (int i = 0; i < 30; ++i) APPEND_TRAIL("outer");
    EXPECT_EQ(trail().size(), 128u);
    EXPECT_EQ(trail().rfind("inner/driver/orf_kv3/outer", 0), 0u);
}

TEST_F(ErrorModule, OnlySeverities2And3AreErrors) {
    // The code stays at 5 throughout, which shows that a non-zero code alone does not count as an
    // error for this variant.
    const std::pair<int32_t, bool> cases[] = {{0, false}, {1, false}, {2, true}, {3, true}, {4, false}};
    for (auto [severity, error] : cases) {
        LOG_ORFERR("m", "r", 5, severity);
        EXPECT_EQ(ORF_ERR(), error) << severity;
    }
    // The older variant: any code or severity.
    LOG_ORFERR("m", "r", 5, 0);
    EXPECT_TRUE(legacy::ORF_ERR());
    LOG_ORFERR("m", "r", 0, 4);
    EXPECT_TRUE(legacy::ORF_ERR());
    ERRHNDLR_INI();
    EXPECT_FALSE(legacy::ORF_ERR());
}

TEST_F(ErrorModule, ResetKeepsTheRunStatus) {
    LOG_ORFERR("m", "r", 5, 2);
    orf_err_state().run_status = 3;
    ERRHNDLR_INI();
    EXPECT_EQ(message(), "");
    EXPECT_EQ(orf_err_state().code, 0);
    EXPECT_EQ(orf_err_state().severity, 0);
    EXPECT_EQ(orf_err_state().run_status, 3);
}

TEST_F(ErrorModule, BugAssertLogsOnlyForAFalseCondition) {
    EXPECT_FALSE(BUG_ASSERT(true, "no", "r", 9, 2));
    // Code 0 shows that the passing assertion left the state untouched.
    EXPECT_EQ(orf_err_state().code, 0);
    EXPECT_TRUE(BUG_ASSERT(false, "yes", "r", 9, 2));
    EXPECT_EQ(message(), "yes");
}

// The first two fields are the input record's values, the last two the expected event's.
struct EventCase {
    int32_t runStatus, severity, number, type;
};

TEST_F(ErrorModule, EventRecordFollowsRunStatusAndSeverity) {
    // Status 2 ignores severity 2 and gives type 0, while status 3 takes its type from the
    // severity. Status 5 gives 48 even with severity 4, which would map to 44 under status 3.
    const EventCase cases[] = {
        {1, 0, 1, 0}, {2, 2, 2, 0}, {3, 1, 3, 44}, {3, 2, 3, 48}, {3, 3, 3, 16}, {3, 4, 3, 44}, {5, 4, 5, 48},
    };
    for (const EventCase& c : cases) {
        error_state rec{};
        set_fixed(rec.message, "the message");
        set_fixed(rec.trail, "a/b");
        rec.run_status = c.runStatus;
        rec.severity = c.severity;
        const event_log_record& ev = set_event_log(&rec);
        EXPECT_EQ(ev.number, c.number);
        EXPECT_EQ(ev.type, c.type) << c.runStatus << "/" << c.severity;
        EXPECT_EQ(trimmed(ev.message), "the message");
        EXPECT_EQ(trimmed(ev.source), "a/b");
    }
    // An undecided status keeps the previous event.
    error_state undecided{};
    // The run status is 0 from the initialiser, so the event still shows the text of the last case
    // above.
    set_fixed(undecided.message, "other");
    EXPECT_EQ(trimmed(set_event_log(&undecided).message), "the message");
    // A record address below 1000.
    const event_log_record& invalid = set_event_log(nullptr);
    EXPECT_EQ(trimmed(invalid.message), "possible invalid pointer: ptr_orf_err");
    EXPECT_EQ(trimmed(invalid.source), "set_event_log");
    EXPECT_EQ(invalid.number, 101);
    EXPECT_EQ(invalid.type, 48);
}

TEST_F(ErrorModule, OlderVariantBuildsTheEventFromTheCode) {
    error_state rec{};
    set_fixed(rec.message, "undefined i_usecv");
    set_fixed(rec.trail, "wspickn");
    rec.code = 101;
    rec.severity = 2;
    EXPECT_EQ(legacy::set_event_log(&rec).number, 101);
    EXPECT_EQ(legacy::set_event_log(&rec).type, 48);
    // Severity 5 is outside 1 to 3, so the event reports the bad severity as number 102 in place
    // of the record's own code 101.
    rec.severity = 5;
    EXPECT_EQ(legacy::set_event_log(&rec).number, 102);
    EXPECT_EQ(trimmed(orf_event_record().message), "lt_orferr%i_errtype is not valid");
    // The invalid severity 5 is still set, yet number 1 comes out because code 0 is tested first.
    rec.code = 0;
    EXPECT_EQ(legacy::set_event_log(&rec).number, 1);
    EXPECT_EQ(orf_event_record().type, 0);
}

TEST_F(ErrorModule, ErrorBlockGoesToAnOpenFileOnly) {
    // Passes if the call returns without touching the null stream.
    PRNT_ERR_MSG(nullptr);
    char* buffer = nullptr;
    std::size_t size = 0;
    std::FILE* f = open_memstream(&buffer, &size);
    LOG_ORFERR("broken", "inner/outer", 101, 3);
    PRNT_ERR_MSG(f);
    // Closing flushes the stream and brings buffer and size up to date, so both are read after it.
    // The buffer belongs to the caller, hence the free below.
    std::fclose(f);
    const std::string text(buffer, size);
    std::free(buffer);
    EXPECT_EQ(text,
              " ***** Error Message ******\n"
              " sub/func name : inner/outer\n"
              " description   : \n"
              "   broken\n"
              " error code   : 101\n"
              " error type: \n"
              "   fatal error\n");
}

}  // namespace
}  // namespace orfkv3
