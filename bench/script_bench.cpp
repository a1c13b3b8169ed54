// Reading a ddhost script as it grows, from 10,000 device keys to 100,000: the time per key
// (`per_key`) and the complexity fitted to the times. A larger document meets the caches less well,
// so the times can grow faster than the keys where the instructions do not: a test keeps those per
// key the same (tests/ddhost/linear_reading.cmake).
#include <benchmark/benchmark.h>

#include <cstdint>
#include <filesystem>
#include <string>

#include "setups/scripts.h"
#include "tools/ddhost/script.h"

namespace {

void ReadScript(benchmark::State& state) {
  const std::int64_t keys = state.range(0);
  const std::string file = setups::WriteScript(keys);
  for (auto _ : state) {
    auto script = ddhost::LoadScript(file);
    benchmark::DoNotOptimize(script);
  }
  std::filesystem::remove(file);
  state.SetComplexityN(keys);
  state.counters["per_key"] = benchmark::Counter(static_cast<double>(keys),
                                                 benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}

// The complexity fitted, not given: a reading that grows faster than its keys reads so.
BENCHMARK(ReadScript)
    ->Arg(10000)
    ->Arg(20000)
    ->Arg(40000)
    ->Arg(100000)
    ->Complexity(benchmark::oAuto)
    ->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
