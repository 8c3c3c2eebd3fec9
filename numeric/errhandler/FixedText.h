#pragma once
// Fixed-length, blank-padded 8-bit text fields of the engine's records.
#include <algorithm>
#include <cstddef>
#include <cstring>
#include <string>
#include <string_view>

namespace orfkv3 {

// Stores UTF-8 text into a field of N bytes: cut at N, never inside a character, the rest
// filled with blanks.
template <std::size_t N>
void set_fixed(char (&field)[N], std::string_view text) {
    std::size_t n = std::min(N, text.size());
    if (n < text.size()) {
        while (n > 0 && (static_cast<unsigned char>(text[n]) & 0xC0) == 0x80) --n;
    }
    std::memcpy(field, text.data(), n);
    std::memset(field + n, ' ', N - n);
}

// The field's text without its trailing blanks.
template <std::size_t N>
std::string_view trimmed(const char (&field)[N]) {
    std::size_t n = N;
    while (n > 0 && field[n - 1] == ' ') --n;
    return std::string_view(field, n);
}

// Trailing blanks removed from any text.
inline std::string_view rtrim(std::string_view text) {
    std::size_t n = text.size();
    while (n > 0 && text[n - 1] == ' ') --n;
    return text.substr(0, n);
}

}  // namespace orfkv3
