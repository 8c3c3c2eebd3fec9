#pragma once
// Copying, deleting and making folders, and the long form of a path.
#include <optional>
#include <string>
#include <string_view>

namespace platform::system {

// Copies a file over any existing destination, keeping the source's permissions and
// modification time (a copy counts as unchanged against its source). The destination is
// replaced whole or left as it was: the copy is written beside it and renamed. False when the
// source is not a file, the destination is read-only or a folder, or both name the same file.
bool copyFile(std::string_view source, std::string_view destination);

// Deletes a file. False when it is missing, is a folder, or is read-only (clear the read-only
// bit first), or when the system refuses.
bool deleteFile(std::string_view path);

// Makes one folder (its parent must exist); true when it was made.
bool createFolder(std::string_view path);

// The long form of an existing path. Linux paths have no short forms, so an existing path is
// its own long form; a path that does not exist (or one of whose folders is missing) gives
// nothing.
std::optional<std::string> longPathName(std::string_view path);

}  // namespace platform::system
