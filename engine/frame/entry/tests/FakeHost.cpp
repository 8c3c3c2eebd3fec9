/*
 * Plays the host program for the engine's tests: it logs the calls it receives and gives the
 * answers a test has set up. The member table leads a call by name or id to its method, and every
 * such method first goes through record, which logs the call, runs the test's hook and may throw.
 * Only then does the method store an event or return a value. Tests set the answers before a run
 * and read calls and events afterwards. Nothing here clears them, so they add up over the runs of
 * one object.
 */
#include "engine/frame/entry/tests/FakeHost.h"

#include <algorithm>

#include "platform/automation/ComError.h"

namespace orfkv3::testing_support {

using namespace platform::automation;

// Matches the logged name exactly. Property writes are logged with a trailing "=", so
// count("Version") gives the reads and count("Version=") the writes.
int FakeHost::count(const std::string& member) const {
    return static_cast<int>(
        std::count_if(calls.begin(), calls.end(), [&](const Call& c) { return c.member == member; }));
}

// The call is logged before the hook runs and before any failure is thrown, so a failing call is
// counted too. The hook gets the entry stored in the log, and what it changes in this object takes
// effect in the rest of the same call.
void FakeHost::record(const std::string& member, std::vector<Variant> args) {
    calls.push_back(Call{member, std::move(args)});
    if (onCall) onCall(calls.back());
    // An empty failMember makes no call fail. To fail a property write, the name must carry the
    // "=" it is logged with.
    if (!failMember.empty() && member == failMember) throw ComError(5, "Wrapper", "Invalid procedure call or argument");
}

// Built once at the first call and shared by all FakeHost objects, which works because it holds
// only members and ids and no state of one host. The read and write entries of bCanceled and
// Version share a name and an id and differ only in kind, so the two ids of a pair must be kept
// equal.
const MemberTable& FakeHost::memberTable() const {
    static const MemberTable table(
        "Wrapper", {
                       method<&FakeHost::AddEventTech>("AddEventTech", 0x60030005),
                       method<&FakeHost::AddPointsEAJPCP>("AddPointsEAJPCP", 0x60030006),
                       method<&FakeHost::AddPointsEABCOJPCP>("AddPointsEABCOJPCP", 0x60030007),
                       method<&FakeHost::AddPointsEABCOCRCP>("AddPointsEABCOCRCP", 0x60030008),
                       method<&FakeHost::AddPointsEAEvapor>("AddPointsEAEvapor", 0x60030009),
                       method<&FakeHost::AddPointsLTJPCP>("AddPointsLTJPCP", 0x6003000A),
                       method<&FakeHost::SetSummaryEACRCP>("SetSummaryEACRCP", 0x6003000B),
                       method<&FakeHost::SetDataArrayEACRCP>("SetDataArrayEACRCP", 0x6003000C),
                       method<&FakeHost::UpdateProgress>("UpdateProgress", 0x6003000D),
                       method<&FakeHost::ArrayPointers>("ArrayPointers", 0x60030010),
                       method<&FakeHost::AddPointCompressiveStrength>("AddPointCompressiveStrength", 0x60030012),
                       getter<&FakeHost::GetbCanceled>("bCanceled", 0x68030000),
                       letter<&FakeHost::LetbCanceled>("bCanceled", 0x68030000),
                       setter<&FakeHost::SetclsEventLog>("clsEventLog", 0x68030001),
                       setter<&FakeHost::SetStrategy>("Strategy", 0x68030002),
                       setter<&FakeHost::SetProject>("Project", 0x68030003),
                       letter<&FakeHost::LetLTJCPBaseCase>("LTJCPBaseCase", 0x6803000E),
                       getter<&FakeHost::GetVersion>("Version", 0x68030013),
                       letter<&FakeHost::LetVersion>("Version", 0x68030013),
                   });
    return table;
}

// The handle is live only during this call, so the record is copied into events instead of being
// kept by address. A handle that resolves to nothing gives false and stores no event, though the
// call itself is still in the log.
bool FakeHost::AddEventTech(int32_t ai_EventLogPtr) {
    record("AddEventTech", {Variant(ai_EventLogPtr)});
    auto event = resolveHandle<event_log_record>(ai_EventLogPtr);
    if (!event) return false;
    events.push_back(*event);
    return true;
}

void FakeHost::AddPointsEAJPCP(int32_t iCurData, int32_t ibDowel) {
    record("AddPointsEAJPCP", {Variant(iCurData), Variant(ibDowel)});
}
void FakeHost::AddPointsEABCOJPCP(int32_t iCurData) { record("AddPointsEABCOJPCP", {Variant(iCurData)}); }
void FakeHost::AddPointsEABCOCRCP(int32_t iCurData) { record("AddPointsEABCOCRCP", {Variant(iCurData)}); }
void FakeHost::AddPointsEAEvapor(Variant a1, Variant a2, Variant a3, Variant a4, Variant a5, Variant a6, Variant a7,
                                 Variant a8, Variant a9, Variant a10, Variant a11, Variant a12) {
    record("AddPointsEAEvapor", {a1, a2, a3, a4, a5, a6, a7, a8, a9, a10, a11, a12});
}
void FakeHost::AddPointsLTJPCP(int32_t iCurData) { record("AddPointsLTJPCP", {Variant(iCurData)}); }
void FakeHost::SetSummaryEACRCP(int32_t iDayIndex, Variant a2, Variant a3, Variant a4, Variant a5, Variant a6) {
    record("SetSummaryEACRCP", {Variant(iDayIndex), a2, a3, a4, a5, a6});
}
void FakeHost::SetDataArrayEACRCP(int32_t iDayIndex, int32_t aiSizeArray) {
    record("SetDataArrayEACRCP", {Variant(iDayIndex), Variant(aiSizeArray)});
}
void FakeHost::UpdateProgress(int32_t aiProgress) { record("UpdateProgress", {Variant(aiProgress)}); }
// Returns a fixed array of four Long values, 5000 to 5003 at indexes 0 to 3, so a test can tell
// from a value which element was read.
Variant FakeHost::ArrayPointers() {
    record("ArrayPointers", {});
    SafeArray array(VarType::Long, {{0, 3}});
    for (int32_t i = 0; i < 4; ++i) array.set({i}, Variant(int32_t{5000 + i}));
    return Variant(std::move(array));
}
void FakeHost::AddPointCompressiveStrength(int32_t aiIndex, Variant afStrength) {
    record("AddPointCompressiveStrength", {Variant(aiIndex), afStrength});
}
// The settings are tried in order: failure, cancelNow, cancelAtPoll, then the plain canceled
// value. With cancelAtPoll at 3, polls 1 and 2 answer false and the third and later ones true. The
// poll is counted before canceledFails throws. The plain value goes back with its type unchanged,
// which lets a test answer with an integer.
Variant FakeHost::GetbCanceled() {
    record("bCanceled", {});
    ++polls;
    if (canceledFails) throw ComError(91, "Wrapper", "Object variable or With block variable not set");
    if (cancelNow) return Variant(true);
    if (cancelAtPoll > 0) return Variant(polls >= cancelAtPoll);
    return canceled;
}
// Only logs the write: later reads of bCanceled are not affected by it.
void FakeHost::LetbCanceled(bool value) { record("bCanceled=", {Variant(value)}); }
void FakeHost::SetclsEventLog(Variant object) { record("clsEventLog=", {object}); }
void FakeHost::SetStrategy(Variant object) { record("Strategy=", {object}); }
void FakeHost::SetProject(Variant object) { record("Project=", {object}); }
void FakeHost::LetLTJCPBaseCase(bool value) { record("LTJCPBaseCase=", {Variant(value)}); }
// The query is logged before versionFails throws, so a failed query still shows in the count. The
// value is handed over as set, and turning 0 into 1 is left to the engine.
Variant FakeHost::GetVersion() {
    record("Version", {});
    if (versionFails) throw ComError(91, "Wrapper", "Object variable or With block variable not set");
    return version;
}
// As with bCanceled, the write is logged and the version returned to the engine stays as the test
// set it.
void FakeHost::LetVersion(int32_t value) { record("Version=", {Variant(value)}); }

}  // namespace orfkv3::testing_support
