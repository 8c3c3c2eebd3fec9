/*
 * Reads numbers from file text in two steps: a grammar check decides whether the text is a plain
 * decimal, then std::from_chars converts it. fileWholeNumber builds on that result and adds the
 * whole-number and limit tests. Bad text gives an empty optional rather than an exception.
 */
#include "platform/automation/FileNumber.h"

#include <charconv>
#include <cmath>
#include <string>

namespace platform::automation {
namespace {

bool isDigit(char c) { return c >= '0' && c <= '9'; }
bool isBlank(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; }

// Whether text is exactly a plain decimal number (see fileNumber).
bool isPlainDecimal(std::string_view t) {
    std::size_t i = 0;
    if (i < t.size() && (t[i] == '+' || t[i] == '-')) ++i;
    std::size_t digits = 0;
    while (i < t.size() && isDigit(t[i])) ++i, ++digits;
    if (i < t.size() && t[i] == '.') {
        ++i;
        while (i < t.size() && isDigit(t[i])) ++i, ++digits;
    }
    // Digits on both sides of the point count together, so "5." and ".5" pass while "." and "+"
    // fail.
    if (digits == 0) return false;
    if (i < t.size() && (t[i] == 'e' || t[i] == 'E')) {
        ++i;
        if (i < t.size() && (t[i] == '+' || t[i] == '-')) ++i;
        std::size_t exponentDigits = 0;
        while (i < t.size() && isDigit(t[i])) ++i, ++exponentDigits;
        if (exponentDigits == 0) return false;
    }
    // Text left over, as in "12abc" or "0x1F", fails here.
    return i == t.size();
}

}  // namespace

std::optional<double> fileNumber(std::string_view text) {
    while (!text.empty() && isBlank(text.front())) text.remove_prefix(1);
    while (!text.empty() && isBlank(text.back())) text.remove_suffix(1);
    // from_chars alone would accept "inf", "nan" and a number followed by other text.
    if (!isPlainDecimal(text)) return std::nullopt;
    // from_chars takes a leading "-" but no "+".
    if (text.front() == '+') text.remove_prefix(1);
    double value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    // A value beyond a double is out of range; one too small for it (a negative exponent)
    // reads as zero, as it nearly is.
    if (error == std::errc::result_out_of_range && text.find_first_of("eE") != std::string_view::npos &&
        text[text.find_first_of("eE") + 1] == '-')
        return 0.0;
    if (error != std::errc() || end != text.data() + text.size() || !std::isfinite(value)) return std::nullopt;
    return value;
}

std::optional<int64_t> fileWholeNumber(std::string_view text, int64_t lowest, int64_t highest) {
    const std::optional<double> value = fileNumber(text);
    if (!value || *value != std::floor(*value)) return std::nullopt;
    if (*value < static_cast<double>(lowest) || *value > static_cast<double>(highest)) return std::nullopt;
    const auto whole = static_cast<int64_t>(*value);
    // Large limits lose digits as doubles: a lowest of 9007199254740993 compares as
    // 9007199254740992 above, so the test is repeated on integers.
    if (whole < lowest || whole > highest) return std::nullopt;
    return whole;
}

}  // namespace platform::automation
