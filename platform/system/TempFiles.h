#pragma once
// Temporary files live in a folder of the user's own: $TMPDIR (or /tmp) followed by
// "ov-<uid>", mode 0700, owned by the user. A folder of that name that another user owns, or
// that is a link, is never used.
#include <string>
#include <string_view>

namespace platform::system {

// The user's temporary folder, made when missing (no trailing separator); empty when it
// cannot be made safely.
std::string userTempFolder();

// Creates a new empty file "<prefix>XXXXXX.tmp" (mode 0600) in the user's temporary folder and
// returns its path; empty when the prefix is not a plain name or the file cannot be made.
std::string createTempFile(std::string_view prefix);

}  // namespace platform::system
