#pragma once
// Short byte-size texts: "532 bytes", "1.20 KB", "22.9 KB", "2.28 MB". Three significant
// digits, cut (not rounded), with the unit that keeps the number below 1024.
#include <cstdint>
#include <string>

namespace platform::system {

std::string formatByteSize(std::uint64_t bytes);

}  // namespace platform::system
