/*
 * Turns a path or wildcard pattern into file entries. listFolder splits off the last path part: a
 * plain name is queried directly, while a pattern walks the folder and queries just the names that
 * match. Both ways end in entryOf, which filters by kind and fills in the entry.
 */
#include "platform/system/DirectoryListing.h"

#include <dirent.h>
#include <sys/stat.h>

#include <algorithm>
#include <ctime>
#include <memory>
#include <optional>

#include "platform/system/FileAttributes.h"
#include "platform/system/SystemPath.h"
#include "platform/system/Wildcard.h"

namespace platform::system {
namespace {

// stat follows symbolic links, so a link is listed as what it points to, and a dangling one is
// left out. So is an entry deleted between reading the folder and this call.
std::optional<FileEntry> entryOf(const std::string& path, std::string name, ListingKind kind) {
    struct stat st {};
    if (::stat(path.c_str(), &st) != 0) return std::nullopt;
    if (kind == ListingKind::FilesOnly && !S_ISREG(st.st_mode)) return std::nullopt;
    if (!S_ISREG(st.st_mode) && !S_ISDIR(st.st_mode)) return std::nullopt;  // devices, sockets, pipes
    FileEntry e;
    // Must run before name is moved from, since the hidden bit depends on it.
    e.attributes = attributesFromStat(name, st);
    e.name = std::move(name);
    e.size = S_ISREG(st.st_mode) ? static_cast<std::uint64_t>(st.st_size) : 0;
    e.modified = std::chrono::system_clock::time_point(std::chrono::duration_cast<std::chrono::system_clock::duration>(
        std::chrono::seconds(st.st_mtim.tv_sec) + std::chrono::nanoseconds(st.st_mtim.tv_nsec)));
    e.modifiedLocal = localCivilTime(e.modified);
    return e;
}

struct DirCloser {
    void operator()(DIR* d) const { ::closedir(d); }
};

}  // namespace

CivilDateTime localCivilTime(std::chrono::system_clock::time_point t) {
    // Rounds towards the past, so half a second before 1970 gives -1, not 0.
    const std::time_t secs = std::chrono::system_clock::to_time_t(std::chrono::floor<std::chrono::seconds>(t));
    std::tm tm{};
    if (::localtime_r(&secs, &tm) == nullptr) return {};
    return CivilDateTime{tm.tm_year + 1900, tm.tm_mon + 1, tm.tm_mday, tm.tm_hour, tm.tm_min, tm.tm_sec};
}

std::vector<FileEntry> listFolder(std::string_view patternIn, ListingKind kind) {
    const std::string pattern = toSystemPath(patternIn);
    // The folder part keeps its trailing separator, so folder + name below is a complete path. It
    // is empty for a bare pattern, which then reads ".".
    const std::size_t start = nameStart(pattern);
    const std::string namePattern = pattern.substr(start);
    const std::string folder = start == 0 ? std::string() : pattern.substr(0, start);
    std::vector<FileEntry> out;
    if (namePattern.empty() || namePattern == "." || namePattern == "..") return out;

    if (!hasWildcards(namePattern)) {
        if (auto e = entryOf(pattern, namePattern, kind)) out.push_back(std::move(*e));
        return out;
    }
    std::unique_ptr<DIR, DirCloser> dir(::opendir(folder.empty() ? "." : folder.c_str()));
    if (!dir) return out;
    while (const dirent* d = ::readdir(dir.get())) {
        const std::string name = d->d_name;
        if (name == "." || name == ".." || !matchesWildcard(name, namePattern)) continue;
        if (auto e = entryOf(folder + name, name, kind)) out.push_back(std::move(*e));
    }
    // readdir gives no fixed order. The comparison is by bytes, so "B" comes before "a".
    std::sort(out.begin(), out.end(), [](const FileEntry& a, const FileEntry& b) { return a.name < b.name; });
    return out;
}

}  // namespace platform::system
