#pragma once
// The text rules of paths, names and extensions that the file library's members follow. They
// touch no file: "\" and "/" both count as separators, as the suite's own paths use "\".
#include <cstdint>
#include <string>
#include <string_view>

#include "shared/utility/Export.h"

namespace ovutillib::pathtext {

// The text before the first NUL; the whole text when it holds none.
OVUTIL_API std::string TrimNull(std::string_view s);
// Appends "/" when the text holds a "/" and ends in neither separator; otherwise "\" unless it
// ends in "\". An empty text becomes "\".
OVUTIL_API std::string AddDirSep(std::string_view path);
// The text after the last "\" and after the last "/".
OVUTIL_API std::string GetNoPath(std::string_view fileName);
// The folder with its trailing separator; empty for a bare name.
OVUTIL_API std::string GetPath(std::string_view fileName);
// The parent folder by the library's rule (a drive "C:" becomes "C:\", a bare name gets "\").
OVUTIL_API std::string UpFolder(std::string_view path);
// Replaces the extension (the text after the last ".") with ext, or appends "." and ext.
OVUTIL_API std::string EnsureFileExt(std::string_view file, std::string_view ext);
// The text after the last "." (a point in a folder name counts); empty without a point.
OVUTIL_API std::string GetFileExt(std::string_view file);
// The text before the last "." (after GetNoPath with removePath); empty without a point.
OVUTIL_API std::string GetFileNoExt(std::string_view file, bool removePath);
// The largest 1-based position of any of \ / : * ? " < > | in the name; 0 when none occurs.
OVUTIL_API int32_t CheckValidFileName(std::string_view fileName);

// The text without leading and trailing spaces.
OVUTIL_API std::string trimSpaces(std::string_view s);

}  // namespace ovutillib::pathtext
