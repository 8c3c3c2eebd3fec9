#pragma once
// Where the browser pane may go: the program's own res: pages and local files (and the
// engine's empty about:blank). Everything else (http, https, ftp, other schemes) is refused,
// as a navigation and as a resource a page asks for.
#include <string_view>

namespace platform::browser {

// For a page to show (a navigation).
bool isAllowedNavigation(std::string_view scheme, std::string_view address);
// For anything a shown page loads (images, style sheets, frames): also inline data: URLs.
bool isAllowedResource(std::string_view scheme);

}  // namespace platform::browser
