// The long-term stress driver: one time index (270 axle types and load groups, each with its
// load transfer at both joints), as the season step calls it four times a season.
#include <benchmark/benchmark.h>

#include "engine/longterm/pccstress/SlabStressDriver.h"
#include "numeric/errhandler/ORF_ERRHNDLER.h"

namespace {

// Fills the input records of the stress driver by hand and times LTPCCSTRS_DRV on them. The
// records are value-initialised, so a field not set here is zero. Inputs, stress table and
// reference are created once and passed again on each pass, while the error handler is initialised
// anew inside the timed loop.
void BM_LtPccStressDriver(benchmark::State& state) {
    using namespace orfkv3;
    lt_analysis_info info{};
    info.i_cumseason = 1;
    info.i_curtimeidx = 1;
    info.x_reldesignfct = 1.2f;
    general gen{};
    gen.i_dbug_prt = 1;
    layer_group groups[3]{};
    geometric_layers& pcc = groups[0].t_geolyr[0];
    pcc.x_jointspace[0] = 144.0f;
    pcc.x_jointspace[1] = 180.0f;
    pcc.i_jointspaceunit[0] = pcc.i_jointspaceunit[1] = 1;
    pcc.i_loadtransfer = 2;
    pcc.x_dowelsupport = 1.5e6f;
    pcc.i_dowelsupportunit = 161;
    // Gives each bar entry the same diameter, spacing and modulus, so no entry is left at zero.
    for (steelbar& bar : pcc.t_loadtransfer) {
        bar = steelbar{};
        bar.x_bardiameter = 1.25f;
        bar.i_bardiameterunit = 1;
        bar.x_barspacing = 12.0f;
        bar.i_barspacingunit = 1;
        bar.x_steelmodulus = 2.9e7f;
        bar.i_steelmodulusunit = 16;
    }
    slab_support support{};
    support.x_kcomposite = 200.0f;
    support.i_kvalueunit = 161;
    traffic_loading traffic{};
    traffic.x_tirepress = 120.0f;
    traffic.i_tirepressunit = 16;
    traffic.x_annualesal = 1.0e6f;
    construction cnstr{};
    cnstr.x_sawdepth[0] = cnstr.x_sawdepth[1] = 25.0f;
    // Filled by position, so a change in the member order of toplayer_properties would shift these
    // values without a compile error where the types still convert.
    toplayer_properties top{1, 1, 1, 1, 1, 10.0f, 4.0e6f, 650.0f};
    season_record season{};
    season.x_traffactacum = 0.5f;
    const double openings[2] = {0.04, 0.02};
    stress_table table;
    stress_reference reference;
    for (auto _ : state) {
        ERRHNDLR_INI();
        LTPCCSTRS_DRV(openings, 8.0, 9.0, info, gen, groups, support, traffic, cnstr, top, season, table, reference);
        benchmark::DoNotOptimize(table);
    }
}
BENCHMARK(BM_LtPccStressDriver);

}  // namespace
