#pragma once
// An automation error raised to a caller: number, source, description, help file and context.
#include <cstdint>
#include <stdexcept>
#include <string>

namespace platform::automation {

class ComError : public std::runtime_error {
public:
    ComError(int32_t number, std::string source, std::string description, std::string helpFile = {},
             int32_t helpContext = 0);

    int32_t number() const noexcept { return number_; }
    const std::string& source() const noexcept { return source_; }
    const std::string& description() const noexcept { return description_; }
    const std::string& helpFile() const noexcept { return helpFile_; }
    int32_t helpContext() const noexcept { return helpContext_; }

private:
    int32_t number_;
    std::string source_;
    std::string description_;
    std::string helpFile_;
    int32_t helpContext_;
};

// The platform's run-time error numbers that the value rules raise.
namespace errors {
inline constexpr int32_t Overflow = 6;
inline constexpr int32_t SubscriptOutOfRange = 9;
inline constexpr int32_t DivisionByZero = 11;
inline constexpr int32_t TypeMismatch = 13;
inline constexpr int32_t InvalidProcedureCall = 5;
inline constexpr int32_t ObjectRequired = 424;
inline constexpr int32_t MemberNotFound = 438;
inline constexpr int32_t InvalidUseOfNull = 94;
}  // namespace errors

}  // namespace platform::automation
