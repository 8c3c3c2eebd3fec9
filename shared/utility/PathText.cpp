/*
 * Takes file paths apart and puts them together purely as text, without looking at the disk, and
 * accepts both kinds of separator. GetPath and GetFileNoExt build on GetNoPath, and UpFolder on
 * AddDirSep, so changing either helper changes their results too.
 */
#include "shared/utility/PathText.h"

#include <algorithm>

namespace ovutillib::pathtext {
namespace {

bool isSeparator(char c) { return c == '\\' || c == '/'; }

}  // namespace

std::string TrimNull(std::string_view s) { return std::string(s.substr(0, s.find('\0'))); }

std::string AddDirSep(std::string_view path) {
    std::string out(path);
    // One slash anywhere makes the added separator a slash; otherwise it is a backslash, also for
    // an empty path.
    if (path.find('/') != std::string_view::npos) {
        if (out.empty() || !isSeparator(out.back())) out += '/';
    } else if (out.empty() || out.back() != '\\') {
        out += '\\';
    }
    return out;
}

std::string GetNoPath(std::string_view fileName) {
    std::string_view s = fileName;
    if (auto p = s.rfind('\\'); p != std::string_view::npos) s.remove_prefix(p + 1);
    if (auto p = s.rfind('/'); p != std::string_view::npos) s.remove_prefix(p + 1);
    return std::string(s);
}

// Keeps the closing separator: "C:\a\b.txt" gives "C:\a\".
std::string GetPath(std::string_view fileName) {
    return std::string(fileName.substr(0, fileName.size() - GetNoPath(fileName).size()));
}

std::string UpFolder(std::string_view path) {
    // One trailing separator goes; a path without one stays whole.
    std::string text = AddDirSep(path);
    text.pop_back();
    // The last separator at the second character or later cuts the text before it.
    for (std::size_t i = text.size(); i >= 2; --i) {
        if (isSeparator(text[i - 1])) {
            text.resize(i - 1);
            break;
        }
    }
    // A path that is a single separator is empty by now and gets that separator back.
    if (text.empty()) {
        const std::string first(path.substr(0, 1));
        text = !first.empty() && isSeparator(first[0]) ? first : first + ":";
    }
    // "C:\a" was cut to "C:", which returns as "C:\".
    if (text.find_first_of("\\/") == std::string::npos) text = AddDirSep(text);
    return text;
}

std::string EnsureFileExt(std::string_view file, std::string_view ext) {
    std::string out(file);
    // Only the last extension is replaced: "a.b.txt" with "bak" gives "a.b.bak".
    const auto p = out.rfind('.');
    if (p == std::string::npos) out += '.';
    else if (p == 0) out = ".";
    else out.resize(p + 1);
    return out + std::string(ext);
}

std::string GetFileExt(std::string_view file) {
    const auto p = file.rfind('.');
    return p == std::string_view::npos ? std::string() : std::string(file.substr(p + 1));
}

std::string GetFileNoExt(std::string_view file, bool removePath) {
    const std::string name = removePath ? GetNoPath(file) : std::string(file);
    const auto p = name.rfind('.');
    return p == std::string::npos ? std::string() : name.substr(0, p);
}

// Returns the position, counted from 1, of the last forbidden character, so "a?b" gives 2 and 0
// means none was found.
int32_t CheckValidFileName(std::string_view fileName) {
    const auto p = fileName.find_last_of("\\/:*?\"<>|");
    return p == std::string_view::npos ? 0 : static_cast<int32_t>(p + 1);
}

std::string trimSpaces(std::string_view s) {
    const auto first = s.find_first_not_of(' ');
    if (first == std::string_view::npos) return {};
    return std::string(s.substr(first, s.find_last_not_of(' ') - first + 1));
}

}  // namespace ovutillib::pathtext
