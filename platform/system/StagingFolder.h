#pragma once
// The private folder in which a process stages its temporary copies (a container's unpacked
// project, a climate file's database): made on first use inside a parent folder (mode 0700,
// "staging.XXXXXX"), locked for as long as the process runs and removed when it ends. A process
// that is killed leaves its folder unlocked; the next start removes it with what it holds.
//
// The folder also notes the files that the process replaces (replaceFileContent), so that the
// temporary files a killed save left beside them are removed with the folder.
#include <string>
#include <utility>
#include <string_view>

namespace platform::system {

// The process's staging folder inside parent, ending with "/"; made (with its lock) when this
// process has none there yet. Empty when it cannot be made.
std::string stagingFolder(std::string_view parent);

// The path of the staging copy of a file: in the process's staging folder inside parent (the
// user's temporary folder when parent is empty), the file's name followed by "1". Empty when no
// staging folder can be made.
std::string stagingCopyPath(std::string_view parent, std::string_view file);

// A staging copy that is removed when this object ends, whatever happened meanwhile.
class StagingCopy {
public:
    explicit StagingCopy(std::string path) : path_(std::move(path)) {}
    ~StagingCopy() { remove(); }
    StagingCopy(const StagingCopy&) = delete;
    StagingCopy& operator=(const StagingCopy&) = delete;
    const std::string& path() const noexcept { return path_; }
    void remove() const noexcept;

private:
    std::string path_;
};

// Notes a file that this process is about to replace, in the staging folder inside parent.
void noteReplacement(std::string_view parent, std::string_view target);

// Removes the staging folders inside parent that no running process holds, with their files,
// and the temporary files of the replacements they noted (replaceFileContent's own rules: this
// user's regular files that no save holds). Only folders of this user, never through a link.
void removeAbandonedStaging(std::string_view parent);

}  // namespace platform::system
