// The version block that closes every debug file.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include "engine/frame/debug/ORF_FILEUTIL.h"
#include "engine/frame/debug/ORF_VERSION.h"
#include "engine/frame/debug/tests/TestFolder.h"

namespace {

using namespace orfkv3::debug;

// The stream owns the buffer until it is closed: data and size are final only after fclose, so the
// text is copied after that and the buffer then freed here. The explicit size keeps the copy
// independent of a terminator.
std::string version_block() {
    char* data = nullptr;
    std::size_t size = 0;
    std::FILE* memory = ::open_memstream(&data, &size);
    PRNT_VERSION(memory);
    std::fclose(memory);
    std::string text(data, size);
    std::free(data);
    return text;
}

// Builds the expected block around four variable texts. The option, compiled and optimisation
// texts bring two leading blanks of their own on top of the one in the layout, so those lines
// start with three; the mock line has just one.
std::string block(const char* option, const char* compiled, const char* optimisation, const char* mock) {
    return std::string(" ***** OV App Version ******\n") + " == version number (major/minor/reviosion): \n" +
           " 3 0 60\n" + " == debug print option: \n " + option + "\n == compiled mode: \n " + compiled +
           "\n == optimization mode: \n " + optimisation + "\n " + mock + "\n";
}

TEST(VersionBlock, ByDebugPrintOption) {
    const struct {
        int option;
        const char* text;
    } cases[] = {
        {1, "  donot print debug files "},
        {2, "  print simple debug files"},
        {3, "  print all debug files"},
        {0, "  undefined t_ver%i_dbug_prt"},
    };
    // Each pass rewrites the one shared version record, so the cases do not depend on their order.
    for (const auto& c : cases) {
        set_version(c.option);
        EXPECT_EQ(version_block(),
                  block(c.text, "  compiled in release mode", "  full optimization", "== mock data is not used "))
            << c.option;
    }
}

TEST(VersionBlock, OtherModesAndMockData) {
    set_version(3);
    // The fields are changed after set_version because that call rewrites them; 7 stands for a
    // mode with no text of its own.
    orf_version().i_compilemode = 1;
    orf_version().i_optmode = 7;
    orf_version().b_mockdata = true;
    EXPECT_EQ(version_block(), block("  print all debug files", "  compiled in debug mode",
                                     "  undefined optimization mode", "== mock data is used "));
    set_version(3);  // every run writes the record afresh
    EXPECT_EQ(orf_version().i_compilemode, 2);
    EXPECT_FALSE(orf_version().b_mockdata);
}

TEST(VersionBlock, ThroughAUnitAndNothingForAClosedOne) {
    const auto dir = orfkv3::debug::test_support::test_folder("version");
    set_version(2);
    int32_t unit = 0;
    FILE_OPEN(dir.string() + "/", "orf_kv3", unit, std::nullopt, std::nullopt, 0);
    ASSERT_GE(unit, kFirstUnit);
    PRNT_VERSION(unit);
    FILE_CLOSE(unit);
    PRNT_VERSION(unit);  // no longer connected: nothing, no crash
    // The whole file is compared, so a second block from the call after the close would fail the
    // test too.
    EXPECT_EQ(orfkv3::debug::test_support::read_text(dir / "0orf_kv3.txt"),
              block("  print simple debug files", "  compiled in release mode", "  full optimization",
                    "== mock data is not used "));
}

}  // namespace
