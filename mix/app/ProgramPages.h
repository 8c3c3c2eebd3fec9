#pragma once
// The pages the mix program carries (101 report progress, 102 start page, 103 report failure,
// 104 empty page, 105 busy page), served to its panes as res: pages of the program file.
#include <string>
#include <vector>

namespace ovvanto1 {

struct BuiltInPage {
    int id;
    const char* html;
};
// Generated from mix/app/resources by the build.
const std::vector<BuiltInPage>& BuiltInPages();

// Registers the pages for the program file.
void RegisterProgramPages();

}  // namespace ovvanto1
