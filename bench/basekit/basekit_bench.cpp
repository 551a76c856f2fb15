/*
 * Times the CRC-32 routine over pseudo-random buffers of 4 KiB, 1 MiB and 64 MiB, and the formula
 * calculator over eight fixed expressions, labelling each of its runs with the expression.
 */
#include <basekit/VeskCalculator.h>
#include <basekit/libcrc32.h>

#include <benchmark/benchmark.h>

#include <cstdint>
#include <vector>

namespace {

void BM_Crc32(benchmark::State& state)
{
    std::vector<unsigned char> data(static_cast<size_t>(state.range(0)));
    uint32_t x = 12345;
    for (auto& b : data) {
        // The top byte is taken because the low bits of this generator repeat after short periods.
        x = x * 1103515245u + 12345u;
        b = static_cast<unsigned char>(x >> 24);
    }
    for (auto _ : state)
        benchmark::DoNotOptimize(crc32(data.data(), static_cast<int>(data.size())));
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * state.range(0));
}
BENCHMARK(BM_Crc32)->Arg(4 << 10)->Arg(1 << 20)->Arg(64 << 20);

const char* const kFormulas[] = {
    "1+2*3",
    "2*abs(-3)+pow(2,10)",
    "5>1?2:3",
    "(0x10+0x0f)*1.5e+1/3",
    "sqrt(16)*2+max(1,2)-min(3,4)",
    "1?0:1?2:3",
    "((1+2)*(3+4)-(5-6)/(7+8))*sin(0.5)+log10(1000)",
    "round(2.5)+floor(1.8)+ceil(1.2)+(7%3)+(1<<4)+(255&15)",
};

void BM_Compute(benchmark::State& state)
{
    const char* formula = kFormulas[state.range(0)];
    state.SetLabel(formula);
    bool ok = false;
    for (auto _ : state)
        benchmark::DoNotOptimize(VeskInterface::Compute(formula, ok));
    if (!ok)
        state.SkipWithError(VeskInterface::GetCalculatorErro());
}
// The range is inclusive, so it ends at the count less one: 7 for the eight formulas.
BENCHMARK(BM_Compute)->DenseRange(0, int(sizeof(kFormulas) / sizeof(kFormulas[0])) - 1);

} // namespace
