#include "platform/system/SystemPath.h"

#include <algorithm>

namespace platform::system {

std::string toSystemPath(std::string_view path) {
    std::string out(path);
    std::replace(out.begin(), out.end(), '\\', '/');
    return out;
}

std::size_t nameStart(std::string_view path) {
    const auto pos = path.find_last_of("/\\");
    return pos == std::string_view::npos ? 0 : pos + 1;
}

}  // namespace platform::system
