/*
 * Turns plain C calls into late-bound calls on the host's callback object. Each exported caller
 * packs its arguments in the member's order and goes through call, or through call_for when a
 * result is wanted; both end in invoke, which resolves the handle and reports the result code.
 * Failures come back as a status, with a zero result where there is one. The cancel poll at the
 * end builds on these callers and turns their outcome into the engine's error state.
 */
#include "engine/frame/entry/HOSTWRAPPER.h"

#include <span>

#include "numeric/errhandler/ORF_ERRHNDLER.h"
#include "numeric/pump/OVpumplib.h"
#include "platform/automation/Handles.h"

namespace orfkv3::hostwrapper {

namespace {

using platform::automation::Arg;
using platform::automation::Dispatch;
using platform::automation::SafeArray;
using platform::automation::Variant;
using platform::automation::VarType;
namespace dispatchResults = platform::automation::dispatchResults;

// A caller that passes a null status gives up the only sign of failure: a zero result then looks
// the same as a real zero.
void store(int32_t* status, int32_t code) {
    if (status) *status = code;
}

// Invokes the member on the object behind the host handle; the result code goes to status.
int32_t invoke(const int32_t* host, const HostMember& member, std::span<Arg> args, Variant* result, int32_t* status) {
    // A null host address is treated as handle 0, so it takes the same path as an empty handle
    // instead of being dereferenced.
    const int32_t code = platform::automation::invokeByHandle(host ? *host : 0, member.id, member.kind, args, result);
    store(status, code);
    return code;
}

// For members without a result: the null result pointer says that none is wanted, and the code
// reaches the caller through status alone.
void call(const int32_t* host, const HostMember& member, std::span<Arg> args, int32_t* status) {
    invoke(host, member, args, nullptr, status);
}

// A result converted to its declared type; a value that does not convert makes the call a
// failed one (type mismatch) with the fallback as its result.
template <class T, class Convert>
T call_for(const int32_t* host, const HostMember& member, std::span<Arg> args, int32_t* status, Convert convert) {
    // Only a negative code counts as failure, so a positive success code still has its result
    // converted. On failure the result is never looked at and T{} is returned, which is 0 for the
    // integers and false for bool.
    Variant result;
    if (invoke(host, member, args, &result, status) < 0) return T{};
    try {
        return convert(result);
    } catch (...) {
        // The call itself succeeded, so status already holds a success code and must be
        // overwritten. Catching everything here also keeps a conversion error from leaving through
        // the extern "C" callers.
        store(status, dispatchResults::TypeMismatch);
        return T{};
    }
}

// The 16-bit automation Boolean of a value: -1 for a Boolean true, otherwise the value as an
// Integer (the caller tests bit 0).
int16_t automation_boolean(const Variant& value) {
    // An Integer passes through unchanged, so a host answer of 2 stays 2 and reads as false under
    // the bit 0 test, while 1 and -1 both read as true.
    if (value.type() == VarType::Boolean) return value.toBoolean() ? int16_t{-1} : int16_t{0};
    return value.toInteger();
}

// Gives the property setters an object to pass instead of its handle number; a null address counts
// as handle 0.
Variant object_of_handle(const int32_t* object) {
    return Variant(platform::automation::resolveHandle<Dispatch>(object ? *object : 0));
}

}  // namespace

}  // namespace orfkv3::hostwrapper

using namespace orfkv3::hostwrapper;
using platform::automation::Arg;
using platform::automation::Variant;

// The number behind ai_EventLogPtr is passed on as a plain int32 and is not followed here. The
// host's answer comes back in the 16-bit form, to be tested by bit 0.
int16_t HOSTWRAPPER_AddEventTech(const int32_t* host, const int32_t* ai_EventLogPtr, int32_t* status) {
    Arg args[] = {Arg(*ai_EventLogPtr)};
    return call_for<int16_t>(host, AddEventTech, args, status, automation_boolean);
}

void HOSTWRAPPER_AddPointsEAJPCP(const int32_t* host, const int32_t* iCurData, const int32_t* ibDowel,
                                 int32_t* status) {
    Arg args[] = {Arg(*iCurData), Arg(*ibDowel)};
    call(host, AddPointsEAJPCP, args, status);
}

