/*
 * Calls from the engine back into the project object, which arrives as an integer handle: one
 * fetches the application's data folder, the other delivers an event record to the project's log.
 * Both check the handle first and make their automation calls through onWaitingThread, with locals
 * captured by reference, so they depend on that call returning only after the work has run.
 */
#include "mix/engine/ProjectCalls.h"

#include <string>

#include "mix/engine/VantoEvents.h"
#include "numeric/errhandler/FixedText.h"
#include "platform/automation/HandleRange.h"
#include "platform/automation/Handles.h"
#include "platform/system/YieldingWorker.h"

namespace orf_vanto {

namespace {

constexpr int32_t kInvalidEventRecord = 102;

using platform::automation::Arg;
using platform::automation::CallKind;
using platform::automation::Variant;

constexpr std::string_view kFolderRoutine = "get_LocalAppDataPath";

int32_t fail_folder(std::string_view message) {
    orfkv3::LOG_ORFERR(message, kFolderRoutine, orfkv3::kRoutineError, orfkv3::SeveritySomeFailure);
    return 3;
}

// A text of the event record as the project receives it: all 128 characters.
Variant padded(const char (&field)[orfkv3::kErrTextLength]) {
    // The explicit length keeps the trailing padding and does not stop at a null character.
    return Variant(std::string(field, orfkv3::kErrTextLength));
}

}  // namespace

// The folder is cleared first, so each failure return leaves it without a path. Returns 1 with the
// text set, otherwise 3 with the error logged.
int32_t get_LocalAppDataPath(int32_t ptr_proj, char (&folder)[kFolderLength]) {
    orfkv3::set_fixed(folder, "");
    if (!platform::automation::isValidHandle(ptr_proj)) return fail_folder("bad pointer - ptr_proj");

    // The project and its application are asked on the thread that owns them.
    enum class Asked { Ok, NoParent, NoPath } asked = Asked::Ok;
    std::string text;
    platform::system::onWaitingThread([&] {
        Variant application;
        if (platform::automation::invokeByHandle(ptr_proj, kProjectParent, CallKind::PropertyGet, {}, &application) <
            0) {
            asked = Asked::NoParent;
            return;
        }
        try {
            Variant path;
            const auto app = application.toObject();
            if (!app || app->tryInvoke(kApplicationLocalAppDataPath, CallKind::PropertyGet, {}, &path) < 0) {
                asked = Asked::NoPath;
                return;
            }
            text = path.toString();
        } catch (...) {
            asked = Asked::NoPath;  // the parent is not an object, or the path not a text
        }
    });
    // The callable only records what went wrong; the error is logged here, back on the calling
    // thread.
    if (asked == Asked::NoParent) return fail_folder("error calling $Project_GetParent(ptr_proj, iStatus)");
    if (asked == Asked::NoPath)
        return fail_folder("error calling $Application_GetsLocalAppDataPath(ptr_app, iStatus)");
    // A longer path is cut to the limit and still counts as success.
    if (text.size() > kFolderTextLimit) text.resize(kFolderTextLimit);
    orfkv3::set_fixed(folder, text);
    return 1;
}

// The arguments refer to the local variants, which must therefore live until the call has
// returned.
void add_event_tech(int32_t ptr_proj, const orfkv3::event_log_record& event) {
    Variant description = padded(event.message);
    Variant source = padded(event.source);
    Variant number(event.number);
    Variant type(event.type);
    Arg args[] = {Arg::byRef(description), Arg::byRef(source), Arg::byRef(number), Arg::byRef(type)};
    Variant ignored;
    // Reported on the thread that owns the project: the event log and its windows are its.
    platform::system::onWaitingThread(
        [&] { platform::automation::invokeByHandle(ptr_proj, kProjectAddEventTech, CallKind::Method, args, &ignored); });
}

// Returns 1 only for a success event, which is not sent on; an event delivered to the project
// gives 3. The handle is checked before the record because the complaint about a bad record itself
// needs a project to go to.
int32_t set_vanto_eventlog(const orfkv3::event_log_record* ptr_eventlog, int32_t ptr_proj) {
    constexpr std::string_view kRoutine = "set_vanto_eventlog";
    if (!platform::automation::isValidHandle(ptr_proj)) return 3;  // no project to report to
    if (!platform::automation::isValidAddress(ptr_eventlog)) {
        orfkv3::event_log_record refusal{};
        orfkv3::set_fixed(refusal.message, "possible invalid pointer: ptr_eventlog");
        orfkv3::set_fixed(refusal.source, kRoutine);
        refusal.number = kInvalidEventRecord;
        refusal.type = orfkv3::kEventTypeWarning;
        add_event_tech(ptr_proj, refusal);
        return 3;
    }
    if (event_is_success(*ptr_eventlog)) return 1;
    add_event_tech(ptr_proj, *ptr_eventlog);
    return 3;
}

}  // namespace orf_vanto
