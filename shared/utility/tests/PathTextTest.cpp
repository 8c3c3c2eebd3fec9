/*
 * Checks the pathtext helpers on literal strings, where the expected result follows from the text
 * alone. Most tests walk a table of inputs and expected results and print the input when a row
 * fails. The last test calls clsOVFileLibrary by member name, to show that late-bound callers get
 * matching answers.
 */
#include <gtest/gtest.h>

#include "platform/automation/Dispatch.h"
#include "shared/utility/PathText.h"
#include "shared/utility/clsOVFileLibrary.h"

namespace ovutillib {
namespace {

using namespace pathtext;

struct TextCase {
    std::string in;
    std::string out;
};

TEST(PathTextTest, AddDirSepPicksTheSeparatorTheTextUses) {
    // A text that already ends in a separator is left alone, so a second call adds nothing.
    const TextCase cases[] = {
        {"", "\\"},           {"a/b", "a/b/"},          {"C:\\x\\", "C:\\x\\"},
        {"C:\\x", "C:\\x\\"}, {"/home/u/", "/home/u/"}, {"a\\b/c\\", "a\\b/c\\"},
        {"name", "name\\"},
    };
    for (const auto& c : cases) EXPECT_EQ(AddDirSep(c.in), c.out) << c.in;
}

TEST(PathTextTest, UpFolderFollowsTheParentRule) {
    // A closing separator is not a level of its own: "/home/user/" and "/home/user" both give
    // "/home". A root gives itself, so a loop that climbs must stop once the result equals the
    // input.
    const TextCase
        cases[] =
            {
                {"C:\\a\\b\\", "C:\\a"},  {"C:\\a", "C:\\"},       {"C:\\", "C:\\"}, {"name", "name\\"},
                {"/home/user/", "/home"}, {"/home/user", "/home"}, {"/", "/"},       {"\\", "\\"},
                {"a/b", "a\\"},  // "a" holds no separator, so "\" is added
            };
    for (const auto& c : cases) EXPECT_EQ(UpFolder(c.in), c.out) << c.in;
}

TEST(PathTextTest, NamesFoldersAndExtensions) {
    EXPECT_EQ(GetNoPath("a\\b/c"), "c");
    EXPECT_EQ(GetNoPath("a/b\\c"), "c");
    EXPECT_EQ(GetNoPath("plain"), "plain");
    EXPECT_EQ(GetPath("C:\\a\\b.txt"), "C:\\a\\");
    EXPECT_EQ(GetPath("b.txt"), "");
    EXPECT_EQ(GetPath("/x/y/"), "/x/y/");

    // The point is sought in the whole text, folders included, hence "b\c".
    const TextCase ext[] = {{"C:\\a.b\\c", "b\\c"}, {"name.kv3", "kv3"}, {"name", ""}, {"", ""}, {"a.", ""}};
    for (const auto& c : ext) EXPECT_EQ(GetFileExt(c.in), c.out) << c.in;

    EXPECT_EQ(GetFileNoExt("dir\\name.kv3", false), "dir\\name");
    EXPECT_EQ(GetFileNoExt("dir\\name.kv3", true), "name");
    // Without a point the result is empty, not the whole name.
    EXPECT_EQ(GetFileNoExt("noPoint", false), "");
    EXPECT_EQ(GetFileNoExt("a.b\\noPoint", true), "");
}

TEST(PathTextTest, EnsureFileExtReplacesOrAddsTheExtension) {
    const TextCase cases[] = {
        {"name.txt", "name.kv3"}, {"name", "name.kv3"}, {"name.", "name.kv3"}, {".txt", ".kv3"}, {"a.b.c", "a.b.kv3"},
    };
    for (const auto& c : cases) EXPECT_EQ(EnsureFileExt(c.in, "kv3"), c.out) << c.in;
}

TEST(PathTextTest, CheckValidFileNameGivesTheLastBadPosition) {
    // Positions count from 1 and 0 means no bad character: in "a?b:c" the "?" is at 2 and the ":"
    // at 4, so 4 is expected.
    const std::pair<std::string, int32_t> cases[] = {
        {"a?b:c", 4}, {"", 0}, {"good name.kv3", 0}, {"|", 1}, {"a<b>c\"d", 6}, {"x*", 2}, {"a\\b/c", 4},
    };
    for (const auto& [name, pos] : cases) EXPECT_EQ(CheckValidFileName(name), pos) << name;
}

TEST(PathTextTest, TrimNullKeepsTheTextBeforeTheFirstNul) {
    // The explicit length keeps the NUL and the text after it; a bare literal would end at the
    // NUL.
    EXPECT_EQ(TrimNull(std::string("ab\0cd", 5)), "ab");
    EXPECT_EQ(TrimNull("whole"), "whole");
    EXPECT_EQ(TrimNull(std::string("\0x", 2)), "");
}

// Late-bound calls reach the same rules, with the optional arguments left out or given.
TEST(PathTextTest, LateBoundMembersTakeOptionalArguments) {
    using platform::automation::CallKind;
    clsOVFileLibrary lib;
    EXPECT_EQ(lib.invoke("GetFileNoExt", CallKind::Method, {"d\\n.x"}).toString(), "d\\n");
    EXPECT_EQ(lib.invoke("getfilenoext", CallKind::Method, {"d\\n.x", true}).toString(), "n");
    EXPECT_EQ(lib.invoke("UpFolder", CallKind::Method, {"C:\\a"}).toString(), "C:\\");
    EXPECT_EQ(lib.invoke("RunningInIDE", CallKind::Method).toBoolean(), false);
    EXPECT_EQ(lib.invoke("GetAddress", CallKind::Method, {int32_t{1234}}).toLong(), 1234);
}

}  // namespace
}  // namespace ovutillib
