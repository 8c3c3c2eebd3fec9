#pragma once
// The command line a second program instance hands to the running one: each argument in double
// quotes (a double quote inside an argument written twice), separated by blanks. The receiver
// splits such a text into names: a quoted name runs to its closing quote and keeps its blanks;
// outside quotes, names are separated by blanks, so quoted and bare names may be mixed and no
// name keeps a blank at its ends.
#include <string>
#include <string_view>
#include <vector>

#include "shared/utility/Export.h"

namespace ovutillib {

OVUTIL_API std::string QuoteCommandLine(const std::vector<std::string>& arguments);
OVUTIL_API std::vector<std::string> SplitCommandLine(std::string_view commandLine);

// The names of a handed-over text (UTF-16, as the message carries it); none for a text of one
// code unit or less, which only brings the window to the front.
OVUTIL_API std::vector<std::string> HandOverNames(std::u16string_view text);

}  // namespace ovutillib
