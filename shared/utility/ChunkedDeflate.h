#pragma once
// One zlib stream of a large input made on a few threads: the input is cut into chunks, each
// chunk is deflated on its own with the 32 KB before it as its dictionary and ended on a byte
// boundary (all but the last, which ends the stream), and the chunks are joined under one zlib
// header and the whole input's Adler-32. Any zlib reader reads it; the bytes depend on the
// input, the level and the chunk length, never on how many threads ran.
#include <cstddef>
#include <cstdint>

#include "shared/utility/Export.h"

namespace ovutillib::zlibcall {

// At most this many threads work on one input (the calling one among them).
inline constexpr unsigned kMostThreads = 4;

// Compresses source into dest (capacity *destLen, set to the stream's length) at zlib's level
// (1 to 9, or -1 for zlib's default) in chunks of chunkBytes (the last one shorter) with up to
// `threads` threads, all ended before it returns. zlib's code: Z_BUF_ERROR when dest is too
// small, Z_MEM_ERROR when memory runs out, Z_STREAM_ERROR for a level zlib refuses. Exported for
// the tests, which call it at every size.
OVUTIL_API int compressInChunks(std::uint8_t* dest, std::size_t* destLen, const std::uint8_t* source,
                                std::size_t sourceLen, int level, std::size_t chunkBytes, unsigned threads);

}  // namespace ovutillib::zlibcall
