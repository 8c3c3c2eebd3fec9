// The chunked compressor: its stream is one zlib stream that zlib's own uncompress reads back at
// every chunk boundary, about as small as compress2's at the same level, the same bytes whatever
// the thread count, and its failures are zlib's codes.
#include <gtest/gtest.h>
#include <zlib.h>

#include <cstdio>
#include <filesystem>
#include <random>
#include <string>
#include <vector>

#include "shared/utility/ChunkedDeflate.h"

namespace ovutillib::zlibcall {
namespace {

using Bytes = std::vector<std::uint8_t>;

// Project-like XML: repeated elements with varying numbers (it compresses as a project does).
Bytes xmlLike(std::size_t n, unsigned seed = 7) {
    std::mt19937 rng(seed);
    std::uniform_real_distribution<double> value(-500.0, 500.0);
    std::string text;
    text.reserve(n + 128);
    for (int id = 0; text.size() < n; ++id) {
        char line[128];
        std::snprintf(line, sizeof line, "<ArrayElement iID=\"%d\">%.9g</ArrayElement>\n", id % 97, value(rng));
        text += line;
    }
    text.resize(n);
    return Bytes(text.begin(), text.end());
}

Bytes noise(std::size_t n) {
    std::mt19937 rng(static_cast<unsigned>(n));
    Bytes out(n);
    for (auto& b : out) b = static_cast<std::uint8_t>(rng());
    return out;
}

// A chunk shorter than zlib's window: a chunk's dictionary then reaches back over several.
constexpr std::size_t kChunk = 20000;

Bytes chunked(const Bytes& input, int level, unsigned threads, std::size_t chunk = kChunk) {
    Bytes out(input.size() + input.size() / 100 + 64);
    std::size_t length = out.size();
    EXPECT_EQ(compressInChunks(out.data(), &length, input.data(), input.size(), level, chunk, threads), Z_OK);
    out.resize(length);
    return out;
}

Bytes unpacked(const Bytes& stream, std::size_t expected) {
    Bytes out(expected + 1);
    uLongf length = static_cast<uLongf>(out.size());
    EXPECT_EQ(uncompress(out.data(), &length, stream.data(), static_cast<uLong>(stream.size())), Z_OK);
    out.resize(length);
    return out;
}

Bytes compress2Of(const Bytes& input, int level) {
    Bytes out(compressBound(static_cast<uLong>(input.size())));
    uLongf length = static_cast<uLongf>(out.size());
    EXPECT_EQ(compress2(out.data(), &length, input.data(), static_cast<uLong>(input.size()), level), Z_OK);
    out.resize(length);
    return out;
}

std::size_t threadsOfThisProcess() {
    return static_cast<std::size_t>(
        std::distance(std::filesystem::directory_iterator("/proc/self/task"), std::filesystem::directory_iterator()));
}

TEST(ChunkedDeflate, UncompressReadsItBackAtEveryChunkBoundary) {
    const std::size_t sizes[] = {0, 1, kChunk - 1, kChunk, kChunk + 1, 2 * kChunk, 11 * kChunk + 17};
    for (const std::size_t n : sizes) {
        for (const bool compressible : {true, false}) {
            const Bytes input = compressible ? xmlLike(n) : noise(n);
            for (const int level : {1, Z_DEFAULT_COMPRESSION}) {
                SCOPED_TRACE(std::to_string(n) + " bytes, " + (compressible ? "text" : "noise") + ", level " +
                             std::to_string(level));
                const Bytes stream = chunked(input, level, kMostThreads);
                ASSERT_GE(stream.size(), 8u);
                // zlib's header for the level, as compress2 writes it.
                const Bytes reference = compress2Of(input, level);
                EXPECT_EQ(stream[0], reference[0]);
                EXPECT_EQ(stream[1], reference[1]);
                EXPECT_EQ(unpacked(stream, n), input);  // uncompress also checks the Adler-32
                EXPECT_EQ(chunked(input, level, 1), stream) << "the bytes depend on the thread count";
            }
        }
    }
}

// In four chunks, as a project's XML is compressed: the smallest input compressed in chunks
// (256 KB) and one of 3 MB.
TEST(ChunkedDeflate, TheStreamIsAboutAsSmallAsCompress2s) {
    for (const std::size_t n : {std::size_t{256} * 1024, std::size_t{3} * 1024 * 1024 + 5}) {
        const Bytes text = xmlLike(n);
        const Bytes random = noise(n / 4);
        for (const int level : {1, Z_DEFAULT_COMPRESSION, 9}) {
            SCOPED_TRACE(std::to_string(n) + " bytes, level " + std::to_string(level));
            const double ours = static_cast<double>(chunked(text, level, kMostThreads, (n + 3) / 4).size());
            const double theirs = static_cast<double>(compress2Of(text, level).size());
            EXPECT_LT(ours, theirs * 1.02);
            EXPECT_GT(ours, theirs * 0.95);
            EXPECT_LT(static_cast<double>(chunked(random, level, 2, n / 16).size()),
                      static_cast<double>(compress2Of(random, level).size()) * 1.001);
        }
    }
}

TEST(ChunkedDeflate, FailuresAreZlibsCodesAndNoThreadIsLeft) {
    const Bytes input = xmlLike(8 * kChunk);
    const std::size_t before = threadsOfThisProcess();
    const std::size_t needed = chunked(input, 1, kMostThreads).size();
    Bytes out(needed);
    const auto compress = [&](std::size_t capacity, int level, std::size_t chunk) {
        std::size_t length = capacity;
        const int rc = compressInChunks(out.data(), &length, input.data(), input.size(), level, chunk, kMostThreads);
        if (rc == Z_OK) {
            EXPECT_EQ(length, needed);
        }
        return rc;
    };
    for (const std::size_t capacity : {std::size_t{0}, std::size_t{10}, needed - 1})
        EXPECT_EQ(compress(capacity, 1, kChunk), Z_BUF_ERROR) << capacity;
    EXPECT_EQ(compress(needed, 1, kChunk), Z_OK);
    EXPECT_EQ(compress(needed, -2, kChunk), Z_STREAM_ERROR);
    EXPECT_EQ(compress(needed, 10, kChunk), Z_STREAM_ERROR);
    EXPECT_EQ(compress(needed, 1, 0), Z_STREAM_ERROR);
    EXPECT_EQ(threadsOfThisProcess(), before);
}

}  // namespace
}  // namespace ovutillib::zlibcall
