#include "shared/utility/ZlibOneShot.h"

#include <zlib.h>

#include <limits>
#include <thread>

#include "shared/utility/ChunkedDeflate.h"

namespace ovutillib::zlibcall {
namespace {

// The codes the compression class names, pinned to zlib's own.
static_assert(Z_OK == 0 && Z_STREAM_END == 1 && Z_NEED_DICT == 2 && Z_ERRNO == -1 && Z_STREAM_ERROR == -2 &&
              Z_DATA_ERROR == -3 && Z_MEM_ERROR == -4 && Z_BUF_ERROR == -5 && Z_VERSION_ERROR == -6);
// And the levels it names.
static_assert(Z_DEFAULT_COMPRESSION == -1 && Z_BEST_SPEED == 1);

bool fits(std::size_t n) { return n <= std::numeric_limits<uLong>::max(); }

// Inputs from this length on are compressed in chunks on a few threads (a project's XML is 0.5
// to 6 MB); shorter ones in one piece, where starting threads does not pay. Level 0 only copies.
constexpr std::size_t kChunkedFrom = std::size_t{256} * 1024;
// Chunks of at most this length, as many as a multiple of the threads so that each has as much
// to do; the length depends on the input's length only, so the bytes do not depend on how many
// threads run (a machine of one core compresses in one piece).
constexpr std::size_t kLongestChunk = std::size_t{1024} * 1024;

bool compressesInChunks(std::size_t sourceLen, int level, unsigned threads) {
    return threads > 1 && sourceLen >= kChunkedFrom && level != Z_NO_COMPRESSION && level >= Z_DEFAULT_COMPRESSION &&
           level <= Z_BEST_COMPRESSION;
}

std::size_t chunkLengthFor(std::size_t sourceLen) {
    constexpr std::size_t kPerRound = kMostThreads * kLongestChunk;
    const std::size_t pieces = kMostThreads * ((sourceLen + kPerRound - 1) / kPerRound);
    return (sourceLen + pieces - 1) / pieces;
}

}  // namespace

int compressBytes(std::uint8_t* dest, std::size_t* destLen, const std::uint8_t* source, std::size_t sourceLen,
                  int level) {
    if (!fits(*destLen) || !fits(sourceLen)) return Z_BUF_ERROR;
    if (const unsigned threads = std::thread::hardware_concurrency(); compressesInChunks(sourceLen, level, threads))
        return compressInChunks(dest, destLen, source, sourceLen, level, chunkLengthFor(sourceLen), threads);
    uLongf out = static_cast<uLongf>(*destLen);
    const int rc = ::compress2(dest, &out, source, static_cast<uLong>(sourceLen), level);
    *destLen = out;
    return rc;
}

int uncompressBytes(std::uint8_t* dest, std::size_t* destLen, const std::uint8_t* source, std::size_t sourceLen) {
    if (!fits(*destLen) || !fits(sourceLen)) return Z_BUF_ERROR;
    uLongf out = static_cast<uLongf>(*destLen);
    const int rc = ::uncompress(dest, &out, source, static_cast<uLong>(sourceLen));
    *destLen = out;
    return rc;
}

}  // namespace ovutillib::zlibcall
