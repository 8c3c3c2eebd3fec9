/*
 * Hands each built-in page to the browser layer, keyed by the program file and page id.
 */
#include "mix/app/ProgramPages.h"

#include "mix/app/mod_Globals.h"
#include "platform/browser/ResourcePages.h"

namespace ovvanto1 {

void RegisterProgramPages() {
    for (const BuiltInPage& page : BuiltInPages())
        platform::browser::registerResource(kProgramFile, page.id, page.html);
}

}  // namespace ovvanto1
