/*
 * Packs arguments into one quoted line and takes such a line apart again, one byte at a time. A
 * blank sent as an argument comes back, but an empty argument is written as two quotes and
 * SplitCommandLine drops it, so the number of names can shrink on the way.
 */
#include "shared/utility/CommandLineText.h"

#include <QString>

namespace ovutillib {

std::string QuoteCommandLine(const std::vector<std::string>& arguments) {
    std::string out;
    for (const auto& arg : arguments) {
        // Even an empty argument adds two quotes, so out is empty only before the first one.
        if (!out.empty()) out += ' ';
        out += '"';
        for (char c : arg) {
            if (c == '"') out += '"';
            out += c;
        }
        out += '"';
    }
    return out;
}

std::vector<std::string> SplitCommandLine(std::string_view text) {
    std::vector<std::string> names;
    std::string current;
    bool inName = false;  // a name has started (a quoted one may be empty)
    bool quoted = false;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (quoted) {
            if (c == '"') {
                // Two quotes inside a quoted name stand for one: "a""b" gives a"b, and the extra
                // step of i keeps the second from closing the name.
                if (i + 1 < text.size() && text[i + 1] == '"') {
                    current += '"';
                    ++i;
                } else {
                    quoted = false;
                }
            } else {
                current += c;
            }
        } else if (c == '"') {
            quoted = true;
            inName = true;
        } else if (c == ' ' || c == '\t') {
            if (inName && !current.empty()) names.push_back(current);
            current.clear();
            inName = false;
        } else {
            current += c;
            inName = true;
        }
    }
    if (inName && !current.empty()) names.push_back(current);
    return names;
}

std::vector<std::string> HandOverNames(std::u16string_view text) {
    if (text.size() <= 1) return {};
    const QString s = QString::fromUtf16(text.data(), static_cast<qsizetype>(text.size()));
    return SplitCommandLine(s.toStdString());
}

}  // namespace ovutillib
