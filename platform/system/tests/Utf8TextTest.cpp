// The reading of older text files: UTF-8 when valid, else Windows-1252.
#include <gtest/gtest.h>

#include "platform/system/Utf8Text.h"

namespace {

using namespace platform::system;

TEST(Utf8Text, ValidTextStaysAndOtherBytesAreReadAsWindows1252) {
    struct Case {
        std::string bytes, expected;
    };
    const Case cases[] = {
        {"plain, \"quoted\"\r\n", "plain, \"quoted\"\r\n"},
        {"caf\xC3\xA9 25\xC2\xB0", "caf\xC3\xA9 25\xC2\xB0"},  // UTF-8 kept
        {"caf\xE9 25\xB0", "caf\xC3\xA9 25\xC2\xB0"},          // the same text in Windows-1252
        {"\x80 \x93q\x94 \x9F", "\xE2\x82\xAC \xE2\x80\x9Cq\xE2\x80\x9D \xC5\xB8"},
        {"\x81\x8D", "\xC2\x81\xC2\x8D"},  // bytes without a character
        {"\xC3", "\xC3\x83"},              // a sequence cut off at the end
        {"\xC0\xAF", "\xC3\x80\xC2\xAF"},  // an overlong form
        {"", ""},
    };
    for (const Case& c : cases) EXPECT_EQ(legacyTextToUtf8(c.bytes), c.expected) << c.bytes;
    // Record dumps show the bytes without a character as a question mark.
    EXPECT_EQ(windows1252ToUtf8("\x81\x80\x8D", U'?'), "?\xE2\x82\xAC?");
}

TEST(Utf8Text, SequencesAreCheckedWhole) {
    EXPECT_TRUE(isValidUtf8("\xF0\x9F\x98\x80 \xE2\x82\xAC"));
    EXPECT_FALSE(isValidUtf8("\xED\xA0\x80"));      // a surrogate
    EXPECT_FALSE(isValidUtf8("\xF4\x90\x80\x80"));  // beyond U+10FFFF
    char32_t c = 0;
    EXPECT_EQ(utf8Sequence("\xE2\x82\xAC!", c), 3u);
    EXPECT_EQ(c, U'\u20AC');
    EXPECT_EQ(utf8Sequence("", c), 0u);
}

}  // namespace
