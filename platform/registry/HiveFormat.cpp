/*
 * Converts a registry key tree to a line-based text and back. Writing walks the tree depth first,
 * giving each key a line with its full path, followed by lines for its values and deleted values.
 * Reading depends on that order, because a value line carries no path and belongs to the latest
 * key line. Names and data are escaped so that spaces and line breaks can only be separators. The
 * text must start with the header and finish with the trailer, which exposes a file cut short.
 */
#include "platform/registry/HiveFormat.h"

#include <charconv>
#include <vector>

namespace platform::registry::detail {

namespace {

constexpr std::string_view header = "OVREGISTRY 1";
constexpr std::string_view trailer = "END";

// Writes the separating space and then the field. An empty field becomes "-", so a real "-" has to
// be written as "%2D" to stay distinct.
void appendField(std::string& out, std::string_view field) {
    out += ' ';
    if (field.empty()) {
        out += '-';
        return;
    }
    if (field == "-") {
        out += "%2D";
        return;
    }
    static const char hex[] = "0123456789ABCDEF";
    // Bytes are taken as unsigned so that those from 0x80 up pass through unchanged instead of
    // comparing as negative. A space becomes "%20" and a line feed "%0A".
    for (unsigned char c : field) {
        if (c <= 0x20 || c == '%' || c == 0x7F) {
            out += '%';
            out += hex[c >> 4];
            out += hex[c & 15];
        } else {
            out += static_cast<char>(c);
        }
    }
}

int hexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    return -1;
}

// Reverses appendField. On a false return, out may hold the part decoded so far.
bool decodeField(std::string_view field, std::string& out) {
    out.clear();
    if (field == "-") return true;
    for (std::size_t i = 0; i < field.size(); ++i) {
        if (field[i] != '%') {
            out += field[i];
            continue;
        }
        // Both digits must lie inside the field: "%41" gives "A", while "%4" is refused.
        if (i + 2 >= field.size()) return false;
        int hi = hexDigit(field[i + 1]), lo = hexDigit(field[i + 2]);
        if (hi < 0 || lo < 0) return false;
        out += static_cast<char>(hi * 16 + lo);
        i += 2;
    }
    return true;
}

std::vector<std::string_view> splitFields(std::string_view line) {
    std::vector<std::string_view> fields;
    std::size_t start = 0;
    // Using <= yields a last empty field after a trailing space, and one empty field for an empty
    // line, so the result has at least one element.
    while (start <= line.size()) {
        std::size_t end = line.find(' ', start);
        if (end == std::string_view::npos) end = line.size();
        fields.push_back(line.substr(start, end - start));
        start = end + 1;
    }
    return fields;
}

void formatKey(std::string& out, const KeyNode& node, const std::string& path) {
    // A deleted key is tagged KX even if hidesBase is also set.
    out += node.deleted ? "KX" : node.hidesBase ? "K!" : "K";
    appendField(out, path);
    out += '\n';
    for (const Value& v : node.values) {
        out += 'V';
        appendField(out, v.name);
        appendField(out, std::to_string(static_cast<uint32_t>(v.type)));
        appendField(out, v.data);
        out += '\n';
    }
    for (const std::string& d : node.deletedValues) {
        out += "VX";
        appendField(out, d);
        out += '\n';
    }
    for (const auto& [name, child] : node.children)
        formatKey(out, child, path.empty() ? child.name : path + "\\" + child.name);
}

}  // namespace

std::string formatHive(const KeyNode& root) {
    std::string out(header);
    out += '\n';
    formatKey(out, root, "");
    out += trailer;
    out += '\n';
    return out;
}

KeyNode parseHive(std::string_view text, const std::string& fileName) {
    KeyNode root;
    KeyNode* current = nullptr;
    std::size_t lineNo = 0;
    bool ended = false;
    // Captures lineNo by reference, so the message names the line reached when the error is
    // raised.
    auto broken = [&](const char* why) {
        return RegistryError(RegistryError::Kind::BrokenHive,
                             "broken registry hive " + fileName + " (line " + std::to_string(lineNo) + "): " + why);
    };
    std::size_t pos = 0;
    std::string a, b, c;
    while (pos < text.size()) {
        std::size_t end = text.find('\n', pos);
        // The final line needs its line feed too; a text cut off inside a line fails here.
        if (end == std::string_view::npos) throw broken("unterminated line");
        std::string_view line = text.substr(pos, end - pos);
        pos = end + 1;
        ++lineNo;
        if (ended) throw broken("text after END");
        if (lineNo == 1) {
            if (line != header) throw broken("not a registry hive");
            continue;
        }
        if (line == trailer) {
            ended = true;
            continue;
        }
        auto f = splitFields(line);
        const std::string_view tag = f[0];
        if (tag == "K" || tag == "K!" || tag == "KX") {
            if (f.size() != 2 || !decodeField(f[1], a)) throw broken("bad key line");
            KeyNode* node = &root;
            std::vector<std::string> parts;
            // A path error is raised again as a broken hive, adding the file name and line.
            try {
                parts = splitPath(a);
            } catch (const RegistryError& e) {
                throw broken(e.what());
            }
            // Missing ancestors are created on the way, so a key line need not follow its
            // parent's. The root's empty path should leave the node at the root.
            for (const std::string& part : parts) node = &node->ensureChild(part);
            // Both flags are assigned each time, so if a key is repeated its last line decides
            // them, while values accumulate.
            node->hidesBase = tag == "K!";
            node->deleted = tag == "KX";
            current = node;
        } else if (tag == "V") {
            uint32_t type = 0;
            // The field count is tested before f[1] to f[3] are read. A value line ahead of the
            // first key line has no owner and is refused.
            if (!current || f.size() != 4 || !decodeField(f[1], a) || !decodeField(f[2], b) || !decodeField(f[3], c))
                throw broken("bad value line");
            auto [p, ec] = std::from_chars(b.data(), b.data() + b.size(), type);
            // The whole field must be a number that fits 32 bits: "1x", an empty field and
            // 4294967296 all fail.
            if (ec != std::errc{} || p != b.data() + b.size()) throw broken("bad value type");
            current->values.push_back(Value{a, static_cast<ValueType>(type), c});
        } else if (tag == "VX") {
            if (!current || f.size() != 2 || !decodeField(f[1], a)) throw broken("bad deleted-value line");
            current->deletedValues.push_back(a);
        } else {
            throw broken("unknown line");
        }
    }
    if (!ended) throw broken("missing END");
    return root;
}

}  // namespace platform::registry::detail
