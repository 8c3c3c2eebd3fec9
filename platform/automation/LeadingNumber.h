#pragma once
// The number a text starts with, as a whole number for a count typed by the user.
#include <cstdint>
#include <string_view>

namespace platform::automation {

// Val of the text as a whole number: halves to the even neighbour, limited to the Long range;
// a text without a leading number (or one not finite) gives 0.
int32_t ValToLong(std::string_view text);

}  // namespace platform::automation
