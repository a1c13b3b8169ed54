// Reading a ddhost script as it grows: the time per device key stays the same from 10,000 keys to
// 100,000 (`per_key`, and the fitted complexity, which should read O(N)). Each key has one reply that
// writes one value, so that every part of the reading (the document, its keys, the replies and their
// values) grows with it.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>

#include "tools/ddhost/script.h"

namespace {

// A script of `keys` device keys, "N.T" with N and T of 16 bits.
std::string WriteScript(std::int64_t keys) {
  const auto file = std::filesystem::temp_directory_path() /
                    ("ddhost-script-bench-" + std::to_string(getpid()) + "-" + std::to_string(keys) + ".json");
  std::ofstream out(file);
  out << "{\"user\": [\"ack\"], \"device\": {";
  for (std::int64_t k = 0; k < keys; ++k) {
    out << (k == 0 ? "" : ",\n") << '"' << k / 1000 << '.' << k % 1000
        << "\": [{\"code\": 0, \"values\": {\"loopCurrent\": " << k << ".5}}]";
  }
  out << "}}\n";
  return file.string();
}

void ReadScript(benchmark::State& state) {
  const std::int64_t keys = state.range(0);
  const std::string file = WriteScript(keys);
  for (auto _ : state) {
    auto script = ddhost::LoadScript(file);
    benchmark::DoNotOptimize(script);
  }
  std::filesystem::remove(file);
  state.SetComplexityN(keys);
  state.counters["per_key"] = benchmark::Counter(static_cast<double>(keys),
                                                 benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}

BENCHMARK(ReadScript)
    ->Arg(10000)
    ->Arg(20000)
    ->Arg(40000)
    ->Arg(100000)
    ->Complexity(benchmark::oN)
    ->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
