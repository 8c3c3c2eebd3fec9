/*
 * Registers the built-in pages as browser resources under the program's name and finds a page's
 * text by its id, giving an empty text for an unknown id.
 */
#include "tools/refdb/RefPages.h"

#include "platform/browser/ResourcePages.h"

namespace ovrefdb {

void RegisterRefPages() {
    // The static's initialiser runs once, so repeated calls don't register the pages again.
    static const bool done = [] {
        for (const BuiltInPage& page : BuiltInPages())
            platform::browser::registerResource(kProgramFileName, page.id, page.text,
                                                page.id == kDetailsStylesheetPage ? "text/xml" : "text/html");
        return true;
    }();
    (void)done;
}

std::string RefPageText(int id) {
    for (const BuiltInPage& page : BuiltInPages())
        if (page.id == id) return page.text;
    return {};
}

}  // namespace ovrefdb
