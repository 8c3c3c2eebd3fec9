/*
 * Decides where a user's local sockets live and which peers may talk over them, both measured
 * against the effective user id. A folder path is built from the environment, then created or
 * verified before it is handed out. For a connected socket, the kernel's record of the peer's user
 * id goes to one shared, replaceable check.
 */
#include "platform/system/UserSockets.h"

#include <sys/socket.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <string>

namespace platform::system {

namespace {

PeerCheck& peerCheck() {
    static PeerCheck check;
    return check;
}

// A folder that only this user can reach: created with mode 0700, or already so.
bool privateFolder(const std::filesystem::path& dir) {
    // An existing entry is not yet a success: the checks below judge what is really there.
    if (::mkdir(dir.c_str(), 0700) != 0 && errno != EEXIST) return false;
    struct stat st {};
    // lstat reports a link as a link, so one that leads to a private folder still fails the
    // S_ISDIR test.
    if (::lstat(dir.c_str(), &st) != 0) return false;
    return S_ISDIR(st.st_mode) && st.st_uid == ::geteuid() && (st.st_mode & 077) == 0;
}

}  // namespace

std::optional<std::filesystem::path> privateSocketFolder(std::string_view name) {
    std::filesystem::path base;
    const char* runtime = std::getenv("XDG_RUNTIME_DIR");
    if (runtime && *runtime && std::filesystem::path(runtime).is_absolute()) {
        base = std::filesystem::path(runtime) / std::string(name);
    } else {
        base = std::filesystem::path("/tmp") / (std::string(name) + "-" + std::to_string(::geteuid()));
    }
    if (!privateFolder(base)) return std::nullopt;
    return base;
}

void setPeerCheck(PeerCheck check) { peerCheck() = std::move(check); }

bool peerAccepted(int fd) {
    ucred cred{};
    socklen_t len = sizeof cred;
    if (fd < 0 || ::getsockopt(fd, SOL_SOCKET, SO_PEERCRED, &cred, &len) != 0) return false;
    return peerCheck() ? peerCheck()(cred.uid) : cred.uid == ::geteuid();
}

}  // namespace platform::system
