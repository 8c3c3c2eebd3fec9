#pragma once
// The input marshaller (class `Wrapper` of KV3WrapperZEHA): for one analysis it fills the
// engine's input records from a strategy, runs the engine (twice for a long-term analysis),
// hands the results on and clears everything it took; for a concrete it lets the engine
// predict the 28-day modulus.
#include <cstdint>
#include <memory>

#include "bridge/marshaller/Export.h"
#include "bridge/marshaller/FillSteps.h"
#include "bridge/marshaller/MarshalContext.h"
#include "platform/automation/Dispatch.h"

namespace KV3WrapperZEHA {

class KV3WRAPPERZEHA_API Wrapper : public platform::automation::Dispatch {
public:
    Wrapper();
    ~Wrapper() override;

    void EventLog(std::shared_ptr<ovevent::clsEventLog> log) { context_.eventLog = std::move(log); }
    // The run status: 1 finished, 2 cancelled, 3 error, 5 finished with a warning; 0 when no
    // engine status was obtained.
    int32_t RunAnalysis(DispatchPtr ao_Project, DispatchPtr ao_Strategy, Variant aoWSData);
    // The status of the modulus prediction: 1, 3, or 0 when the engine was not called.
    int32_t PredictPCCMod(DispatchPtr ao_Strategy);
    void bReleaseBuild(bool value) noexcept { context_.releaseBuild = value; }

    // For tests: other fill steps, another post-processing, another engine library.
    void setFillSteps(FillStepProvider provider) { fillSteps_ = std::move(provider); }
    void setPostProcessing(PostProcessor post) { postProcessing_ = std::move(post); }
    void setEngineLibrary(std::string path) { context_.engineLibrary.setPath(std::move(path)); }
    const MarshalContext& context() const noexcept { return context_; }
    MarshalContext& context() noexcept { return context_; }

    const platform::automation::MemberTable& memberTable() const override;

private:
    int32_t RunEngine();
    int32_t InputMain();
    void ClearInputs();
    void postProcess(PostStep step);
    // The early-age strategy named by property id of the long-term strategy's strategy
    // information.
    DispatchPtr earlyAgeStrategy(int32_t keyProperty) const;
    int32_t runLongTerm();

    MarshalContext context_;
    FillStepProvider fillSteps_ = builtInFillSteps;
    PostProcessor postProcessing_ = builtInPostProcessing;
};

}  // namespace KV3WrapperZEHA
