// The mix engine's error rules: any recorded code or severity is an error, and the event record
// reports every recorded error.
#include <gtest/gtest.h>

#include <string>

#include "engine/frame/math/MathFailure.h"
#include "mix/engine/VantoEvents.h"
#include "numeric/errhandler/ExceptionFrame.h"
#include "numeric/errhandler/FixedText.h"

namespace orf_vanto {
namespace {

using orfkv3::trimmed;

// Checks how an error state becomes an event record, and how that state is written, cut to length
// and translated from system exception codes. The conversion is tested on states built by hand
// here, which leaves the shared error state out of it. The tests that log go through the shared
// state instead, so they reset it before they start and again at the end.
error_state record(int32_t code, int32_t severity, const char* message = "what", const char* trail = "where") {
    error_state r{};
    orfkv3::set_fixed(r.message, message);
    orfkv3::set_fixed(r.trail, trail);
    r.code = code;
    r.severity = severity;
    return r;
}

TEST(VantoEvents, EventRecordByCodeAndSeverity) {
    struct Case {
        int32_t code, severity;
        int32_t number, type;
        const char* description;
        const char* source;
    };
    // Severities 1, 2 and 3 become types 44, 48 and 16, and the number is the recorded code. Any
    // other severity next to a code is replaced by an event of its own, number 102. The all-zero
    // state is the success record, with number 1 and type 0.
    const Case cases[] = {
        {0, 0, 1, 0, "what", "where"},
        {101, 1, 101, 44, "what", "where"},
        {101, 2, 101, 48, "what", "where"},
        {101, 3, 101, 16, "what", "where"},
        {101, 4, 102, 48, "lt_orferr%i_errtype is not valid", "set_event_log"},
        {101, 0, 102, 48, "lt_orferr%i_errtype is not valid", "set_event_log"},
        // A severity recorded without a code, or code 2, is an error like any other.
        {0, 2, 0, 48, "what", "where"},
        {2, 2, 2, 48, "what", "where"},
        {-11, 3, -11, 16, "what", "where"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "code " << c.code << " severity " << c.severity);
        const error_state r = record(c.code, c.severity);
        const event_log_record& e = orf_vanto::set_event_log(&r);
        EXPECT_EQ(e.number, c.number);
        EXPECT_EQ(e.type, c.type);
        EXPECT_EQ(trimmed(e.message), c.description);
        EXPECT_EQ(trimmed(e.source), c.source);
        EXPECT_EQ(event_is_success(e), c.code == 0 && c.severity == 0);
    }
    // Nothing readable lies at address 999, so the pointer must be judged by its value before it
    // is followed.
    const event_log_record& e = orf_vanto::set_event_log(reinterpret_cast<const error_state*>(std::uintptr_t{999}));
    EXPECT_EQ(trimmed(e.message), "possible invalid pointer: ptr_orf_err");
    EXPECT_EQ(e.number, 101);
    EXPECT_EQ(e.type, 48);
}

TEST(VantoEvents, AnyRecordedCodeOrSeverityIsAnError) {
    orfkv3::ERRHNDLR_INI();
    EXPECT_FALSE(ORF_ERR());
    orfkv3::LOG_ORFERR("minor", "r", 101, 1);
    EXPECT_TRUE(ORF_ERR());
    // Each half is tried alone: severity 4 with code 0, then code 7 with severity 0.
    orfkv3::LOG_ORFERR("", "r", 0, 4);
    EXPECT_TRUE(ORF_ERR());
    orfkv3::LOG_ORFERR("", "r", 7, 0);
    EXPECT_TRUE(ORF_ERR());
    orfkv3::ERRHNDLR_INI();
}

TEST(VantoEvents, TextsAreCutAt128) {
    orfkv3::ERRHNDLR_INI();
    const std::string long_text(200, 'm');
    orfkv3::LOG_ORFERR(long_text, std::string(120, 't'), 101, 2);
    EXPECT_EQ(trimmed(orfkv3::orf_err_state().message), std::string(128, 'm'));
    orfkv3::APPEND_TRAIL("regression");
    // 120 characters leave room for 8 more: the separator and the first seven letters of the name.
    EXPECT_EQ(trimmed(orfkv3::orf_err_state().trail), std::string(120, 't') + "/regress");
    orfkv3::ERRHNDLR_INI();
}

// A wrapper logs under its own name and takes its error exit, which appends it again.
TEST(VantoEvents, AWrappersNameStandsTwiceInTheTrail) {
    orfkv3::ERRHNDLR_INI();
    // One call both logs the name and appends it, so two entries stand before the caller adds its
    // own.
    orfkv3::math_fail_logged("error calling imsl RSTAT", "imsl_RSTAT");
    orfkv3::APPEND_TRAIL("regression");
    EXPECT_EQ(trimmed(orfkv3::orf_err_state().trail), "imsl_RSTAT/imsl_RSTAT/regression");
    orfkv3::ERRHNDLR_INI();
}

TEST(VantoEvents, TranslationOfOtherModes) {
    const error_state* r = orfkv3::translate_to_my_app_codes(0xC0000094u, 1);
    EXPECT_EQ(trimmed(r->message), " SEH STATUS_INTEGER_DIVIDE_BY_ZERO");
    EXPECT_EQ(r->code, -25);
    // Mode 2 doesn't decode the code: even the access violation 0xC0000005 gets the general text,
    // -1 and severity 3.
    r = orfkv3::translate_to_my_app_codes(0xC0000005u, 2);
    EXPECT_EQ(trimmed(r->message), "unkown error");
    EXPECT_EQ(trimmed(r->trail), "unknown source");
    EXPECT_EQ(r->code, -1);
    EXPECT_EQ(r->severity, 3);
}

}  // namespace
}  // namespace orf_vanto
