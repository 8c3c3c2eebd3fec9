// Parse errors: code, reason, line and column of the first fault; failed file loads.
#include <gtest/gtest.h>

#include <fstream>

#include "platform/xml/Document.h"
#include "platform/xml/tests/TestSupport.h"

namespace platform::xml {
namespace {

// Checks what a document records in parseError() after a load, from text and from files. A table
// of malformed texts drives one parameterised test, which loads each text into a fresh document
// and compares the position and the quoted source line. Most of the other tests load several times
// into one document, so they also depend on each load replacing the error left by the one before.
struct MalformedCase {
    const char* name;
    const char* text;
    int line;
    // Often the column just past the faulty token. In the UndeclaredEntity text the opening tag
    // fills columns 1 to 3 and the reference columns 4 to 9, so the expected column is 10.
    int column;
    const char* srcText;
};

const MalformedCase kMalformed[] = {
    {"MismatchedTag", "<Project>\n  <Class>\n  </Clas>\n</Project>", 3, 10, "  </Clas>"},
    {"UnclosedRoot", "<a>\n<b/>", 2, 5, "<b/>"},
    {"BadAttribute", "<a x=1/>", 1, 6, "<a x=1/>"},
    {"TextAfterRoot", "<a/>\n\ntrailing", 3, 1, "trailing"},
    {"UndeclaredEntity", "<a>&nbsp;</a>", 1, 10, "<a>&nbsp;</a>"},
    {"Empty", "", 1, 1, ""},
};

class Malformed : public ::testing::TestWithParam<MalformedCase> {};

TEST_P(Malformed, ReportsReasonLineAndColumn) {
    const MalformedCase& c = GetParam();
    auto doc = Document::create();
    EXPECT_FALSE(doc->loadXML(c.text));
    const ParseError& error = doc->parseError();
    EXPECT_NE(error.errorCode, 0);
    // Fatal, because the substr below subtracts 2 from the size, which would wrap round on a
    // shorter reason. Three characters means CR LF and at least one more.
    ASSERT_GE(error.reason.size(), 3u);
    EXPECT_EQ(error.reason.substr(error.reason.size() - 2), "\r\n") << "the reason ends with CR LF";
    EXPECT_EQ(error.Line, c.line) << error.reason;
    EXPECT_EQ(error.linepos, c.column) << error.reason;
    EXPECT_EQ(error.srcText, c.srcText);
    EXPECT_FALSE(doc->documentElement());
}

// The name field becomes part of the test's name, so it must be unique and hold only letters,
// digits and underscores.
INSTANTIATE_TEST_SUITE_P(Texts, Malformed, ::testing::ValuesIn(kMalformed),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(ParseErrors, ReasonNamesTheFault) {
    auto doc = Document::create();
    EXPECT_FALSE(doc->loadXML("<Project>\n  <Class>\n  </Clas>\n</Project>"));
    EXPECT_NE(doc->parseError().reason.find("Clas"), std::string::npos) << doc->parseError().reason;
}

TEST(ParseErrors, ASuccessfulLoadClearsTheLastError) {
    auto doc = Document::create();
    EXPECT_FALSE(doc->loadXML("<a>"));
    EXPECT_TRUE(doc->loadXML("<a/>"));
    EXPECT_EQ(doc->parseError().errorCode, 0);
    EXPECT_EQ(doc->parseError().reason, "");
    EXPECT_EQ(doc->parseError().Line, 0);
}

TEST(ParseErrors, FileLoadsReportTheFileAndItsPosition) {
    const auto dir = testing::tempDir();
    const std::string path = (dir / "broken.xml").string();
    // The stream is a temporary, closed at the end of this statement, so the text is on disk
    // before Load reads it.
    std::ofstream(path) << "<?xml version=\"1.0\"?>\n<Project>\n<a></b>\n</Project>\n";
    auto doc = Document::create();
    EXPECT_FALSE(doc->Load(path));
    EXPECT_EQ(doc->parseError().Line, 3);
    EXPECT_EQ(doc->parseError().url, path);

    // A directory must fail in the same way as a path that does not exist, with its path in the
    // reason.
    for (const std::string& missing : {(dir / "missing.xml").string(), dir.string()}) {
        EXPECT_FALSE(doc->Load(missing));
        EXPECT_NE(doc->parseError().errorCode, 0);
        EXPECT_NE(doc->parseError().reason.find(missing), std::string::npos);
        EXPECT_EQ(doc->parseError().reason.substr(doc->parseError().reason.size() - 2), "\r\n");
    }
}

TEST(ParseErrors, FileUrlsLoadAndOtherUrlsAreRefused) {
    const auto dir = testing::tempDir();
    const std::string path = (dir / "plain file.xml").string();
    std::ofstream(path) << "<ok/>";
    auto doc = Document::create();
    std::string url = "file://";
    // Only the space is escaped, so the load succeeds only if Load decodes %20 before it opens the
    // file.
    for (char c : path) url += c == ' ' ? std::string("%20") : std::string(1, c);
    EXPECT_TRUE(doc->Load(url)) << doc->parseError().reason;
    EXPECT_EQ(doc->documentElement().nodeName(), "ok");
    for (const char* remote : {"http://localhost/a.xml", "https://example.invalid/a.xml", "ftp://h/a.xml",
                               "file://otherhost/etc/a.xml", "res://program/page.html"}) {
        EXPECT_FALSE(doc->Load(remote)) << remote;
        EXPECT_NE(doc->parseError().errorCode, 0);
    }
}

}  // namespace
}  // namespace platform::xml
