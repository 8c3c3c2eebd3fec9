#pragma once
// The information buttons of the child forms (the ones that open a help topic or a hint page).
#include <string_view>

namespace kestravo3 {

class ChildForm;

// The command button `name` of the form's table becomes an information button: the information
// picture, the tool tip "Click for More Infromation..." and a height of 38 x giTwipsPerPixelY
// twips (38 pixels at the design font, scaled with the form's font like every other control).
void SetUpInformationButton(ChildForm& form, std::string_view name);

}  // namespace kestravo3
