#include "platform/system/Trash.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <optional>
#include <string>

#include "platform/system/FileDescriptor.h"
#include "platform/system/UserFolders.h"
#include "platform/system/SystemPath.h"

namespace platform::system {
namespace {

struct TrashFolder {
    std::string root;  // holds files/ and info/
    std::string base;  // Path= is written relative to this ("" for absolute paths)
};

// A folder of the user's own: made here, or already there as a real folder (not a link) that
// the user owns. Trash folders may sit in folders others can write to (a file system's top
// folder), where another user could have made one first to read what is trashed.
bool ensurePrivateFolder(const std::string& path) {
    if (::mkdir(path.c_str(), 0700) == 0) return true;
    struct stat st {};
    return errno == EEXIST && ::lstat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode) && st.st_uid == ::getuid();
}

bool ensureTrashFolder(const std::string& root) {
    return ensurePrivateFolder(root) && ensurePrivateFolder(root + "/files") && ensurePrivateFolder(root + "/info");
}

std::string parentOf(const std::string& path) {
    const auto pos = path.find_last_of('/');
    return pos == 0 || pos == std::string::npos ? std::string("/") : path.substr(0, pos);
}

std::optional<std::string> realFolder(const std::string& path) {
    char buf[PATH_MAX];
    if (::realpath(path.c_str(), buf) == nullptr) return std::nullopt;
    return std::string(buf);
}

// The highest folder above `folder` that is still on device dev: the mount point.
std::string topDirectory(std::string folder, dev_t dev) {
    while (folder != "/") {
        struct stat st {};
        const std::string up = parentOf(folder);
        if (::stat(up.c_str(), &st) != 0 || st.st_dev != dev) break;
        folder = up;
    }
    return folder;
}

std::optional<TrashFolder> trashFor(const std::string& folder, dev_t dev) {
    const std::string home = userDataFolder();
    struct stat homeSt {};
    if (!home.empty() && ensurePrivateFolder(home) && ::stat(home.c_str(), &homeSt) == 0 && homeSt.st_dev == dev) {
        // The home trash serves its own file system; when it cannot be used safely, nothing
        // else on that file system takes its place.
        const std::string root = home + "/Trash";
        struct stat st {};
        if (ensureTrashFolder(root) && ::stat(root.c_str(), &st) == 0 && st.st_dev == dev) return TrashFolder{root, ""};
        return std::nullopt;
    }
    const std::string top = topDirectory(folder, dev);
    const std::string prefix = top == "/" ? "" : top;
    const std::string uid = std::to_string(::getuid());
    struct stat st {};
    const std::string shared = prefix + "/.Trash";
    if (::lstat(shared.c_str(), &st) == 0 && S_ISDIR(st.st_mode) && (st.st_mode & S_ISVTX) && st.st_dev == dev &&
        ensureTrashFolder(shared + "/" + uid))
        return TrashFolder{shared + "/" + uid, top};
    const std::string own = prefix + "/.Trash-" + uid;
    if (ensureTrashFolder(own) && ::lstat(own.c_str(), &st) == 0 && st.st_dev == dev) return TrashFolder{own, top};
    return std::nullopt;
}

std::string deletionDate() {
    const std::time_t now = std::time(nullptr);
    std::tm tm{};
    ::localtime_r(&now, &tm);
    char buf[32];
    std::strftime(buf, sizeof buf, "%Y-%m-%dT%H:%M:%S", &tm);
    return buf;
}

}  // namespace

bool moveToTrash(std::string_view pathIn) {
    std::string path = toSystemPath(pathIn);
    while (path.size() > 1 && path.back() == '/') path.pop_back();
    const std::string name = path.substr(nameStart(path));
    struct stat st {};
    if (name.empty() || name == "." || name == ".." || ::lstat(path.c_str(), &st) != 0) return false;
    const auto folder = realFolder(nameStart(path) == 0 ? "." : path.substr(0, nameStart(path)));
    if (!folder) return false;
    const std::string original = (*folder == "/" ? "" : *folder) + "/" + name;
    const auto trash = trashFor(*folder, st.st_dev);
    if (!trash) return false;

    std::string recorded = original;
    if (!trash->base.empty() && trash->base != "/" && original.rfind(trash->base + "/", 0) == 0)
        recorded = original.substr(trash->base.size() + 1);
    const std::string info =
        "[Trash Info]\nPath=" + percentEncoded(recorded) + "\nDeletionDate=" + deletionDate() + "\n";

    // The .trashinfo file is created exclusively first: it reserves the name in the trash.
    for (int n = 1; n < 10000; ++n) {
        const std::string trashName = n == 1 ? name : name + "." + std::to_string(n);
        const std::string infoPath = trash->root + "/info/" + trashName + ".trashinfo";
        const std::string filesPath = trash->root + "/files/" + trashName;
        struct stat existing {};
        if (::lstat(filesPath.c_str(), &existing) == 0) continue;
        const int fd = ::open(infoPath.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
        if (fd < 0) {
            if (errno == EEXIST) continue;
            return false;
        }
        const bool written = writeAll(fd, info);
        const bool closed = ::close(fd) == 0;
        if (written && closed && ::rename(path.c_str(), filesPath.c_str()) == 0) return true;
        ::unlink(infoPath.c_str());
        return false;
    }
    return false;
}

}  // namespace platform::system
