/*
 * Copies, deletes and creates files and folders, converting each path first and reporting failure
 * through the return value. A copy is built in a temporary file and renamed into place, so the
 * destination name shows either the old content or the complete new one.
 */
#include "platform/system/FileOperations.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

#include "platform/system/FileDescriptor.h"
#include "platform/system/SystemPath.h"

namespace platform::system {
namespace {

bool copyBytes(int from, int to) {
    char buf[65536];
    for (;;) {
        const ssize_t n = ::read(from, buf, sizeof buf);
        if (n == 0) return true;
        if (n < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        if (!writeAll(to, std::string_view(buf, static_cast<std::size_t>(n)))) return false;
    }
}

}  // namespace

bool copyFile(std::string_view sourceIn, std::string_view destinationIn) {
    const std::string source = toSystemPath(sourceIn);
    const std::string destination = toSystemPath(destinationIn);
    if (source.empty() || destination.empty()) return false;
    FileDescriptor in(::open(source.c_str(), O_RDONLY | O_CLOEXEC));
    struct stat src {};
    // Queries the open descriptor, so the check applies to the very file that is read.
    if (in.get() < 0 || ::fstat(in.get(), &src) != 0 || !S_ISREG(src.st_mode)) return false;

    struct stat dst {};
    if (::stat(destination.c_str(), &dst) == 0) {
        // rename needs no write permission on the file it replaces, so a read-only destination has
        // to be refused here.
        if (!S_ISREG(dst.st_mode) || (dst.st_mode & S_IWUSR) == 0) return false;
        if (dst.st_dev == src.st_dev && dst.st_ino == src.st_ino) return false;
    }

    const std::size_t start = nameStart(destination);
    // "out/a.txt" gives "out/.a.txt.copy-XXXXXX", whose last six characters mkostemp fills in.
    // Sharing the folder keeps the rename within one file system.
    std::string temp = destination.substr(0, start) + "." + destination.substr(start) + ".copy-XXXXXX";
    FileDescriptor out(::mkostemp(temp.data(), O_CLOEXEC));
    if (out.get() < 0) return false;
    const timespec times[2] = {src.st_atim, src.st_mtim};
    // The times are set last, because writing changes them. The mode is set explicitly since
    // mkostemp creates the file for its owner alone.
    const bool written = copyBytes(in.get(), out.get()) && ::fsync(out.get()) == 0 &&
                         ::fchmod(out.get(), src.st_mode & 07777) == 0 && ::futimens(out.get(), times) == 0;
    // close comes first so that it runs even after a failed write.
    if (!out.close() || !written || ::rename(temp.c_str(), destination.c_str()) != 0) {
        ::unlink(temp.c_str());
        return false;
    }
    return true;
}

bool deleteFile(std::string_view pathIn) {
    const std::string path = toSystemPath(pathIn);
    struct stat st {};
    // lstat looks at a link itself, so the link is deleted and not its target.
    if (path.empty() || ::lstat(path.c_str(), &st) != 0 || S_ISDIR(st.st_mode)) return false;
    if (!S_ISLNK(st.st_mode) && (st.st_mode & S_IWUSR) == 0) return false;
    return ::unlink(path.c_str()) == 0;
}

bool createFolder(std::string_view pathIn) {
    const std::string path = toSystemPath(pathIn);
    // The parent must exist, and a folder that already exists gives false.
    return !path.empty() && ::mkdir(path.c_str(), 0777) == 0;
}

std::optional<std::string> longPathName(std::string_view pathIn) {
    std::string path = toSystemPath(pathIn);
    struct stat st {};
    if (path.empty() || ::stat(path.c_str(), &st) != 0) return std::nullopt;
    return path;
}

}  // namespace platform::system
