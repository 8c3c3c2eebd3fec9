#pragma once
// The run-time error numbers that the object layer raises (besides those of ComError.h), and the
// failure codes that calls by dispatch id return.
#include <cstdint>

namespace platform::automation {

namespace errors {
inline constexpr int32_t CannotCreateObject = 429;   // "ActiveX component can't create object"
inline constexpr int32_t ArgumentNotOptional = 449;  // "Argument not optional"
inline constexpr int32_t WrongArgumentCount = 450;   // "Wrong number of arguments or invalid property assignment"
inline constexpr int32_t DuplicateKey = 457;  // "This key is already associated with an element of this collection"
}  // namespace errors

// Result codes of Dispatch::tryInvoke (negative: failed).
namespace dispatchResults {
inline constexpr int32_t Ok = 0;
inline constexpr int32_t MemberNotFound = static_cast<int32_t>(0x80020003u);
inline constexpr int32_t TypeMismatch = static_cast<int32_t>(0x80020005u);
inline constexpr int32_t UnknownName = static_cast<int32_t>(0x80020006u);
inline constexpr int32_t Exception = static_cast<int32_t>(0x80020009u);
inline constexpr int32_t BadParamCount = static_cast<int32_t>(0x8002000Eu);
inline constexpr int32_t ParamNotOptional = static_cast<int32_t>(0x8002000Fu);
inline constexpr int32_t InvalidObject = static_cast<int32_t>(0x80004003u);  // no object behind the reference
}  // namespace dispatchResults

}  // namespace platform::automation
