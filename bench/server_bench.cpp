// Each request side by side with a bare replay of the host calls it makes, on hosts set up alike,
// in one run: the server's time per request, the replay's, their ratio, and what the server
// costs beyond the host per host call. The replay's time holds the host's work and the replay's
// own (making each call's arguments); the latter is timed alone and set apart, so that the
// host's cost per call and the server's own come out of the same run.
#include <benchmark/benchmark.h>

#include <chrono>

#include "bench/scenarios.h"

namespace {

using Clock = std::chrono::steady_clock;

template <class S>
void Measure(benchmark::State& state) {
  S scenario;
  auto recording = scenario.NewHost();
  auto dry = scenario.NewHost();
  if (const auto error = scenario.Prepare(*recording, *dry); !error.empty()) {
    state.SkipWithError(error.c_str());
    return;
  }
  recording.reset();
  dry.reset();
  const auto calls = scenario.Calls();
  std::unique_ptr<refhost::Host> server;
  std::unique_ptr<refhost::Host> replay;
  double serverSeconds = 0;
  double replaySeconds = 0;
  double argumentSeconds = 0;
  for (auto _ : state) {
    if (scenario.FreshHostEachTime() || !server) {
      server = scenario.NewHost();
      replay = scenario.NewHost();
    }
    server->Rec().ClearCalls();
    replay->Rec().ClearCalls();
    const auto serverBefore = server->Rec().Total();
    const auto replayBefore = replay->Rec().Total();
    // Each part is timed on its own; the order turns every other time, so that none of them
    // always finds the caches as another one left them.
    platform::HRESULT status = platform::S_OK;
    double serverPart = 0;
    double replayPart = 0;
    double argumentPart = 0;
    auto timed = [](auto&& part) {
      const auto t0 = Clock::now();
      part();
      return std::chrono::duration<double>(Clock::now() - t0).count();
    };
    auto runServer = [&] {
      server->Activate();
      serverPart = timed([&] { status = scenario.Request(*server); });
    };
    auto runReplay = [&] {
      replay->Activate();
      replayPart = timed([&] { scenario.Replay(*replay); });
      argumentPart = timed([&] { scenario.ReplayArguments(*replay); });
    };
    if (state.iterations() % 2 == 0) {
      runServer();
      runReplay();
    } else {
      runReplay();
      runServer();
    }
    if (platform::Failed(status)) {
      state.SkipWithError(("the request failed with " + platform::StatusName(status)).c_str());
      break;
    }
    if (server->Rec().Total() - serverBefore != calls || replay->Rec().Total() - replayBefore != calls) {
      state.SkipWithError("the request made other host calls than those recorded");
      break;
    }
    state.SetIterationTime(serverPart);
    serverSeconds += serverPart;
    replaySeconds += replayPart;
    argumentSeconds += argumentPart;
  }
  const auto n = static_cast<double>(state.iterations());
  if (n == 0 || replaySeconds <= 0) return;
  state.counters["host_calls"] = static_cast<double>(calls);
  state.counters["replay_ms"] = replaySeconds / n * 1e3;
  state.counters["ratio"] = serverSeconds / replaySeconds;
  const double perCall = 1e9 / n / static_cast<double>(calls);
  state.counters["replay_own_ns_per_call"] = argumentSeconds * perCall;
  state.counters["host_ns_per_call"] = (replaySeconds - argumentSeconds) * perCall;
  state.counters["own_ns_per_call"] = (serverSeconds - replaySeconds + argumentSeconds) * perCall;
}

void BM_Registration(benchmark::State& state) { Measure<scenarios::Registration>(state); }
BENCHMARK(BM_Registration)->UseManualTime()->Unit(benchmark::kMillisecond);

void BM_EveryAttributeRequest(benchmark::State& state) { Measure<scenarios::EveryAttributeRequest>(state); }
BENCHMARK(BM_EveryAttributeRequest)->UseManualTime()->Unit(benchmark::kMillisecond);

void BM_AnalogTrimRun(benchmark::State& state) { Measure<scenarios::AnalogTrim>(state); }
BENCHMARK(BM_AnalogTrimRun)->UseManualTime()->Unit(benchmark::kMicrosecond);

// One recorded host call, with nothing of the server around it.
void BM_ReferenceHostCall(benchmark::State& state) {
  refhost::Host h;
  auto ref = platform::Make<refhost::ItemRef>(h.RecPtr());
  platform::Bstr name("sensor_1_type");
  std::int32_t kind = 0;
  int sinceClear = 0;
  for (auto _ : state) {
    benchmark::DoNotOptimize(ref->Init(name, kind));
    if (++sinceClear == 1'000'000) {
      state.PauseTiming();
      h.Rec().ClearCalls();
      sinceClear = 0;
      state.ResumeTiming();
    }
  }
}
BENCHMARK(BM_ReferenceHostCall);

}  // namespace

BENCHMARK_MAIN();
