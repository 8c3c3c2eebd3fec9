#pragma once
// The pages and pictures the pavement program carries inside itself for its pop-up window:
// HTML pages 101 to 113 and the about page's pictures (type "CUSTOM", 103 and 105), served as
// res: resources of the program file.
#include <string>
#include <vector>

namespace kestravo3 {

struct PopUpResource {
    int id;
    const char* type;  // "" for a page, "CUSTOM" for a picture
    const char* mimeType;
    const char* bytes;
};
// Generated from data/kestravo3 by the build.
const std::vector<PopUpResource>& PopUpResources();

// Registers them for the program file (its name without folder).
void RegisterPopUpPages(const std::string& programFile);

}  // namespace kestravo3
