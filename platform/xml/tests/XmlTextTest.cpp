// Texts that an XML file cannot hold never make a saved document unreadable.
#include <gtest/gtest.h>

#include <string>

#include "platform/xml/Document.h"
#include "platform/xml/XmlText.h"
#include "platform/xml/tests/TestSupport.h"

namespace platform::xml {
namespace {

// The UTF-8 form of U+FFFD, the replacement character, which is itself legal in XML.
const std::string kBad = "\xEF\xBF\xBD";

TEST(XmlText, KeepsWhatXmlHoldsAndReplacesTheRest) {
    // Malformed UTF-8 costs one replacement per byte: the surrogate ED A0 80 gives three. EF BF BE
    // is well formed but encodes U+FFFE, which XML excludes, so the whole character gives one.
    // Literals are split after some hex escapes because a following letter such as "e" would be
    // read as another hex digit.
    const struct {
        std::string text, stored;
    } cases[] = {
        {"plain <text> & \"quotes\"", "plain <text> & \"quotes\""},
        {"tab\tline\ncr\r", "tab\tline\ncr\r"},
        {"Gr\xC3\xBC\xC3\x9F"
         "e \xE2\x82\xAC \xF0\x9F\x98\x80",
         "Gr\xC3\xBC\xC3\x9F"
         "e \xE2\x82\xAC \xF0\x9F\x98\x80"},
        {"bell\x07"
         "end",
         "bell" + kBad + "end"},
        {std::string("zero\0byte", 9), "zero" + kBad + "byte"},
        {"caf\xE9!", "caf" + kBad + "!"},        // a Windows-1252 byte
        {"cut \xE2\x82", "cut " + kBad + kBad},  // a sequence cut short
        {"overlong \xC0\xAF", "overlong " + kBad + kBad},
        {"surrogate \xED\xA0\x80", "surrogate " + kBad + kBad + kBad},
        {"not a character \xEF\xBF\xBE", "not a character " + kBad},
        {"", ""},
    };
    for (const auto& c : cases) EXPECT_EQ(storableText(c.text), c.stored) << c.text;
}

TEST(XmlText, OddTextsInElementsAndAttributesSaveAndLoadAgain) {
    auto doc = testing::parse("<r><e/></r>");
    Node e = doc->selectSingleNode("/r/e");
    // The length 20 is given explicitly because the text holds a zero byte; without it the string
    // would end after "step".
    e.setText(std::string("step\0failed\x01 in caf\xE9", 20));
    e.setAttribute("src",
                   "Engine\x1B"
                   "Callback");
    // This element gets its attribute while still detached, so the replacement must work before
    // the node is part of the tree.
    Node added = doc->createElement("n");
    added.setAttribute("fresh",
                       "a\x02"
                       "b");
    doc->documentElement().appendChild(added);

    const std::string file = (testing::tempDir() / "odd.xml").string();
    doc->save(file);
    // A fresh document reads the file back, so the checks below see what was written and not what
    // the first document holds in memory.
    auto again = Document::create();
    ASSERT_TRUE(again->Load(file)) << again->parseError().reason;
    EXPECT_EQ(again->selectSingleNode("/r/e").text(), "step" + kBad + "failed" + kBad + " in caf" + kBad);
    EXPECT_EQ(*again->selectSingleNode("/r/e").getAttribute("src"), "Engine" + kBad + "Callback");
    EXPECT_EQ(*again->selectSingleNode("/r/n").getAttribute("fresh"), "a" + kBad + "b");
}

}  // namespace
}  // namespace platform::xml
