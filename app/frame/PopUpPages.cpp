/*
 * Registers the embedded pop-up resources with the browser under the program file's name.
 */
#include "app/frame/PopUpPages.h"

#include "platform/browser/ResourcePages.h"

namespace kestravo3 {

void RegisterPopUpPages(const std::string& programFile) {
    for (const PopUpResource& r : PopUpResources()) {
        // The type becomes part of the module name, which keeps a page and a picture with the same
        // id apart.
        const std::string module = *r.type ? programFile + "/" + r.type : programFile;
        platform::browser::registerResource(module, r.id, r.bytes, r.mimeType);
    }
}

}  // namespace kestravo3
