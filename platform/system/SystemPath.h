#pragma once
// The suite writes its own relative paths with "\" ("Languages\English.xml"); every function of
// this layer that touches the file system turns them into "/" first.
#include <string>
#include <string_view>

namespace platform::system {

// The path with every "\" replaced by "/".
std::string toSystemPath(std::string_view path);

// The program a relative name like "Vanto\ovvanto1.exe" stands for below `folder` (a folder
// ending with a separator): the first that exists of the name as written, the name without
// ".exe" in its sub-folder, and the name without ".exe" in `folder` itself (where this system
// installs the suite's programs side by side). When none exists, the name as written, in this
// system's form, so that the caller can say which file is missing.
std::string programPath(std::string_view folder, std::string_view relative);

// The position just after the last "/" or "\" (0 when there is none).
std::size_t nameStart(std::string_view path);

// The path with every byte outside A-Z a-z 0-9 - _ . ~ / written as %XX (URI path form).
std::string percentEncoded(std::string_view path);

// The file: URI of an absolute path.
std::string fileUri(std::string_view absolutePath);

}  // namespace platform::system
