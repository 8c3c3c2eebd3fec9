#pragma once
// The hint pages of the child forms' information buttons: one of the program's own HTML pages
// shown in the pop-up without its toolbar, at a fixed size in pixels.
#include <cstdint>
#include <string>

namespace kestravo3 {

// The page into the pop-up, a yield, the print buttons off, busy, a yield, ShowPopUp (caption,
// no toolbar, width x height pixels), a yield, not busy. Nothing without a pop-up.
void ShowHintPage(int32_t page, const std::string& caption, float width, float height);

}  // namespace kestravo3
