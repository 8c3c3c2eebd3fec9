/*
 * Scans leading blanks, sign, digits and fraction by hand and passes just that prefix to strtod,
 * so exponents, hex and "inf" are not read: "1e5" gives 1.
 */
#include "tools/refdb/RefVersion.h"

#include <cmath>
#include <cstdlib>
#include <string>

namespace ovrefdb {

double VersionNumber(std::string_view text) {
    std::size_t i = 0;
    while (i < text.size() && (text[i] == ' ' || text[i] == '\t')) ++i;
    const std::size_t start = i;
    if (i < text.size() && (text[i] == '+' || text[i] == '-')) ++i;
    bool digits = false;
    while (i < text.size() && text[i] >= '0' && text[i] <= '9') ++i, digits = true;
    if (i < text.size() && text[i] == '.') {
        ++i;
        while (i < text.size() && text[i] >= '0' && text[i] <= '9') ++i, digits = true;
    }
    if (!digits) return 0.0;
    const double value = std::strtod(std::string(text.substr(start, i - start)).c_str(), nullptr);
    // A run of digits too long for a double becomes infinity in strtod and counts as 0.
    return std::isfinite(value) ? value : 0.0;
}

}  // namespace ovrefdb
