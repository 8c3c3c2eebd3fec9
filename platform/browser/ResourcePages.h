#pragma once
// Pages that a program carries inside itself, addressed as
//   res://<program folder><program file name>/<id>
// ("res:///opt/suite/bin/ovrefdb/102"). A program registers its pages at start-up; the
// browser pane serves them, and the program reads their bytes (a style sheet) from the same
// table. Resources of another type (pictures) carry the type's upper-case name between the
// program file and the id ("res://ovrefdb/CUSTOM/105") and are registered under the module
// "<program file>/<type>" ("ovrefdb/CUSTOM").
#include <optional>
#include <string>
#include <string_view>

namespace platform::browser {

inline constexpr const char* kResourceScheme = "res";

struct ResourcePage {
    std::string bytes;
    std::string mimeType;  // "text/html" unless given
};

// Registers (or replaces) page `id` of the program file `module` (a file name, no folder).
void registerResource(const std::string& module, int id, std::string bytes, std::string mimeType = "text/html");
// The page, or nothing when the program has no such page.
std::optional<ResourcePage> findResource(const std::string& module, int id);

// The address of a page: "res://" + folder (with its trailing separator) + module + "/" + id.
std::string resourceAddress(const std::string& programFolder, const std::string& module, int id);

struct ResourceName {
    std::string module;
    int id = 0;
};
// The module and id an address names: its last two path segments, the id plain decimal digits,
// or its last three when the one before the id is a type name (upper-case letters only).
// Nothing for any other address.
std::optional<ResourceName> parseResourceAddress(std::string_view address);

}  // namespace platform::browser
