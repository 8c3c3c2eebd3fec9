#pragma once
// Database versions as the viewer compares them: the decimal number at the start of the text
// ("3", "3.5", "4 beta"); an empty or non-numeric text counts as 0.
#include <string_view>

namespace ovrefdb {

double VersionNumber(std::string_view text);

}  // namespace ovrefdb
