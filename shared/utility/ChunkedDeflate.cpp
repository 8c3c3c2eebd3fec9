#include "shared/utility/ChunkedDeflate.h"

#include <zlib.h>

#include <algorithm>
#include <atomic>
#include <cstring>
#include <memory>
#include <new>
#include <thread>
#include <vector>

namespace ovutillib::zlibcall {
namespace {

constexpr std::size_t kWindowBytes = std::size_t{1} << MAX_WBITS;

// One chunk's raw deflate data and the Adler-32 of its input.
struct DeflatedChunk {
    std::unique_ptr<std::uint8_t[]> bytes;
    std::size_t size = 0;
    uLong adler = 1;
    int rc = Z_OK;
};

// The level bits of the zlib header, as deflate writes them for that level.
unsigned levelFlags(int level) {
    if (level == Z_DEFAULT_COMPRESSION) level = 6;
    if (level < 2) return 0;
    if (level < 6) return 1;
    return level == 6 ? 2 : 3;
}

struct DeflateEnd {
    z_stream* stream;
    ~DeflateEnd() { deflateEnd(stream); }
};

// Deflates source[start, start + length) on its own, the window before it preset as its
// dictionary: the last chunk ends the deflate data, the others end with an empty stored block on
// a byte boundary, so that the chunks' data joined in order is one deflate stream.
int deflateChunk(const std::uint8_t* source, std::size_t start, std::size_t length, bool last, int level,
                 DeflatedChunk& chunk) {
    chunk.adler = adler32(1, source + start, static_cast<uInt>(length));
    z_stream s{};
    int rc = deflateInit2(&s, level, Z_DEFLATED, -MAX_WBITS, 8, Z_DEFAULT_STRATEGY);
    if (rc != Z_OK) return rc;
    const DeflateEnd end{&s};
    if (start > 0) {
        const std::size_t dictionary = std::min(start, kWindowBytes);
        rc = deflateSetDictionary(&s, source + start - dictionary, static_cast<uInt>(dictionary));
        if (rc != Z_OK) return rc;
    }
    // deflateBound covers finished data; the empty stored block of a sync flush is 5 bytes more.
    std::size_t capacity = deflateBound(&s, static_cast<uLong>(length)) + 16;
    chunk.bytes.reset(new (std::nothrow) std::uint8_t[capacity]);
    if (!chunk.bytes) return Z_MEM_ERROR;
    s.next_in = const_cast<Bytef*>(source + start);
    s.avail_in = static_cast<uInt>(length);
    s.next_out = chunk.bytes.get();
    s.avail_out = static_cast<uInt>(capacity);
    const int flush = last ? Z_FINISH : Z_SYNC_FLUSH;
    rc = deflate(&s, flush);
    const bool done = last ? rc == Z_STREAM_END : rc == Z_OK && s.avail_in == 0 && s.avail_out > 0;
    if (!done) return rc == Z_OK || rc == Z_STREAM_END ? Z_BUF_ERROR : rc;
    chunk.size = capacity - s.avail_out;
    return Z_OK;
}

}  // namespace

int compressInChunks(std::uint8_t* dest, std::size_t* destLen, const std::uint8_t* source, std::size_t sourceLen,
                     int level, std::size_t chunkBytes, unsigned threads) {
    if (level < Z_DEFAULT_COMPRESSION || level > Z_BEST_COMPRESSION) return Z_STREAM_ERROR;
    // zlib takes a chunk's length in one unsigned int.
    if (chunkBytes == 0 || chunkBytes > 0x40000000u) return Z_STREAM_ERROR;
    const std::size_t count = std::max<std::size_t>(1, (sourceLen + chunkBytes - 1) / chunkBytes);
    std::vector<DeflatedChunk> deflated;
    try {
        deflated.resize(count);
    } catch (const std::bad_alloc&) {
        return Z_MEM_ERROR;
    }
    std::atomic<std::size_t> next{0};
    const auto work = [&] {
        for (std::size_t i = next++; i < count; i = next++) {
            const std::size_t start = i * chunkBytes;
            deflated[i].rc = deflateChunk(source, start, std::min(chunkBytes, sourceLen - start), i + 1 == count, level,
                                          deflated[i]);
        }
    };
    {
        const std::size_t wanted = std::min<std::size_t>({std::max(threads, 1u), kMostThreads, count});
        std::vector<std::jthread> helpers;  // joined when this block ends
        try {
            helpers.reserve(wanted - 1);
            while (helpers.size() + 1 < wanted) helpers.emplace_back(work);
        } catch (...) {
            // Fewer helpers (or none): the calling thread takes the chunks they would have.
        }
        work();
    }
    for (const DeflatedChunk& chunk : deflated)
        if (chunk.rc != Z_OK) return chunk.rc;

    // The zlib header deflate writes for this level (32 KB window, no dictionary).
    unsigned header = (Z_DEFLATED + ((MAX_WBITS - 8) << 4)) << 8 | levelFlags(level) << 6;
    header += 31 - header % 31;
    uLong adler = deflated[0].adler;
    std::size_t total = 2 + 4;
    for (std::size_t i = 0; i < count; ++i) {
        total += deflated[i].size;
        if (i > 0) {
            const std::size_t length = std::min(chunkBytes, sourceLen - i * chunkBytes);
            adler = adler32_combine(adler, deflated[i].adler, static_cast<z_off_t>(length));
        }
    }
    if (total > *destLen) return Z_BUF_ERROR;
    std::uint8_t* out = dest;
    *out++ = static_cast<std::uint8_t>(header >> 8);
    *out++ = static_cast<std::uint8_t>(header & 0xFF);
    for (const DeflatedChunk& chunk : deflated) {
        if (chunk.size > 0) std::memcpy(out, chunk.bytes.get(), chunk.size);
        out += chunk.size;
    }
    for (int shift = 24; shift >= 0; shift -= 8) *out++ = static_cast<std::uint8_t>((adler >> shift) & 0xFF);
    *destLen = total;
    return Z_OK;
}

}  // namespace ovutillib::zlibcall
