#pragma once
// What every per-user local socket of the suite shares: the private folder the sockets live in
// ($XDG_RUNTIME_DIR/<name>, or /tmp/<name>-<uid> without a runtime folder; mode 0700, owned by
// the user, never a link) and the check that the process at the other end runs as this user.
#include <sys/types.h>

#include <filesystem>
#include <functional>
#include <optional>
#include <string_view>

namespace platform::system {

// The private folder of that name, created when missing; nothing when it cannot be made or is
// not private (another owner, group or other access, a link).
std::optional<std::filesystem::path> privateSocketFolder(std::string_view name);

// Whether a peer's user id is acceptable; the default accepts the effective user id of this
// process only. Tests put a stand-in in place; an empty check restores the default.
using PeerCheck = std::function<bool(uid_t peer)>;
void setPeerCheck(PeerCheck check);

// Whether the process at the other end of a connected local socket is acceptable (false for a
// descriptor whose peer cannot be told).
bool peerAccepted(int fd);

}  // namespace platform::system
