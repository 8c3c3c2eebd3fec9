#pragma once
// The pages' style sheet styles.css in the local data folder, recoloured to the system's
// button-face colour.
#include <string>

#include "platform/automation/OleColor.h"

namespace ovvantodom {

class ApplicationServices;

// A colour as six upper-case hexadecimal digits, red first ("D4D0C8").
std::string StyleColorHex(platform::automation::OleColor color);

// The style text with the line after "body.normal{" and after the first "input.button{" (exact
// lines, CR LF separated) replaced by the background line of colorHex. Raises when a marker is
// the last line.
std::string RecolourStyleText(const std::string& text, const std::string& colorHex);

// Rewrites sLocalAppDataPath + "styles.css" in the button-face colour; the write's result. An
// empty or missing file is not written (False); errors are logged ("mod_Utility.SetStyleColors").
bool SetStyleColors(const ApplicationServices& app);

}  // namespace ovvantodom
