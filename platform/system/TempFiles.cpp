/*
 * Makes the user's private temporary folder and creates files in it. createTempFile goes through
 * userTempFolder each time, so the folder is checked, or made again, before a new file is created.
 */
#include "platform/system/TempFiles.h"

#include <fcntl.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>

namespace platform::system {
namespace {

std::string tempBase() {
    const char* dir = std::getenv("TMPDIR");
    std::string base = dir != nullptr && dir[0] == '/' ? dir : "/tmp";
    while (base.size() > 1 && base.back() == '/') base.pop_back();
    return base == "/" ? std::string() : base;
}

}  // namespace

std::string userTempFolder() {
    const std::string folder = tempBase() + "/ov-" + std::to_string(::getuid());
    // An existing entry is no failure yet: the checks on the descriptor decide whether it may be
    // used.
    if (::mkdir(folder.c_str(), 0700) != 0 && errno != EEXIST) return {};
    // Opened without following a link, then checked through the descriptor.
    const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    if (fd < 0) return {};
    struct stat st {};
    bool ok = ::fstat(fd, &st) == 0 && S_ISDIR(st.st_mode) && st.st_uid == ::getuid();
    // Mode 0755 shares the bits 055 with the mask 077, so such a folder is tightened to 0700.
    if (ok && (st.st_mode & 077) != 0) ok = ::fchmod(fd, 0700) == 0;
    ::close(fd);
    return ok ? folder : std::string();
}

std::string createTempFile(std::string_view prefix) {
    // The explicit length 3 keeps the NUL byte in the searched set.
    if (prefix.find_first_of(std::string_view("/\\\0", 3)) != std::string_view::npos || prefix == "." || prefix == "..")
        return {};
    const std::string folder = userTempFolder();
    if (folder.empty()) return {};
    std::string path = folder + "/" + std::string(prefix) + "XXXXXX.tmp";
    // The 4 is the length of .tmp, the suffix that mkostemps leaves in place after the XXXXXX.
    const int fd = ::mkostemps(path.data(), 4, O_CLOEXEC);
    if (fd < 0) return {};
    ::fchmod(fd, 0600);
    ::close(fd);
    return path;
}

}  // namespace platform::system
