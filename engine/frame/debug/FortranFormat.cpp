/*
 * Turns integers, reals and texts into the fixed-width and free-form layouts of the engine's text
 * files. The numeric forms first build their text, then pass it through one shared step that pads
 * it on the left or replaces it with asterisks; NaN and infinities branch off before any digits
 * are made. Free-form records grow by chained calls on one line, and their reals reuse the
 * fixed-width forms and strip the padding.
 */
#include "engine/frame/debug/FortranFormat.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>

namespace orfkv3::debug {

namespace {

std::string fit(std::string body, int w) {
    // A width of zero or less gives an empty text, and testing it first keeps a negative width
    // from becoming a huge size in the casts below.
    if (w <= 0) return {};
    if (static_cast<int>(body.size()) > w) return std::string(static_cast<std::size_t>(w), '*');
    return std::string(static_cast<std::size_t>(w) - body.size(), ' ') + body;
}

// NaN and infinities, as the run time writes them in a field of width w.
std::string non_finite(double value, int w) {
    if (std::isnan(value)) return fit("NaN", w);
    const bool negative = value < 0;
    // The long names need 8 columns, or 9 with the minus sign; -Inf in 3 columns still ends as
    // ***.
    if (w >= (negative ? 9 : 8)) return fit(negative ? "-Infinity" : "Infinity", w);
    return fit(negative ? "-Inf" : "Inf", w);
}

// Drops a "0" that stands directly before the decimal point when the text is one too wide.
std::string without_leading_zero(std::string body, int w) {
    if (static_cast<int>(body.size()) == w + 1) {
        const std::size_t zero = body[0] == '-' ? 1 : 0;
        if (body.size() > zero + 1 && body[zero] == '0' && body[zero + 1] == '.') body.erase(zero, 1);
    }
    return body;
}

}  // namespace

std::string format_i(std::int64_t value, int w) { return fit(std::to_string(value), w); }

std::string format_f(double value, int w, int d) {
    if (!std::isfinite(value)) return non_finite(value, w);
    char buffer[400];
    std::snprintf(buffer, sizeof buffer, "%.*f", d < 0 ? 0 : d, value);
    std::string body(buffer);
    if (d <= 0) body += '.';  // the point is always written
    return fit(without_leading_zero(body, w), w);
}

std::string format_e(double value, int w, int d) {
    if (!std::isfinite(value)) return non_finite(value, w);
    if (d < 1) d = 1;
    std::string digits;
    int exponent = 0;
    if (value == 0.0) {
        digits.assign(static_cast<std::size_t>(d), '0');
    } else {
        // d significant digits, rounded by the C library from the exact binary value.
        char buffer[64];
        // Reading the exponent back from the printed text catches a carry: 99.96 with d = 3 prints
        // as 1.00e+02, which gives the digits 100 and exponent 3, so 0.100E+03.
        std::snprintf(buffer, sizeof buffer, "%.*e", d - 1, std::fabs(value));
        const std::string text(buffer);
        const std::size_t e = text.find('e');
        for (std::size_t i = 0; i < e; ++i)
            if (text[i] != '.') digits += text[i];
        exponent = std::atoi(text.c_str() + e + 1) + 1;  // 0.ddd form: one more
    }
    std::string body = std::signbit(value) ? "-0." : "0.";
    body += digits;
    const int magnitude = std::abs(exponent);
    char tail[16];
    if (magnitude <= 99) std::snprintf(tail, sizeof tail, "E%c%02d", exponent < 0 ? '-' : '+', magnitude);
    else std::snprintf(tail, sizeof tail, "%c%03d", exponent < 0 ? '-' : '+', magnitude);
    body += tail;
    return fit(without_leading_zero(body, w), w);
}

std::string format_a(std::string_view text, int w) {
    if (w <= 0) return {};
    const std::size_t width = static_cast<std::size_t>(w);
    if (text.size() >= width) return std::string(text.substr(0, width));
    return std::string(width - text.size(), ' ') + std::string(text);
}

ListRecord& ListRecord::text(std::string_view text) {
    line_ += text;
    afterNumber_ = false;
    return *this;
}

ListRecord& ListRecord::integer(std::int64_t value) {
    if (afterNumber_) line_ += ' ';
    line_ += std::to_string(value);
    afterNumber_ = true;
    return *this;
}

ListRecord& ListRecord::real(double value, int digits) {
    if (afterNumber_) line_ += ' ';
    std::string body;
    const double magnitude = std::fabs(value);
    if (std::isfinite(value) && (value == 0.0 || (magnitude >= 0.1 && magnitude < std::pow(10.0, digits)))) {
        // Digits before the point: 564.3 has a log10 near 2.75, so whole is 3 and 9 digits leave 6
        // decimals. The width of digits + 3 has room for a sign, the point and a leading zero.
        const int whole = value == 0.0 || magnitude < 1.0 ? 0 : static_cast<int>(std::floor(std::log10(magnitude))) + 1;
        body = format_f(value, digits + 3, std::max(digits - whole, 1));
    } else {
        body = format_e(value, digits + 8, digits);
    }
    line_ += body.substr(std::min(body.find_first_not_of(' '), body.size()));
    afterNumber_ = true;
    return *this;
}

}  // namespace orfkv3::debug
