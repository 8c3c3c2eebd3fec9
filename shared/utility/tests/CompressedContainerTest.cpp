// The compressed container codec: what it writes reads back, and hostile files are refused
// before anything is allocated or waited for.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <chrono>

#include "shared/utility/CompressedContainer.h"
#include "testsupport/PeakMemory.h"
#include "testsupport/TestSupport.h"

namespace ovutillib {
namespace {

TEST(CompressedContainer, WrittenDataReadsBackWithItsLengthWord) {
    const auto folder = ovtest::freshTestFolder();
    const std::string file = (folder / "data.xml").string();
    // Text that packs about as well as the suite's documents do (a run of one letter would pack
    // beyond what a container may claim).
    std::string body;
    for (uint32_t x = 1; body.size() < 5000; x = x * 1103515245u + 12345u) body += static_cast<char>('a' + (x >> 16) % 26);
    const std::string text = "<Project>" + body + "</Project>";
    clsOVzlib zlib;
    int32_t zlibResult = -1;
    ASSERT_TRUE(writeContainer(file, text, zlib, zlibResult));
    EXPECT_EQ(zlibResult, Z_OK);
    const std::string bytes = ovtest::readFile(file);
    ASSERT_GT(bytes.size(), kContainerHeaderSize);
    EXPECT_EQ(uint8_t(bytes[0]) | uint8_t(bytes[1]) << 8, static_cast<int>(text.size()));
    const ContainerContent content = readContainer(file, zlib);
    EXPECT_EQ(content.status, ContainerStatus::Ok);
    EXPECT_EQ(content.bytes, text);
}

TEST(CompressedContainer, HostileFilesAreRefused) {
    const auto folder = ovtest::freshTestFolder();
    clsOVzlib zlib;
    const std::string pipe = (folder / "pipe").string();
    ASSERT_EQ(::mkfifo(pipe.c_str(), 0600), 0);
    EXPECT_EQ(readContainer(pipe, zlib).status, ContainerStatus::Unreadable);  // returns without waiting
    EXPECT_EQ(readContainer((folder / "none").string(), zlib).status, ContainerStatus::Unreadable);

    struct Case {
        const char* name;
        std::string bytes;
        ContainerStatus status;
    };
    const Case cases[] = {
        {"empty", "", ContainerStatus::Damaged},
        {"only the length word", std::string("\x05\0\0\0", 4), ContainerStatus::Damaged},
        {"a length above the limit", std::string("\xff\xff\xff\xff", 4) + std::string(100, 'x'),
         ContainerStatus::Damaged},
        {"a length no stream of that size holds", std::string("\x00\x00\x10\x00", 4) + std::string(8, 'x'),
         ContainerStatus::Damaged},
        {"a stream zlib refuses", std::string("\x08\0\0\0", 4) + std::string(8, 'x'),
         ContainerStatus::DecompressFailed},
    };
    for (const Case& c : cases) {
        const std::string file = (folder / "case").string();
        ovtest::writeFile(file, c.bytes);
        EXPECT_EQ(readContainer(file, zlib).status, c.status) << c.name;
    }
    EXPECT_TRUE(containerLengthPlausible(10 * 64 + 64, 10));
    EXPECT_FALSE(containerLengthPlausible(10 * 64 + 65, 10));
    EXPECT_FALSE(containerLengthPlausible(int64_t{clsOVzlib::kMaxOrigSize} + 1, int64_t{1} << 30));
    EXPECT_FALSE(containerLengthPlausible(-1, 10));
    EXPECT_FALSE(containerLengthPlausible(1, 0));
}

// A small file that unpacks to far more than any of the suite's files (here 531 KB of stream
// that would be hundreds of megabytes) is refused quickly and without taking that memory,
// whether its length word tells the truth or claims what the ratio still allows.
TEST(CompressedContainer, ASmallContainerOfAHugeContentIsRefusedBeforeMemoryGrows) {
    const auto folder = ovtest::freshTestFolder();
    clsOVzlib zlib;
    std::string stream;
    const std::string zeros(8 * 1024 * 1024, '\0');
    while (stream.size() < 531 * 1024)
        ASSERT_EQ(zlib.AppendCompressed(reinterpret_cast<const uint8_t*>(zeros.data()), zeros.size(), 9, stream), Z_OK);
    // Its true content (hundreds of megabytes), an impossible length, and the most the ratio allows.
    const int64_t withinRatio = static_cast<int64_t>(stream.size()) * 64;
    for (const int64_t claimed : {int64_t{512} * 1024 * 1024, int64_t{0xFFFFFFF0}, withinRatio}) {
        std::string file;
        for (int shift = 0; shift < 32; shift += 8) file += static_cast<char>((claimed >> shift) & 0xFF);
        file += stream;
        const std::string path = (folder / "bomb.kv3").string();
        ovtest::writeFile(path, file);
        const ovtest::PeakMemory memory;
        const auto started = std::chrono::steady_clock::now();
        const ContainerContent content = readContainer(path, zlib);
        EXPECT_LT(std::chrono::steady_clock::now() - started, std::chrono::seconds(1)) << claimed;
        EXPECT_LT(memory.growthBytes(), 200 * 1024 * 1024) << claimed;
        // Within the ratio the first of its streams may unpack; never more than the bound.
        if (claimed != withinRatio) {
            EXPECT_NE(content.status, ContainerStatus::Ok) << claimed;
        }
        EXPECT_LE(static_cast<int64_t>(content.bytes.size()), withinRatio) << claimed;
    }
}

}  // namespace
}  // namespace ovutillib
