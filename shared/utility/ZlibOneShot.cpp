#include "shared/utility/ZlibOneShot.h"

#include <zlib.h>

#include <limits>

namespace ovutillib::zlibcall {
namespace {

// The codes the compression class names, pinned to zlib's own.
static_assert(Z_OK == 0 && Z_STREAM_END == 1 && Z_NEED_DICT == 2 && Z_ERRNO == -1 && Z_STREAM_ERROR == -2 &&
              Z_DATA_ERROR == -3 && Z_MEM_ERROR == -4 && Z_BUF_ERROR == -5 && Z_VERSION_ERROR == -6);
// And the levels it names.
static_assert(Z_DEFAULT_COMPRESSION == -1 && Z_BEST_SPEED == 1);

bool fits(std::size_t n) { return n <= std::numeric_limits<uLong>::max(); }

}  // namespace

int compressBytes(std::uint8_t* dest, std::size_t* destLen, const std::uint8_t* source, std::size_t sourceLen,
                  int level) {
    if (!fits(*destLen) || !fits(sourceLen)) return Z_BUF_ERROR;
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
