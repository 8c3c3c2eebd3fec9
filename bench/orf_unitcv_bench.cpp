// Cost of one conversion through the module, ordinary and transformed.
#include <benchmark/benchmark.h>

#include "numeric/errhandler/ORF_ERRHNDLER.h"
#include "numeric/unitconv/ORF_UNITCV_LIB.h"

// Times UNIT_CONV_CAL on a constant input of 1.0 for two pairs of unit codes, with the error
// handler initialised once before each loop and the result handed to DoNotOptimize so that it
// counts as used.
static void BM_OrdinaryConversion(benchmark::State& state) {
    orfkv3::ERRHNDLR_INI();
    float value = 1.0f, result = 0.0f;
    for (auto _ : state) {
        orf_unitcv::UNIT_CONV_CAL(1, 7, value, result);
        benchmark::DoNotOptimize(result);
    }
}
BENCHMARK(BM_OrdinaryConversion);

static void BM_TransformedConversion(benchmark::State& state) {
    orfkv3::ERRHNDLR_INI();
    float value = 1.0f, result = 0.0f;
    for (auto _ : state) {
        orf_unitcv::UNIT_CONV_CAL(16, 19, value, result);
        benchmark::DoNotOptimize(result);
    }
}
BENCHMARK(BM_TransformedConversion);
