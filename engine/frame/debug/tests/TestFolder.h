#pragma once
// Short-named folders for the engine's tests (debug folders must stay well inside 80
// characters), removed at exit.
#include <filesystem>
#include <string>

#include "testsupport/TestSupport.h"

namespace orfkv3::debug::test_support {

inline std::filesystem::path test_folder(const std::string& name) { return ovtest::shortFolder(name); }

inline std::string read_text(const std::filesystem::path& path) { return ovtest::readFile(path); }

}  // namespace orfkv3::debug::test_support
