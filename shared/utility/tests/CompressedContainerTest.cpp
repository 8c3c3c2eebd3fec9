// The compressed container codec: what it writes reads back, and hostile files are refused
// before anything is allocated or waited for.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include "shared/utility/CompressedContainer.h"
#include "testsupport/TestSupport.h"

namespace ovutillib {
namespace {

TEST(CompressedContainer, WrittenDataReadsBackWithItsLengthWord) {
    const auto folder = ovtest::freshTestFolder();
    const std::string file = (folder / "data.xml").string();
    const std::string text = "<Project>" + std::string(5000, 'a') + "</Project>";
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
    EXPECT_TRUE(containerLengthPlausible(10 * 1032, 10));
    EXPECT_FALSE(containerLengthPlausible(10 * 1032 + 65, 10));
    EXPECT_FALSE(containerLengthPlausible(-1, 10));
    EXPECT_FALSE(containerLengthPlausible(1, 0));
}

}  // namespace
}  // namespace ovutillib
