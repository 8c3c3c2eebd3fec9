// The station-picking library's export.
#include "numeric/stationpick/orf_wsp.h"

#include <cstdint>
#include <span>
#include <string>

#include "numeric/errhandler/ExceptionFrame.h"
#include "numeric/errhandler/ORF_ERRHNDLER.h"
#include "numeric/stationpick/EventRecordHandle.h"
#include "numeric/stationpick/orfwsp_mod.h"
#include "platform/automation/HandleRange.h"

namespace orf_wsp {

namespace {

constexpr std::string_view kLibrarySuffix = "in orf_wsp.dll";

// The station rows of the array, when it holds at least count of them.
bool access_stations(ov_safearray** ref, int32_t count, tStationLocation*& rows) {
    // Both the reference and the array pointer it holds may be null; either counts as a refused
    // array.
    const ov_safearray* sa = ref ? *ref : nullptr;
    if (sa == nullptr || sa->data == nullptr) return false;
    // The array may be declared as single floats or as whole station records, so the size test
    // below compares bytes and not element counts.
    if (sa->elementSize != sizeof(float) && sa->elementSize != sizeof(tStationLocation)) return false;
    const std::size_t bytes = ov_safearray_element_count(sa) * sa->elementSize;
    // The sign is tested before the cast, which would turn -1 into a huge unsigned value. An array
    // larger than needed is accepted.
    if (count < 0 || bytes < static_cast<std::size_t>(count) * sizeof(tStationLocation)) return false;
    rows = static_cast<tStationLocation*>(sa->data);
    return true;
}

int32_t run_pick(tStationPick& gen, ov_safearray** stations, int32_t count) {
    tStationLocation* rows = nullptr;
    if (!access_stations(stations, count, rows)) {
        orfkv3::LOG_ORFERR("error calling SafeArrayAccessData for the station array", kNameWspickn,
                           orfkv3::kRoutineError, orfkv3::SeveritySomeFailure);
        return kFail;
    }
    // The span covers the caller's array itself, so the pick works on that memory without a copy.
    return wspickn_cal(gen, std::span<tStationLocation>(rows, static_cast<std::size_t>(count)));
}

// The export's result from the event record; a failure hands the caller the record's handle.
int32_t set_wsp_event_log(tStationPick& gen, orfkv3::event_log_record& event) {
    // Number 1 is what the older event rule gives for error code 0.
    if (event.number == 1) return kOk;
    // A copy is extended because the trimmed view points into the field that is then rewritten.
    std::string source(orfkv3::trimmed(event.source));
    source += kLibrarySuffix;
    orfkv3::set_fixed(event.source, source);
    gen.ptr_error_record = event_record_handle(&event);
    return kFail;
}

}  // namespace

}  // namespace orf_wsp

extern "C" __attribute__((visibility("default"))) int32_t Wspickn_Wrapper(tStationPick* ptr_ws_gen,
                                                                          ov_safearray** stations,
                                                                          int32_t station_count) {
    using namespace orf_wsp;
    // The state outlives each call, so without this reset an earlier failure would be reported
    // again.
    orfkv3::ERRHNDLR_INI();
    orfkv3::event_log_record& event = orfkv3::orf_event_record();
    // Without a record there is nothing to pick for and nowhere to write: the call is refused
    // before it starts.
    if (!platform::automation::isValidAddress(ptr_ws_gen)) {
        orfkv3::set_fixed(event.message, "possible invalid pointer: ptr_ws_gen");
        orfkv3::set_fixed(event.source, std::string("set_wsp_event_log") + std::string(kLibrarySuffix));
        event.number = 101;
        event.type = orfkv3::kEventTypeWarning;
        return kFail;
    }
    // The pick's return value is dropped: its outcome is read from the error state afterwards.
    const auto exception = orfkv3::run_guarded([&] { run_pick(*ptr_ws_gen, stations, station_count); });
    // An exception takes precedence over anything the pick had logged. An access violation becomes
    // code -11 with severity 3, hence event number -11 and type 16, and the call returns kFail.
    const orfkv3::error_state* state =
        exception ? orfkv3::translate_to_my_app_codes(*exception, 1) : &orfkv3::orf_err_state();
    return set_wsp_event_log(*ptr_ws_gen, orfkv3::legacy::set_event_log(state));
}
