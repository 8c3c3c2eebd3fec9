#pragma once
// Module HOSTWRAPPER: the engine's calls back into its host, the callback object whose handle
// the general record carries (iptr_hostwrapper). Every call goes late-bound, by dispatch id,
// through the process-wide handle table; the engine never binds to the object's type.
//
// One caller per member. Arguments: the address of the host handle, then the addresses of the
// member's arguments in order, then the address of an int32 status (may be null). The status
// receives the dispatch call's result code: negative means the call failed and the result is
// not valid. Automation Booleans are returned as their 16-bit value (true when bit 0 is set).
// Every caller is exported, used by the engine or not.
#include <cstdint>

#include "platform/automation/Dispatch.h"

namespace orfkv3::hostwrapper {

using platform::automation::CallKind;
using platform::automation::DispId;

// The callback object's members that the engine knows, with their fixed dispatch ids.
struct HostMember {
    const char* name;
    DispId id;
    CallKind kind;
};
inline constexpr HostMember AddEventTech{"AddEventTech", 0x60030005, CallKind::Method};
inline constexpr HostMember AddPointsEAJPCP{"AddPointsEAJPCP", 0x60030006, CallKind::Method};
inline constexpr HostMember AddPointsEABCOJPCP{"AddPointsEABCOJPCP", 0x60030007, CallKind::Method};
inline constexpr HostMember AddPointsEABCOCRCP{"AddPointsEABCOCRCP", 0x60030008, CallKind::Method};
inline constexpr HostMember AddPointsEAEvapor{"AddPointsEAEvapor", 0x60030009, CallKind::Method};
inline constexpr HostMember AddPointsLTJPCP{"AddPointsLTJPCP", 0x6003000A, CallKind::Method};
inline constexpr HostMember SetSummaryEACRCP{"SetSummaryEACRCP", 0x6003000B, CallKind::Method};
inline constexpr HostMember SetDataArrayEACRCP{"SetDataArrayEACRCP", 0x6003000C, CallKind::Method};
inline constexpr HostMember UpdateProgress{"UpdateProgress", 0x6003000D, CallKind::Method};
inline constexpr HostMember ArrayPointers{"ArrayPointers", 0x60030010, CallKind::Method};
inline constexpr HostMember AddPointCompressiveStrength{"AddPointCompressiveStrength", 0x60030012, CallKind::Method};
inline constexpr HostMember GetbCanceled{"bCanceled", 0x68030000, CallKind::PropertyGet};
inline constexpr HostMember LetbCanceled{"bCanceled", 0x68030000, CallKind::PropertyLet};
inline constexpr HostMember SetclsEventLog{"clsEventLog", 0x68030001, CallKind::PropertySet};
inline constexpr HostMember SetStrategy{"Strategy", 0x68030002, CallKind::PropertySet};
inline constexpr HostMember SetProject{"Project", 0x68030003, CallKind::PropertySet};
inline constexpr HostMember LetLTJCPBaseCase{"LTJCPBaseCase", 0x6803000E, CallKind::PropertyLet};
inline constexpr HostMember GetVersion{"Version", 0x68030013, CallKind::PropertyGet};
inline constexpr HostMember LetVersion{"Version", 0x68030013, CallKind::PropertyLet};

}  // namespace orfkv3::hostwrapper

#define OV_HOSTWRAPPER_EXPORT extern "C" __attribute__((visibility("default")))

// Members the engine calls.
OV_HOSTWRAPPER_EXPORT int16_t HOSTWRAPPER_AddEventTech(const int32_t* host, const int32_t* ai_EventLogPtr,
                                                       int32_t* status);
OV_HOSTWRAPPER_EXPORT void HOSTWRAPPER_AddPointsEAJPCP(const int32_t* host, const int32_t* iCurData,
                                                       const int32_t* ibDowel, int32_t* status);
OV_HOSTWRAPPER_EXPORT void HOSTWRAPPER_AddPointsEABCOJPCP(const int32_t* host, const int32_t* iCurData,
                                                          int32_t* status);
