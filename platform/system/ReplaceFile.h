#pragma once
// Replacing a file's whole content without ever losing the previous file, and without leaving
// anything behind when a save is interrupted.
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
// Returns 0 on success, else the errno of the failure (the old file is then left as it was and
// the temporary file is removed). A file-size limit is a failure (EFBIG), never the end of the
// process: the first save sets SIGXFSZ to be ignored when it is at its default.
//
// The temporary file is locked (flock) for as long as it is written; before writing, a save
// removes the temporary files of path that no save holds any more (removeAbandonedReplacements).
//
// With keepReadOnly, an existing file without its owner's write permission (a read-only file)
// is kept as it is and the result is EACCES.
int replaceFileContent(std::string_view path, std::string_view bytes, bool keepReadOnly = false);

// True when fileName is a temporary file name of a save of targetName ("<targetName>.tmpXXXXXX").
bool isReplacementName(std::string_view fileName, std::string_view targetName);

// Removes the temporary files that interrupted saves of path left beside it: names of the
// pattern above, regular files of this user, never through a link, and only those whose lock
// no save holds (a save running in another process keeps its file).
void removeAbandonedReplacements(std::string_view path);

}  // namespace platform::system
