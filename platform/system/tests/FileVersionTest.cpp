/*
 * Tests the reading of a version block, both from a named section of an ELF file and from the bare
 * bytes. Most files are built in memory by makeElf from a small specification, written to disk by
 * the fixture and read back through the library. The damage tests start from such a file and
 * overwrite single header fields.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>

#include "platform/system/FileVersion.h"
#include "testsupport/TestSupport.h"

namespace fs = std::filesystem;
namespace sys = platform::system;

namespace {

// The length is given because the text contains zero bytes: 10 for the marker, 7 for the name and
// 11 for the version make 28. The literal is split since \0 followed by a digit would be read as
// one octal escape.
const std::string kBlock(
    "OVVERSION\0kv3dom\0"
    "1.2.3.40000",
    28);

// A minimal ELF file with a section-name table and a version section, nothing else.
struct ElfSpec {
    bool is64 = true;
    bool bigEndian = false;
    std::string block = kBlock;
    std::string sectionName = ".ovversion";
};

// Lays out the header, the section names, the version block and, at the next multiple of 8, three
// section headers. With the defaults the names start at 64, the block at 86 and the headers at
// 120, for 312 bytes in all. Section 0 stays zeroed, as ELF requires.
std::string makeElf(const ElfSpec& s) {
    const std::size_t header = s.is64 ? 64 : 52, entry = s.is64 ? 64 : 40;
    const std::string names = std::string("\0.shstrtab\0", 11) + s.sectionName + '\0';
    const std::size_t namesAt = header, blockAt = namesAt + names.size();
    const std::size_t shoff = (blockAt + s.block.size() + 7) / 8 * 8;
    std::string out(shoff + 3 * entry, '\0');
    auto put = [&](std::size_t at, std::uint64_t v, int bytes) {
        // Writes the value in the file's own byte order: 3 in two bytes is 03 00, or 00 03 when
        // big-endian.
        for (int i = 0; i < bytes; ++i) out[at + i] = static_cast<char>(v >> (8 * (s.bigEndian ? bytes - 1 - i : i)));
    };
    out[0] = 0x7f, out[1] = 'E', out[2] = 'L', out[3] = 'F';
    out[4] = s.is64 ? 2 : 1;
    out[5] = s.bigEndian ? 2 : 1;
    out[6] = 1;
    const int word = s.is64 ? 8 : 4;
    // The header fields that lead to the sections: table offset, entry size, entry count and the
    // index of the names section.
    put(s.is64 ? 0x28 : 0x20, shoff, word);
    put(s.is64 ? 0x3A : 0x2E, entry, 2);
    put(s.is64 ? 0x3C : 0x30, 3, 2);
    put(s.is64 ? 0x3E : 0x32, 1, 2);
    out.replace(namesAt, names.size(), names);
    out.replace(blockAt, s.block.size(), s.block);
    auto section = [&](int index, std::uint32_t name, std::uint32_t type, std::size_t offset, std::size_t size) {
        const std::size_t at = shoff + index * entry;
        put(at, name, 4);
        put(at + 4, type, 4);
        put(at + (s.is64 ? 24 : 16), offset, word);
        put(at + (s.is64 ? 32 : 20), size, word);
    };
    // Name offsets count from the start of the names: 1 skips the leading zero byte, and 11 is
    // where sectionName begins.
    section(1, 1, 3, namesAt, names.size());
    section(2, 11, 1, blockAt, s.block.size());
    return out;
}

class FileVersionTest : public ::testing::Test {
protected:
    void SetUp() override { dir = ovtest::freshTestFolder(); }
    std::optional<sys::FileVersion> versionOf(const std::string& bytes) {
        const auto p = dir / "file.so";
        ovtest::writeFile(p, bytes);
        return sys::readFileVersion(p.string());
    }
    fs::path dir;
};

TEST_F(FileVersionTest, BuiltLibraryCarriesTheBuildsVersion) {
    const char* build = std::getenv("OV_BUILD_DIR");
    // Stops here when the variable is unset, as building a std::string from null is undefined.
    ASSERT_NE(build, nullptr);
    const auto v = sys::readFileVersion(std::string(build) + "/lib/libov_system.so");
    ASSERT_TRUE(v.has_value());
    EXPECT_EQ(v->target, "ov_system");
    EXPECT_EQ(v->text(), OV_PROJECT_VERSION);
}

TEST_F(FileVersionTest, BothClassesAndByteOrders) {
    for (bool is64 : {true, false})
        for (bool big : {false, true}) {
            ElfSpec spec;
            spec.is64 = is64;
            spec.bigEndian = big;
            const auto v = versionOf(makeElf(spec));
            ASSERT_TRUE(v.has_value()) << is64 << big;
            EXPECT_EQ(v->target, "kv3dom");
            // 40000 exceeds 32767, the largest signed 16-bit number.
            EXPECT_EQ(v->text(), "1.2.3.40000");  // parts are unsigned
        }
}

TEST_F(FileVersionTest, FilesWithoutAVersionGiveNothing) {
    EXPECT_FALSE(sys::readFileVersion((dir / "missing.so").string()));
    EXPECT_FALSE(sys::readFileVersion(dir.string()));
    const auto pipe = dir / "pipe.so";  // no writer: a blocking open would wait for ever
    ASSERT_EQ(::mkfifo(pipe.c_str(), 0600), 0);
    EXPECT_FALSE(sys::readFileVersion(pipe.string()));
    EXPECT_FALSE(versionOf(""));
    EXPECT_FALSE(versionOf("plain text, not a library"));
    ElfSpec other;
    // The block inside is still valid, so only the section's name can cause the refusal.
    other.sectionName = ".comment";
    EXPECT_FALSE(versionOf(makeElf(other)));
}

TEST_F(FileVersionTest, DamagedFilesGiveNothing) {
    const std::string good = makeElf({});
    // Proves the undamaged file readable, so that the failures below come from the damage.
    ASSERT_TRUE(versionOf(good));
    struct Damage {
        const char* what;
        std::size_t at;
        std::string bytes;
    };
    // The table offset is 120 in this little-endian file and fits in the lowest byte.
    const std::size_t shoff = static_cast<unsigned char>(good[0x28]);
    // Offsets into the 64-bit layout: shoff + 2 * 64 is the header of the version section, with
    // its data offset at 24 and its size at 32.
    const Damage damages[] = {
        {"section headers past the end", 0x28, std::string("\xff\xff\xff\xff\x00\x00\x00\x00", 8)},
        {"name table index out of range", 0x3E, std::string("\x09\x00", 2)},
        {"section count beyond the file", 0x3C, std::string("\xff\x7f", 2)},
        {"version size beyond the file", shoff + 2 * 64 + 32, std::string("\x00\x00\x00\x01\x00\x00\x00\x00", 8)},
        {"version offset beyond the file", shoff + 2 * 64 + 24, std::string("\xff\xff\xff\xff\xff\xff\xff\xff", 8)},
        {"unknown class", 4, std::string("\x07", 1)},
    };
    for (const auto& d : damages) {
        std::string bad = good;
        bad.replace(d.at, d.bytes.size(), d.bytes);
        EXPECT_FALSE(versionOf(bad)) << d.what;
    }
    // The cut removes the end of the last section header, the one that describes the version.
    EXPECT_FALSE(versionOf(good.substr(0, good.size() - 10))) << "cut short";
}

TEST(VersionBlockTest, Forms) {
    using namespace std::string_literals;
    EXPECT_EQ(sys::parseVersionBlock("OVVERSION\0a\0"
                                     "3.0.0.1"s)
                  ->text(),
              "3.0.0.1");
    // One zero byte after the version is accepted.
    EXPECT_EQ(sys::parseVersionBlock("OVVERSION\0a\0"
                                     "3.0.0.1\0"s)
                  ->text(),
              "3.0.0.1");
    // 65535 is the largest part allowed, and leading zeros vanish because the parts are kept as
    // numbers: 007 prints as 7.
    EXPECT_EQ(sys::parseVersionBlock("OVVERSION\0a\0"
                                     "65535.0.0.007"s)
                  ->text(),
              "65535.0.0.7");
    // In order: wrong marker, empty name, three parts, five parts, a part above 65535, an empty
    // part, a letter, no version at all and empty input.
    for (const std::string& bad : {"OVVERSIOM\0a\0"
                                   "1.2.3.4"s,
                                   "OVVERSION\0\0"
                                   "1.2.3.4"s,
                                   "OVVERSION\0a\0"
                                   "1.2.3"s,
                                   "OVVERSION\0a\0"
                                   "1.2.3.4.5"s,
                                   "OVVERSION\0a\0"
                                   "1.2.3.65536"s,
                                   "OVVERSION\0a\0"
                                   "1..3.4"s,
                                   "OVVERSION\0a\0"
                                   "1.2.3.x"s,
                                   "OVVERSION\0a"s, ""s})
        EXPECT_FALSE(sys::parseVersionBlock(bad)) << bad;
}

}  // namespace
