#pragma once
// A recording stand-in for the mix document model's project and its application, with the
// dispatch ids the engine calls, registered as a handle.
#include <cstdint>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "mix/engine/VantoRecords.h"
#include "platform/automation/Dispatch.h"
#include "platform/automation/Handles.h"

namespace orf_vanto::testing_support {

using platform::automation::Variant;

class FakeApplication : public platform::automation::Dispatch {
public:
    std::string folder;  // sLocalAppDataPath
    bool fails = false;
    std::vector<std::thread::id> threads;  // the thread of each call
    const platform::automation::MemberTable& memberTable() const override;
    std::string GetsLocalAppDataPath();
};

class FakeProject : public platform::automation::Dispatch {
public:
    struct Event {
        std::string description;  // as received, 128 characters
        std::string source;
        int32_t number;
        int32_t type;
    };
    std::shared_ptr<FakeApplication> application = std::make_shared<FakeApplication>();
    bool parentFails = false;
    std::vector<Event> events;
    int parentCalls = 0;
    std::vector<std::thread::id> threads;  // the thread of each call

    const platform::automation::MemberTable& memberTable() const override;
    Variant GetParent();
    bool AddEventTech(Variant sDescription, Variant sSource, Variant iNumber, Variant iType);
};

struct RegisteredProject {
    std::shared_ptr<FakeProject> project = std::make_shared<FakeProject>();
    platform::automation::ScopedHandle handle{project};
    int32_t id() const { return handle.get(); }
};

// The caller's arrays of both exports, at their extents, all zero, and a project whose
// application names a private folder.
struct CallerArrays {
    RegisteredProject project;
    std::string folder;
    t_constituent constituents[kConstituents]{};
    t_propfactor factors[kPropFactors]{};
    t_desirability curves[kResponses]{};
    std::vector<t_mix> batches = std::vector<t_mix>(kMixes);
    std::vector<t_mix> optmixes = std::vector<t_mix>(kMixes);
    int32_t nmixes = -1;
    CallerArrays();
};

// A private, empty folder with a short path, ending in a separator.
std::string fresh_folder();

}  // namespace orf_vanto::testing_support
