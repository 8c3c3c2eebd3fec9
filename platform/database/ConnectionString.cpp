/*
 * Parses "Key=Value" text into an ordered list of pairs and writes such a list out again. parse()
 * walks the text with one position that readValue moves past each value, and it leaves password
 * pairs out, so neither value() nor text() can return them. Keys keep their written case but are
 * compared without it, and a key occurs once in the list. text() quotes values so that parse()
 * reads the same pairs back.
 */
#include "platform/database/ConnectionString.h"

#include "platform/database/DatabaseError.h"
#include "platform/system/AsciiText.h"

#include <algorithm>
#include <cctype>

namespace platform::database {
namespace {

// Reads one value starting at pos (after the "="), up to the next ";" outside quotes.
std::string readValue(std::string_view text, size_t& pos) {
    while (pos < text.size() && std::isspace(static_cast<unsigned char>(text[pos]))) ++pos;
    // Quotes count only when they open the value; later in an unquoted value they are ordinary
    // characters.
    if (pos < text.size() && (text[pos] == '"' || text[pos] == '\'')) {
        const char quote = text[pos++];
        std::string value;
        for (;;) {
            if (pos >= text.size())
                throw DatabaseError(errors::InvalidArgument, "ADODB.Connection",
                                    "The connection string has a quoted value that is not closed.");
            if (text[pos] == quote) {
                // A doubled quote adds one quote and reading goes on: 'a''b' gives a'b. A single
                // one ends the value.
                if (pos + 1 < text.size() && text[pos + 1] == quote) {
                    value += quote;
                    pos += 2;
                    continue;
                }
                ++pos;
                break;
            }
            value += text[pos++];
        }
        while (pos < text.size() && std::isspace(static_cast<unsigned char>(text[pos]))) ++pos;
        if (pos < text.size() && text[pos] != ';')
            throw DatabaseError(errors::InvalidArgument, "ADODB.Connection",
                                "The connection string has text after a quoted value.");
        return value;
    }
    // Only ";" ends an unquoted value, so "=" may occur inside: "A=b=c" gives the key A the value
    // b=c.
    const size_t end = std::min(text.find(';', pos), text.size());
    std::string value(system::trimmed(text.substr(pos, end - pos)));
    pos = end;
    return value;
}

// Outer white space needs quotes because parse() would trim it away. The empty case returns first
// since front() and back() need at least one character.
bool needsQuotes(const std::string& v) {
    if (v.empty()) return false;
    return v.find_first_of(";\"'") != std::string::npos || std::isspace(static_cast<unsigned char>(v.front())) ||
           std::isspace(static_cast<unsigned char>(v.back()));
}

}  // namespace

ConnectionString ConnectionString::parse(std::string_view text) {
    ConnectionString result;
    size_t pos = 0;
    while (pos < text.size()) {
        const size_t next = std::min(text.find_first_of(";=", pos), text.size());
        // No "=" comes before the next ";" or the end. Blank parts, as in ";;" or after a last
        // ";", are skipped; other text is an error.
        if (next == text.size() || text[next] == ';') {
            if (!system::trimmed(text.substr(pos, next - pos)).empty())
                throw DatabaseError(errors::InvalidConnection, "ADODB.Connection",
                                    "The connection string is not valid: a part of it is not of "
                                    "the form Key=Value.");
            pos = next + 1;
            continue;
        }
        const std::string key(system::trimmed(text.substr(pos, next - pos)));
        if (key.empty())
            throw DatabaseError(errors::InvalidConnection, "ADODB.Connection",
                                "The connection string is not valid: a value has no key.");
        pos = next + 1;
        std::string value = readValue(text, pos);
        if (pos < text.size()) ++pos;  // the ";"
        // The skip comes after readValue so that pos has moved past the password, even a quoted
        // one holding ";".
        if (isPasswordKey(key)) continue;
        auto old = std::find_if(result.pairs_.begin(), result.pairs_.end(),
                                [&](const auto& p) { return system::equalsNoCase(p.first, key); });
        // Erasing and appending moves a repeated key to the end with its newest spelling:
        // "A=1;B=2;a=3" becomes "B=2;a=3".
        if (old != result.pairs_.end()) result.pairs_.erase(old);
        result.pairs_.emplace_back(key, std::move(value));
    }
    return result;
}

std::optional<std::string> ConnectionString::value(std::string_view key) const {
    for (const auto& [k, v] : pairs_)
        if (system::equalsNoCase(k, key)) return v;
    return std::nullopt;
}

std::string ConnectionString::text() const {
    std::string out;
    for (const auto& [k, v] : pairs_) {
        if (!out.empty()) out += ';';
        out += k;
        out += '=';
        if (needsQuotes(v)) {
            // Double quotes are used unless the value contains one. With both kinds, the single
            // quotes inside are doubled: a"b'c is written as 'a"b''c'.
            const char quote = v.find('"') == std::string::npos ? '"' : '\'';
            out += quote;
            for (char c : v) {
                if (c == quote) out += quote;
                out += c;
            }
            out += quote;
        } else {
            out += v;
        }
    }
    return out;
}

// Compares whole keys, ignoring case, so a key that merely contains one of these names is kept as
// an ordinary pair.
bool ConnectionString::isPasswordKey(std::string_view key) {
    static constexpr std::string_view keys[] = {"Password", "Pwd", "Jet OLEDB:Database Password",
                                                "Jet OLEDB:New Database Password"};
    return std::any_of(std::begin(keys), std::end(keys),
                       [&](std::string_view k) { return system::equalsNoCase(k, key); });
}

}  // namespace platform::database
