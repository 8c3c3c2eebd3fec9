#pragma once
// Scratch files: a process's own short-lived copies in its private staging folder, written and
// read back at once and removed after. They replace nothing and are never flushed to disk: a
// crash loses nothing of the user's, and the staging folder goes at the next start.
#include <optional>
#include <string>
#include <string_view>

namespace platform::system {

// Writes bytes as the whole content of the scratch file path (made, or emptied, mode 0600; never
// through a link). Returns 0 on success, else the errno of the failure.
int writeScratchFile(std::string_view path, std::string_view bytes);

// The whole content of a file, read in one go; nothing when it cannot be read.
std::optional<std::string> readWholeFile(std::string_view path);

}  // namespace platform::system
