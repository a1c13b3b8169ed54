// The requests the benchmark measures against a bare replay of their host calls, and that the
// replay test checks: registration, the attribute request of every registered item, and a long
// method run. Each runs on hosts that NewHost sets up alike, so that the recorded calls can be made
// again on another one.
#pragma once

#include <array>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "refhost/host.h"
#include "refhost/replay.h"
#include "server/data_model.h"

namespace scenarios {

using platform::ComPtr;
using platform::HRESULT;

inline ComPtr<host::IDDDataModel> NewModel() {
  ComPtr<host::IDDDataModel> model;
  (void)server::CreateDataModel(host::IDDDataModel::iid, reinterpret_cast<void**>(model.Put()));
  return model;
}

inline platform::IUnknown* Unknown(platform::IUnknown* p) { return p; }

class Scenario {
 public:
  virtual ~Scenario() = default;
  // A host in the state the request starts from, its record empty.
  virtual std::unique_ptr<refhost::Host> NewHost() = 0;
  // Whether each request needs a host of its own (registration adds every item again).
  virtual bool FreshHostEachTime() const { return false; }
  // The request through the server; the host must be the active one (Host::Activate).
  virtual HRESULT Request(refhost::Host& host) = 0;
  // Records the request on `recording` and prepares its replay on `dry`, both from NewHost; what
  // went wrong, or nothing.
  virtual std::string Prepare(refhost::Host& recording, refhost::Host& dry) = 0;
  // The recorded calls again, without the server, on the active host.
  virtual void Replay(refhost::Host& host) = 0;
  // What Replay spends of its own: the calls' arguments made, nothing called.
  virtual void ReplayArguments(refhost::Host& host) = 0;
  // How many host calls the request makes.
  std::size_t Calls() const { return calls_; }

 protected:
  ComPtr<host::IDDDataModel> model_ = NewModel();
  std::size_t calls_ = 0;

  static std::string Failure(const std::string& what, HRESULT status) {
    return what + " failed with " + platform::StatusName(status);
  }
};

// Every Init*, on a host that has nothing registered.
class Registration final : public Scenario {
 public:
  std::unique_ptr<refhost::Host> NewHost() override { return std::make_unique<refhost::Host>(); }
  bool FreshHostEachTime() const override { return true; }
  HRESULT Request(refhost::Host& host) override { return host.RegisterAll(model_.Get()); }

  std::string Prepare(refhost::Host& recording, refhost::Host& dry) override {
    recording.Activate();
    recording.Rec().ClearCalls();
    if (HRESULT hr = recording.RegisterAll(model_.Get()); platform::Failed(hr)) return Failure("registration", hr);
    const auto& calls = recording.Rec().Calls();
    calls_ = calls.size();
    dry.Activate();
    replay_.emplace(calls, Names(recording), dry.Rec(), Entries(dry));
    return replay_->Error();
  }
  void Replay(refhost::Host& host) override { replay_->Run(Entries(host)); }
  void ReplayArguments(refhost::Host& host) override { replay_->RunArguments(Entries(host)); }

 private:
  static std::array<platform::IUnknown*, 3> Entries(refhost::Host& h) {
    return {Unknown(h.Model()), Unknown(h.CommandList()), Unknown(h.RelationList())};
  }
  static std::vector<std::string> Names(refhost::Host& h) {
    std::vector<std::string> names;
    for (auto* p : Entries(h)) names.push_back(h.Rec().NameOf(p));
    return names;
  }
  std::optional<refhost::Replay> replay_;
};

// One attribute request on a fresh attribute object for every registered item, in registration
// order. Hosts fill items on demand; NewHost has every item filled, so that the measured requests
// find what they resolve filled.
class EveryAttributeRequest final : public Scenario {
 public:
  std::unique_ptr<refhost::Host> NewHost() override {
    auto host = std::make_unique<refhost::Host>();
    (void)host->RegisterAll(model_.Get());
    host->FillOnDemand(model_.Get());
    auto* kernel = refhost::Impl<refhost::Kernel>(host->KernelObject());
    for (const auto* known : host->Items().HostItems()) {
      if (known != nullptr) (void)kernel->Lookup(known->ItemName().View(), known->Kind());
    }
    host->Rec().ClearCalls();
    return host;
  }

  HRESULT Request(refhost::Host& host) override {
    for (const auto& item : items_) {
      if (HRESULT hr = host.Compute(model_.Get(), item.kind, item.name).status; platform::Failed(hr)) return hr;
    }
    return platform::S_OK;
  }

