/*
 * Gives tests folders that start empty, whole-file access and an environment that can be put back.
 * Requests for a fresh or short folder go through emptyFolder, which clears what was there before
 * creating it. The parent is the folder named by the environment, which outlives the process, or a
 * static PrivateRoot, made on first use and deleted at exit. ScopedEnv notes each variable's value
 * before its first change and restores it on destruction.
 */
#include "testsupport/TestSupport.h"

#include <gtest/gtest.h>
#include <stdlib.h>
#include <sys/stat.h>

#include <cstdlib>
#include <fstream>
#include <iterator>
#include <stdexcept>

namespace ovtest {

namespace fs = std::filesystem;

namespace {

// A folder made with mkdtemp in the system temp folder, removed with everything in it at exit.
class PrivateRoot {
public:
    explicit PrivateRoot(const char* prefix) {
        std::string pattern = (fs::temp_directory_path() / (std::string(prefix) + "XXXXXX")).string();
        // mkdtemp overwrites the six X characters in place, so it needs a writable buffer, and
        // pattern then holds the real path.
        if (::mkdtemp(pattern.data()) == nullptr) throw std::runtime_error("mkdtemp failed for " + pattern);
        path_ = pattern;
    }
    ~PrivateRoot() {
        std::error_code ignored;
        fs::remove_all(path_, ignored);
    }
    const fs::path& path() const { return path_; }

private:
    fs::path path_;
};

// Removes a folder even where a test took away its own permissions.
void removeAll(const fs::path& dir) {
    std::error_code ec;
    // Looks at the link itself, so a link whose target is gone still counts as present and is
    // removed.
    if (!fs::exists(fs::symlink_status(dir, ec))) return;
    for (auto it = fs::recursive_directory_iterator(dir, fs::directory_options::skip_permission_denied, ec);
         !ec && it != fs::recursive_directory_iterator(); it.increment(ec)) {
        // The rights are added while the directory is the current entry, and increment opens it
        // only afterwards. Links are left out because the change would reach their target, perhaps
        // outside this folder.
        if (it->is_directory(ec) && !it->is_symlink(ec))
            fs::permissions(it->path(), fs::perms::owner_all, fs::perm_options::add, ec);
    }
    fs::permissions(dir, fs::perms::owner_all, fs::perm_options::add, ec);
    fs::remove_all(dir, ec);
}

fs::path emptyFolder(const fs::path& dir) {
    removeAll(dir);
    fs::create_directories(dir);
    return dir;
}

}  // namespace

fs::path tempRoot() {
    const char* root = std::getenv("OV_TEST_TMP");
    if (root != nullptr && *root != '\0') {
        fs::create_directories(root);
        return root;
    }
    static PrivateRoot privateRoot("ovtest-");
    return privateRoot.path();
}

fs::path freshFolder(const std::string& name) { return emptyFolder(tempRoot() / name); }

fs::path freshTestFolder() {
    const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
    std::string name = info != nullptr ? std::string(info->test_suite_name()) + "." + info->name() : "no-test";
    // Parameterized tests have slashes in their names. "Sizes/Zip.Works/0" becomes
    // "Sizes_Zip.Works_0", one folder and not three levels.
    for (char& c : name)
        if (c == '/') c = '_';
    return freshFolder(name);
}

fs::path shortFolder(const std::string& tag) {
    static PrivateRoot root("ovt-");
    static int counter = 0;
    // The counter keeps folders with equal tags apart: "engine" gives "1e" on the first call and
    // "2e" on the next.
    return emptyFolder(root.path() / (std::to_string(++counter) + tag.substr(0, 1)));
}

fs::path sourcePath(const std::string& relative) {
    const char* source = std::getenv("OV_SOURCE_DIR");
    return fs::path(source != nullptr && *source != '\0' ? source : ".") / relative;
}

// A file that can't be opened reads as an empty string, the same as an empty file.
std::string readFile(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

FileState fileState(const fs::path& path) {
    struct stat st {};
    if (::stat(path.c_str(), &st) != 0) return {};
    return {readFile(path), static_cast<unsigned long long>(st.st_ino), static_cast<unsigned>(st.st_mode)};
}

void writeFile(const fs::path& path, const std::string& bytes) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << bytes;
}

ScopedEnv::~ScopedEnv() {
    for (const auto& [name, old] : saved_) {
        if (old) ::setenv(name.c_str(), old->c_str(), 1);
        else ::unsetenv(name.c_str());
    }
}

void ScopedEnv::set(const std::string& name, const std::string& value) {
    remember(name);
    ::setenv(name.c_str(), value.c_str(), 1);
}

void ScopedEnv::unset(const std::string& name) {
    remember(name);
    ::unsetenv(name.c_str());
}

void ScopedEnv::remember(const std::string& name) {
    // Only the first change counts. After set("A", "1") and set("A", "2"), a second record would
    // take "1" for the old value.
    if (saved_.count(name)) return;
    const char* v = std::getenv(name.c_str());
    // The text is copied because a later setenv may invalidate getenv's pointer; nullopt marks a
    // variable to unset again.
    saved_[name] = v ? std::optional<std::string>(v) : std::nullopt;
}

}  // namespace ovtest