OV_HOSTWRAPPER_EXPORT void HOSTWRAPPER_AddPointsEABCOCRCP(const int32_t* host, const int32_t* iCurData,
                                                          int32_t* status);
OV_HOSTWRAPPER_EXPORT void HOSTWRAPPER_AddPointsEAEvapor(const int32_t* host, const int32_t* iNumWindsComp,
                                                         const int32_t* iMaxPoints, const int32_t* iCurPoint,
                                                         const float* xHour, const float* xEvaporComp1,
                                                         const float* xEvaporComp2, const float* xEvaporComp3,
                                                         const float* xEvaporComp4, const float* xEvaporComp5,
                                                         const float* xEvaporComp6, const float* xEvaporComp7,
                                                         const float* xEvaporActual, int32_t* status);
OV_HOSTWRAPPER_EXPORT void HOSTWRAPPER_AddPointsLTJPCP(const int32_t* host, const int32_t* iCurData, int32_t* status);
OV_HOSTWRAPPER_EXPORT void HOSTWRAPPER_SetSummaryEACRCP(const int32_t* host, const int32_t* iDayIndex,
                                                        const float* axMeanCrackSpace, const float* axMeanCrackSpaceStd,
                                                        const float* axMeanCrackWidth,
                                                        const float* axSteelStressAtCrack, const float* axBondDevLength,
                                                        int32_t* status);
OV_HOSTWRAPPER_EXPORT void HOSTWRAPPER_SetDataArrayEACRCP(const int32_t* host, const int32_t* iDayIndex,
                                                          const int32_t* aiSizeArray, int32_t* status);
OV_HOSTWRAPPER_EXPORT void HOSTWRAPPER_UpdateProgress(const int32_t* host, const int32_t* aiProgress, int32_t* status);
OV_HOSTWRAPPER_EXPORT void HOSTWRAPPER_AddPointCompressiveStrength(const int32_t* host, const int32_t* aiIndex,
                                                                   const float* afStrength, int32_t* status);
OV_HOSTWRAPPER_EXPORT int16_t HOSTWRAPPER_GetbCanceled(const int32_t* host, int32_t* status);
OV_HOSTWRAPPER_EXPORT int32_t HOSTWRAPPER_GetVersion(const int32_t* host, int32_t* status);

// Members the engine never calls.
// The four plot-array handles (elements 0 to 3) into pointers[0..3]; written only on success.
OV_HOSTWRAPPER_EXPORT void HOSTWRAPPER_ArrayPointers(const int32_t* host, int32_t* pointers, int32_t* status);
OV_HOSTWRAPPER_EXPORT void HOSTWRAPPER_LetbCanceled(const int32_t* host, const int16_t* value, int32_t* status);
OV_HOSTWRAPPER_EXPORT void HOSTWRAPPER_LetVersion(const int32_t* host, const int32_t* value, int32_t* status);
OV_HOSTWRAPPER_EXPORT void HOSTWRAPPER_LetLTJCPBaseCase(const int32_t* host, const int16_t* value, int32_t* status);
// The object arguments are handles of the objects (0: nothing).
OV_HOSTWRAPPER_EXPORT void HOSTWRAPPER_SetclsEventLog(const int32_t* host, const int32_t* object, int32_t* status);
OV_HOSTWRAPPER_EXPORT void HOSTWRAPPER_SetStrategy(const int32_t* host, const int32_t* object, int32_t* status);
OV_HOSTWRAPPER_EXPORT void HOSTWRAPPER_SetProject(const int32_t* host, const int32_t* object, int32_t* status);

// The cancel poll: lets the thread's pending events run (ui_doevent), then asks the host's
// bCanceled. Outcome in the error state: an invalid host reference, a failed query (code 101)
// or a cancel (code 2, run status 2).
OV_HOSTWRAPPER_EXPORT void DOEVENT_CHECKCANCEL(const int32_t* host);
