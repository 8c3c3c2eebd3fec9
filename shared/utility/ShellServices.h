#pragma once
// Shell services the file library needs that the system layer does not offer (yet): the
// desktop's recent-documents list, the file manager's properties window, the system's own
// folders, and replacing a file's bytes without losing the old file on failure.
#include <string>
#include <string_view>

namespace ovutillib::shell {

// Adds an existing file to the desktop's recently-used list ($XDG_DATA_HOME/recently-used.xbel,
// the freedesktop bookmark file), or marks it visited when it is listed. False when nothing was
// written.
bool addRecentDocument(std::string_view path);

// Asks the desktop's file manager (the freedesktop FileManager1 service, through dbus-send) to
// show the properties of a file; false when the request could not be sent.
bool showFileProperties(std::string_view path);

// The system's own folder ("/usr") and the folder of its shared libraries (the one that holds
// the C library), without trailing separator; empty when unknown.
std::string systemRootFolder();
std::string systemLibraryFolder();

// Writes bytes as the file's whole new content (platform::system::replaceFileContent), so a
// failure leaves the old file as it was. A link is followed. False when the file exists but is read-only or may not be written, or on
// any failure.
bool replaceFileContent(std::string_view path, std::string_view bytes);

}  // namespace ovutillib::shell
