// Each request side by side with a replay of its host calls (bench/replay.h) on hosts set up alike,
// in one run. Three parts are timed on their own, in every order in turn across iterations: the
// server's request, the replay, and the replay's empty run (every step but the calls, each made on
// a function that does nothing: the replay's own cost). The host alone is the replay less its empty
// run; `ratio` is the server's time over the host alone's, and `own_ns_per_call` what the server
// costs beyond the host, per host call, each from the parts' medians over the iterations. A
// difference within the noise of the medians is said to be so instead of shown (neither can be
// below nothing). Each iteration checks, outside its time, that both hosts recorded the calls of
// the record, line for line.
#include <benchmark/benchmark.h>
#include <malloc.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <cmath>
#include <cstdlib>
#include <initializer_list>
#include <functional>
#include <vector>

#include "bench/replay.h"
#include "bench/scenarios.h"
#include "refhost/host.h"

namespace {

using Clock = std::chrono::steady_clock;
using scenarios::Scenario;
using scenarios::Turn;

// The timed parts, apart so that a profile shows each on its own.
[[gnu::noinline]] platform::HRESULT ServerPart(Scenario& s, refhost::Host& host, Turn& turn) {
  return s.Request(host, turn);
}
[[gnu::noinline]] void ReplayPart(Scenario& s, refhost::Host& host, Turn& turn) { s.Replay(host, turn); }
[[gnu::noinline]] void EmptyPart(Scenario& s, refhost::Host& host, Turn& turn) { s.ReplayEmpty(host, turn); }

// Sorts what waits in the allocator's lists of freed blocks (what the checks and the last turns let
// go of), so that no part pays for sorting what another part or the harness freed: a request too
// large for those lists sorts them all.
void SettleHeap() {
  void* volatile block = std::malloc(64 * 1024);
  std::free(block);
}

// Every order of the three parts, one an iteration in turn, so that none always finds the caches
// as another one left them.
enum Part { kServer, kReplay, kEmpty };
constexpr std::array<std::array<Part, 3>, 6> kOrders = {{{kServer, kReplay, kEmpty},
                                                         {kServer, kEmpty, kReplay},
                                                         {kReplay, kServer, kEmpty},
                                                         {kReplay, kEmpty, kServer},
                                                         {kEmpty, kServer, kReplay},
                                                         {kEmpty, kReplay, kServer}}};

class Bench {
 public:
  explicit Bench(Scenario& scenario)
      : s_(scenario),
        expected_(replay::LinesByFirstUse(scenario.Record())),
        recorded_(replay::Lines(scenario.Record())) {}

  // One request of each part, in `order`; each part's seconds. What went wrong, or nothing. A
  // round that is not measured leaves the parts' own functions out.
  std::string Round(const std::array<Part, 3>& order, std::array<double, 3>& seconds, bool measured = true) {
    // A request that needs a fresh host gets one for each part, checked and let go of right after
    // it: every part then meets the heap as the part before it left it, whichever that was. Hosts
    // that the request does not change for good are kept from round to round.
    const bool fresh = s_.FreshHostEachTime();
    if (!fresh && !server_) {
      server_ = s_.NewHost();
      replay_ = s_.NewHost();
    }
    std::unique_ptr<Turn> serverTurn;
    std::unique_ptr<Turn> replayTurn;
    if (!fresh) {
      serverTurn = s_.Ready(*server_);
      replayTurn = s_.Ready(*replay_);
    }
    platform::HRESULT status = platform::S_OK;
    std::string wrong;
    for (const Part part : order) {
      auto& host = part == kServer ? server_ : replay_;
      auto& turn = part == kServer ? serverTurn : replayTurn;
      if (fresh) {
        host = s_.NewHost();
        turn = s_.Ready(*host);
      }
      host->Activate();
      SettleHeap();
      const auto t0 = Clock::now();
      switch (part) {
        case kServer:
          status = measured ? ServerPart(s_, *host, *turn) : s_.Request(*host, *turn);
          break;
        case kReplay:
          measured ? ReplayPart(s_, *host, *turn) : s_.Replay(*host, *turn);
          break;
        case kEmpty:
          measured ? EmptyPart(s_, *host, *turn) : s_.ReplayEmpty(*host, *turn);
          break;
      }
      seconds[part] = std::chrono::duration<double>(Clock::now() - t0).count();
      if (fresh) {
        if (part != kEmpty && wrong.empty()) wrong = CheckFresh(part, host->Rec().Calls());
        turn.reset();
        host.reset();
      }
    }
    if (platform::Failed(status)) return "the request failed with " + platform::StatusName(status);
    return fresh ? wrong : Check();
  }

 private:
  // Both records are the one recorded, but for the serials of the objects and runs made since;
  // and they are the same, serials and all.
  std::string Check() const {
    const auto server = server_->Rec().Calls();
    const auto replayed = replay_->Rec().Calls();
    if (auto d = replay::FirstDifference(expected_, replay::LinesByFirstUse(server)); !d.empty()) return "server, " + d;
    if (auto d = replay::FirstDifference(expected_, replay::LinesByFirstUse(replayed)); !d.empty()) {
      return "replay, " + d;
    }
    if (auto d = replay::FirstDifference(replay::Lines(server), replay::Lines(replayed)); !d.empty()) {
      return "server and replay, " + d;
    }
    return {};
  }
  // On a fresh host set up as the recording one was, a part's record is the one recorded, serials
  // and all: the server's and the replay's are then the same too.
  std::string CheckFresh(Part part, const std::vector<refhost::Call>& calls) const {
    if (auto d = replay::FirstDifference(recorded_, replay::Lines(calls)); !d.empty()) {
      return (part == kServer ? "server, " : "replay, ") + d;
    }
    return {};
  }

