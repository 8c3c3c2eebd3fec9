#pragma once
// Shared libraries that a component binds by export name at the first call: loaded only by a
// full path (never through the library search path), exports looked up by name. A missing
// library or export is reported to the caller as text, never a crash.
#include <string>
#include <string_view>

namespace platform::system {

class SharedLibrary {
public:
    explicit SharedLibrary(std::string path = {}) : path_(std::move(path)) {}
    ~SharedLibrary();
    SharedLibrary(const SharedLibrary&) = delete;
    SharedLibrary& operator=(const SharedLibrary&) = delete;

    const std::string& path() const noexcept { return path_; }
    bool isLoaded() const noexcept { return handle_ != nullptr; }
    // Another file; an export bound from the previous one is no longer valid.
    void setPath(std::string path);

    // The export's address, loading the library on first use; nullptr with the reason in
    // `error` when the path is not absolute, the library does not load or lacks the export.
    void* symbol(std::string_view name, std::string& error);

private:
    void close() noexcept;

    std::string path_;
    void* handle_ = nullptr;
};

// The folder (with a trailing "/") of the executable or shared library that holds `address`
// (a function of the caller's own module); empty when it cannot be told.
std::string moduleFolder(const void* address);

}  // namespace platform::system
