// Objects, calls by member name, the current project's flag, compressed databases and output
// files.
#include <cstring>
#include <fstream>

#include "model/core/ContainerFile.h"
#include "model/core/ModelEvents.h"
#include "model/core/SharedState.h"
#include "model/core/mod_Utility.h"
#include "model/core/mod_XML.h"
#include "platform/automation/ObjectFactory.h"
#include "platform/system/ReplaceFile.h"
#include "platform/system/SystemPath.h"

namespace kv3dom {

using namespace platform::automation;

namespace {

constexpr std::size_t kMaxCallArguments = 6;
constexpr const char* kCrLf = "\r\n";

CallKind callKindOf(int32_t iCallType) {
    switch (iCallType) {
    case VbMethod: return CallKind::Method;
    case VbGet: return CallKind::PropertyGet;
    case VbLet: return CallKind::PropertyLet;
    case VbSet: return CallKind::PropertySet;
    // Thrown inside OVCallByName's try block, so an unknown call type ends as a log entry and an
    // Empty result.
    default: throw ComError(errors::InvalidProcedureCall, "", "Invalid procedure call or argument");
    }
}

// An argument's text for the log; a value without one shows its type name.
std::string argumentText(const Variant& v) {
    // Runs while OVCallByName is handling an error; a throw from here would escape its catch block
    // and lose the log entry.
    try {
        return v.toString();
    } catch (...) {
        return TypeName(v);
    }
}

[[noreturn]] void objectNotSet() { throw ComError(91, "", "Object variable or With block variable not set"); }

}  // namespace

DispatchPtr TryCreateObject(const std::string& sProgID) { return tryCreateObject(sProgID); }

// A failure in the call itself, a null object included, becomes a log entry and an Empty result,
// so the caller cannot tell it from a member that returned Empty.
Variant OVCallByName(const DispatchPtr& object, const std::string& sName, int32_t iCallType, const Variant& args) {
    std::vector<Arg> list;
    // A value that is not an array is ignored, and the member is called without arguments.
    if (args.isArray() && args.array().dims() > 0) {
        const SafeArray& a = args.array();
        // With seven or more arguments Empty comes back with no call made and nothing logged,
        // unlike the failures below.
        if (a.count() > kMaxCallArguments) return Variant();
        const int32_t low = a.lowerBound();
        // Counts from the array's own lower bound: an array from 1 to 3 is read at 1, 2 and 3.
        for (std::size_t i = 0; i < a.count(); ++i) list.emplace_back(a.get({low + static_cast<int32_t>(i)}));
    }
    try {
        if (!object) objectNotSet();
        return object->invoke(sName, callKindOf(iCallType), std::span<Arg>(list));
    } catch (...) {
        const ErrInfo err = currentError();
        std::string description = err ? err->Description : std::string();
        description += kCrLf + std::string("CallByName") + kCrLf + (object ? object->className() : "Nothing") + "." +
                       sName + kCrLf + "CallType: " + std::to_string(iCallType) + kCrLf;
        for (std::size_t i = 0; i < list.size(); ++i) {
            if (i > 0) description += '\t';
            description += argumentText(list[i].value());
        }
        logEvent(err, "KV3DOM.OVCallByName", description, 48);
        return Variant();
    }
}

DispatchPtr OVCallByNameObject(const DispatchPtr& object, const std::string& sName) {
    try {
        if (!object) objectNotSet();
        return object->invoke(sName, CallKind::PropertyGet).toObject();
    } catch (...) {
        logEvent(currentError(), "OVCallByNameObject",
                 std::string("OVCallByNameObject") + kCrLf + (object ? object->className() : "Nothing") + "." + sName,
                 48);
        return nullptr;
    }
}

void SetProjectChanged(bool bChanged) {
    // The shared state does not keep the project alive; the lock does so for the calls below, and
    // a project that has gone makes this a no-op.
    const auto project = sharedState().currentProject.lock();
    if (!project) return;
    // While the project is running its flag stays as it is, whichever value was asked for.
    if (project->invoke("bRunning", CallKind::PropertyGet).toBoolean()) return;
    project->invoke("bChanged", CallKind::PropertyLet, {Arg(bChanged)});
}

bool OpenDBCompressed(ovdatlib::clsDBFunctions& dbFunctions, const std::string& sFile, std::string& sTempFile) {
    SharedState& state = sharedState();
    try {
        if (!state.fileLibrary().FileExists(sFile)) return false;
        // Set before the container is read, so the caller has the name even when a later step
        // fails. The unpacked file is not deleted here, because the connection opened below works
        // on it.
        sTempFile = containerTempFile(sFile);
        if (!state.zlib) objectNotSet();
        ContainerContent content = readContainer(sFile, *state.zlib);
        // A failed decompression returns false without a log entry; the other bad statuses throw
        // and are logged by the catch block.
        if (content.status == ContainerStatus::DecompressFailed) return false;
        if (content.status != ContainerStatus::Ok) throw ComError(errors::InvalidProcedureCall, "", content.reason);
        if (const int e =
                platform::system::replaceFileContent(platform::system::toSystemPath(sTempFile), content.bytes))
            throw ComError(75, "", "Path/File access error: " + std::string(std::strerror(e)));
        return dbFunctions.OVOpenConnectionADO(sTempFile, 2, 13, 2, std::string());
    } catch (...) {
        logEvent(currentError(), "mo_Utility.OpenDBCompressed", "Error opening file: " + sFile);
        return false;
    }
}

void WriteOutputFile(const std::string& sFile, const std::string& sText) {
    try {
        std::ofstream out(platform::system::toSystemPath(sFile), std::ios::binary | std::ios::app);
        if (!out) throw ComError(75, "", "Path/File access error");
        out << sText << kCrLf;
        // Closing flushes the buffered text, so a write that fails only at that point is still
        // seen by the test that follows.
        out.close();
        if (!out) throw ComError(57, "", "Device I/O error");
    } catch (...) {
        logEvent(currentError(), "Project.WriteOutputFile");
    }
}

}  // namespace kv3dom
