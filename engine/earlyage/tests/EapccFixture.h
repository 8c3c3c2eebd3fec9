#pragma once
// The inputs of an early-age JPCP run on the temperature model's shared fixture (a 25.4 cm slab
// of plain type I concrete placed at 14:00 on 1 June, SAMPLE DATA weather), with a recording
// host, a plot array of the run's kind, a private debug folder, and a synthetic temperature
// history that tests can install in place of the temperature model.
#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>

#include "engine/earlyage/eapcc.h"
#include "engine/earlyage/eapcc_run.h"
#include "engine/frame/entry/tests/FakeHost.h"
#include "engine/frame/entry/tests/RunFixture.h"
#include "engine/models/tests/TemperatureFixture.h"

namespace orfkv3::testing {

// A temperature history made in the test: node temperatures and degrees of hydration as
// functions of node and hour, set times and set temperatures per node. Nodes 1 to e1 + 1 belong
// to the new layer (group 1, layer 1, concrete 1), the others to the existing slab (layer 2,
// concrete 2); node spacing `spacing` m.
struct SyntheticHistory {
    int32_t e1 = 10;
    int32_t e2 = 0;
    double spacing = 0.0254;
    std::function<double(int, double)> temperature = [](int, double) { return 25.0; };
    std::function<double(int, double)> deghydr = [](int, double hour) { return hour < 5.0 ? 0.05 : 0.5; };
    std::function<double(int)> settime = [](int) { return 5.0; };
    std::function<double(int)> settemp = [](int node) { return 30.0 + node; };

    // Fills the run's temperature results as the temperature model would.
    void fill(EapccRun& run) const;
};

struct EaInputs : TemperatureInputs {
    ea_analysis_info ea{};
    horizontal_geometry hzgeo{};
    slab_support suprt{};
    monthly_weatherdata mnthenv{};
    bco_bond bond{};
    int32_t host_version = 2;
    testing_support::RegisteredHost host;
    std::shared_ptr<eajpcp_plot_array> plot = std::make_shared<eajpcp_plot_array>();
    std::shared_ptr<eabco_plot_array> bcoplot = std::make_shared<eabco_plot_array>();
    platform::automation::ScopedHandle plotHandle{plot};
    platform::automation::ScopedHandle bcoHandle{bcoplot};
    std::filesystem::path folder;

    EaInputs();
    ~EaInputs();

    // Debug files into a fresh folder of the test's own at debug index `index`.
    void debug_files(int32_t index);
    // A bonded overlay (type 3 or 4) of the new 6-element layer on an existing slab.
    void overlay(int32_t type);
    // Dowels of 1.25 in at 12 in in the new layer.
    void dowels();
    // Runs the history in place of the temperature model.
    void use_history(const SyntheticHistory& history);
    // The driver on these inputs, with a fresh error state (as the main routine gives it).
    int32_t run();
    // The arguments of a run object for calling single routines.
    eapcc_arguments arguments();
    bool is_overlay() const { return gen.i_analysistype != 1; }
    std::filesystem::path file(const char* stem) const { return folder / (std::string("0") + stem + ".txt"); }

private:
    int32_t bco_ = 0, crcp_ = 0;
};

// The inputs of `in` as the export's 25 records, run through orfkv3_wrapper.
struct ExportRun {
    std::unique_ptr<testing_support::RunRecords> records;
    int32_t status = 0;

    explicit ExportRun(EaInputs& in);
    ~ExportRun();
};

}  // namespace orfkv3::testing
