#pragma once
// The engine bridge of a test: registered under the bridge's ProgID, it gives the run codes a
// test scripts, one per run, and records what the window looked like during each run.
#include <deque>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "app/frame/frm_MDI.h"
#include "app/frame/frm_PopUp.h"
#include "app/frame/mod_Main.h"
#include "app/frame/services/PopUpWindow.h"
#include "model/inputs/clsStrategy.h"
#include "platform/automation/Dispatch.h"

namespace kestravo3::testing {

using platform::automation::Dispatch;
using platform::automation::MemberTable;
using platform::automation::Variant;

constexpr const char* kBridgeProgId = "KV3WrapperZEHA.Wrapper";

// The run codes the bridge gives, one per run, and what the window looked like during each.
struct BridgeScript {
    std::deque<int32_t> codes;
    std::vector<std::string> runKeys;
    std::vector<bool> popUpBusyAndShown, windowEnabled;
    std::function<void()> duringRun;
};
inline BridgeScript* bridge = nullptr;

class ScriptedBridge : public Dispatch {
public:
    void setReleaseBuild(bool) {}
    void setEventLog(std::shared_ptr<Dispatch>) {}
    int32_t PredictPCCMod(Variant&) { return 1; }  // the concrete's modulus, asked while it is set up
    int32_t RunAnalysis(std::shared_ptr<Dispatch>, std::shared_ptr<Dispatch> strategy, Variant&) {
        auto* s = dynamic_cast<kv3dom::clsStrategy*>(strategy.get());
        bridge->runKeys.push_back(s ? s->sKey() : std::string());
        auto* page = dynamic_cast<frm_PopUp*>(gPopUp);
        bridge->popUpBusyAndShown.push_back(page && page->bBusy() && page->isVisible());
        bridge->windowEnabled.push_back(gMDI && gMDI->isEnabled());
        if (bridge->duringRun) bridge->duringRun();
        if (bridge->codes.empty()) return 1;
        const int32_t code = bridge->codes.front();
        bridge->codes.pop_front();
        return code;
    }
    const MemberTable& memberTable() const override {
        using C = ScriptedBridge;
        static const MemberTable table("Wrapper",
                                       {
                                           platform::automation::letter<&C::setReleaseBuild>("bReleaseBuild"),
                                           platform::automation::setter<&C::setEventLog>("EventLog"),
                                           platform::automation::method<&C::RunAnalysis>("RunAnalysis"),
                                           platform::automation::method<&C::PredictPCCMod>("PredictPCCMod"),
                                       });
        return table;
    }
};

}  // namespace kestravo3::testing
