#pragma once
// Replacing a file's whole content without ever losing the previous file.
#include <string>
#include <string_view>

namespace platform::system {

// The suffix of the temporary file that replaceFileContent writes beside the target
// (the target's name followed by ".tmp" and six random characters); a writer killed
// half-way leaves only such a file behind, never a broken target.
inline constexpr std::string_view kReplacementSuffix = ".tmp";

// Writes bytes as the whole new content of path: into a new private file in the same folder,
// flushed to disk and then renamed over path, so the old file stays whole until the new one is
// complete. An existing file keeps its permission bits; a new one gets 0666 less the umask.
// Returns 0 on success, else the errno of the failure (the old file is then left as it was).
int replaceFileContent(std::string_view path, std::string_view bytes);

}  // namespace platform::system
