#pragma once
// zlib's one-shot compress and uncompress, kept apart from code that names the result codes
// itself (zlib defines them as macros). They return zlib's code.
#include <cstddef>
#include <cstdint>

namespace ovutillib::zlibcall {

int compressBytes(std::uint8_t* dest, std::size_t* destLen, const std::uint8_t* source, std::size_t sourceLen);
int uncompressBytes(std::uint8_t* dest, std::size_t* destLen, const std::uint8_t* source, std::size_t sourceLen);

}  // namespace ovutillib::zlibcall
