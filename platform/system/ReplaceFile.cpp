#include "platform/system/ReplaceFile.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <cstdio>
#include <mutex>

#include "platform/system/FileDescriptor.h"
#include "platform/system/SystemPath.h"

namespace platform::system {
namespace {

// How often a save makes a new temporary file when a cleaner removed the one it had just made
// before the save could lock it.
constexpr int kCreateAttempts = 8;

mode_t newFileMode() {
    const mode_t mask = ::umask(0);
    ::umask(mask);
    return static_cast<mode_t>(0666 & ~mask);
}

std::string folderOf(const std::string& path) {
    const std::size_t start = nameStart(path);
    return start == 0 ? std::string(".") : path.substr(0, start);
}

void syncFolderOf(const std::string& path) {
    FileDescriptor dir(::open(folderOf(path).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (dir.valid()) ::fsync(dir.get());
}

// A file-size limit makes write fail with EFBIG instead of ending the process.
void ignoreFileSizeSignal() {
    static std::once_flag once;
    std::call_once(once, [] {
        struct sigaction current {};
        if (::sigaction(SIGXFSZ, nullptr, &current) == 0 && current.sa_handler == SIG_DFL)
            std::signal(SIGXFSZ, SIG_IGN);
    });
}

bool isTemporaryChar(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9'); }

// A new temporary file for path, locked, that still has its name: a cleaner that took it for
// abandoned between its creation and the lock has removed it, and another one is made.
int createLockedTemporary(const std::string& path, std::string& temp, int& error) {
    for (int attempt = 0; attempt < kCreateAttempts; ++attempt) {
        temp = path + std::string(kReplacementSuffix) + "XXXXXX";
        FileDescriptor fd(::mkostemp(temp.data(), O_CLOEXEC));
        if (!fd.valid()) {
            error = errno;
            return -1;
        }
        while (::flock(fd.get(), LOCK_EX) != 0) {
            if (errno != EINTR) {
                error = errno;
                ::unlink(temp.c_str());
                return -1;
            }
        }
        struct stat st {};
        if (::fstat(fd.get(), &st) == 0 && st.st_nlink > 0) return fd.release();
    }
    error = EAGAIN;
    return -1;
}

}  // namespace

bool isReplacementName(std::string_view fileName, std::string_view targetName) {
    const std::size_t prefix = targetName.size() + kReplacementSuffix.size();
    if (targetName.empty() || fileName.size() != prefix + 6) return false;
    if (fileName.substr(0, targetName.size()) != targetName) return false;
    if (fileName.substr(targetName.size(), kReplacementSuffix.size()) != kReplacementSuffix) return false;
    for (char c : fileName.substr(prefix))
        if (!isTemporaryChar(c)) return false;
    return true;
}

void removeAbandonedReplacements(std::string_view pathIn) {
    const std::string path = toSystemPath(pathIn);
    const std::string target = path.substr(nameStart(path));
    if (target.empty()) return;
    FileDescriptor dirFd(::open(folderOf(path).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (!dirFd.valid()) return;
    DIR* dir = ::fdopendir(::dup(dirFd.get()));
    if (dir == nullptr) return;
    const uid_t me = ::geteuid();
    while (const dirent* entry = ::readdir(dir)) {
        const char* name = entry->d_name;
        if (!isReplacementName(name, target)) continue;
        // Never through a link, never blocking on something that is not a file.
        FileDescriptor fd(::openat(dirFd.get(), name, O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC));
        if (!fd.valid()) continue;
        struct stat opened {};
        if (::fstat(fd.get(), &opened) != 0 || !S_ISREG(opened.st_mode) || opened.st_uid != me) continue;
        // A save that is writing the file holds its lock; a save that ended without renaming it
        // (killed, or its machine stopped) holds nothing.
        if (::flock(fd.get(), LOCK_EX | LOCK_NB) != 0) continue;
        // Removed only while the name still names the file that was locked: a save that has
        // just renamed it over the target has taken the name away.
        struct stat named {};
        if (::fstatat(dirFd.get(), name, &named, AT_SYMLINK_NOFOLLOW) == 0 && named.st_dev == opened.st_dev &&
            named.st_ino == opened.st_ino)
            ::unlinkat(dirFd.get(), name, 0);
    }
    ::closedir(dir);
}

int replaceFileContent(std::string_view pathIn, std::string_view bytes, bool keepReadOnly) {
    const std::string path = toSystemPath(pathIn);
    if (path.empty()) return ENOENT;
    ignoreFileSizeSignal();
    struct stat old {};
    const bool exists = ::stat(path.c_str(), &old) == 0;
    if (exists && !S_ISREG(old.st_mode)) return EISDIR;
    if (exists && keepReadOnly && (old.st_mode & S_IWUSR) == 0) return EACCES;

    removeAbandonedReplacements(path);
    std::string temp;
    int error = 0;
    FileDescriptor fd(createLockedTemporary(path, temp, error));
    if (!fd.valid()) return error;
    if (!writeAll(fd.get(), bytes)) error = errno ? errno : EIO;
    if (!error && ::fchmod(fd.get(), exists ? (old.st_mode & 07777) : newFileMode()) != 0) error = errno;
    if (!error && ::fsync(fd.get()) != 0) error = errno;
    // A file made read-only while the new content was written is kept as well.
    struct stat now {};
    if (!error && keepReadOnly && ::stat(path.c_str(), &now) == 0 && (now.st_mode & S_IWUSR) == 0) error = EACCES;
    // The lock is held until the file has its new name, so no cleaner takes it for abandoned.
    if (!error && ::rename(temp.c_str(), path.c_str()) != 0) error = errno;
    if (error) {
        ::unlink(temp.c_str());
        return error;
    }
    fd.close();
    syncFolderOf(path);
    return 0;
}

}  // namespace platform::system
