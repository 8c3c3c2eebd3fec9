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

// A new file of its own for this load, only this user can read (mkstemp in the user's private
// temporary folder), holding the bytes; its name, or empty when it cannot be made. Two viewers
// loading at once each stage into their own file.
std::string writeStagingFile(const std::string& folder, const std::string& name, const std::string& bytes) {
    std::string path = folder + name + "1.XXXXXX";
    const int fd = ::mkostemp(path.data(), O_CLOEXEC);
    if (fd < 0) return {};
    bool ok = true;
    std::size_t done = 0;
    while (ok && done < bytes.size()) {
        const ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
        if (n < 0 && errno == EINTR) continue;
        ok = n > 0;
        if (ok) done += static_cast<std::size_t>(n);
    }
    if (::close(fd) != 0 || !ok) {
        ::unlink(path.c_str());
        return {};
    }
    return path;
}

}  // namespace

bool ContainerLengthPlausible(int64_t lengthWord, int64_t streamBytes) {
    return ovutillib::containerLengthPlausible(lengthWord, streamBytes);
}

bool LoadCompressedDatabase(ovdatlib::clsOVXML& holder, const std::string& path) {
    try {
        const std::string tempFolder = FileLibrary().GetMyTempPath();
        if (tempFolder.empty()) return false;
        ovutillib::clsOVzlib zlib;
        ovutillib::ContainerContent content = ovutillib::readContainer(path, zlib);
        if (content.status != ovutillib::ContainerStatus::Ok) return false;
        const std::string staging = writeStagingFile(tempFolder, FileLibrary().GetNoPath(path), content.bytes);
        content.bytes.clear();
        if (staging.empty()) return false;
        RemoveOnExit removeStaging(staging);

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
