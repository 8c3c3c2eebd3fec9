#include "platform/system/ReplaceFile.h"

#include <cerrno>
#include <cstdio>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "platform/system/FileDescriptor.h"
#include "platform/system/SystemPath.h"

namespace platform::system {
namespace {

mode_t newFileMode() {
    const mode_t mask = ::umask(0);
    ::umask(mask);
    return static_cast<mode_t>(0666 & ~mask);
}

void syncFolderOf(const std::string& path) {
    const std::size_t start = nameStart(path);
    const std::string folder = start == 0 ? std::string(".") : path.substr(0, start);
    const int dir = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dir >= 0) {
        ::fsync(dir);
        ::close(dir);
    }
}

}  // namespace

int replaceFileContent(std::string_view pathIn, std::string_view bytes) {
    const std::string path = toSystemPath(pathIn);
    if (path.empty()) return ENOENT;
    struct stat old {};
    const bool exists = ::stat(path.c_str(), &old) == 0;
    if (exists && !S_ISREG(old.st_mode)) return EISDIR;

    std::string temp = path + std::string(kReplacementSuffix) + "XXXXXX";
    const int fd = ::mkostemp(temp.data(), O_CLOEXEC);
    if (fd < 0) return errno;
    int error = 0;
    if (!writeAll(fd, bytes)) error = errno ? errno : EIO;
    if (!error && ::fchmod(fd, exists ? (old.st_mode & 07777) : newFileMode()) != 0) error = errno;
    if (!error && ::fsync(fd) != 0) error = errno;
    if (::close(fd) != 0 && !error) error = errno;
    if (!error && ::rename(temp.c_str(), path.c_str()) != 0) error = errno;
    if (error) {
        ::unlink(temp.c_str());
        return error;
    }
    syncFolderOf(path);
    return 0;
}

}  // namespace platform::system
