#pragma once
// What the fuzz targets share: the input as text, and a private file to hand the input to
// readers that take a path.
#include <stdlib.h>
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <string>

namespace ovfuzz {

inline std::string text(const uint8_t* data, std::size_t size) {
    return std::string(reinterpret_cast<const char*>(data), size);
}

// Writes the bytes as the whole file; aborts when it cannot.
inline void writeFile(const std::string& path, const uint8_t* data, std::size_t size) {
    std::FILE* f = std::fopen(path.c_str(), "wb");
    if (f == nullptr) ::abort();
    if (size > 0 && std::fwrite(data, 1, size, f) != size) ::abort();
    std::fclose(f);
}

// A file of the process's own in a private folder (removed with what else was written into it),
// rewritten with each input.
class InputFile {
public:
    explicit InputFile(const char* name) {
        char pattern[] = "/tmp/ovfuzz-XXXXXX";
        if (::mkdtemp(pattern) == nullptr) ::abort();
        folder_ = pattern;
        path_ = folder_ + "/" + name;
    }
    ~InputFile() {
        std::error_code ec;
        std::filesystem::remove_all(folder_, ec);
    }
    const std::string& write(const uint8_t* data, std::size_t size) {
        writeFile(path_, data, size);
        return path_;
    }
    const std::string& path() const { return path_; }
    const std::string& folder() const { return folder_; }

private:
    std::string folder_;
    std::string path_;
};

}  // namespace ovfuzz
