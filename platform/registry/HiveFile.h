#pragma once
// One hive file on disk: read (cached until the file changes) and changed under an exclusive
// lock of "<file>.lock", re-reading the file, applying the change and writing a temporary file
// in the same folder that is flushed and renamed over the hive.
#include <filesystem>
#include <functional>
#include <memory>
#include <mutex>

#include "platform/registry/KeyTree.h"

namespace platform::registry::detail {

class HiveFile {
public:
    // The one object per file path in this process.
    static HiveFile& forPath(const std::filesystem::path& file);

    explicit HiveFile(std::filesystem::path file);

    // The hive's contents now (an empty tree when the file does not exist).
    std::shared_ptr<const KeyNode> read() const;

    // Runs `change` on the freshly read contents under the lock; writes when it returns true.
    void update(const std::function<bool(KeyNode&)>& change);

    const std::filesystem::path& path() const noexcept { return file_; }

private:
    struct Stamp {
        bool exists = false;
        unsigned long long dev = 0, ino = 0, size = 0;
        long long mtimeSec = 0, mtimeNsec = 0;
        bool operator==(const Stamp&) const = default;
    };
    Stamp stamp() const;
    std::shared_ptr<const KeyNode> load(const Stamp& s) const;
    void write(const KeyNode& root) const;

    std::filesystem::path file_;
    mutable std::mutex mutex_;
    mutable Stamp cachedStamp_;
    mutable std::shared_ptr<const KeyNode> cached_;
};

}  // namespace platform::registry::detail
