// A stand-in for the engine library with the same exports: records what it is given, answers
// with the status it is told, and calls the host back as the engine does.
#include "bridge/marshaller/tests/FakeEngine.h"

#include <cstring>

#include "engine/frame/entry/orfkv3_exports.h"
#include "numeric/errhandler/FixedText.h"
#include "platform/automation/Handles.h"

namespace {

// Stands in for the engine library: both exports copy their arguments into one shared state object
// and answer with what that object holds. A test reaches the object through fake_engine_state(),
// sets statuses and options before the host calls, and reads the copied bytes afterwards. The
// state is a function-local static, so it outlives each call and keeps its contents until a test
// assigns a new Engine.
fake_engine::Engine& engine() {
    static fake_engine::Engine instance;
    return instance;
}

// Makes an own copy, since the caller may change or release its records after the call. The
// address must have at least size readable bytes behind it.
std::vector<unsigned char> bytesOf(const void* address, std::size_t size) {
    const auto* p = static_cast<const unsigned char*>(address);
    return std::vector<unsigned char>(p, p + size);
}

}  // namespace

extern "C" __attribute__((visibility("default"))) fake_engine::Engine* fake_engine_state() { return &engine(); }

extern "C" __attribute__((visibility("default"))) int32_t orfkv3_wrapper(
    orfkv3::ea_analysis_info* a1, orfkv3::lt_analysis_info* a2, orfkv3::general* a3, orfkv3::horizontal_geometry* a4,
    orfkv3::geolayer_general* a5, orfkv3::slab_support* a6, orfkv3::material_general* a7, orfkv3::enviroment_info* a8,
    orfkv3::monthly_weatherdata* a9, orfkv3::bco_bond* a10, orfkv3::construction* a11, orfkv3::traffic_parameters* a12,
    orfkv3::vehicle_spectra* a13, orfkv3::traffic_volume* a14, orfkv3::esal_conversion* a15,
    orfkv3::traffic_loading* a16, orfkv3::master_layertable* a17, orfkv3::layer_group* a18, orfkv3::aggregate* a19,
    orfkv3::cement* a20, orfkv3::pcc_material* a21, orfkv3::subbase_subgrade* a22, float* a23, int32_t* a24,
    orfkv3::ltdistress_threshold* a25) {
    fake_engine::Engine& e = engine();
    // The order must be that of kArgumentSizes, which gives the byte count for each index.
    const void* args[25] = {a1,  a2,  a3,  a4,  a5,  a6,  a7,  a8,  a9,  a10, a11, a12, a13,
                            a14, a15, a16, a17, a18, a19, a20, a21, a22, a23, a24, a25};
    std::array<std::vector<unsigned char>, 25> run;
    // Copied before anything below writes to the general record, so a run shows the inputs as they
    // were handed over.
    for (std::size_t i = 0; i < 25; ++i) run[i] = bytesOf(args[i], fake_engine::kArgumentSizes[i]);
    e.runs.push_back(std::move(run));

    if (e.sendLongTermRow) {
        if (auto plot = platform::automation::resolveHandle<orfkv3::ltjpcp_plot_array>(a3->iptr_plotdata)) {
            // Columns count from 1 and the values tell runs apart: run index 2, column 3 holds
            // 203.
            for (std::size_t c = 1; c <= 9; ++c)
                plot->at(c, 1) = {0, 0.0f, static_cast<float>(a2->i_runidx * 100 + static_cast<int32_t>(c)), 0};
        }
        // The row is filled before the host is called with its number, so the host can read it
        // inside the callback. Without a plot array behind the handle the row is skipped, but the
        // call is still made.
        platform::automation::Arg row[] = {platform::automation::Arg(int32_t{1})};
        e.callbackResults.push_back(platform::automation::invokeByHandle(
            a3->iptr_hostwrapper, 0x6003000A, platform::automation::CallKind::Method, row, nullptr));
    }
    if (e.writeGeneral) {
        // Written into the caller's own record, which is how the engine hands results back.
        a3->i_constrseason = 4;
        orfkv3::set_fixed(a3->c_path, e.folderWritten);
    }
    const std::size_t run_number = e.runs.size();
    // This run is already counted, so the first run takes statuses[0]. With two statuses listed, a
    // third run falls back to the common status.
    return run_number <= e.statuses.size() ? e.statuses[run_number - 1] : e.status;
}

extern "C" __attribute__((visibility("default"))) int32_t kv3pccmod_wrapper(orfkv3::general* t_gen,
                                                                            orfkv3::aggregate* t_agg,
                                                                            orfkv3::pcc_material* t_pcc) {
    fake_engine::Engine& e = engine();
    ++e.pccCalls;
    e.pccGeneral = bytesOf(t_gen, sizeof *t_gen);
    e.pccAggregate = bytesOf(t_agg, sizeof *t_agg);
    // Taken before the modulus is written below, so it shows the concrete record as it came in.
    // Unlike the runs above, only the latest call is kept.
    e.pccConcrete = bytesOf(t_pcc, sizeof *t_pcc);
    t_pcc->x_mod28d = e.modulus;
    t_pcc->i_mod28dunit = 16;
    return e.pccStatus;
}
