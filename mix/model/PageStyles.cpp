/*
 * Exchanges background colours in a style sheet. SetStyleColors reads the file, has StyleColorHex
 * put the system colour in page notation and RecolourStyleText swap the lines, then writes the new
 * text in the old file's place.
 */
#include "mix/model/PageStyles.h"

#include <cstdio>
#include <vector>

#include "mix/model/ApplicationServices.h"
#include "mix/model/mod_Utility.h"
#include "platform/automation/ComError.h"
#include "shared/eventlog/ErrObject.h"
#include "shared/utility/clsOVFileLibrary.h"

namespace ovvantodom {

using namespace platform::automation;

namespace {

constexpr const char* kLineBreak = "\r\n";

}  // namespace

std::string StyleColorHex(OleColor color) {
    // Six digits and the closing zero fit in digits; the mask drops the top byte, so there can be
    // no seventh digit.
    char digits[8];
    std::snprintf(digits, sizeof digits, "%06X", static_cast<unsigned>(color) & 0xFFFFFFu);
    // The number reads blue, green, red; the page wants red, green, blue.
    const std::string bgr(digits);
    // 0xC8D0D4 prints as "C8D0D4" and leaves as "D4" + "D0" + "C8".
    return bgr.substr(4, 2) + bgr.substr(2, 2) + bgr.substr(0, 2);
}

std::string RecolourStyleText(const std::string& text, const std::string& colorHex) {
    std::vector<std::string> lines = SplitText(text, kLineBreak);
    const std::string background = "   background-color: #" + colorHex + ";";
    for (std::size_t i = 0; i < lines.size(); ++i) {
        const bool body = lines[i] == "body.normal{";
        const bool button = lines[i] == "input.button{";
        if (!body && !button) continue;
        if (i + 1 >= lines.size())
            throw ComError(9, "mod_Utility", "Subscript out of range: " + lines[i] + " is the last line");
        // ++i also steps over the replaced line, so that line is not itself tested as a marker.
        lines[++i] = background;
        // A "body.normal{" below the first "input.button{" keeps its colour.
        if (button) break;
    }
    std::string out;
    for (std::size_t i = 0; i < lines.size(); ++i) {
        if (i) out += kLineBreak;
        out += lines[i];
    }
    return out;
}

bool SetStyleColors(const ApplicationServices& app) {
    try {
        const ovutillib::clsOVFileLibrary files;
        const std::string file = app.sLocalAppDataPath() + "styles.css";
        const std::string text = files.FileExists(file) ? files.OpenTextFile(file) : std::string();
        if (text.empty()) return false;
        // Raises on a marker without a following line before anything is deleted, which leaves
        // that sheet on disk as it was.
        const std::string recoloured = RecolourStyleText(text, StyleColorHex(resolveColor(sysColor::ButtonFace)));
        files.OVDeleteFile(file);
        return files.SaveStringToFile(file, recoloured);
    } catch (...) {
        app.logEvent(ovevent::currentErrObject(), "mod_Utility.SetStyleColors", "");
        return false;
    }
}

}  // namespace ovvantodom
