#include "mix/model/mo_XML.h"

#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>

#include "mix/model/ApplicationServices.h"
#include "platform/automation/ComError.h"
#include "platform/system/ReplaceFile.h"
#include "platform/system/SystemPath.h"
#include "shared/eventlog/ErrObject.h"
#include "shared/utility/CompressedContainer.h"

namespace ovvantodom {

using platform::automation::ComError;
using platform::automation::Variant;

namespace {

// Removes the staging file when the routine ends, whatever happened in it.
class StagingFile {
public:
    explicit StagingFile(std::string path) : path_(std::move(path)) {}
    ~StagingFile() { remove(); }
    StagingFile(const StagingFile&) = delete;
    StagingFile& operator=(const StagingFile&) = delete;
    const std::string& path() const noexcept { return path_; }
    std::string systemPath() const { return platform::system::toSystemPath(path_); }
    void remove() const noexcept {
        std::error_code ec;
        std::filesystem::remove(systemPath(), ec);
    }

private:
    std::string path_;
};

[[noreturn]] void raiseFileError(const std::string& why) { throw ComError(75, "", "Path/File access error: " + why); }

ovutillib::clsOVzlib& zlibOf(const ApplicationServices& app) {
    const auto zlib = app.OVzlib();
    if (!zlib) throw ComError(91, "", "Object variable or With block variable not set");
    return *zlib;
}

}  // namespace

std::string stagingFile(const ApplicationServices& app, const std::string& sFile) {
    return app.sLocalAppDataPath() + sFile.substr(platform::system::nameStart(sFile)) + "1";
}

bool SaveXMLCompressed(const ApplicationServices& app, ovdatlib::clsOVXML2& holder, const std::string& sFile) {
    try {
        StagingFile staging(stagingFile(app, sFile));
        const auto document = holder.XMLDOMDocument();
        if (!document) throw ComError(91, "", "Object variable or With block variable not set");
        document->save(staging.path());
        std::string text;
        {
            std::ifstream in(staging.systemPath(), std::ios::binary);
            if (!in) raiseFileError("cannot read " + staging.path());
            text.assign(std::istreambuf_iterator<char>(in), {});
            if (in.bad()) raiseFileError("cannot read " + staging.path());
        }
        staging.remove();
        int32_t zlibResult = 0;
        if (ovutillib::writeContainer(sFile, text, zlibOf(app), zlibResult)) return true;
        if (zlibResult != ovutillib::Z_OK) return false;  // zlib refused: no event
        raiseFileError("cannot write " + sFile);
    } catch (...) {
        app.logEvent(ovevent::currentErrObject(), "mo_XML.SaveXMLCompressed", "Error opening file: " + sFile);
        return false;
    }
}

bool OpenXMLCompressed(const ApplicationServices& app, ovdatlib::clsOVXML2& holder, const std::string& sFile) {
    try {
        StagingFile staging(stagingFile(app, sFile));
        ovutillib::ContainerContent content = ovutillib::readContainer(sFile, zlibOf(app));
        if (content.status == ovutillib::ContainerStatus::DecompressFailed) return false;
        if (content.status != ovutillib::ContainerStatus::Ok) throw ComError(53, "", content.reason);
        if (const int e = platform::system::replaceFileContent(staging.systemPath(), content.bytes))
            raiseFileError(std::strerror(e));
        content.bytes.clear();
        Variant data(staging.path());
        return holder.OVLoadXMLData(data);
    } catch (...) {
        app.logEvent(ovevent::currentErrObject(), "mo_XML.OpenXMLCompressed", "Error opening file: " + sFile);
        return false;
    }
}

}  // namespace ovvantodom
