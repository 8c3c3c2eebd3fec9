/*
 * Gives tests a clean place on disk, byte-exact file helpers, and environment changes that undo
 * themselves. ScopedEnv notes a variable's old value before the first change and puts it back in
 * its destructor.
 */
#pragma once
// A fresh folder of the test's own under OV_TEST_TMP, and environment variables set for one
// test and restored afterwards.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <optional>
#include <string>

namespace ovtest {

inline std::filesystem::path freshTestFolder() {
    const char* root = std::getenv("OV_TEST_TMP");
    std::filesystem::path base = root != nullptr ? root : std::filesystem::temp_directory_path() / "ov_system_tests";
    // gtest returns null here when no test is running, so this may be called from a test body or
    // SetUp but not from suite-wide set-up. A second call in one test empties the folder again.
    const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
    std::filesystem::path dir = base / (std::string(info->test_suite_name()) + "." + info->name());
    std::error_code ec;
    // An earlier run may have left the folder without owner rights, and remove_all would then
    // fail. On a first run the folder is missing, and ec takes that error.
    std::filesystem::permissions(dir, std::filesystem::perms::owner_all, std::filesystem::perm_options::add, ec);
    std::filesystem::remove_all(dir, ec);
    std::filesystem::create_directories(dir);
    return dir;
}

inline void writeFile(const std::filesystem::path& p, const std::string& content) {
    std::ofstream out(p, std::ios::binary);
    out << content;
}

// A file that cannot be opened reads as an empty string.
inline std::string readFile(const std::filesystem::path& p) {
    std::ifstream in(p, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

class ScopedEnv {
public:
    ~ScopedEnv() {
        for (const auto& [name, old] : saved_) {
            if (old)
                ::setenv(name.c_str(), old->c_str(), 1);
            else
                ::unsetenv(name.c_str());
        }
    }
    void set(const std::string& name, const std::string& value) {
        remember(name);
        ::setenv(name.c_str(), value.c_str(), 1);
    }
    void unset(const std::string& name) {
        remember(name);
        ::unsetenv(name.c_str());
    }

private:
    void remember(const std::string& name) {
        // Only the first value is the original; a second set of the same name would otherwise save
        // the test's own value.
        if (saved_.count(name)) return;
        const char* v = std::getenv(name.c_str());
        saved_[name] = v ? std::optional<std::string>(v) : std::nullopt;
    }
    std::map<std::string, std::optional<std::string>> saved_;
};

}  // namespace ovtest
