/*
 * Drives clsOVzlib through round trips, appended streams, failures and refused arrays. bytesOf
 * packs a vector into a zero-based Byte array, the class rewrites that array in place, and
 * contentOf copies the result out for comparison. One array therefore holds plain bytes, then the
 * stream, then plain bytes again, and each call's output is the next call's input. The input is
 * generated repeatably by sample, so no expected data has to be stored.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <random>
#include <string>
#include <vector>

#include "platform/automation/Dispatch.h"
#include "shared/utility/clsOVzlib.h"

namespace ovutillib {
namespace {

using platform::automation::SafeArray;
using platform::automation::Variant;
using platform::automation::VarType;

// Bounds are inclusive: three bytes give 0 to 2, and an empty vector gives 0 to -1, an array
// without elements. The copy is skipped then because memcpy must not be handed a null pointer,
// even for zero bytes.
SafeArray bytesOf(const std::vector<uint8_t>& bytes) {
    SafeArray a(VarType::Byte, {{0, static_cast<int32_t>(bytes.size()) - 1}});
    if (!bytes.empty()) std::memcpy(a.rawData(), bytes.data(), bytes.size());
    return a;
}

std::vector<uint8_t> contentOf(const SafeArray& a) {
    const auto* p = a.data<uint8_t>();
    return std::vector<uint8_t>(p, p + a.count());
}

// Text-like bytes (they compress) mixed with noise (it does not).
std::vector<uint8_t> sample(std::size_t n) {
    // Seeding with the length makes the same n give the same bytes on every run, so a failure can
    // be repeated.
    std::mt19937 rng(static_cast<unsigned>(n));
    std::vector<uint8_t> out(n);
    // Blocks of 512 bytes alternate: 0 to 511 repeat the 11 characters of the text, 512 to 1023
    // are noise. A sample of 100 bytes is therefore text only.
    for (std::size_t i = 0; i < n; ++i) out[i] = (i / 512) % 2 ? static_cast<uint8_t>(rng()) : "<Property/>"[i % 11];
    return out;
}

// At zlib's default level and at other levels, incompressible noise included.
TEST(ZlibTest, CompressThenDecompressRestoresTheBytes) {
    // Level 0 stores without compressing, so its stream is longer than the input and the array has
    // to grow.
    for (const int32_t level : {clsOVzlib::kDefaultLevel, 0, clsOVzlib::kFastestLevel, 9}) {
        for (std::size_t n : {std::size_t{0}, std::size_t{1}, std::size_t{1000000}}) {
            SCOPED_TRACE(std::to_string(n) + " bytes at level " + std::to_string(level));
            const auto original = sample(n);
            SafeArray data = bytesOf(original);
            clsOVzlib z;
            const int32_t compressed =
                level == clsOVzlib::kDefaultLevel ? z.CompressData(data) : z.CompressDataAtLevel(data, level);
            ASSERT_EQ(compressed, Z_OK);
            EXPECT_EQ(data.lowerBound(1), 0);
            EXPECT_GT(data.count(), 0u);  // even nothing has a stream
            // An empty stream is a 2-byte header, an empty block and a 4-byte checksum. The block
            // takes 2 bytes when compressed and 5 when stored at level 0, so the total is 8 or 11.
            if (n == 0) {
                EXPECT_LT(data.count(), 12u);
            }
            // The caller passes the length because a zlib stream doesn't record how many bytes it
            // unpacks to.
            ASSERT_EQ(z.DecompressData(data, static_cast<int32_t>(n)), Z_OK);
            EXPECT_EQ(data.upperBound(1), static_cast<int32_t>(n) - 1);
            EXPECT_EQ(contentOf(data), original);
        }
    }
}

// Bytes held in a string are compressed in place of a copy into an array: the same stream,
// behind what the string held; a failure leaves the string as it was.
TEST(ZlibTest, AppendedStreamsAreTheArraysStreams) {
    clsOVzlib z;
    for (std::size_t n : {std::size_t{0}, std::size_t{3000}, std::size_t{1000000}}) {
        SCOPED_TRACE(std::to_string(n) + " bytes");
        const auto original = sample(n);
        SafeArray data = bytesOf(original);
        // Both calls must use the same level, since another level may encode the same bytes
        // differently.
        ASSERT_EQ(z.CompressDataAtLevel(data, clsOVzlib::kFastestLevel), Z_OK);
        std::string out = "head";
        ASSERT_EQ(z.AppendCompressed(original.data(), n, clsOVzlib::kFastestLevel, out), Z_OK);
        EXPECT_EQ(out.substr(0, 4), "head");
        EXPECT_EQ(std::vector<uint8_t>(out.begin() + 4, out.end()), contentOf(data));
    }
    std::string kept = "head";
    const auto bytes = sample(100);
    // Level 10 is one above zlib's highest, which makes the call fail without depending on the
    // data.
    EXPECT_EQ(z.AppendCompressed(bytes.data(), bytes.size(), 10, kept), Z_STREAM_ERROR);
    EXPECT_EQ(kept, "head");
}

// The length given is room, not a promise: 5000 is asked for, 1000 bytes come out, and the array
// must end up with 1000 elements rather than a padded tail.
TEST(ZlibTest, AStreamShorterThanExpectedKeepsItsTrueLength) {
    const auto original = sample(1000);
    SafeArray data = bytesOf(original);
    clsOVzlib z;
    ASSERT_EQ(z.CompressData(data), Z_OK);
    ASSERT_EQ(z.DecompressData(data, 5000), Z_OK);
    EXPECT_EQ(contentOf(data), original);
}

TEST(ZlibTest, FailuresLeaveTheArrayAsItWas) {
    clsOVzlib z;
    SafeArray compressed = bytesOf(sample(100000));
    ASSERT_EQ(z.CompressData(compressed), Z_OK);
    const auto stream = contentOf(compressed);

    auto corrupted = stream;
    // Starting at 2 spares the two-byte zlib header, so the damage is met in the compressed data
    // and not in the header check.
    for (std::size_t i = 2; i < 40; ++i) corrupted[i] ^= 0x5A;
    std::vector<uint8_t> truncated(stream.begin(), stream.begin() + stream.size() / 2);

    struct Case {
        const char* what;
        std::vector<uint8_t> bytes;
        int32_t origSize;
        int32_t expected;
    };
    // Z_BUF_ERROR means the output had no room left, Z_DATA_ERROR that the input is bad or ends
    // early. Lengths outside 0 to kMaxOrigSize give Z_DefaultValue, even with a good stream.
    const Case cases[] = {
        {"too small a length", stream, 10, Z_BUF_ERROR},
        {"not a zlib stream", {'p', 'l', 'a', 'i', 'n', ' ', 't', 'e', 'x', 't'}, 100, Z_DATA_ERROR},
        {"corrupt stream", corrupted, 100000, Z_DATA_ERROR},
        {"truncated stream", truncated, 100000, Z_DATA_ERROR},
        {"negative length", stream, -1, Z_DefaultValue},
        {"length beyond the limit", stream, clsOVzlib::kMaxOrigSize + 1, Z_DefaultValue},
    };
    for (const auto& c : cases) {
        // Each case gets its own array, so a case that changed it couldn't spoil the next one.
        SafeArray data = bytesOf(c.bytes);
        EXPECT_EQ(z.DecompressData(data, c.origSize), c.expected) << c.what;
        EXPECT_EQ(contentOf(data), c.bytes) << c.what;
    }
}

// Covers an array without bounds, one of another element type and one numbered 1 to 4. The type
// and lower bound are read again afterwards to show that a refused array was not replaced.
TEST(ZlibTest, ArraysThatAreNotZeroBasedBytesAreRefused) {
    clsOVzlib z;
    SafeArray unsized(VarType::Byte);
    EXPECT_EQ(z.CompressData(unsized), Z_DefaultValue);
    EXPECT_EQ(z.DecompressData(unsized, 10), Z_DefaultValue);
    SafeArray longs(VarType::Long, {{0, 3}});
    EXPECT_EQ(z.CompressData(longs), Z_DefaultValue);
    EXPECT_EQ(longs.elementType(), VarType::Long);
    SafeArray fromOne(VarType::Byte, {{1, 4}});
    EXPECT_EQ(z.CompressData(fromOne), Z_DefaultValue);
    EXPECT_EQ(fromOne.lowerBound(1), 1);
}

TEST(ZlibTest, LateBoundCallsReplaceTheCallersArray) {
    const auto original = sample(4096);
    Variant data(bytesOf(original));
    clsOVzlib first;
    {
        clsOVzlib other;  // instances are independent: destroying one leaves the others working
        EXPECT_EQ(
            other.invoke("CompressData", platform::automation::CallKind::Method, {platform::automation::byRef(data)})
                .toLong(),
            Z_OK);
    }
    // Four of the eight 512-byte blocks are repeated text, so the stream must come out shorter
    // than 4096 bytes.
    EXPECT_LT(data.array().count(), original.size());
    EXPECT_EQ(first
                  .invoke("DecompressData", platform::automation::CallKind::Method,
                          {platform::automation::byRef(data), int32_t{4096}})
                  .toLong(),
              Z_OK);
    EXPECT_EQ(contentOf(data.array()), original);
}

}  // namespace
}  // namespace ovutillib
