#pragma once
// The records of a whole long-term run for the tests and the benchmark: a 10-inch doweled slab
// on a composite k of 200 pci built in season 2, 20 years of traffic, a sample weather year, a
// recording host and a plot array of its own, with the stand-in models installed.
#include <cstdint>
#include <memory>

#include "engine/frame/entry/tests/FakeHost.h"
#include "engine/frame/entry/tests/RunFixture.h"
#include "engine/frame/records/PlotRecords.h"
#include "platform/automation/Handles.h"

namespace orfkv3::testing {

struct LongTermRunSetup {
    LongTermRunSetup();
    ~LongTermRunSetup();

    // The records written anew (a run writes some of them back).
    void refill() {
        fill(*records);
        if (engine_models) fill_for_engine_models(*records);
    }
    void fill(testing_support::RunRecords& r);
    int32_t run();

    // The engine's own models instead of the stand-ins, on the layer stack, concrete and sample
    // weather of the temperature model's fixture (the slab's long-term fields kept).
    void use_engine_models();
    void fill_for_engine_models(testing_support::RunRecords& r);
    bool engine_models = false;

    testing_support::RegisteredHost host;
    std::shared_ptr<ltjpcp_plot_array> plot = std::make_shared<ltjpcp_plot_array>();
    platform::automation::ScopedHandle plot_handle{plot};
    std::unique_ptr<testing_support::RunRecords> records = std::make_unique<testing_support::RunRecords>();
};

}  // namespace orfkv3::testing
