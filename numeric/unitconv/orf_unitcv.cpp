// The unit library's exports: one value by record, or a whole array of single-precision values.
#include "numeric/unitconv/orf_unitcv.h"

#include <algorithm>
#include <cstdint>
#include <cstring>

#include "numeric/errhandler/ExceptionFrame.h"
#include "numeric/errhandler/ORF_ERRHNDLER.h"
#include "numeric/unitconv/ORF_UNITCV_LIB.h"
#include "platform/automation/HandleRange.h"

namespace orf_unitcv {

namespace {

using orfkv3::orf_err_state;

// The library's event record from an error record: the engine's rule, except that a failed
// call carries its error code as the event number. The result is 1 only for number 1.
int32_t set_eventlog_unitcv(const orfkv3::error_state* record) {
    orfkv3::event_log_record& event = orfkv3::set_event_log(record);
    if (record->run_status == orfkv3::RunError) event.number = record->code;
    return event.number == 1 ? kOk : kFail;
}

int32_t uncv_drvc(tUnitConversion& record) {
    float converted = record.xNewValue;
    if (UNIT_CONV_CAL(record.iOldUnit, record.iNewUnit, record.xOldValue, converted) != kOk) {
        orfkv3::APPEND_TRAIL(kNameDrvc);
        return kFail;
    }
    record.xNewValue = converted;
    return kOk;
}

// The data of an array of 32-bit floats that holds at least count elements.
bool access_floats(ov_safearray** ref, int32_t count, const char* argName, float*& data) {
    const ov_safearray* sa = ref ? *ref : nullptr;
    const bool reachable = sa != nullptr && sa->elementSize == sizeof(float) &&
                           (sa->data != nullptr || ov_safearray_element_count(sa) == 0);
    if (!reachable) {
        orfkv3::LOG_ORFERR(std::string("error calling SafeArrayAccessData for ") + argName, kNameArDrvc, kCodeBadInput,
                           orfkv3::SeveritySomeFailure);
        return false;
    }
    // The count must not run past the array: checked here instead of reading beyond it.
    if (count > 0 && ov_safearray_element_count(sa) < static_cast<std::size_t>(count)) {
        orfkv3::LOG_ORFERR(std::string("iCount exceeds the number of elements of ") + argName, kNameArDrvc,
                           kCodeBadInput, orfkv3::SeveritySomeFailure);
        return false;
    }
    data = static_cast<float*>(sa->data);
    return true;
}

int32_t uncv_ardrvc(int32_t iMode, int32_t iOldUnit, int32_t iNewUnit, int32_t iCount, ov_safearray** ptrOldValArr,
                    ov_safearray** ptrNewValArr) {
    float* source = nullptr;
    float* target = nullptr;
    if (!access_floats(ptrOldValArr, iCount, "ptrOldValArr", source)) return kFail;
    if (iMode == 1 && !access_floats(ptrNewValArr, iCount, "ptrNewValArr", target)) return kFail;
    float* out = iMode == 1 ? target : source;
    if (iOldUnit == iNewUnit) {
        if (iMode == 1 && iCount > 0) std::memmove(target, source, static_cast<std::size_t>(iCount) * sizeof(float));
        return kOk;
    }
    for (int32_t i = 0; i < iCount; ++i) {
        float converted = out[i];
        if (UNIT_CONV_CAL(iOldUnit, iNewUnit, source[i], converted) != kOk) {
            orfkv3::APPEND_TRAIL(kNameArDrvc);
            return kFail;
        }
        out[i] = converted;
    }
    return kOk;
}

// Runs one export call: reset, the call inside the exception frame, the run status and the
// library's event record.
template <typename Body>
int32_t run_export(Body body) {
    orfkv3::ERRHNDLR_INI();
    int32_t status = kFail;
    const auto exception = orfkv3::run_guarded([&] { status = body(); });
    if (exception) return set_eventlog_unitcv(orfkv3::translate_to_my_app_codes(*exception, 1));
    orf_err_state().run_status = status == kOk ? orfkv3::RunFinished : orfkv3::RunError;
    return set_eventlog_unitcv(&orf_err_state());
}

}  // namespace

}  // namespace orf_unitcv

extern "C" __attribute__((visibility("default"))) int32_t unit_conv_wrapper(tUnitConversion* record) {
    using namespace orf_unitcv;
    return run_export([&] {
        // A record address below 1000 is refused with a logged error instead of being read
        // (and trapped as an access violation); either way the call returns 3.
        if (!platform::automation::isValidAddress(record)) {
            orfkv3::LOG_ORFERR("possible invalid pointer: ptr_unitcv", kNameDrvc, kCodeBadInput,
                               orfkv3::SeveritySomeFailure);
            return kFail;
        }
        return uncv_drvc(*record);
    });
}

extern "C" __attribute__((visibility("default"))) int32_t unit_conv_arrwrapper(int32_t iMode, int32_t iOldUnit,
                                                                               int32_t iNewUnit, int32_t iCount,
                                                                               int32_t /*iEventLog*/,
                                                                               ov_safearray** ptrOldValArr,
                                                                               ov_safearray** ptrNewValArr) {
    using namespace orf_unitcv;
    return run_export([&] { return uncv_ardrvc(iMode, iOldUnit, iNewUnit, iCount, ptrOldValArr, ptrNewValArr); });
}
