#include "numeric/errhandler/ExceptionFrame.h"

#include <execinfo.h>
#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <csetjmp>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <exception>
#include <new>
#include <string>
#include <vector>

namespace orfkv3 {

namespace {

constexpr ExceptionCode kTable[kExceptionCodeCount] = {
    {0x00000000u, "STATUS_WAIT_0"},
    {0x00000080u, "STATUS_ABANDONED_WAIT_0"},
    {0x000000C0u, "STATUS_USER_APC"},
    {0x00000102u, "STATUS_TIMEOUT"},
    {0x00000103u, "STATUS_PENDING"},
    {0x80000001u, "STATUS_GUARD_PAGE_VIOLATION"},
    {0x80000002u, "STATUS_DATATYPE_MISALIGNMENT"},
    {0x80000003u, "STATUS_BREAKPOINT"},
    {0x80000004u, "STATUS_SINGLE_STEP"},
    {0xC0000005u, "STATUS_ACCESS_VIOLATION"},
    {0xC0000006u, "STATUS_IN_PAGE_ERROR"},
    {0xC0000017u, "STATUS_NO_MEMORY"},
    {0xC000001Du, "STATUS_ILLEGAL_INSTRUCTION"},
    {0xC0000025u, "STATUS_NONCONTINUABLE_EXCEPTION"},
    {0xC0000026u, "STATUS_INVALID_DISPOSITION"},
    {0xC000008Cu, "STATUS_ARRAY_BOUNDS_EXCEEDED"},
    {0xC000008Du, "STATUS_FLOAT_DENORMAL_OPERAND"},
    {0xC000008Eu, "STATUS_FLOAT_DIVIDE_BY_ZERO"},
    {0xC000008Fu, "STATUS_FLOAT_INEXACT_RESULT"},
    {0xC0000090u, "STATUS_FLOAT_INVALID_OPERATION"},
    {0xC0000091u, "STATUS_FLOAT_OVERFLOW"},
    {0xC0000092u, "STATUS_FLOAT_STACK_CHECK"},
    {0xC0000093u, "STATUS_FLOAT_UNDERFLOW"},
    {0xC0000094u, "STATUS_INTEGER_DIVIDE_BY_ZERO"},
    {0xC0000095u, "STATUS_INTEGER_OVERFLOW"},
    {0xC0000096u, "STATUS_PRIVILEGED_INSTRUCTION"},
    {0xC00000FDu, "STATUS_STACK_OVERFLOW"},
    {0xC000013Au, "STATUS_CONTROL_C_EXIT"},
};

error_state g_exception_record{};

// The fault that a signal stands for, as the platform's status code.
uint32_t code_of_signal(int signo, int si_code) {
    switch (signo) {
    case SIGSEGV: return kStatusAccessViolation;
    case SIGBUS: return si_code == BUS_ADRALN ? 0x80000002u : 0xC0000006u;
    case SIGILL: return (si_code == ILL_PRVOPC || si_code == ILL_PRVREG) ? 0xC0000096u : 0xC000001Du;
    case SIGFPE:
        switch (si_code) {
        case FPE_INTDIV: return 0xC0000094u;
        case FPE_INTOVF: return 0xC0000095u;
        case FPE_FLTDIV: return 0xC000008Eu;
        case FPE_FLTOVF: return 0xC0000091u;
        case FPE_FLTUND: return 0xC0000093u;
        case FPE_FLTRES: return 0xC000008Fu;
        case FPE_FLTSUB: return 0xC000008Cu;
        default: return 0xC0000090u;
        }
    default: return kStatusAccessViolation;
    }
}

constexpr int kFaultSignals[] = {SIGSEGV, SIGBUS, SIGFPE, SIGILL};
constexpr std::size_t kAltStackSize = 64 * 1024;

// One active frame per thread; nested frames chain through `outer`.
struct Frame {
    sigjmp_buf jump;
    volatile sig_atomic_t code = 0;
    void* trace[64];  // the faulting call stack, taken in the handler
    volatile int traceDepth = 0;
    Frame* outer = nullptr;
};
thread_local Frame* t_frame = nullptr;

void on_fault(int signo, siginfo_t* info, void*) {
    Frame* frame = t_frame;
    if (frame == nullptr) {
        // A fault outside any frame: let the default action happen.
        std::signal(signo, SIG_DFL);
        std::raise(signo);
        return;
    }
    frame->code = static_cast<sig_atomic_t>(code_of_signal(signo, info ? info->si_code : 0));
    frame->traceDepth = backtrace(frame->trace, 64);
    siglongjmp(frame->jump, 1);
}

// Installs the fault handlers and an alternate stack for the time of one frame.
class FaultHandlers {
public:
    FaultHandlers() : stack_(kAltStackSize) {
        // The first backtrace loads the unwinder; do it here, not inside a signal handler.
        void* warm[1];
        backtrace(warm, 1);
        stack_t ss{};
        ss.ss_sp = stack_.data();
        ss.ss_size = stack_.size();
        ss.ss_flags = 0;
        sigaltstack(&ss, &oldStack_);
        struct sigaction sa {};
        sa.sa_sigaction = on_fault;
        sa.sa_flags = SA_SIGINFO | SA_ONSTACK | SA_NODEFER;
        sigemptyset(&sa.sa_mask);
        for (std::size_t i = 0; i < std::size(kFaultSignals); ++i) sigaction(kFaultSignals[i], &sa, &old_[i]);
    }
    ~FaultHandlers() {
        for (std::size_t i = 0; i < std::size(kFaultSignals); ++i) sigaction(kFaultSignals[i], &old_[i], nullptr);
        sigaltstack(&oldStack_, nullptr);
    }
    FaultHandlers(const FaultHandlers&) = delete;
    FaultHandlers& operator=(const FaultHandlers&) = delete;

private:
    std::vector<char> stack_;
    stack_t oldStack_{};
    struct sigaction old_[std::size(kFaultSignals)]{};
};

// Runs body and turns a C++ exception into its status code; kept apart from the function
// that calls sigsetjmp so that no object with a destructor lives across the jump.
std::optional<uint32_t> call_catching(const std::function<void()>& body) {
    try {
        body();
    } catch (const std::bad_alloc&) {
        return kStatusNoMemory;
    } catch (...) {
        return kStatusCppException;
    }
    return std::nullopt;
}

}  // namespace

int exception_code_row(uint32_t code) {
    for (std::size_t i = 0; i < kExceptionCodeCount; ++i)
        if (kTable[i].code == code) return static_cast<int>(i) + 1;
    return 0;
}

namespace {

void write_traceback(uint32_t code, void* const* frames, int depth, const std::string* path) {
    std::string heading = "unknown exception";
    if (const int row = exception_code_row(code); row > 0) {
        heading = " ";
        for (char c : kTable[row - 1].name) heading += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
        heading += ' ';
    }
    heading += '\n';
    int fd = STDERR_FILENO;
    if (path != nullptr && !path->empty()) {
        fd = ::open(path->c_str(), O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0600);
        if (fd < 0) fd = STDERR_FILENO;  // the traceback is never lost for want of its file
    }
    if (fd == STDERR_FILENO) std::fflush(stderr);
    if (::write(fd, heading.data(), heading.size()) < 0) {
        // Nothing more can be done about a traceback that cannot be written.
    }
    backtrace_symbols_fd(frames, depth, fd);
    if (fd != STDERR_FILENO) ::close(fd);
}

}  // namespace

int32_t check_exception_info(uint32_t code, const std::string* tracebackPath) {
    void* frames[64];
    write_traceback(code, frames, backtrace(frames, 64), tracebackPath);
    return 1;
}

const error_state* translate_to_my_app_codes(std::uintptr_t value, int32_t mode) {
    if (mode == 0) return reinterpret_cast<const error_state*>(value);
    error_state& r = g_exception_record;
    const int row = mode == 1 ? exception_code_row(static_cast<uint32_t>(value)) : 0;
    if (row > 0) {
        set_fixed(r.message, std::string(" SEH ") + std::string(kTable[row - 1].name));
        set_fixed(r.trail, "windows standard exceptions");
        r.code = -1 - row;
    } else {
        set_fixed(r.message, "unkown error");
        set_fixed(r.trail, "unknown source");
        r.code = -1;
    }
    r.severity = SeverityFatal;
    // An exception always ends the call in error; a record left undecided would let the event
    // record keep an earlier call's content.
    r.run_status = RunError;
    return &r;
}

std::optional<uint32_t> run_guarded(const std::function<void()>& body, const std::string* tracebackPath) {
    FaultHandlers handlers;
    Frame frame;
    frame.outer = t_frame;
    t_frame = &frame;
    std::optional<uint32_t> result;
    if (sigsetjmp(frame.jump, 1) == 0) {
        result = call_catching(body);
        t_frame = frame.outer;
        if (result) check_exception_info(*result, tracebackPath);
    } else {
        result = static_cast<uint32_t>(frame.code);
        t_frame = frame.outer;
        write_traceback(*result, frame.trace, frame.traceDepth, tracebackPath);
    }
    return result;
}

}  // namespace orfkv3
