/*
 * Loads a shared library on demand, finds exports in it, and tells which folder a loaded module
 * lies in. symbol opens path_ when handle_ is null and keeps the handle for later lookups. setPath
 * and the destructor drop it through close, so an address from symbol must not be used after
 * either.
 */
#include "platform/system/SharedLibrary.h"

#include <dlfcn.h>

#include <filesystem>

namespace platform::system {

SharedLibrary::~SharedLibrary() { close(); }

void SharedLibrary::setPath(std::string path) {
    close();
    path_ = std::move(path);
}

void SharedLibrary::close() noexcept {
    if (handle_) ::dlclose(handle_);
    handle_ = nullptr;
}

void* SharedLibrary::symbol(std::string_view name, std::string& error) {
    if (!handle_) {
        if (path_.empty() || !std::filesystem::path(path_).is_absolute()) {
            error = "the library path is not a full path: \"" + path_ + "\"";
            return nullptr;
        }
        // Functions are bound at their first call: binding all of a large library at once
        // holds its first caller up (a missing export still fails at dlsym).
        handle_ = ::dlopen(path_.c_str(), RTLD_LAZY | RTLD_LOCAL);
        if (!handle_) {
            // dlerror may return null, and building a std::string from null is undefined.
            const char* why = ::dlerror();
            error = "cannot load " + path_ + (why ? std::string(": ") + why : std::string());
            return nullptr;
        }
    }
    const std::string exportName(name);
    void* address = ::dlsym(handle_, exportName.c_str());
    if (!address) error = path_ + " has no export " + exportName;
    return address;
}

std::string moduleFolder(const void* address) {
    Dl_info info{};
    if (::dladdr(address, &info) == 0 || !info.dli_fname || !*info.dli_fname) return {};
    std::error_code ec;
    // Links are resolved, so a library reached through a link gives the folder of the real file:
    // /opt/ov/lib/ for /opt/ov/lib/libx.so.
    const auto file = std::filesystem::canonical(info.dli_fname, ec);
    if (ec) return {};
    std::string folder = file.parent_path().string();
    if (folder.empty() || folder.back() != '/') folder += '/';
    return folder;
}

}  // namespace platform::system
