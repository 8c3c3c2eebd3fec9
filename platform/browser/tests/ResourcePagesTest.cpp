// Addresses of the program's own pages and the navigation policy.
#include <gtest/gtest.h>

#include "platform/browser/NavigationPolicy.h"
#include "platform/browser/ResourcePages.h"

using namespace platform::browser;

TEST(ResourcePages, AddressRoundTripAndTable) {
    const std::string address = resourceAddress("/opt/suite/bin/", "ovrefdb", 102);
    EXPECT_EQ(address, "res:///opt/suite/bin/ovrefdb/102");
    const auto name = parseResourceAddress(address);
    ASSERT_TRUE(name);
    EXPECT_EQ(name->module, "ovrefdb");
    EXPECT_EQ(name->id, 102);

    // The table is shared by the whole process, so the test uses a module name of its own to be
    // sure the first lookup finds nothing.
    EXPECT_FALSE(findResource("resource_test_module", 7));
    registerResource("resource_test_module", 7, "<html/>");
    const auto page = findResource("resource_test_module", 7);
    ASSERT_TRUE(page);
    EXPECT_EQ(page->bytes, "<html/>");
    EXPECT_EQ(page->mimeType, "text/html");
}

TEST(ResourcePages, MalformedAddressesNameNoPage) {
    // In order: an empty id, an empty id after a module, a letter in the id, another scheme, ten
    // digits where nine are the limit, and no slash before the id.
    for (const char* address : {"res://", "res:///bin/ovrefdb/", "res:///bin/ovrefdb/10a", "http://x/ovrefdb/102",
                                "res:///bin/ovrefdb/1234567890", "res:102"}) {
        EXPECT_FALSE(parseResourceAddress(address)) << address;
    }
    // Query and fragment do not change the page.
    const auto name = parseResourceAddress("RES:///bin/ovrefdb/101?x=1#top");
    ASSERT_TRUE(name);
    // The scheme matches in any case, and the text is cut at the question mark before the id is
    // read, leaving 101.
    EXPECT_EQ(name->id, 101);
}

TEST(ResourcePages, TypedResourcesNameTheirProgramAndType) {
    struct Case {
        const char* address;
        const char* module;
        int id;
    };
    // A last name in capitals takes the program before it along, whatever folder precedes them.
    // "Custom" has lower-case letters, so it is an ordinary module and "bin" is dropped.
    const Case cases[] = {
        {"res://kestravo3/CUSTOM/105", "kestravo3/CUSTOM", 105},
        {"res:///opt/bin/kestravo3/CUSTOM/103", "kestravo3/CUSTOM", 103},
        {"res:///opt/bin/kestravo3/105", "kestravo3", 105},
        {"res:///opt/bin/Custom/105", "Custom", 105},  // not a type name
        {"res:CUSTOM/7", "CUSTOM", 7},                 // no program before it
    };
    for (const Case& c : cases) {
        const auto name = parseResourceAddress(c.address);
        ASSERT_TRUE(name) << c.address;
        EXPECT_EQ(name->module, c.module) << c.address;
        EXPECT_EQ(name->id, c.id) << c.address;
    }
}

TEST(NavigationPolicy, OnlyProgramPagesAndLocalFiles) {
    struct Case {
        const char* scheme;
        const char* address;
        bool navigation;
        bool resource;
    };
    // The two answers differ for about:config and data:. A navigation sees the whole address and
    // accepts only about:blank of its scheme, while the resource check sees just the scheme and so
    // accepts about: as a whole. Inline data may be part of a page but not a page itself. FILE
    // checks that case does not matter.
    const Case cases[] = {
        {"res", "res:///bin/ovrefdb/102", true, true},   {"file", "file:///home/u/Ref.html", true, true},
        {"FILE", "FILE:///home/u/Ref.html", true, true}, {"about", "about:blank", true, true},
        {"about", "about:config", false, true},          {"data", "data:text/html,<p>x</p>", false, true},
        {"http", "http://127.0.0.1/", false, false},     {"https", "https://example.org/", false, false},
        {"ftp", "ftp://example.org/", false, false},     {"javascript", "javascript:alert(1)", false, false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(isAllowedNavigation(c.scheme, c.address), c.navigation) << c.address;
        EXPECT_EQ(isAllowedResource(c.scheme), c.resource) << c.address;
    }
}
