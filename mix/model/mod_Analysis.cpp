#include "mix/model/mod_Analysis.h"

#include <mutex>
#include <stdexcept>
#include <string>

#include "mix/engine/orf_vanto.h"
#include "mix/model/Application.h"
#include "platform/automation/ComError.h"
#include "platform/system/SharedLibrary.h"
#include "platform/system/YieldingWorker.h"
#include "shared/eventlog/ErrObject.h"

namespace ovvantodom {

namespace {

constexpr const char* kEngineLibrary = "liborf_vanto.so";

// The engine library of the program folder, loaded at the first call of an export.
void* engineExport(const Application& app, const char* name) {
    static platform::system::SharedLibrary library;
    static std::mutex guard;
    const std::lock_guard lock(guard);
    const std::string path = app.sAppPath() + kEngineLibrary;
    if (library.path() != path) library.setPath(path);
    std::string why;
    void* address = library.symbol(name, why);
    if (!address) throw platform::automation::ComError(53, "mod_Analysis", "File not found: " + why);
    return address;
}

int32_t debugLevel(const Application& app) { return app.bDebugPrint() ? 1 : 2; }

// The export runs on a worker thread while this thread keeps letting pending events run, so the
// busy pop-up stays drawn and its bar moves. The engine's calls back into the project are handed
// back to this thread (ProjectCalls), so the project is only ever touched here.
template <class Call>
int32_t whileYielding(Call call) {
    return platform::system::runYieldingFor(std::move(call));
}

}  // namespace

int32_t CreateTrialBatches(const Application& app, int32_t ptr_proj, orf_vanto::t_constituent* constituents,
                           orf_vanto::t_propfactor* factors, orf_vanto::t_mix* batches, int32_t& n) {
    try {
        const auto call = reinterpret_cast<trialbatch_wrap_fn>(engineExport(app, "trialbatch_wrap"));
        const int32_t level = debugLevel(app);
        return whileYielding([&] { return call(ptr_proj, level, constituents, factors, batches, &n); });
    } catch (...) {
        app.logEvent(ovevent::currentErrObject(), "mod_Analysis.CreateTrialBatches", "");
        return 0;
    }
}

int32_t CreateOptimizedMixes(const Application& app, int32_t ptr_proj, int32_t selectionMode, int32_t numberOfMixes,
                             float tolerance, int32_t numberOfBatches, orf_vanto::t_constituent* constituents,
                             orf_vanto::t_propfactor* factors, orf_vanto::t_desirability* curves,
                             orf_vanto::t_mix* batches, orf_vanto::t_mix* optimisedMixes, int32_t& n) {
    try {
        const auto call = reinterpret_cast<pccmixopt_wrap_fn>(engineExport(app, "pccmixopt_wrap"));
        const int32_t level = debugLevel(app);
        return whileYielding([&] {
            return call(ptr_proj, level, selectionMode, numberOfMixes, tolerance, numberOfBatches, constituents,
                        factors, curves, batches, optimisedMixes, &n);
        });
    } catch (...) {
        app.logEvent(ovevent::currentErrObject(), "mod_Analysis.CreateOptimizedMixes", "");
        return 0;
    }
}

}  // namespace ovvantodom
