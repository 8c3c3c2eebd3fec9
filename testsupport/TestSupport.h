#pragma once
// What the suite's tests share: private temporary folders, paths of the source tree's fixtures,
// whole-file reads and writes, and environment variables set for one test.
//
// ov_test gives every test binary OV_TEST_TMP (a folder of its own in the build tree) and
// OV_SOURCE_DIR; run by hand, a test falls back to a private mkdtemp folder and the current folder.
#include <filesystem>
#include <map>
#include <optional>
#include <string>

namespace ovtest {

// The binary's temporary root: OV_TEST_TMP (created when missing), else a folder made with
// mkdtemp in the system temp folder and removed when the process ends.
std::filesystem::path tempRoot();

// An empty folder of that name under tempRoot() (whatever was there before is removed).
std::filesystem::path freshFolder(const std::string& name);
// An empty folder of the running test's own: "<suite>.<test>" under tempRoot().
std::filesystem::path freshTestFolder();
// An empty folder with a short path (for fields of fixed length), under a mkdtemp folder in the
// system temp folder that is removed when the process ends; tag names it for a reader.
std::filesystem::path shortFolder(const std::string& tag);

// A path in the source tree (a fixture): below OV_SOURCE_DIR, or the current folder.
std::filesystem::path sourcePath(const std::string& relative);

std::string readFile(const std::filesystem::path& path);
void writeFile(const std::filesystem::path& path, const std::string& bytes);

// A file as its user sees it: what it holds, which file it is (its inode) and its mode; all
// zero and empty for a file that is not there.
struct FileState {
    std::string content;
    unsigned long long inode = 0;
    unsigned mode = 0;
    bool operator==(const FileState&) const = default;
};
FileState fileState(const std::filesystem::path& path);

// Environment variables set (or unset) for the object's lifetime; the old values come back.
class ScopedEnv {
public:
    ScopedEnv() = default;
    ScopedEnv(const ScopedEnv&) = delete;
    ScopedEnv& operator=(const ScopedEnv&) = delete;
    ~ScopedEnv();
    void set(const std::string& name, const std::string& value);
    void unset(const std::string& name);

private:
    void remember(const std::string& name);
    std::map<std::string, std::optional<std::string>> saved_;
};

// New strategies are built on the day `isoDay` ("2025-07-15") names for the object's lifetime, in
// place of the day every test has (ov_test sets OV_CONSTRUCTION_DATE to a day in December); a test
// whose claim follows the day's weather runs on the days it names with it.
class ConstructionDay {
public:
    explicit ConstructionDay(const std::string& isoDay) { env_.set("OV_CONSTRUCTION_DATE", isoDay); }

private:
    ScopedEnv env_;
};
// A summer and a winter day for tests that check the analyses in both seasons.
inline constexpr const char* kSummerDay = "2025-07-15";
inline constexpr const char* kWinterDay = "2025-12-09";

}  // namespace ovtest
