// Cost of the creep superposition over the 73 points of one stress direction (three positions,
// 2k - 1 compliance evaluations at history step k) and of the restraint factors of one early-age
// run (two directions at every 0.1 h step after set).
#include <benchmark/benchmark.h>

#include <cstring>
#include <vector>

#include "engine/models/orfcreep.h"
#include "engine/models/strains.h"
#include "numeric/errhandler/ORF_ERRHNDLER.h"

namespace {

using namespace orfkv3;

void BM_CreepDirectionOf73Points(benchmark::State& state) {
    general gen{};
    std::memset(gen.c_path, ' ', sizeof gen.c_path);
    gen.i_dbug_prt = 1;
    creep_input in;
    in.i_cmntype = 1;
    in.d_fc28 = 4000.0;
    in.d_e28 = 4.0e6;
    in.d_cmntcnt = 500.0;
    in.d_mnrladmxcnt = 100.0;
    in.d_watercnt = 260.0;
    in.d_coarseaggrcnt = 1800.0;
    in.d_fineaggrcnt = 1200.0;
    for (auto _ : state) {
        std::vector<creep_state> states(kCreepPositions);
        std::vector<creep_history> hist(kCreepPositions * kCreepPoints);
        for (int l = 1; l <= kCreepPositions; ++l) {
            states[static_cast<std::size_t>(l - 1)].d_crpsetage = 5.0 + l;
            for (int p = 1; p <= kCreepPoints; ++p) {
                creep_history& h = creep_at(hist, kCreepPositions, l, p);
                h.d_crpeqage = 1.2 * (p - 1) + 0.1 * l;
                h.d_crptemp = 20.0;
                h.d_crpdstrn = 10e-6;
            }
        }
        ERRHNDLR_INI();
        for (int32_t p = 1; p <= kCreepPoints; ++p) benchmark::DoNotOptimize(CREEP_DRV(p, gen, in, states, hist));
        benchmark::DoNotOptimize(hist.back().d_crpstress);
    }
}
BENCHMARK(BM_CreepDirectionOf73Points)->Unit(benchmark::kMillisecond);

void BM_RestraintFactorsOfARun(benchmark::State& state) {
    for (auto _ : state) {
        ERRHNDLR_INI();
        for (int step = 0; step < 1442; ++step) {
            double w = 0.0, R = 0.0;
            const double L = step % 2 == 0 ? 15.0 : 12.0;
            RSTRN_FCTR(2, 1, 8, 100.0 + 0.2 * step, 50.0, 3.0e6, 10.0, L, 0.0, 0.0, 0.0, w, R);
            benchmark::DoNotOptimize(R);
        }
    }
}
BENCHMARK(BM_RestraintFactorsOfARun)->Unit(benchmark::kMillisecond);

}  // namespace
