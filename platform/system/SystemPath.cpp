/*
 * Handles path text that may use either separator: it normalises paths, finds file names and
 * builds URI forms. Only programPath looks at the file system; the rest is pure string work.
 */
#include "platform/system/SystemPath.h"

#include <algorithm>
#include <filesystem>
#include <vector>

namespace platform::system {

std::string toSystemPath(std::string_view path) {
    std::string out(path);
    std::replace(out.begin(), out.end(), '\\', '/');
    return out;
}

std::string programPath(std::string_view folder, std::string_view relative) {
    const std::string written = toSystemPath(std::string(folder) + std::string(relative));
    std::vector<std::string> candidates{written};
    constexpr std::string_view exe = ".exe";
    if (written.size() > exe.size() && written.compare(written.size() - exe.size(), exe.size(), exe) == 0) {
        const std::string bare = written.substr(0, written.size() - exe.size());
        candidates.push_back(bare);
        // With folder /opt/ov/ and Vanto\ovvanto1.exe the order is /opt/ov/Vanto/ovvanto1.exe,
        // /opt/ov/Vanto/ovvanto1, then /opt/ov/ovvanto1.
        candidates.push_back(toSystemPath(folder) + bare.substr(nameStart(bare)));
    }
    for (const std::string& candidate : candidates) {
        std::error_code ec;
        // Passing ec makes a failed check count as not found instead of throwing.
        if (std::filesystem::is_regular_file(candidate, ec)) return candidate;
    }
    return written;
}

std::size_t nameStart(std::string_view path) {
    const auto pos = path.find_last_of("/\\");
    return pos == std::string_view::npos ? 0 : pos + 1;
}

std::string percentEncoded(std::string_view path) {
    static const char hex[] = "0123456789ABCDEF";
    std::string out;
    // Unsigned, so that a byte from 0x80 up stays positive and c >> 4 indexes hex within 0 to 15:
    // byte 0xC3 becomes %C3.
    for (unsigned char c : path) {
        const bool plain = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-' ||
                           c == '_' || c == '.' || c == '~' || c == '/';
        if (plain) {
            out += static_cast<char>(c);
        } else {
            out += '%';
            out += hex[c >> 4];
            out += hex[c & 15];
        }
    }
    return out;
}

std::string fileUri(std::string_view absolutePath) { return "file://" + percentEncoded(absolutePath); }

}  // namespace platform::system
