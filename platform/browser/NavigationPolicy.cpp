/*
 * Compares lower-cased schemes with fixed lists, a wider one for what a page loads than for where
 * it goes.
 */
#include "platform/browser/NavigationPolicy.h"

#include <cctype>
#include <string>

namespace platform::browser {
namespace {

std::string lower(std::string_view text) {
    std::string s(text);
    // Without the unsigned char cast a byte above 127 could reach tolower as a negative, which is
    // undefined.
    for (char& c : s) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return s;
}

}  // namespace

bool isAllowedNavigation(std::string_view scheme, std::string_view address) {
    const std::string s = lower(scheme);
    if (s == "res" || s == "file") return true;
    return s == "about" && lower(address) == "about:blank";
}

bool isAllowedResource(std::string_view scheme) {
    const std::string s = lower(scheme);
    return s == "res" || s == "file" || s == "data" || s == "about";
}

}  // namespace platform::browser
