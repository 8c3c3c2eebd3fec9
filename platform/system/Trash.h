#pragma once
// Deleting to the recycle bin: the freedesktop trash. A file (or folder) on the home trash's
// file system goes to $XDG_DATA_HOME/Trash; one on another file system goes to that file
// system's $topdir/.Trash/$uid (when .Trash is a sticky folder, not a link) or
// $topdir/.Trash-$uid. Each trashed entry gets its .trashinfo with the original path and the
// deletion date; the entry is moved, never copied.
#include <string_view>

namespace platform::system {

// True when the entry was moved into a trash folder; false (nothing changed) otherwise.
bool moveToTrash(std::string_view path);

}  // namespace platform::system