void HOSTWRAPPER_AddPointsEABCOJPCP(const int32_t* host, const int32_t* iCurData, int32_t* status) {
    Arg args[] = {Arg(*iCurData)};
    call(host, AddPointsEABCOJPCP, args, status);
}

void HOSTWRAPPER_AddPointsEABCOCRCP(const int32_t* host, const int32_t* iCurData, int32_t* status) {
    Arg args[] = {Arg(*iCurData)};
    call(host, AddPointsEABCOCRCP, args, status);
}

// The twelve arguments are matched by position alone, so their order here must stay that of the
// host's member. Each pointer is read without a check and must not be null.
void HOSTWRAPPER_AddPointsEAEvapor(const int32_t* host, const int32_t* iNumWindsComp, const int32_t* iMaxPoints,
                                   const int32_t* iCurPoint, const float* xHour, const float* xEvaporComp1,
                                   const float* xEvaporComp2, const float* xEvaporComp3, const float* xEvaporComp4,
                                   const float* xEvaporComp5, const float* xEvaporComp6, const float* xEvaporComp7,
                                   const float* xEvaporActual, int32_t* status) {
    Arg args[] = {Arg(*iNumWindsComp), Arg(*iMaxPoints),   Arg(*iCurPoint),    Arg(*xHour),
                  Arg(*xEvaporComp1),  Arg(*xEvaporComp2), Arg(*xEvaporComp3), Arg(*xEvaporComp4),
                  Arg(*xEvaporComp5),  Arg(*xEvaporComp6), Arg(*xEvaporComp7), Arg(*xEvaporActual)};
    call(host, AddPointsEAEvapor, args, status);
}

void HOSTWRAPPER_AddPointsLTJPCP(const int32_t* host, const int32_t* iCurData, int32_t* status) {
    Arg args[] = {Arg(*iCurData)};
    call(host, AddPointsLTJPCP, args, status);
}

// Sends the values of one day index, each passed as a copy, so the host cannot write back into the
// engine's numbers through them.
void HOSTWRAPPER_SetSummaryEACRCP(const int32_t* host, const int32_t* iDayIndex, const float* axMeanCrackSpace,
                                  const float* axMeanCrackSpaceStd, const float* axMeanCrackWidth,
                                  const float* axSteelStressAtCrack, const float* axBondDevLength, int32_t* status) {
    Arg args[] = {Arg(*iDayIndex),        Arg(*axMeanCrackSpace),     Arg(*axMeanCrackSpaceStd),
                  Arg(*axMeanCrackWidth), Arg(*axSteelStressAtCrack), Arg(*axBondDevLength)};
    call(host, SetSummaryEACRCP, args, status);
}

void HOSTWRAPPER_SetDataArrayEACRCP(const int32_t* host, const int32_t* iDayIndex, const int32_t* aiSizeArray,
                                    int32_t* status) {
    Arg args[] = {Arg(*iDayIndex), Arg(*aiSizeArray)};
    call(host, SetDataArrayEACRCP, args, status);
}

void HOSTWRAPPER_UpdateProgress(const int32_t* host, const int32_t* aiProgress, int32_t* status) {
    Arg args[] = {Arg(*aiProgress)};
    call(host, UpdateProgress, args, status);
}

void HOSTWRAPPER_AddPointCompressiveStrength(const int32_t* host, const int32_t* aiIndex, const float* afStrength,
                                             int32_t* status) {
    Arg args[] = {Arg(*aiIndex), Arg(*afStrength)};
    call(host, AddPointCompressiveStrength, args, status);
}

int16_t HOSTWRAPPER_GetbCanceled(const int32_t* host, int32_t* status) {
    return call_for<int16_t>(host, GetbCanceled, {}, status, automation_boolean);
}

// An absent version and a failed call both give 0 here; the status tells them apart.
int32_t HOSTWRAPPER_GetVersion(const int32_t* host, int32_t* status) {
    return call_for<int32_t>(host, GetVersion, {}, status, [](const Variant& v) { return v.toLong(); });
}

