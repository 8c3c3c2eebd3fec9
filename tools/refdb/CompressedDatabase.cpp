/*
 * Moves a database between its compressed container and an XML document, in both directions by way
 * of a staging copy on disk. Loading inflates the container, writes the text to the staging copy
 * and lets the holder parse that file. Saving lets the document write itself to a staging copy,
 * reads the text back and hands it to the container writer. Both turn any exception into false, so
 * callers have a single failure result to handle.
 */
#include "tools/refdb/CompressedDatabase.h"

#include <sys/stat.h>

#include <fstream>
#include <iterator>

#include "platform/automation/Variant.h"
#include "platform/system/ReplaceFile.h"
#include "platform/system/StagingFolder.h"
#include "platform/xml/Document.h"
#include "shared/datalib/clsOVXML.h"
#include "shared/utility/CompressedContainer.h"
#include "shared/utility/clsOVzlib.h"

namespace ovrefdb {

namespace {

using platform::system::StagingCopy;

// The whole file, when it is a regular file no larger than `limit`.
bool readWholeFile(const std::string& path, int64_t limit, std::string& bytes) {
    struct stat st {};
    if (::stat(path.c_str(), &st) != 0 || !S_ISREG(st.st_mode) || st.st_size > limit) return false;
    std::ifstream in(path, std::ios::binary);
    if (!in) return false;
    bytes.assign(std::istreambuf_iterator<char>(in), {});
    // The size read must equal the size seen beforehand, so a file that grew or shrank in between
    // is refused.
    return !in.bad() && static_cast<int64_t>(bytes.size()) == static_cast<int64_t>(st.st_size);
}

}  // namespace

bool ContainerLengthPlausible(int64_t lengthWord, int64_t streamBytes) {
    return ovutillib::containerLengthPlausible(lengthWord, streamBytes);
}

bool LoadCompressedDatabase(ovdatlib::clsOVXML& holder, const std::string& path) {
    try {
        ovutillib::clsOVzlib zlib;
        ovutillib::ContainerContent content = ovutillib::readContainer(path, zlib);
        if (content.status != ovutillib::ContainerStatus::Ok) return false;
        // Staged in this process's private folder of the user's temporary folder: two viewers
        // loading at once stage apart, and what a killed viewer left goes at the next start.
        StagingCopy staging(platform::system::stagingCopyPath("", path));
        if (staging.path().empty()) return false;
        if (platform::system::replaceFileContent(staging.path(), content.bytes) != 0) return false;
        content.bytes.clear();

        platform::automation::Variant source(staging.path());
        return holder.OVLoadXMLData(source, false, false, false, false, false, false);
    } catch (...) {
        return false;
    }
}

bool SaveCompressedDatabase(const platform::xml::Document& document, const std::string& path) {
    try {
        std::string text;
        {
            // The inner block ends the staging copy's life once its text is in memory, before
            // compression starts.
            StagingCopy temp(platform::system::stagingCopyPath("", path));
            if (temp.path().empty()) return false;
            document.save(temp.path());
            // A text larger than kMaxOrigSize is refused here, before the target file is touched.
            if (!readWholeFile(temp.path(), ovutillib::clsOVzlib::kMaxOrigSize, text)) return false;
        }
        ovutillib::clsOVzlib zlib;
        // writeContainer needs a place for the zlib code, but the code goes no further: the caller
        // learns only true or false.
        int32_t zlibResult = 0;
        return ovutillib::writeContainer(path, text, zlib, zlibResult);
    } catch (...) {
        return false;
    }
}

}  // namespace ovrefdb
