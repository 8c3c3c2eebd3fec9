/*
 * Keeps a process-wide table of embedded pages keyed by module and id, and converts between such
 * keys and res: addresses. Registering and finding take the same mutex, and a found page is
 * returned as a copy, so no caller holds a reference into the table after the lock is released.
 * Parsing does not consult the table: it yields a name that can then be passed to findResource.
 */
#include "platform/browser/ResourcePages.h"

#include <algorithm>
#include <cctype>
#include <map>
#include <mutex>
#include <utility>

namespace platform::browser {
namespace {

using Key = std::pair<std::string, int>;

// Function-local statics are made on first use, so a registration that runs during static
// initialisation still finds a constructed mutex and table.
std::mutex& tableMutex() {
    static std::mutex m;
    return m;
}
std::map<Key, ResourcePage>& table() {
    static std::map<Key, ResourcePage> pages;
    return pages;
}

}  // namespace

void registerResource(const std::string& module, int id, std::string bytes, std::string mimeType) {
    std::lock_guard lock(tableMutex());
    // A type passed as an empty string is stored as text/html too.
    table()[{module, id}] = ResourcePage{std::move(bytes), mimeType.empty() ? "text/html" : std::move(mimeType)};
}

std::optional<ResourcePage> findResource(const std::string& module, int id) {
    std::lock_guard lock(tableMutex());
    const auto it = table().find({module, id});
    if (it == table().end()) return std::nullopt;
    return it->second;
}

std::string resourceAddress(const std::string& programFolder, const std::string& module, int id) {
    return std::string(kResourceScheme) + "://" + programFolder + module + "/" + std::to_string(id);
}

std::optional<ResourceName> parseResourceAddress(std::string_view address) {
    const std::string_view prefix = "res:";
    if (address.size() <= prefix.size()) return std::nullopt;
    for (std::size_t i = 0; i < prefix.size(); ++i)
        if (std::tolower(static_cast<unsigned char>(address[i])) != prefix[i]) return std::nullopt;
    // Query and fragment are not part of a page's name.
    address = address.substr(0, address.find_first_of("?#"));
    const auto idSlash = address.rfind('/');
    if (idSlash == std::string_view::npos || idSlash < prefix.size()) return std::nullopt;
    const std::string_view idText = address.substr(idSlash + 1);
    // Nine digits at most keep the sum below within a 32-bit int: the largest id is 999999999.
    if (idText.empty() || idText.size() > 9) return std::nullopt;
    int id = 0;
    for (char c : idText) {
        if (c < '0' || c > '9') return std::nullopt;
        id = id * 10 + (c - '0');
    }
    const std::string_view rest = address.substr(0, idSlash);
    const auto moduleSlash = rest.rfind('/');
    // With no slash left before the id, as in "res:CUSTOM/7", the module is what follows the
    // scheme.
    const std::string_view module =
        moduleSlash == std::string_view::npos ? rest.substr(prefix.size()) : rest.substr(moduleSlash + 1);
    if (module.empty() || module.find('\\') != std::string_view::npos) return std::nullopt;
    const bool typeName = std::all_of(module.begin(), module.end(), [](char c) { return c >= 'A' && c <= 'Z'; });
    if (typeName && moduleSlash != std::string_view::npos) {
        const std::string_view before = rest.substr(0, moduleSlash);
        const auto programSlash = before.rfind('/');
        const std::string_view program =
            programSlash == std::string_view::npos ? std::string_view{} : before.substr(programSlash + 1);
        if (!program.empty() && program.find('\\') == std::string_view::npos)
            return ResourceName{std::string(program) + "/" + std::string(module), id};
    }
    return ResourceName{std::string(module), id};
}

}  // namespace platform::browser
