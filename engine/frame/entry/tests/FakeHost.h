#pragma once
// A recording stand-in for the host's callback object, with the member table of the host's
// automation interface (dispatch ids as the host publishes them), registered as a handle.
#include <atomic>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "numeric/errhandler/ORF_ERRHNDLER.h"
#include "platform/automation/Dispatch.h"
#include "platform/automation/Handles.h"

namespace orfkv3::testing_support {

using platform::automation::Variant;

class FakeHost : public platform::automation::Dispatch {
public:
    // One late-bound call as the host received it.
    struct Call {
        std::string member;
        std::vector<Variant> args;
    };

    // What the host answers.
    Variant version = Variant(int32_t{2});
    bool versionFails = false;
    Variant canceled = Variant(false);
    bool canceledFails = false;
    int cancelAtPoll = 0;                // > 0: bCanceled turns true from this poll on
    std::atomic<bool> cancelNow{false};  // another thread's cancel: bCanceled is true once set
    std::string failMember;              // a member whose calls fail (the call is recorded, then fails)

    std::vector<Call> calls;
    std::function<void(const Call&)> onCall;  // called with each call as it is recorded
    std::vector<event_log_record> events;     // copies of the records AddEventTech received
    int polls = 0;

    int count(const std::string& member) const;

    const platform::automation::MemberTable& memberTable() const override;

    // Members.
    bool AddEventTech(int32_t ai_EventLogPtr);
    void AddPointsEAJPCP(int32_t iCurData, int32_t ibDowel);
    void AddPointsEABCOJPCP(int32_t iCurData);
    void AddPointsEABCOCRCP(int32_t iCurData);
    void AddPointsEAEvapor(Variant a1, Variant a2, Variant a3, Variant a4, Variant a5, Variant a6, Variant a7,
                           Variant a8, Variant a9, Variant a10, Variant a11, Variant a12);
    void AddPointsLTJPCP(int32_t iCurData);
    void SetSummaryEACRCP(int32_t iDayIndex, Variant a2, Variant a3, Variant a4, Variant a5, Variant a6);
    void SetDataArrayEACRCP(int32_t iDayIndex, int32_t aiSizeArray);
    void UpdateProgress(int32_t aiProgress);
    Variant ArrayPointers();
    void AddPointCompressiveStrength(int32_t aiIndex, Variant afStrength);
    Variant GetbCanceled();
    void LetbCanceled(bool value);
    void SetclsEventLog(Variant object);
    void SetStrategy(Variant object);
    void SetProject(Variant object);
    void LetLTJCPBaseCase(bool value);
    Variant GetVersion();
    void LetVersion(int32_t value);

private:
    void record(const std::string& member, std::vector<Variant> args);
};

// A fake host with a handle of its own for the time of a test.
struct RegisteredHost {
    std::shared_ptr<FakeHost> host = std::make_shared<FakeHost>();
    platform::automation::ScopedHandle handle{host};
    int32_t id() const { return handle.get(); }
};

}  // namespace orfkv3::testing_support
