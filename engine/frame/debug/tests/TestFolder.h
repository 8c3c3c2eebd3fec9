#pragma once
// Short-named folders for the tests, under one folder per test process made with mkdtemp in
// the system temp dir (debug folders must stay well inside 80 characters) and removed at exit.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

namespace orfkv3::debug::test_support {

class TestRoot {
public:
    TestRoot() {
        std::string pattern = (std::filesystem::temp_directory_path() / "ovdbg-XXXXXX").string();
        if (::mkdtemp(pattern.data()) != nullptr) path_ = pattern;
    }
    ~TestRoot() {
        std::error_code ignored;
        if (!path_.empty()) std::filesystem::remove_all(path_, ignored);
    }
    const std::filesystem::path& path() const { return path_; }

private:
    std::filesystem::path path_;
};

inline std::filesystem::path test_folder(const std::string& name) {
    static TestRoot root;
    static int counter = 0;
    std::filesystem::path dir = root.path() / (std::to_string(++counter) + name.substr(0, 1));
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
    return dir;
}

inline std::string read_text(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream out;
    out << in.rdbuf();
    return out.str();
}

}  // namespace orfkv3::debug::test_support
