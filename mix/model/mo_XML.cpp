/*
 * Saves and loads XML documents as compressed containers, with a plain staging file between the
 * parser and the container. Saving goes from document to staging file, to memory, to container;
 * loading runs the other way. Both routines catch exceptions, log them and return False, so the
 * helpers here can simply raise.
 */
#include "mix/model/mo_XML.h"

#include <cstring>
#include <fstream>
#include <iterator>

#include "mix/model/ApplicationServices.h"
#include "platform/automation/ComError.h"
#include "platform/system/ReplaceFile.h"
#include "platform/system/StagingFolder.h"
#include "shared/eventlog/ErrObject.h"
#include "shared/utility/CompressedContainer.h"

namespace ovvantodom {

using platform::automation::ComError;
using platform::automation::Variant;

namespace {

using platform::system::StagingCopy;

[[noreturn]] void raiseFileError(const std::string& why) { throw ComError(75, "", "Path/File access error: " + why); }

ovutillib::clsOVzlib& zlibOf(const ApplicationServices& app) {
    const auto zlib = app.OVzlib();
    if (!zlib) throw ComError(91, "", "Object variable or With block variable not set");
    return *zlib;
}

}  // namespace

std::string stagingFile(const ApplicationServices& app, const std::string& sFile) {
    const std::string local = app.sLocalAppDataPath();
    std::string path = platform::system::stagingCopyPath(local, sFile);
    // An empty path means that no staging folder could be had.
    if (path.empty()) raiseFileError("no private staging folder in " + local);
    return path;
}

bool SaveXMLCompressed(const ApplicationServices& app, ovdatlib::clsOVXML2& holder, const std::string& sFile) {
    try {
        // Owned by a local object, so the copy's lifetime ends on a throw as well.
        StagingCopy staging(stagingFile(app, sFile));
        const auto document = holder.XMLDOMDocument();
        if (!document) throw ComError(91, "", "Object variable or With block variable not set");
        document->save(staging.path());
        std::string text;
        {
            // Binary mode keeps the bytes exactly as saved, and the inner block closes the stream
            // before the copy is removed.
            std::ifstream in(staging.path(), std::ios::binary);
            if (!in) raiseFileError("cannot read " + staging.path());
            text.assign(std::istreambuf_iterator<char>(in), {});
            // Reaching the end of the file is normal; bad() catches a read error that would
            // otherwise pack a shortened text.
            if (in.bad()) raiseFileError("cannot read " + staging.path());
        }
        staging.remove();
        int32_t zlibResult = 0;
        // Noted first: what a save killed half-way leaves beside sFile goes at the next start.
        platform::system::noteReplacement(app.sLocalAppDataPath(), sFile);
        if (ovutillib::writeContainer(sFile, text, zlibOf(app), zlibResult)) return true;
        // Tells the two failures apart: a code other than Z_OK came from packing, while Z_OK, also
        // the starting value, leaves the file write as the cause.
        if (zlibResult != ovutillib::Z_OK) return false;  // zlib refused: no event
        raiseFileError("cannot write " + sFile);
    } catch (...) {
        app.logEvent(ovevent::currentErrObject(), "mo_XML.SaveXMLCompressed", "Error opening file: " + sFile);
        return false;
    }
}

bool OpenXMLCompressed(const ApplicationServices& app, ovdatlib::clsOVXML2& holder, const std::string& sFile) {
    try {
        StagingCopy staging(stagingFile(app, sFile));
        ovutillib::ContainerContent content = ovutillib::readContainer(sFile, zlibOf(app));
        if (content.status == ovutillib::ContainerStatus::DecompressFailed) return false;
        if (content.status != ovutillib::ContainerStatus::Ok) throw ComError(53, "", content.reason);
        // A nonzero result is an errno value, worded for the log.
        if (const int e = platform::system::replaceFileContent(staging.path(), content.bytes))
            raiseFileError(std::strerror(e));
        content.bytes.clear();
        Variant data(staging.path());
        // The holder is given only a path, so the load has to run while the staging object is
        // still alive. A False from the load itself is passed on without an event here.
        return holder.OVLoadXMLData(data);
    } catch (...) {
        app.logEvent(ovevent::currentErrObject(), "mo_XML.OpenXMLCompressed", "Error opening file: " + sFile);
        return false;
    }
}

}  // namespace ovvantodom
