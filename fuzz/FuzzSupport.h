#pragma once
// What the fuzz targets share: the input as text, and a private file to hand the input to
// readers that take a path.
#include <stdlib.h>
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <string>

namespace ovfuzz {

inline std::string text(const uint8_t* data, std::size_t size) {
    return std::string(reinterpret_cast<const char*>(data), size);
}

// A file of the process's own in a private folder, rewritten with each input.
class InputFile {
public:
    explicit InputFile(const char* name) {
        char pattern[] = "/tmp/ovfuzz-XXXXXX";
        if (::mkdtemp(pattern) == nullptr) ::abort();
        folder_ = pattern;
        path_ = folder_ + "/" + name;
    }
    ~InputFile() {
        ::unlink(path_.c_str());
        ::rmdir(folder_.c_str());
    }
    const std::string& write(const uint8_t* data, std::size_t size) {
        std::FILE* f = std::fopen(path_.c_str(), "wb");
        if (f == nullptr) ::abort();
        if (size > 0 && std::fwrite(data, 1, size, f) != size) ::abort();
        std::fclose(f);
        return path_;
    }
    const std::string& path() const { return path_; }
    const std::string& folder() const { return folder_; }

private:
    std::string folder_;
    std::string path_;
};

}  // namespace ovfuzz
