#include "platform/registry/HiveFile.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <map>

#include "platform/registry/HiveFormat.h"
#include "platform/system/FileDescriptor.h"
#include "platform/system/ReplaceFile.h"

namespace platform::registry::detail {

using platform::system::FileDescriptor;

namespace {

RegistryError ioError(const std::string& what, const std::filesystem::path& p) {
    return RegistryError(RegistryError::Kind::Io, what + " " + p.string() + ": " + std::strerror(errno));
}

void ensureFolder(const std::filesystem::path& dir) {
    std::error_code ec;
    std::filesystem::create_directories(dir, ec);
    if (ec) throw RegistryError(RegistryError::Kind::Io, "cannot create folder " + dir.string() + ": " + ec.message());
}

}  // namespace

HiveFile& HiveFile::forPath(const std::filesystem::path& file) {
    // Never destroyed: static objects of the programs write the registry from their destructors,
    // which may run after this function's statics would have gone.
    static std::mutex* const mutex = new std::mutex;
    static auto* const files = new std::map<std::filesystem::path, std::unique_ptr<HiveFile>>;
    std::lock_guard lock(*mutex);
    auto& slot = (*files)[file.lexically_normal()];
    if (!slot) slot = std::make_unique<HiveFile>(file.lexically_normal());
    return *slot;
}

HiveFile::HiveFile(std::filesystem::path file) : file_(std::move(file)) {}

HiveFile::Stamp HiveFile::stamp() const {
    struct stat st {};
    if (::stat(file_.c_str(), &st) != 0) {
        if (errno == ENOENT || errno == ENOTDIR) return Stamp{};
        throw ioError("cannot read", file_);
    }
    return Stamp{true,
                 static_cast<unsigned long long>(st.st_dev),
                 static_cast<unsigned long long>(st.st_ino),
                 static_cast<unsigned long long>(st.st_size),
                 static_cast<long long>(st.st_mtim.tv_sec),
                 static_cast<long long>(st.st_mtim.tv_nsec)};
}

std::shared_ptr<const KeyNode> HiveFile::load(const Stamp& s) const {
    if (!s.exists) return std::make_shared<const KeyNode>();
    // Opened without waiting (a FIFO in the hive's place would block for ever); only a regular
    // file is read.
    FileDescriptor fd(::open(file_.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY));
    if (fd.get() < 0) {
        if (errno == ENOENT) return std::make_shared<const KeyNode>();
        throw ioError("cannot open", file_);
    }
    struct stat info {};
    if (::fstat(fd.get(), &info) != 0 || !S_ISREG(info.st_mode))
        throw RegistryError(RegistryError::Kind::BrokenHive,
                            "registry hive " + file_.string() + " is not a regular file");
    if (::fcntl(fd.get(), F_SETFL, 0) != 0) throw ioError("cannot read", file_);
    std::string text;
    char buffer[65536];
    for (;;) {
        ssize_t n = ::read(fd.get(), buffer, sizeof buffer);
        if (n < 0) {
            if (errno == EINTR) continue;
            throw ioError("cannot read", file_);
        }
        if (n == 0) break;
        text.append(buffer, static_cast<std::size_t>(n));
    }
    return std::make_shared<const KeyNode>(parseHive(text, file_.string()));
}

std::shared_ptr<const KeyNode> HiveFile::read() const {
    // The stamp is taken before the file is opened: a file replaced in between is read anew
    // next time, because its stamp then differs from the cached one.
    Stamp s = stamp();
    {
        std::lock_guard lock(mutex_);
        if (cached_ && s == cachedStamp_) return cached_;
    }
    auto tree = load(s);
    std::lock_guard lock(mutex_);
    cachedStamp_ = s;
    cached_ = tree;
    return tree;
}

void HiveFile::write(const KeyNode& root) const {
    if (const int error = platform::system::replaceFileContent(file_.string(), formatHive(root)); error != 0) {
        errno = error;
        throw ioError("cannot replace", file_);
    }
}

void HiveFile::update(const std::function<bool(KeyNode&)>& change) {
    ensureFolder(file_.parent_path());
    std::filesystem::path lockPath = file_;
    lockPath += ".lock";
    FileDescriptor lockFd(::open(lockPath.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600));
    if (lockFd.get() < 0) throw ioError("cannot open", lockPath);
    while (::flock(lockFd.get(), LOCK_EX) != 0) {
        if (errno != EINTR) throw ioError("cannot lock", lockPath);
    }
    // What writers killed before renaming their file left (replaceFileContent also does this).
    platform::system::removeAbandonedReplacements(file_.string());
    // Always the file as it is now, never the cache: another program may have just written it.
    Stamp s = stamp();
    KeyNode tree = *load(s);
    if (!change(tree)) return;
    write(tree);
    std::lock_guard lock(mutex_);
    cached_.reset();
    // The lock is released when lockFd closes.
}

}  // namespace platform::registry::detail
