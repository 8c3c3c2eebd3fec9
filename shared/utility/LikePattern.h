#pragma once
// The pattern match of window captions: "*" any run of characters, "?" any one character, "#"
// any one digit, "[list]" one character of the list (ranges "a-z", "[!list]" none of them);
// case-sensitive, on whole texts.
#include <QString>

#include "shared/utility/Export.h"

namespace ovutillib {

OVUTIL_API bool LikeMatch(const QString& text, const QString& pattern);

}  // namespace ovutillib
