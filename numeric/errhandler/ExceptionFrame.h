#pragma once
// The exception frame of the exports: C++ exceptions and processor faults raised inside a call
// become one of the platform's exception status codes, which translate into an error record.
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "numeric/errhandler/ORF_ERRHNDLER.h"

namespace orfkv3 {

// Status codes the frame reports for faults that have no row of their own.
inline constexpr uint32_t kStatusAccessViolation = 0xC0000005u;
inline constexpr uint32_t kStatusNoMemory = 0xC0000017u;
// A C++ exception other than an allocation failure (no row of the table: "unkown error").
inline constexpr uint32_t kStatusCppException = 0xE06D7363u;

// The table of exception codes: code, status name ("STATUS_ACCESS_VIOLATION"), application code.
struct ExceptionCode {
    uint32_t code;
    std::string_view name;
};
inline constexpr std::size_t kExceptionCodeCount = 28;
// Row of a code (1-based) or 0 when it is not in the table.
int exception_code_row(uint32_t code);

// Filter of the frame: writes a traceback headed by the exception's lower-case name between
// blanks (" status_access_violation ", "unknown exception") to standard error, or appends it to
// the file tracebackPath names when that is given and not empty; always asks for the handler
// (returns 1).
int32_t check_exception_info(uint32_t code, const std::string* tracebackPath = nullptr);

// Mode 0 returns value as the address of an error record untouched; mode 1 takes value as an
// exception code and fills the module's exception record (a record of its own); other modes
// give the "unkown error" record.
const error_state* translate_to_my_app_codes(std::uintptr_t value, int32_t mode);

// Runs body inside the frame. Returns the exception code when a C++ exception or a processor
// fault (SIGSEGV, SIGBUS, SIGFPE, SIGILL, handled on an alternate stack) ended it, after the
// filter has run; nothing when body returned normally. A fault skips the destructors of the
// frames it unwinds, as the platform's frame did. The traceback goes where tracebackPath says
// when the exception is handled (the body may set the path while it runs).
std::optional<uint32_t> run_guarded(const std::function<void()>& body, const std::string* tracebackPath = nullptr);

}  // namespace orfkv3
