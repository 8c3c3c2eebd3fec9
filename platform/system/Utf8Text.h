#pragma once
// UTF-8 sequences, and the reading of text files of the older formats: a file is taken as UTF-8
// when it is valid UTF-8, else as Windows-1252, and given back as UTF-8 either way.
#include <cstddef>
#include <string>
#include <string_view>

namespace platform::system {

// The length of the well-formed UTF-8 sequence at the start of text and its code point; 0 when
// the bytes there are not one (overlong forms, surrogates and an empty text included).
std::size_t utf8Sequence(std::string_view text, char32_t& codePoint);

// True when every byte of the text belongs to a well-formed UTF-8 sequence.
bool isValidUtf8(std::string_view text);

// The text of a Windows-1252 byte string as UTF-8. The five bytes that code page leaves
// undefined (0x81, 0x8D, 0x8F, 0x90, 0x9D) become `undefined`, or without one the control
// characters of the same number.
std::string windows1252ToUtf8(std::string_view bytes, char32_t undefined = 0);

// The content of an older text file as UTF-8: unchanged when valid UTF-8, else read as
// Windows-1252.
std::string legacyTextToUtf8(std::string_view bytes);

}  // namespace platform::system
