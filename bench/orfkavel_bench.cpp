// Cost of one run of the slip model through its driver: the 2602-node mesh of two bonded layers
// (5204 equations, half band 134), the loads, the interface system of the layers condensed by
// the runs before (the same section every time) and the interface tractions.
#include <benchmark/benchmark.h>

#include <vector>

#include "engine/models/orfKAVEL.h"
#include "numeric/errhandler/ORF_ERRHNDLER.h"

namespace {

using namespace orfkv3;

void BM_KavelDriverRun(benchmark::State& state) {
    const double thick[2] = {4.0, 10.0}, emod[2] = {3.0e6, 4.5e6}, poisson[2] = {0.18, 0.2}, cte[2] = {5.5e-6, 5.0e-6};
    std::vector<double> tmp_top(11), set_top(11, 35.0), tmp_bot(11), set_bot(11, 25.0), strn_top(11, 150e-6),
        strn_bot(11, 0.0);
    for (int p = 0; p < 11; ++p) {
        tmp_top[static_cast<std::size_t>(p)] = 30.0 - 0.5 * p;
        tmp_bot[static_cast<std::size_t>(p)] = 25.0 - 0.2 * p;
    }
    for (auto _ : state) {
        ERRHNDLR_INI();
        double result[2] = {};
        const int32_t status = KAVEL_DRV(-1, 180.0, thick, emod, poisson, cte, tmp_top, set_top, tmp_bot, set_bot,
                                         strn_top, strn_bot, 200.0, result);
        benchmark::DoNotOptimize(status);
        benchmark::DoNotOptimize(result[0]);
    }
}
BENCHMARK(BM_KavelDriverRun)->Unit(benchmark::kMillisecond);

}  // namespace
