#pragma once
// The mix engine's calls back into the calling project, late-bound by dispatch id through the
// process-wide handle table: the project's application, its local data folder, and the event
// report.
#include <cstdint>

#include "numeric/errhandler/ORF_ERRHNDLER.h"
#include "platform/automation/Dispatch.h"

namespace orf_vanto {

inline constexpr platform::automation::DispId kProjectParent = 0x68030003;
inline constexpr platform::automation::DispId kApplicationLocalAppDataPath = 0x68030005;
inline constexpr platform::automation::DispId kProjectAddEventTech = 0x60030017;

// Length of the folder text; the project's text is read up to kFolderTextLimit characters.
inline constexpr std::size_t kFolderLength = 128;
inline constexpr std::size_t kFolderTextLimit = 2048;

// Fills folder (128 characters, cut or blank-padded) with the application's local data folder.
// Returns 1, or 3 with the error logged and the trail "get_LocalAppDataPath".
int32_t get_LocalAppDataPath(int32_t ptr_proj, char (&folder)[kFolderLength]);

// Project.AddEventTech(description, source, number, type), the texts blank-padded to 128, all by
// reference. Its result is not looked at.
void add_event_tech(int32_t ptr_proj, const orfkv3::event_log_record& event);

// The export's status from the event record: 3 when the project handle is invalid (nothing
// reported); for an invalid event record address the "possible invalid pointer: ptr_eventlog"
// event (102, 48) is reported and 3 returned; 1 when nothing was recorded; otherwise the event is
// reported and 3 returned.
int32_t set_vanto_eventlog(const orfkv3::event_log_record* ptr_eventlog, int32_t ptr_proj);

}  // namespace orf_vanto
