// The cost of registering every item and of one attribute request for every item, per host call.
// The reference host is a library of its own; BM_ReferenceHostCall measures its side alone.
#include <benchmark/benchmark.h>

#include <vector>

#include "refhost/host.h"
#include "server/data_model.h"

namespace {

using plat::ComPtr;

ComPtr<host::IDDDataModel> NewModel() {
  ComPtr<host::IDDDataModel> model;
  (void)server::CreateDataModel(host::IDDDataModel::iid, reinterpret_cast<void**>(model.Put()));
  return model;
}

void Report(benchmark::State& state, double calls) {
  state.counters["host_calls"] = benchmark::Counter(calls, benchmark::Counter::kAvgIterations);
  if (calls > 0) {
    state.counters["time_per_call"] =
        benchmark::Counter(calls, benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
  }
}

void BM_RegisterAll(benchmark::State& state) {
  auto model = NewModel();
  double calls = 0;
  for (auto _ : state) {
    refhost::Host h;
    if (plat::Failed(h.RegisterAll(model.Get()))) state.SkipWithError("registration failed");
    calls += static_cast<double>(h.Rec().Total());
  }
  Report(state, calls);
}
BENCHMARK(BM_RegisterAll)->Unit(benchmark::kMillisecond);

void BM_AttributeRequestForEveryItem(benchmark::State& state) {
  auto model = NewModel();
  refhost::Host h;
  if (plat::Failed(h.RegisterAll(model.Get()))) state.SkipWithError("registration failed");
  std::vector<std::pair<host::ItemKind, std::string>> items;
  for (const auto& item : h.Items().Items()) {
    const auto* known = refhost::Impl<refhost::HostItem>(static_cast<plat::IUnknown*>(item.Get()));
    items.emplace_back(known->Kind(), known->ItemName().Str());
  }
  double calls = 0;
  for (auto _ : state) {
    h.Rec().ClearCalls();
    const auto before = h.Rec().Total();
    for (const auto& [kind, name] : items) {
      auto out = h.Compute(model.Get(), kind, name);
      benchmark::DoNotOptimize(out.status);
    }
    calls += static_cast<double>(h.Rec().Total() - before);
  }
  state.counters["items"] = static_cast<double>(items.size());
  Report(state, calls);
}
BENCHMARK(BM_AttributeRequestForEveryItem)->Unit(benchmark::kMillisecond);

// A whole method run: the loop test at 4 mA, then Exit through its abort method.
void BM_MethodRun(benchmark::State& state) {
  auto model = NewModel();
  refhost::Host h;
  if (plat::Failed(h.RegisterAll(model.Get()))) state.SkipWithError("registration failed");
  h.FillOnDemand(model.Get());
  h.FixCommand("enter_exit_fixed_pv_current_mode", 40, {"loopCurrent"}, {"loopCurrent"});
  using refhost::Answer;
  const std::vector<Answer> answers = {Answer{}, Answer{Answer::Kind::Choose, 0, {}}, Answer{},
                                       Answer{Answer::Kind::Choose, 4, {}}, Answer{}};
  refhost::Device device;
  double calls = 0;
  for (auto _ : state) {
    h.Rec().ClearCalls();
    const auto before = h.Rec().Total();
    refhost::ScriptedUser user(answers);
    const auto out = h.RunMethod(model.Get(), "transmitter_loop_test", user, device);
    if (plat::Failed(out.status)) state.SkipWithError("the run failed");
    calls += static_cast<double>(h.Rec().Total() - before);
  }
  Report(state, calls);
}
BENCHMARK(BM_MethodRun)->Unit(benchmark::kMicrosecond);

// One recorded host call, with nothing of the server around it.
void BM_ReferenceHostCall(benchmark::State& state) {
  refhost::Host h;
  auto ref = plat::Make<refhost::ItemRef>(h.RecPtr());
  plat::Bstr name("sensor_1_type");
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
  Report(state, static_cast<double>(state.iterations()));
}
BENCHMARK(BM_ReferenceHostCall);

}  // namespace

BENCHMARK_MAIN();
