#pragma once
// Values of the connection and record-set properties, as the automation callers pass them.
#include <cstdint>

namespace platform::database {

enum class ObjectState : int32_t { Closed = 0, Open = 1, Connecting = 2, Executing = 4, Fetching = 8 };

enum class CursorLocation : int32_t { Server = 2, Client = 3 };

enum class CursorType : int32_t { Unspecified = -1, ForwardOnly = 0, Keyset = 1, Dynamic = 2, Static = 3 };

enum class LockType : int32_t { Unspecified = -1, ReadOnly = 1, Pessimistic = 2, Optimistic = 3, BatchOptimistic = 4 };

enum class CommandType : int32_t {
    Unspecified = -1,
    Text = 1,
    Table = 2,
    StoredProc = 4,
    Unknown = 8,
    File = 256,
    TableDirect = 512,
};

enum class EditMode : int32_t { None = 0, InProgress = 1, Add = 2, Delete = 4 };

// Connection modes are bit sets: the access part (low two bits) and the sharing part.
namespace ConnectMode {
inline constexpr int32_t Unknown = 0;
inline constexpr int32_t Read = 1;
inline constexpr int32_t Write = 2;
inline constexpr int32_t ReadWrite = 3;
inline constexpr int32_t ShareDenyRead = 4;
inline constexpr int32_t ShareDenyWrite = 8;
inline constexpr int32_t ShareExclusive = 12;
inline constexpr int32_t ShareDenyNone = 16;
}  // namespace ConnectMode

}  // namespace platform::database
