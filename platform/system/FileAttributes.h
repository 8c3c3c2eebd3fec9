#pragma once
// File attribute bits as the suite reads and writes them. On Linux: read-only is a file whose
// owner may not write it, hidden a name that starts with ".", directory a folder; a plain file
// with none of these reports Normal. System is never reported.
#include <cstdint>
#include <string_view>

struct stat;

namespace platform::system {

namespace attributes {
inline constexpr int32_t ReadOnly = 1;
inline constexpr int32_t Hidden = 2;
inline constexpr int32_t System = 4;
inline constexpr int32_t Directory = 16;
inline constexpr int32_t Archive = 32;
inline constexpr int32_t Normal = 128;
}  // namespace attributes

// The attribute bits of the file or folder; -1 when it does not exist or cannot be queried.
int32_t fileAttributes(std::string_view path);

// Applies the read-only bit (removing every write permission, or giving the owner write
// permission back); the other bits cannot be changed and are ignored. Folders keep their
// permissions, since read-only does not protect a folder. False when the path is missing or
// its permissions cannot be changed.
bool setFileAttributes(std::string_view path, int32_t bits);

// The attribute bits of a queried entry whose own name (last path part) is name.
int32_t attributesFromStat(std::string_view name, const struct ::stat& st);

}  // namespace platform::system
