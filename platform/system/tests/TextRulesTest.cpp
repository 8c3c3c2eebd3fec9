/*
 * Runs tables of cases through small text rules: ASCII case folding and trimming, byte sizes as
 * text, path shortening, wildcard matching and the change of backslashes to slashes. The calls
 * share no state, so cases can be added in any order. Where characters are counted, a UTF-8
 * sequence counts as one.
 */
#include <gtest/gtest.h>

#include "platform/system/AsciiText.h"
#include "platform/system/ByteSize.h"
#include "platform/system/PathCompaction.h"
#include "platform/system/SystemPath.h"
#include "platform/system/Wildcard.h"

namespace sys = platform::system;

namespace {

// "[" and "{" differ by 0x20, just as "A" and "a" do, so folding by that bit alone would wrongly
// make them equal.
TEST(AsciiTextTest, CaseFoldsOnlyAsciiLettersAndTrimsBlanks) {
    const struct {
        const char* a;
        const char* b;
        bool equal;
    } cases[] = {
        {"True", "tRUE", true},   {"MSXML2.DOMDocument", "msxml2.domdocument", true},
        {"File1", "FILE1", true}, {"abc", "abcd", false},
        {"[", "{", false},        {"\xC3\xA9", "\xC3\x89", false},  // é and É: beyond ASCII, exact
        {"", "", true},
    };
    for (const auto& c : cases) EXPECT_EQ(sys::equalsNoCase(c.a, c.b), c.equal) << c.a << " / " << c.b;
    EXPECT_EQ(sys::upperAscii("Wstation.mdb \xC3\xA9"), "WSTATION.MDB \xC3\xA9");
    EXPECT_EQ(sys::lowerAscii("DOC"), "doc");
    EXPECT_EQ(sys::trimmed(" \t\r\n Data Source \v\f"), "Data Source");
    EXPECT_EQ(sys::trimmed("   "), "");
    EXPECT_EQ(sys::trimmed("\xA0x\xA0"), "\xA0x\xA0");  // a non-breaking byte is not a blank
}

// 10239 / 1024 is 9.999 and is cut to 9.99, where rounding would give 10.0. The unit changes only
// at a full 1024, so 1048575 bytes stay at 1023 KB with four digits. The largest 64-bit value is
// one byte short of 16 EB and shows as 15.9.
TEST(ByteSizeTest, ThreeSignificantDigitsCutNotRounded) {
    const std::pair<std::uint64_t, const char*> cases[] = {
        {0, "0 bytes"},          {532, "532 bytes"},   {1023, "1023 bytes"}, {1024, "1.00 KB"},
        {1234, "1.20 KB"},       {1340, "1.30 KB"},    {10239, "9.99 KB"},   {23506, "22.9 KB"},
        {1048575, "1023 KB"},    {1048576, "1.00 MB"}, {2400016, "2.28 MB"}, {2400000000ULL, "2.23 GB"},
        {1ULL << 40, "1.00 TB"}, {~0ULL, "15.9 EB"},
    };
    for (const auto& [bytes, text] : cases) EXPECT_EQ(sys::formatByteSize(bytes), text) << bytes;
}

// A limit of 30 leaves 29 characters: 15 from the front, 3 dots and the 11 of "/report.kv3". When
// even the dots and the name do not fit, the name is cut too: a limit of 12 leaves 11 for
// ".../repo...". Below that the dots themselves are cut, down to an empty string.
TEST(PathCompactionTest, CharacterCountIncludesTheTerminator) {
    struct Case {
        const char* path;
        int maxChars;
        const char* result;
    };
    const Case cases[] = {
        {"/home/user/projects/report.kv3", 31, "/home/user/projects/report.kv3"},  // fits with its NUL
        {"/home/user/projects/report.kv3", 30, "/home/user/proj.../report.kv3"},
        {"C:\\path1\\path2\\sample.txt", 20, "C:\\pa...\\sample.txt"},
        {"/a/report.kv3", 12, ".../repo..."},
        {"/a/verylongname.kv3", 8, "very..."},
        {"verylongname.kv3", 10, "verylo..."},
        {"/home/user/report.kv3", 4, "..."},
        {"/home/user/report.kv3", 2, "."},
        {"/home/user/report.kv3", 1, ""},
        {"/home/user/report.kv3", 0, ""},
        {"", 10, ""},
    };
    for (const auto& c : cases) {
        const std::string r = sys::compactPath(c.path, c.maxChars);
        EXPECT_EQ(r, c.result) << c.path << " / " << c.maxChars;
        // size() counts bytes, which equals characters here because these paths are all ASCII. The
        // max covers a limit of 0.
        EXPECT_LE(static_cast<int>(r.size()), std::max(0, c.maxChars - 1));
    }
}

TEST(PathCompactionTest, NeverCutsACharacterApart) {
    // "é" and "ü" take two bytes each but count as one character.
    EXPECT_EQ(sys::compactPath("/données/über/café.kv3", 23), "/données/über/café.kv3");
    // 18 characters are left: 6 for "/donné", 3 dots and 9 for "/café.kv3".
    EXPECT_EQ(sys::compactPath("/données/über/café.kv3", 19), "/donné.../café.kv3");
    EXPECT_EQ(sys::compactPath("éééééééééé", 8), "éééé...");
}

// Case matters, and "*.*" also matches a name with no dot, while "*." does not. For "abcabc"
// against "*abc" the first "abc" leaves text over, so the star has to take more and try again.
TEST(WildcardTest, Patterns) {
    struct Case {
        const char* name;
        const char* pattern;
        bool matches;
    };
    const Case cases[] = {
        {"English.xml", "*.xml", true},
        {"English.xml", "*.XML", false},
        {"English.xml", "E*h.x?l", true},
        {"English.xml", "English.xml", true},
        {"noext", "*.*", true},
        {"noext", "*.", false},
        {"a", "?", true},
        {"é", "?", true},
        {"ab", "?", false},
        {"", "*", true},
        {"abcabc", "*abc", true},
        {"abcab", "*abc", false},
        {"a.b.c", "*.c", true},
        {"aXbXc", "a*b*c", true},
        {"ac", "a*b*c", false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(sys::matchesWildcard(c.name, c.pattern), c.matches) << c.name << " ~ " << c.pattern;
    EXPECT_TRUE(sys::hasWildcards("a*"));
    EXPECT_FALSE(sys::hasWildcards("a.xml"));
}

TEST(SystemPathTest, BackslashesBecomeSlashes) {
    EXPECT_EQ(sys::toSystemPath("Languages\\English.xml"), "Languages/English.xml");
    EXPECT_EQ(sys::toSystemPath("/opt/ov\\Reports\\Report - Project.xsl"), "/opt/ov/Reports/Report - Project.xsl");
    EXPECT_EQ(sys::toSystemPath(""), "");
    // The result is the index just after the last separator, here the slash at 3, or 0 when there
    // is none.
    EXPECT_EQ(sys::nameStart("a\\b/c"), 4u);
    EXPECT_EQ(sys::nameStart("c"), 0u);
}

}  // namespace
