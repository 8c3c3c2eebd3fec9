/*
 * Checks on a four-byte field that storing text pads, cuts and respects UTF-8 character
 * boundaries, and that trimming removes the padding.
 */
#include "numeric/errhandler/FixedText.h"

#include <gtest/gtest.h>

#include <string>

namespace {

TEST(FixedText, PadsCutsAndNeverSplitsACharacter) {
    struct Case {
        std::string text;
        std::string stored;
    };
    const Case cases[] = {
        {"ab", "ab  "},
        {"abcd", "abcd"},
        {"abcdef", "abcd"},
        {"ab\xC3\xA9", "ab\xC3\xA9"},  // two-byte character fits exactly
        {"abc\xC3\xA9", "abc "},       // would be split: dropped, blank instead
        {"a\xE2\x82\xAC"
         "b",
         "a\xE2\x82\xAC"},  // three-byte character fits
        {"ab\xE2\x82\xAC", "ab  "},
    };
    // In the last case byte 4 is a continuation byte, so the cut moves back from 4 past byte 3 to
    // the lead byte at 2, leaving "ab" and two blanks.
    for (const auto& c : cases) {
        char field[4];
        orfkv3::set_fixed(field, c.text);
        EXPECT_EQ(std::string(field, 4), c.stored) << c.text;
    }
    char field[4];
    orfkv3::set_fixed(field, "x ");
    EXPECT_EQ(orfkv3::trimmed(field), "x");
}

}  // namespace
