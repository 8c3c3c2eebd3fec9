/*
 * Finds the largest unit that fits, up to EB, then cuts the number to whole hundredths of it with
 * integer arithmetic.
 */
#include "platform/system/ByteSize.h"

namespace platform::system {

std::string formatByteSize(std::uint64_t bytes) {
    static const char* const units[] = {"KB", "MB", "GB", "TB", "PB", "EB"};
    if (bytes < 1024) return std::to_string(bytes) + " bytes";
    int unit = 0;
    unsigned __int128 divisor = 1024;
    while (unit < 5 && bytes >= divisor * 1024) {
        divisor *= 1024;
        ++unit;
    }
    // The product can exceed 64 bits, hence the wider type.
    const auto hundredths = static_cast<std::uint64_t>((static_cast<unsigned __int128>(bytes) * 100) / divisor);
    const std::uint64_t whole = hundredths / 100;
    std::string digits;
    if (whole < 10) {
        // 1075 bytes give 104 hundredths: whole 1, frac 4, so the added zero makes "1.04 KB".
        const std::uint64_t frac = hundredths % 100;
        digits = std::to_string(whole) + "." + (frac < 10 ? "0" : "") + std::to_string(frac);
    } else if (whole < 100) {
        digits = std::to_string(whole) + "." + std::to_string((hundredths / 10) % 10);
    } else {
        digits = std::to_string(whole);
    }
    return digits + " " + units[unit];
}

}  // namespace platform::system
