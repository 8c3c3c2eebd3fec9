#pragma once
// zlib's one-shot compress and uncompress, kept apart from code that names the result codes
// itself (zlib defines them as macros). They return zlib's code.
#include <cstddef>
#include <cstdint>

namespace ovutillib::zlibcall {

// At zlib's compression level (Z_DEFAULT_COMPRESSION is compress's own).
int compressBytes(std::uint8_t* dest, std::size_t* destLen, const std::uint8_t* source, std::size_t sourceLen,
                  int level);
int uncompressBytes(std::uint8_t* dest, std::size_t* destLen, const std::uint8_t* source, std::size_t sourceLen);

}  // namespace ovutillib::zlibcall
