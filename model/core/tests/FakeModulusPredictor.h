#pragma once
// The engine bridge's modulus prediction ("KV3WrapperZEHA.Wrapper"), which the concrete asks for
// when its strength type changes while it estimates the modulus; registered in process, it only
// counts the calls.
#include <memory>

#include "platform/automation/Dispatch.h"
#include "platform/automation/ObjectFactory.h"

namespace kv3dom::testing {

class FakeModulusPredictor : public platform::automation::Dispatch {
public:
    explicit FakeModulusPredictor(std::shared_ptr<int> calls) : calls_(std::move(calls)) {}
    int32_t PredictPCCMod(platform::automation::Variant&) { return ++*calls_; }
    const platform::automation::MemberTable& memberTable() const override {
        using namespace platform::automation;
        static const MemberTable table("Wrapper", {method<&FakeModulusPredictor::PredictPCCMod>("PredictPCCMod")});
        return table;
    }
    // Registers the fake under the bridge's ProgID, counting into calls.
    static void registerCounting(const std::shared_ptr<int>& calls) {
        platform::automation::registerClass("KV3WrapperZEHA.Wrapper",
                                            [calls] { return std::make_shared<FakeModulusPredictor>(calls); });
    }

private:
    std::shared_ptr<int> calls_;
};

}  // namespace kv3dom::testing
