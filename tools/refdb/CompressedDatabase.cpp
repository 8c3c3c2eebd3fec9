#include "tools/refdb/CompressedDatabase.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <fstream>
#include <iterator>
#include <vector>

#include "platform/automation/Variant.h"
#include "platform/xml/Document.h"
#include "shared/datalib/clsOVXML.h"
#include "shared/utility/CompressedContainer.h"
#include "shared/utility/clsOVzlib.h"
#include "tools/refdb/RefFileLibrary.h"

namespace ovrefdb {

namespace {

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

}  // namespace

bool ContainerLengthPlausible(int64_t lengthWord, int64_t streamBytes) {
    return ovutillib::containerLengthPlausible(lengthWord, streamBytes);
}

bool LoadCompressedDatabase(ovdatlib::clsOVXML& holder, const std::string& path) {
    try {
        const std::string tempFolder = FileLibrary().GetMyTempPath();
        if (tempFolder.empty()) return false;
        const std::string staging = tempFolder + FileLibrary().GetNoPath(path) + "1";
        RemoveOnExit removeStaging(staging);

        ovutillib::clsOVzlib zlib;
        ovutillib::ContainerContent content = ovutillib::readContainer(path, zlib);
        if (content.status != ovutillib::ContainerStatus::Ok) return false;
        const bool written =
            writePrivateFile(staging, reinterpret_cast<const uint8_t*>(content.bytes.data()), content.bytes.size());
        content.bytes.clear();
        if (!written) return false;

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
        ovutillib::clsOVzlib zlib;
        int32_t zlibResult = 0;
        return ovutillib::writeContainer(path, text, zlib, zlibResult);
    } catch (...) {
        return false;
    }
}

}  // namespace ovrefdb
