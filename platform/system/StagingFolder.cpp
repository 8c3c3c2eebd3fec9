#include "platform/system/StagingFolder.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <mutex>
#include <set>
#include <vector>

#include "platform/system/ReplaceFile.h"
#include "platform/system/SystemPath.h"
#include "platform/system/TempFiles.h"

namespace platform::system {

namespace {

constexpr const char* kPrefix = "staging.";
constexpr const char* kLockName = ".lock";
constexpr const char* kNotesName = ".replacing";

struct Folder {
    std::string path;  // ends with "/"
    int lockFd = -1;
    std::set<std::string> noted;
};

// This process's folders by parent; removed when the process ends normally.
struct Folders {
    std::mutex mutex;
    std::map<std::string, Folder> byParent;
    pid_t owner = ::getpid();
};

Folders& folders() {
    // Never destroyed: removal at exit runs from an atexit handler that may come after the
    // static destructors.
    static Folders* const all = new Folders;
    return *all;
}

std::string withSeparator(std::string path) {
    if (!path.empty() && path.back() != '/') path += '/';
    return path;
}

void removeAtExit() {
    Folders& all = folders();
    std::lock_guard lock(all.mutex);
    if (::getpid() != all.owner) return;  // a forked child that staged nothing leaves its parent's alone
    for (auto& [parent, folder] : all.byParent) {
        std::error_code ec;
        std::filesystem::remove_all(folder.path, ec);
        if (folder.lockFd >= 0) ::close(folder.lockFd);
    }
    all.byParent.clear();
}

Folder* folderIn(const std::string& parent) {
    Folders& all = folders();
    if (all.owner != ::getpid()) {
        // A forked child stages in folders of its own; its parent's stay the parent's.
        for (auto& [p, folder] : all.byParent)
            if (folder.lockFd >= 0) ::close(folder.lockFd);
        all.byParent.clear();
        all.owner = ::getpid();
    }
    auto it = all.byParent.find(parent);
    if (it != all.byParent.end()) {
        struct stat st {};
        if (::lstat(it->second.path.c_str(), &st) == 0 && S_ISDIR(st.st_mode)) return &it->second;
        // Removed under it (the parent folder went): a new one is made.
        if (it->second.lockFd >= 0) ::close(it->second.lockFd);
        all.byParent.erase(it);
    }
    std::string pattern = parent + kPrefix + "XXXXXX";
    if (!::mkdtemp(pattern.data())) return nullptr;  // made 0700
    const std::string path = withSeparator(pattern);
    const int fd = ::open((path + kLockName).c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
    if (fd < 0 || ::flock(fd, LOCK_EX | LOCK_NB) != 0) {
        if (fd >= 0) ::close(fd);
        std::error_code ec;
        std::filesystem::remove_all(path, ec);
        return nullptr;
    }
    static const bool registered = std::atexit(&removeAtExit) == 0;
    (void)registered;
    return &(all.byParent[parent] = Folder{path, fd, {}});
}

// Whether a name in parent is a staging folder of this user that no process holds; its lock
// is then held by the caller through fd (closed by the caller).
bool abandoned(int parentFd, const char* name, int& lockFd) {
    struct stat st {};
    if (::fstatat(parentFd, name, &st, AT_SYMLINK_NOFOLLOW) != 0 || !S_ISDIR(st.st_mode) || st.st_uid != ::geteuid())
        return false;
    const int dirFd = ::openat(parentFd, name, O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    if (dirFd < 0) return false;
    lockFd = ::openat(dirFd, kLockName, O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
    ::close(dirFd);
    // A folder without its lock file is one whose process died while making it.
    if (lockFd < 0) return true;
    if (::flock(lockFd, LOCK_EX | LOCK_NB) == 0) return true;
    ::close(lockFd);
    lockFd = -1;
    return false;
}

}  // namespace

std::string stagingFolder(std::string_view parentIn) {
    const std::string parent = withSeparator(toSystemPath(parentIn));
    if (parent.empty()) return {};
    std::lock_guard lock(folders().mutex);
    const Folder* folder = folderIn(parent);
    return folder ? folder->path : std::string();
}

std::string stagingCopyPath(std::string_view parent, std::string_view file) {
    const std::string folder = parent.empty() ? stagingFolder(userTempFolder()) : stagingFolder(parent);
    if (folder.empty()) return {};
    return folder + std::string(file.substr(nameStart(file))) + "1";
}

void StagingCopy::remove() const noexcept {
    if (path_.empty()) return;
    std::error_code ec;
    std::filesystem::remove(path_, ec);
}

void noteReplacement(std::string_view parentIn, std::string_view targetIn) {
    const std::string parent = withSeparator(toSystemPath(parentIn));
    if (parent.empty()) return;
    std::error_code ec;
    const std::string target = std::filesystem::absolute(toSystemPath(targetIn), ec).lexically_normal().string();
    if (ec || target.empty() || target.find('\n') != std::string::npos) return;
    std::lock_guard lock(folders().mutex);
    Folder* folder = folderIn(parent);
    if (!folder || !folder->noted.insert(target).second) return;
    std::ofstream(folder->path + kNotesName, std::ios::app) << target << '\n';
}

void removeAbandonedStaging(std::string_view parentIn) {
    const std::string parent = withSeparator(toSystemPath(parentIn));
    if (parent.empty()) return;
    DIR* dir = ::opendir(parent.c_str());
    if (!dir) return;
    std::vector<std::string> names;
    while (const dirent* entry = ::readdir(dir))
        if (std::string_view(entry->d_name).rfind(kPrefix, 0) == 0) names.emplace_back(entry->d_name);
    const int parentFd = ::dirfd(dir);
    for (const std::string& name : names) {
        int lockFd = -1;
        if (!abandoned(parentFd, name.c_str(), lockFd)) continue;
        const std::string path = parent + name + "/";
        std::ifstream notes(path + kNotesName);
        std::string target;
        while (std::getline(notes, target))
            if (!target.empty()) removeAbandonedReplacements(target);
        std::error_code ec;
        std::filesystem::remove_all(path, ec);  // never follows links inside
        if (lockFd >= 0) ::close(lockFd);
    }
    ::closedir(dir);
}

}  // namespace platform::system
