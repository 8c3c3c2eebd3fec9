// Cost of one conversion of a full spectrum each way: spectra to ESALs, ESALs to spectra.
#include <benchmark/benchmark.h>

#include <cstring>

#include "numeric/errhandler/ORF_ERRHNDLER.h"
#include "engine/longterm/traffic/orf_traffic.h"

namespace {

// Builds one rigid-pavement loading and times its conversion in both directions. Both benchmarks
// start from the same record, whose load bins are zero until ESAL2SPECTRA2 has run. The error
// handler is initialised before any conversion.
esalcv_loading rigid_loading() {
    esalcv_loading l;
    std::memset(&l, 0, sizeof l);
    l.iRIGIDFLEX = idx_esalcvsurf_pcc;
    l.xSlabThickness = 10.0f;
    l.xSlabThicknessCV = 0.1f;
    l.xTerminalPSI = 2.5f;
    l.xTerminalPSICV = 0.1f;
    l.iSpectraPeriod = 2;
    l.xAnnualESALs = 1.0e6f;
    return l;
}

void BM_SpectraToESALs(benchmark::State& state) {
    esalcv_parameters parameters{};
    esalcv_loading l = rigid_loading();
    orfkv3::ERRHNDLR_INI();
    // Runs once, untimed, to give the loop a spectrum to convert back.
    orfkv3::traffic::ESAL2SPECTRA2(parameters, nullptr, l);
    for (auto _ : state) {
        benchmark::DoNotOptimize(orfkv3::traffic::SPECTRA2ESAL(parameters, l));
        benchmark::DoNotOptimize(l.xAnnualESALs);
    }
}
BENCHMARK(BM_SpectraToESALs);

void BM_ESALsToSpectra(benchmark::State& state) {
    esalcv_parameters parameters{};
    esalcv_loading l = rigid_loading();
    for (auto _ : state) {
        // Inside the loop here, so its cost is part of the measured time.
        orfkv3::ERRHNDLR_INI();
        benchmark::DoNotOptimize(orfkv3::traffic::ESAL2SPECTRA2(parameters, nullptr, l));
        benchmark::DoNotOptimize(l.xLoadBins[0][0]);
    }
}
BENCHMARK(BM_ESALsToSpectra);

}  // namespace
