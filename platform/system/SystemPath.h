#pragma once
// The suite writes its own relative paths with "\" ("Languages\English.xml"); every function of
// this layer that touches the file system turns them into "/" first.
#include <string>
#include <string_view>

namespace platform::system {

// The path with every "\" replaced by "/".
std::string toSystemPath(std::string_view path);

// The position just after the last "/" or "\" (0 when there is none).
std::size_t nameStart(std::string_view path);

// The path with every byte outside A-Z a-z 0-9 - _ . ~ / written as %XX (URI path form).
std::string percentEncoded(std::string_view path);

// The file: URI of an absolute path.
std::string fileUri(std::string_view absolutePath);

}  // namespace platform::system