  std::string Prepare(refhost::Host& recording, refhost::Host& dry) override {
    items_.clear();
    replays_.clear();
    calls_ = 0;
    for (const auto* known : recording.Items().HostItems()) {
      if (known != nullptr) items_.push_back({known->Kind(), known->ItemName().Str()});
    }
    for (const auto& item : items_) {
      recording.Activate();
      auto obj = recording.FreshAttrs(item.kind, item.name);
      recording.Rec().ClearCalls();
      const auto out = recording.Compute(model_.Get(), item.kind, item.name, obj);
      if (platform::Failed(out.status)) return Failure("the request of " + item.name, out.status);
      const auto& calls = recording.Rec().Calls();
      calls_ += calls.size();
      std::vector<std::string> names;
      for (auto* p : Entries(recording, obj.Get())) names.push_back(recording.Rec().NameOf(p));
      dry.Activate();
      auto dryObj = dry.FreshAttrs(item.kind, item.name);
      replays_.emplace_back(calls, names, dry.Rec(), Entries(dry, dryObj.Get()));
      if (!replays_.back().Error().empty()) return item.name + ": " + replays_.back().Error();
    }
    recording.Rec().ClearCalls();
    return {};
  }

  void Replay(refhost::Host& host) override {
    for (std::size_t i = 0; i < items_.size(); ++i) {
      const auto obj = host.FreshAttrs(items_[i].kind, items_[i].name);
      replays_[i].Run(Entries(host, obj.Get()));
    }
  }

  void ReplayArguments(refhost::Host& host) override {
    for (auto& replay : replays_) replay.RunArguments(Entries(host, nullptr));
  }

  std::size_t Items() const { return items_.size(); }

 private:
  struct Item {
    host::ItemKind kind;
    std::string name;
  };
  static std::array<platform::IUnknown*, 3> Entries(refhost::Host& h, platform::IUnknown* obj) {
    return {Unknown(h.KernelObject()), Unknown(h.Model()), obj};
  }
  std::vector<Item> items_;
  std::vector<refhost::Replay> replays_;
};

// The analog trim with the reference meter refused four times at 4 mA: the longest standard method,
// with its passes repeated. Hosts fill items on demand; NewHost runs it once, so that the measured
// runs find everything filled.
class AnalogTrim final : public Scenario {
 public:
  std::unique_ptr<refhost::Host> NewHost() override {
    auto host = std::make_unique<refhost::Host>();
    (void)host->RegisterAll(model_.Get());
    host->FillOnDemand(model_.Get());
    (void)host->SetValue("loopCurrent", platform::Variant::R4(12.0F));
    (void)host->SetValue("write_protect", platform::Variant::UI1(0));
    (void)Request(*host);
    host->Rec().ClearCalls();
    return host;
  }

  HRESULT Request(refhost::Host& host) override {
    refhost::ScriptedUser user(Answers());
    refhost::Device device;
    return host.RunMethod(model_.Get(), "transmitter_dac_trim", user, device).status;
  }

  std::string Prepare(refhost::Host& recording, refhost::Host& dry) override {
    recording.Activate();
    recording.Rec().ClearCalls();
    if (HRESULT hr = Request(recording); platform::Failed(hr)) return Failure("the analog trim", hr);
    const auto calls = recording.Rec().Calls();
    calls_ = calls.size();
    // The run's handle is what the component model is first asked for.
    std::int32_t handle = 0;
    for (const auto& call : calls) {
      if (call.op == "GetMethodContext" && !call.args.empty()) {
        handle = std::stoi(call.args[0]);
        break;
      }
    }
    std::vector<std::string> names;
    for (auto* p : Entries(recording)) names.push_back(recording.Rec().NameOf(p));
    refhost::ScriptedUser user(Answers());
    refhost::Device device;
    dry.Activate();
    dry.RunWith(
        [&](std::int32_t given) {
          if (given != handle) return platform::E_UNEXPECTED;
          replay_.emplace(calls, names, dry.Rec(), Entries(dry), handle);
          return platform::S_OK;
        },
        user, device);
    recording.Rec().ClearCalls();
    return replay_ ? replay_->Error() : std::string("the dry run got another handle");
  }

  void Replay(refhost::Host& host) override {
    refhost::ScriptedUser user(Answers());
    refhost::Device device;
    host.RunWith(
        [&](std::int32_t handle) {
          replay_->Run(Entries(host), handle);
          return platform::S_OK;
        },
        user, device);
  }
  void ReplayArguments(refhost::Host& host) override { replay_->RunArguments(Entries(host)); }

 private:
  static std::vector<refhost::Answer> Answers() {
    using refhost::Answer;
    const Answer ack{};
    auto enter = [](std::string value) { return Answer{Answer::Kind::Enter, 0, std::move(value)}; };
    auto choose = [](int i) { return Answer{Answer::Kind::Choose, i, {}}; };
    std::vector<Answer> answers = {ack, ack, ack};
    for (int pass = 0; pass < 4; ++pass) {
      answers.push_back(enter("4.1"));
      answers.push_back(choose(1));
    }
    for (const auto& a : {enter("4.05"), choose(0), ack, enter("20.1"), choose(0), ack}) answers.push_back(a);
    return answers;
  }
  static std::array<platform::IUnknown*, 2> Entries(refhost::Host& h) {
    return {Unknown(h.KernelObject()), Unknown(h.Model())};
  }
  std::optional<refhost::Replay> replay_;
};

}  // namespace scenarios
