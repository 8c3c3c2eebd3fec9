/*
 * Exercises the translation of exception codes into error records and the guarded call that
 * produces such codes. The frame tests throw C++ exceptions and cause or raise signals inside the
 * test process itself, so reaching the later checks shows that the process survived.
 */
#include <gtest/gtest.h>

#include <csignal>
#include <new>
#include <stdexcept>
#include <string>

#include "numeric/errhandler/ExceptionFrame.h"

namespace orfkv3 {
namespace {

// A row's application code is minus the row number minus one: row 1 gives -2, row 10 gives -11 and
// row 28 gives -29. The checks on one result come before the next translation because mode 1
// refills one record.
TEST(ExceptionTranslation, TableRowsGiveCodesMinusTwoToMinus29) {
    const error_state* first = translate_to_my_app_codes(0x00000000u, 1);
    EXPECT_EQ(trimmed(first->message), " SEH STATUS_WAIT_0");
    EXPECT_EQ(first->code, -2);
    const error_state* av = translate_to_my_app_codes(0xC0000005u, 1);
    EXPECT_EQ(trimmed(av->message), " SEH STATUS_ACCESS_VIOLATION");
    EXPECT_EQ(trimmed(av->trail), "windows standard exceptions");
    EXPECT_EQ(av->code, -11);
    EXPECT_EQ(av->severity, 3);
    EXPECT_EQ(av->run_status, 3);
    EXPECT_EQ(translate_to_my_app_codes(0xC000013Au, 1)->code, -29);
    EXPECT_EQ(trimmed(translate_to_my_app_codes(0xC000008Cu, 1)->message), " SEH STATUS_ARRAY_BOUNDS_EXCEEDED");

    const error_state* unknown = translate_to_my_app_codes(0x12345u, 1);
    EXPECT_EQ(trimmed(unknown->message), "unkown error");
    EXPECT_EQ(trimmed(unknown->trail), "unknown source");
    EXPECT_EQ(unknown->code, -1);
    // A code that has a row still gives -1 here, because the mode is neither 0 nor 1.
    EXPECT_EQ(translate_to_my_app_codes(0xC0000005u, 7)->code, -1);

    error_state own{};
    EXPECT_EQ(translate_to_my_app_codes(reinterpret_cast<std::uintptr_t>(&own), 0), &own);
}

TEST(ExceptionFrame, NormalReturnGivesNoCode) {
    int ran = 0;
    EXPECT_FALSE(run_guarded([&] { ++ran; }).has_value());
    EXPECT_EQ(ran, 1);
}

TEST(ExceptionFrame, CppExceptionsBecomeCodes) {
    EXPECT_EQ(run_guarded([] { throw std::bad_alloc(); }), kStatusNoMemory);
    EXPECT_EQ(run_guarded([] { throw std::runtime_error("x"); }), kStatusCppException);
    // Row 0 means that the table lacks the code, so its translation is the "unkown error" record.
    EXPECT_EQ(exception_code_row(kStatusCppException), 0);
}

TEST(ExceptionFrame, ProcessorFaultsBecomeCodesAndTheProcessGoesOn) {
    testing::internal::CaptureStderr();
    const auto code = run_guarded([] {
        // The volatile access keeps the compiler from dropping the write to address 16, which is
        // expected to be unmapped and so to fault.
        volatile int* bad = reinterpret_cast<int*>(16);
        *bad = 1;
    });
    const std::string traceback = testing::internal::GetCapturedStderr();
    EXPECT_EQ(code, kStatusAccessViolation);
    // Searching backwards from position 0 can match at the start alone, so this tests the heading
    // without fixing the rest of the traceback.
    EXPECT_EQ(traceback.rfind(" status_access_violation \n", 0), 0u);
    EXPECT_EQ(run_guarded([] { std::raise(SIGFPE); }).has_value(), true);
    // Nested frames: the inner one catches, the outer sees a normal return.
    std::optional<uint32_t> inner;
    EXPECT_FALSE(run_guarded([&] { inner = run_guarded([] { std::raise(SIGSEGV); }); }).has_value());
    EXPECT_EQ(inner, kStatusAccessViolation);
    // A second fault after the first is caught as well.
    EXPECT_EQ(run_guarded([] { std::raise(SIGBUS); }), 0xC0000006u);
}

}  // namespace
}  // namespace orfkv3
