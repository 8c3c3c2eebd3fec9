#pragma once
// Folder listings: a folder followed by a name or a wildcard pattern ("data/*.xml",
// "Languages\English.xml"). Without wildcards the listing holds the named entry itself when it
// exists; a pattern that ends in a separator names no entry. "." and ".." are never listed.
#include <chrono>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "platform/system/RegionalSettings.h"

namespace platform::system {

struct FileEntry {
    std::string name;        // the entry's own name, without its folder
    int32_t attributes = 0;  // as fileAttributes reports them
    std::uint64_t size = 0;  // bytes (0 for folders)
    std::chrono::system_clock::time_point modified;
    CivilDateTime modifiedLocal;  // the modification time in local time, whole seconds
};

enum class ListingKind { FilesOnly, FilesAndFolders };

// The matching entries, sorted by name; empty when nothing matches or the folder cannot be read.
std::vector<FileEntry> listFolder(std::string_view pattern, ListingKind kind = ListingKind::FilesOnly);

// The modification time as a local calendar time.
CivilDateTime localCivilTime(std::chrono::system_clock::time_point t);

}  // namespace platform::system