  Scenario& s_;
  const std::vector<std::string> expected_;
  const std::vector<std::string> recorded_;
  std::unique_ptr<refhost::Host> server_;
  std::unique_ptr<refhost::Host> replay_;
};

// A part's median over the iterations and its standard error, taken from the spread of the middle
// half of the samples (the median's error is about 0.93 times the interquartile range over the
// square root of the count, for samples spread normally).
struct Median {
  double value = 0;
  double error = 0;
};

Median MedianOf(std::vector<double>& v) {
  std::sort(v.begin(), v.end());
  const std::size_t n = v.size();
  return {v[n / 2], 0.93 * (v[3 * n / 4] - v[n / 4]) / std::sqrt(static_cast<double>(n))};
}

// Twice the standard error of a sum or difference of the medians: a difference no larger is noise.
double Noise(std::initializer_list<Median> medians) {
  double variance = 0;
  for (const auto& m : medians) variance += m.error * m.error;
  return 2 * std::sqrt(variance);
}

void Measure(benchmark::State& state, const std::function<std::unique_ptr<Scenario>()>& make) {
  const auto scenario = make();
  {
    auto recording = scenario->NewHost();
    auto dry = scenario->NewHost();
    if (const auto error = scenario->Prepare(*recording, *dry); !error.empty()) {
      state.SkipWithError(error.c_str());
      return;
    }
  }
  Bench bench(*scenario);
  std::array<double, 3> seconds{};
  // Once untimed, so that no part pays for what is done the first time only.
  if (const auto error = bench.Round(kOrders[0], seconds, false); !error.empty()) {
    state.SkipWithError(error.c_str());
    return;
  }
  std::array<std::vector<double>, 3> samples;
  for (auto& v : samples) v.reserve(static_cast<std::size_t>(state.max_iterations));  // no growing between rounds
  std::size_t round = 0;
  for (auto _ : state) {
    const auto error = bench.Round(kOrders[round++ % kOrders.size()], seconds);
    if (!error.empty()) {
      state.SkipWithError(error.c_str());
      break;
    }
    state.SetIterationTime(seconds[kServer]);
    for (std::size_t p = 0; p < samples.size(); ++p) samples[p].push_back(seconds[p]);
  }
  if (samples[kServer].empty()) return;
  // Each part's median: a part that another process interrupted on this shared machine stays out.
  std::array<Median, 3> median{};
  for (std::size_t p = 0; p < samples.size(); ++p) median[p] = MedianOf(samples[p]);
  const double perCall = 1e9 / static_cast<double>(scenario->Calls());
  state.counters["host_calls"] = static_cast<double>(scenario->Calls());
  state.counters["replay_own_ns_per_call"] = median[kEmpty].value * perCall;
  // The host alone and the server's own cost cannot be below nothing: a difference within the
  // noise of its medians is said to be so, not shown.
  const double hostAlone = median[kReplay].value - median[kEmpty].value;
  if (hostAlone <= Noise({median[kReplay], median[kEmpty]})) {
    state.SetLabel("host alone within the noise");
    return;
  }
  state.counters["ratio"] = median[kServer].value / hostAlone;
  state.counters["host_ns_per_call"] = hostAlone * perCall;
  const double own = median[kServer].value - hostAlone;
  if (own <= Noise({median[kServer], median[kReplay], median[kEmpty]})) {
    state.SetLabel("server's own cost within the noise");
    return;
  }
  state.counters["own_ns_per_call"] = own * perCall;
}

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

void Register(const std::string& name, benchmark::TimeUnit unit, std::function<std::unique_ptr<Scenario>()> make) {
  benchmark::RegisterBenchmark(name.c_str(), [make](benchmark::State& state) { Measure(state, make); })
      ->UseManualTime()
      ->Unit(unit);
}

}  // namespace

int main(int argc, char** argv) {
  // The heap is not given back to the system while measuring: a part would pay for taking it again.
  (void)mallopt(M_TRIM_THRESHOLD, 1 << 30);
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  Register("BM_Registration", benchmark::kMillisecond, [] { return scenarios::Registration(); });
  Register("BM_EveryAttributeRequest", benchmark::kMillisecond, [] { return scenarios::AttributeRequests(); });
  for (const auto kind : scenarios::RegisteredKinds()) {
    Register("BM_AttributeRequests/" + std::string(host::ItemKindName(host::Code(kind))), benchmark::kMicrosecond,
             [kind] { return scenarios::AttributeRequests(kind); });
  }
  Register("BM_AnalogTrimRun", benchmark::kMicrosecond, [] { return scenarios::AnalogTrim(); });
  Register("BM_ConfigureDeviceRun", benchmark::kMicrosecond, [] { return scenarios::ConfigureDevice(); });
  Register("BM_SensorWizardRun", benchmark::kMicrosecond, [] { return scenarios::SensorWizard(); });
  Register("BM_SensorCalibrationRun", benchmark::kMicrosecond, [] { return scenarios::SensorCalibration(); });
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
