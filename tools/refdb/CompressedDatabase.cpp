#include "tools/refdb/CompressedDatabase.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstring>
#include <fstream>
#include <iterator>
#include <vector>

#include "platform/automation/Variant.h"
#include "platform/system/ReplaceFile.h"
#include "platform/xml/Document.h"
#include "shared/datalib/clsOVXML.h"
#include "shared/utility/clsOVzlib.h"
#include "tools/refdb/RefFileLibrary.h"

namespace ovrefdb {

using platform::automation::SafeArray;
using platform::automation::VarType;

namespace {

constexpr int64_t kMostBytesPerStreamByte = 1032;

// Deletes a file (also a read-only one) when the scope ends, whatever happened in it.
class RemoveOnExit {
public:
    explicit RemoveOnExit(std::string path) : path_(std::move(path)) {}
    ~RemoveOnExit() {
        if (!path_.empty()) FileLibrary().OVDeleteFile(path_, true);
    }
    RemoveOnExit(const RemoveOnExit&) = delete;
    RemoveOnExit& operator=(const RemoveOnExit&) = delete;

private:
    std::string path_;
};

// The whole file, when it is a regular file no larger than `limit`.
bool readWholeFile(const std::string& path, int64_t limit, std::string& bytes) {
    struct stat st {};
    if (::stat(path.c_str(), &st) != 0 || !S_ISREG(st.st_mode) || st.st_size > limit) return false;
    std::ifstream in(path, std::ios::binary);
    if (!in) return false;
    bytes.assign(std::istreambuf_iterator<char>(in), {});
    return !in.bad() && static_cast<int64_t>(bytes.size()) == static_cast<int64_t>(st.st_size);
}

// A new file only this user can read, replacing any earlier file (or link) of that name.
bool writePrivateFile(const std::string& path, const uint8_t* data, std::size_t size) {
    ::unlink(path.c_str());
    const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
    if (fd < 0) return false;
    bool ok = true;
    std::size_t done = 0;
    while (ok && done < size) {
        const ssize_t n = ::write(fd, data + done, size - done);
        if (n < 0 && errno == EINTR) continue;
        ok = n > 0;
        if (ok) done += static_cast<std::size_t>(n);
    }
    return ::close(fd) == 0 && ok;
}

SafeArray byteArrayOf(const char* data, std::size_t size) {
    SafeArray array(VarType::Byte, {{0, static_cast<int32_t>(size) - 1}});
    if (size > 0) std::memcpy(array.rawData(), data, size);
    return array;
}

}  // namespace

bool ContainerLengthPlausible(int64_t lengthWord, int64_t streamBytes) {
    if (lengthWord < 0 || lengthWord > ovutillib::clsOVzlib::kMaxOrigSize || streamBytes <= 0) return false;
    return lengthWord <= streamBytes * kMostBytesPerStreamByte + 64;
}

bool LoadCompressedDatabase(ovdatlib::clsOVXML& holder, const std::string& path) {
    try {
        const std::string tempFolder = FileLibrary().GetMyTempPath();
        if (tempFolder.empty()) return false;
        const std::string staging = tempFolder + FileLibrary().GetNoPath(path) + "1";
        RemoveOnExit removeStaging(staging);

        std::string file;
        if (!readWholeFile(path, ovutillib::clsOVzlib::kMaxOrigSize, file) || file.size() < 4) return false;
        const auto* head = reinterpret_cast<const uint8_t*>(file.data());
        const int32_t length = static_cast<int32_t>(static_cast<uint32_t>(head[0]) | static_cast<uint32_t>(head[1]) << 8 |
                                                    static_cast<uint32_t>(head[2]) << 16 |
                                                    static_cast<uint32_t>(head[3]) << 24);
        const int64_t streamBytes = static_cast<int64_t>(file.size()) - 4;
        if (!ContainerLengthPlausible(length, streamBytes)) return false;

        SafeArray data = byteArrayOf(file.data() + 4, static_cast<std::size_t>(streamBytes));
        file.clear();
        ovutillib::clsOVzlib zlib;
        if (zlib.DecompressData(data, length) != ovutillib::Z_OK) return false;
        if (!writePrivateFile(staging, static_cast<const uint8_t*>(data.rawData()), data.count())) return false;

        platform::automation::Variant source(staging);
        return holder.OVLoadXMLData(source, false, false, false, false, false, false);
    } catch (...) {
        return false;
    }
}

bool SaveCompressedDatabase(const platform::xml::Document& document, const std::string& path) {
    try {
        const std::string temp = FileLibrary().GetMyTempFile("RefDB");
        if (temp.empty()) return false;
        std::string text;
        {
            RemoveOnExit removeTemp(temp);
            document.save(temp);
            if (!readWholeFile(temp, ovutillib::clsOVzlib::kMaxOrigSize, text)) return false;
        }
        SafeArray data = byteArrayOf(text.data(), text.size());
        ovutillib::clsOVzlib zlib;
        if (zlib.CompressData(data) != ovutillib::Z_OK) return false;

        const uint32_t length = static_cast<uint32_t>(text.size());
        std::string container(4, '\0');
        for (int i = 0; i < 4; ++i) container[i] = static_cast<char>((length >> (8 * i)) & 0xFF);
        container.append(static_cast<const char*>(data.rawData()), data.count());
        if (platform::system::replaceFileContent(path, container) != 0) return false;

        struct stat st {};
        return ::stat(path.c_str(), &st) == 0 && st.st_size > 0;
    } catch (...) {
        return false;
    }
}

}  // namespace ovrefdb
