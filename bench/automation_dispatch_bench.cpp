// The cost of a late-bound call by member name and by dispatch id against a direct C++ call.
#include <benchmark/benchmark.h>

#include "platform/automation/Dispatch.h"

namespace {

using namespace platform::automation;

// Times one addition through three routes: a member call on the object, tryInvoke with the id
// 0x60030006, and invoke with the name "AddPoint". The two late-bound routes reach Add through the
// member table, so the id and name there must match the ones in the loops. Each pass feeds its
// result into the next.
class Adder : public Dispatch {
public:
    int32_t Add(int32_t a, int32_t b) { return a + b; }
    const MemberTable& memberTable() const override {
        static const MemberTable table("Adder", {method<&Adder::Add>("AddPoint", 0x60030006)});
        return table;
    }
};

void DirectCall(benchmark::State& state) {
    auto adder = std::make_shared<Adder>();
    Adder* volatile target = adder.get();
    int32_t a = 1;
    for (auto _ : state) {
        // The mask keeps a within 16 bits, so the sum cannot overflow however long the loop runs:
        // 65535 + 2 = 65537 becomes 1.
        a = target->Add(a, 2) & 0xFFFF;
        benchmark::DoNotOptimize(a);
    }
}
BENCHMARK(DirectCall);

void CallById(benchmark::State& state) {
    auto adder = std::make_shared<Adder>();
    Dispatch& target = *adder;
    int32_t a = 1;
    for (auto _ : state) {
        Arg args[] = {Variant(a), Variant(int32_t(2))};
        Variant result;
        target.tryInvoke(0x60030006, CallKind::Method, args, &result);
        a = result.toLong() & 0xFFFF;
        benchmark::DoNotOptimize(a);
    }
}
BENCHMARK(CallById);

void CallByName(benchmark::State& state) {
    auto adder = std::make_shared<Adder>();
    Dispatch& target = *adder;
    int32_t a = 1;
    for (auto _ : state) {
        Arg args[] = {Variant(a), Variant(int32_t(2))};
        a = target.invoke("AddPoint", CallKind::Method, args).toLong() & 0xFFFF;
        benchmark::DoNotOptimize(a);
    }
}
BENCHMARK(CallByName);

}  // namespace