void HOSTWRAPPER_ArrayPointers(const int32_t* host, int32_t* pointers, int32_t* status) {
    // The elements are collected here first, so that a failure on, say, the third one leaves the
    // caller's array untouched rather than half written.
    int32_t values[4] = {};
    const bool ok = call_for<bool>(host, ArrayPointers, {}, status, [&](const Variant& v) {
        const auto& array = v.array();
        // Indexes start at the array's own lower bound: with a lower bound of 1, elements 1 to 4
        // are read into values 0 to 3.
        for (int32_t i = 0; i < 4; ++i) values[i] = array.get({array.lowerBound() + i}).toLong();
        return true;
    });
    if (ok)
        for (int32_t i = 0; i < 4; ++i) pointers[i] = values[i];
}

void HOSTWRAPPER_LetbCanceled(const int32_t* host, const int16_t* value, int32_t* status) {
    // Bit 0 decides, as for returned Booleans: -1 and 1 are sent as true, 0 and 2 as false.
    Arg args[] = {Arg((*value & 1) != 0)};
    call(host, LetbCanceled, args, status);
}

void HOSTWRAPPER_LetVersion(const int32_t* host, const int32_t* value, int32_t* status) {
    Arg args[] = {Arg(*value)};
    call(host, LetVersion, args, status);
}

void HOSTWRAPPER_LetLTJCPBaseCase(const int32_t* host, const int16_t* value, int32_t* status) {
    Arg args[] = {Arg((*value & 1) != 0)};
    call(host, LetLTJCPBaseCase, args, status);
}

// This setter and the two after it resolve the handle on our side and pass the object as the
// argument of a PropertySet call, unlike the Let callers, which send plain values.
void HOSTWRAPPER_SetclsEventLog(const int32_t* host, const int32_t* object, int32_t* status) {
    Arg args[] = {Arg(object_of_handle(object))};
    call(host, SetclsEventLog, args, status);
}

void HOSTWRAPPER_SetStrategy(const int32_t* host, const int32_t* object, int32_t* status) {
    Arg args[] = {Arg(object_of_handle(object))};
    call(host, SetStrategy, args, status);
}

void HOSTWRAPPER_SetProject(const int32_t* host, const int32_t* object, int32_t* status) {
    Arg args[] = {Arg(object_of_handle(object))};
    call(host, SetProject, args, status);
}

void DOEVENT_CHECKCANCEL(const int32_t* host) {
    using namespace orfkv3;
    constexpr const char* kRoutine = "doevent_checkcancel";
    error_state& err = orf_err_state();
    // The handle is checked before the host is asked, so a bad reference gets a message of its own
    // instead of a failed query. Events still run on this path, so the window stays responsive.
    if (host == nullptr || !platform::automation::isValidHandle(*host)) {
        // The trail stays as it is: the routines returning through here add their names.
        set_fixed(err.message, "iptr_hostwrapper is invalid");
        err.code = kRoutineError;
        err.severity = SeveritySomeFailure;
        ui_doevent();
        return;
    }
    // Events run before the query, so that a cancel waiting in the queue can reach the host's flag
    // in time to be seen by this poll.
    ui_doevent();
    int32_t status = 0;
    const int16_t canceled = HOSTWRAPPER_GetbCanceled(host, &status);
    // The status must be looked at first: a failed query returns 0, which would otherwise read as
    // not cancelled. The run status is left alone here, and the main routine's error end sets it
    // to RunError.
    if (status < 0) {
        set_fixed(err.message, "error calling $Wrapper_GetbCanceled");
        err.code = kRoutineError;
        err.severity = SeveritySomeFailure;
        APPEND_TRAIL(kRoutine);
    } else if ((canceled & 1) != 0) {
        set_fixed(err.message, "Current Analysis is Cancelled by the User");
        err.code = 2;
        err.severity = SeveritySomeFailure;
        // Sets the run status as well as the code, because the error end keeps RunCancelled but
        // turns any other status into RunError. Without a cancel the error state is not touched.
        err.run_status = RunCancelled;
    }
}
