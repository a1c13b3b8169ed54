#include "bench/scenarios.h"

#include <array>
#include <span>
#include <utility>

#include "server/data_model.h"
#include "bench/replay.h"
#include "setups/run_values.h"

namespace scenarios {

namespace {

using platform::Bstr;
using platform::ComPtr;
using platform::Variant;
using refhost::Answer;
using refhost::DeviceReply;
using refhost::Host;
using replay::Entry;
using setups::Byte;
using setups::ConfigureDeviceValues;
using setups::MethodStartValues;
using setups::SensorCalibrationValues;
using setups::SensorWizardValues;
using setups::Single;
using setups::Values;
using setups::With;

// The entries' names in the host's record.
std::vector<std::string> Names(Host& host, std::span<const Entry> entries) {
  std::vector<std::string> names;
  for (const auto& entry : entries) names.push_back(host.Rec().NameOf(entry.object));
  return names;
}

// The calls the host recorded for a request, added to `record`; what went wrong, or nothing.
std::string Recorded(Host& host, HRESULT status, const std::string& what, std::vector<refhost::Call>& calls,
                     std::vector<refhost::Call>& record) {
  if (platform::Failed(status)) return what + " failed with " + platform::StatusName(status);
  calls = host.Rec().Calls();
  record.insert(record.end(), calls.begin(), calls.end());
  return {};
}

// ---- registration ------------------------------------------------------------------------------

class RegistrationScenario final : public Scenario {
 public:
  std::unique_ptr<Host> NewHost() override { return std::make_unique<Host>(); }
  bool FreshHostEachTime() const override { return true; }
  std::unique_ptr<Turn> Ready(Host& host) override {
    host.Rec().ClearCalls();
    if (program_) program_->Stage();
    return std::make_unique<Turn>();
  }
  HRESULT Request(Host& host, Turn&) override { return host.RegisterAll(model_.Get()); }

  std::string Prepare(Host& recording, Host& dry) override {
    record_.clear();
    recording.Activate();
    std::vector<refhost::Call> calls;
    const HRESULT status = Request(recording, *Ready(recording));
    if (auto error = Recorded(recording, status, "registration", calls, record_); !error.empty()) return error;
    dry.Activate();
    (void)Ready(dry);
    program_.emplace(calls, Names(recording, Entries(recording)), dry.Rec(), Entries(dry));
    return program_->Error();
  }
  void Replay(Host& host, Turn&) override { program_->Run(Entries(host)); }
  void ReplayEmpty(Host& host, Turn&) override { program_->RunEmpty(Entries(host)); }

 private:
  static std::array<Entry, 3> Entries(Host& h) {
    return {Entry::Of(h.Model()), Entry::Of(h.CommandList()), Entry::Of(h.RelationList())};
  }
  std::optional<replay::Program> program_;
};

// ---- attribute requests ------------------------------------------------------------------------

template <class I>
using Compute = HRESULT (host::IDDDataModel::*)(host::IKernel*, host::IComponentModel*, Bstr&, I**, I**);

// Calls `f` with the model's attribute request of the kind.
template <class F>
HRESULT WithCompute(host::ItemKind kind, F&& f) {
  using DM = host::IDDDataModel;
  switch (kind) {
    case host::ItemKind::VARIABLE: return f(&DM::ComputeVarAttrs);
    case host::ItemKind::COMMAND: return f(&DM::ComputeCmdAttrs);
    case host::ItemKind::MENU: return f(&DM::ComputeMenuAttrs);
    case host::ItemKind::EDIT_DISPLAY: return f(&DM::ComputeEditDisplayAttrs);
    case host::ItemKind::METHOD: return f(&DM::ComputeMethodAttrs);
    case host::ItemKind::REFRESH: return f(&DM::ComputeRefreshSpecifier);
    case host::ItemKind::UNIT: return f(&DM::ComputeUnitSpecifier);
    case host::ItemKind::WRITE_AS_ONE: return f(&DM::ComputeWriteAsOneSpecifier);
    case host::ItemKind::ITEM_ARRAY: return f(&DM::ComputeArrayAttrs);
    case host::ItemKind::COLLECTION: return f(&DM::ComputeCollectionAttrs);
  }
  return platform::E_INVALIDARG;
}

class AttributeScenario final : public Scenario {
 public:
  explicit AttributeScenario(std::optional<host::ItemKind> kind) : kind_(kind) {}

  // Hosts fill items on demand; this one has every item filled, so that the measured requests
  // find what they resolve filled.
  std::unique_ptr<Host> NewHost() override {
    auto host = std::make_unique<Host>();
    (void)host->RegisterAll(model_.Get());
    host->FillOnDemand(model_.Get());
    auto* kernel = refhost::Impl<refhost::Kernel>(host->KernelObject());
    for (const auto* known : host->Items().HostItems()) {
      if (known != nullptr) (void)kernel->Lookup(known->ItemName().View(), known->Kind());
    }
    return host;
  }

  // A fresh attribute object for each item, as the interface of its kind, and its name.
  std::unique_ptr<Turn> Ready(Host& host) override {
    host.Rec().ClearCalls();
    for (auto& program : programs_) program.Stage();
    auto turn = std::make_unique<Fresh>();
    for (const auto& item : items_) {
      auto& one = turn->items.emplace_back();
      one.name = Bstr(item.name);
      const auto made = host.FreshAttrs(item.kind, item.name);
      platform::Guid iid{};
      (void)WithCompute(item.kind, [&]<class I>(Compute<I>) {
        iid = I::iid;
        return platform::S_OK;
      });
      (void)made->QueryInterface(iid, reinterpret_cast<void**>(one.obj.Put()));
      one.entries = {Entry::Of(host.KernelObject()), Entry::Of(host.Model()), Entry{one.obj.Get(), iid}};
    }
    return turn;
  }

  HRESULT Request(Host& host, Turn& turn) override {
    auto& fresh = static_cast<Fresh&>(turn);
    for (std::size_t i = 0; i < items_.size(); ++i) {
      if (const HRESULT hr = RequestOne(host, items_[i].kind, fresh.items[i]); platform::Failed(hr)) return hr;
    }
    return platform::S_OK;
  }

  std::string Prepare(Host& recording, Host& dry) override {
    items_.clear();
    programs_.clear();
    record_.clear();
    for (const auto* known : recording.Items().HostItems()) {
      if (known == nullptr || (kind_ && known->Kind() != *kind_)) continue;
      items_.push_back({known->Kind(), known->ItemName().Str()});
    }
    recording.Activate();
    auto recorded = Ready(recording);
    dry.Activate();
    auto made = Ready(dry);
    // One request at a time, each with a record of its own.
    for (std::size_t i = 0; i < items_.size(); ++i) {
      auto& one = static_cast<Fresh&>(*recorded).items[i];
      const auto names = Names(recording, one.entries);
      recording.Activate();
      recording.Rec().ClearCalls();
      std::vector<refhost::Call> calls;
      const HRESULT status = RequestOne(recording, items_[i].kind, one);
      if (auto error = Recorded(recording, status, "the request of " + items_[i].name, calls, record_); !error.empty()) {
        return error;
      }
      dry.Activate();
      programs_.emplace_back(calls, names, dry.Rec(), static_cast<Fresh&>(*made).items[i].entries);
      if (!programs_.back().Error().empty()) return items_[i].name + ": " + programs_.back().Error();
    }
    return {};
  }

  void Replay(Host&, Turn& turn) override {
    auto& fresh = static_cast<Fresh&>(turn);
    for (std::size_t i = 0; i < programs_.size(); ++i) programs_[i].Run(fresh.items[i].entries);
  }
  void ReplayEmpty(Host&, Turn& turn) override {
    auto& fresh = static_cast<Fresh&>(turn);
    for (std::size_t i = 0; i < programs_.size(); ++i) programs_[i].RunEmpty(fresh.items[i].entries);
  }

 private:
  struct Item {
    host::ItemKind kind;
    std::string name;
  };
  struct Fresh final : Turn {
    struct One {
      ComPtr<platform::IUnknown> obj;  // holds the interface of the item's kind
      Bstr name;
      std::array<Entry, 3> entries;
    };
    std::vector<One> items;
  };

  // The request as the host makes it: Obj may come back as another object.
  HRESULT RequestOne(Host& host, host::ItemKind kind, Fresh::One& one) {
    return WithCompute(kind, [&]<class I>(Compute<I> compute) {
      I* obj = static_cast<I*>(one.obj.Detach());
      I* result = nullptr;
      const HRESULT status = (model_.Get()->*compute)(host.KernelObject(), host.Model(), one.name, &obj, &result);
      one.obj = ComPtr<platform::IUnknown>::Attach(obj);
      if (result != nullptr) result->Release();
      return status;
    });
  }

  std::optional<host::ItemKind> kind_;
  std::vector<Item> items_;
  std::vector<replay::Program> programs_;
};

// ---- method runs -------------------------------------------------------------------------------

using Replies = std::vector<std::pair<std::string, std::vector<DeviceReply>>>;

Answer Ack() { return {}; }
Answer Choose(int index) { return {Answer::Kind::Choose, index, {}}; }
Answer Enter(std::string value) { return {Answer::Kind::Enter, 0, std::move(value)}; }
std::vector<DeviceReply> Codes(std::initializer_list<std::uint8_t> codes) {
  std::vector<DeviceReply> replies;
  for (const auto code : codes) replies.push_back({code, 0, {}, {}});
  return replies;
}
template <class T>
std::vector<T> Concat(std::initializer_list<std::vector<T>> parts) {
  std::vector<T> all;
  for (const auto& part : parts) all.insert(all.end(), part.begin(), part.end());
  return all;
}

// What the guided methods start from besides their own values.
Values Guided(const Values& own) { return With(MethodStartValues(), own); }

// One run of a method as the host makes it, with the host's values set again before each run, so
// that every run takes the same path.
class MethodScenario final : public Scenario {
 public:
  MethodScenario(std::string method, Values values, Replies replies, std::vector<Answer> answers)
      : method_(std::move(method)),
        values_(std::move(values)),
        replies_(std::move(replies)),
        answers_(std::move(answers)) {}

  // Hosts fill items on demand; this one has run the method once, so that the measured runs find
  // everything they use filled.
  std::unique_ptr<Host> NewHost() override {
    auto host = std::make_unique<Host>();
    (void)host->RegisterAll(model_.Get());
    host->FillOnDemand(model_.Get());
    (void)Request(*host, *Ready(*host));
    return host;
  }

  std::unique_ptr<Turn> Ready(Host& host) override {
    for (const auto& [name, value] : values_) (void)host.SetValue(name, value);
    host.Rec().ClearCalls();
    if (program_) program_->Stage();
    auto turn = std::make_unique<Run>(answers_);
    for (const auto& [key, replies] : replies_) turn->device.Script(key, replies);
    return turn;
  }

  HRESULT Request(Host& host, Turn& turn) override {
    auto& run = static_cast<Run&>(turn);
    return host.RunMethod(model_.Get(), method_, run.user, run.device).status;
  }

  std::string Prepare(Host& recording, Host& dry) override {
    record_.clear();
    recording.Activate();
    auto turn = Ready(recording);
    std::vector<refhost::Call> calls;
    const HRESULT status = Request(recording, *turn);
    if (auto error = Recorded(recording, status, method_, calls, record_); !error.empty()) return error;
    if (const auto left = static_cast<Run&>(*turn).user.Left(); left != 0) {
      return method_ + " left " + std::to_string(left) + " answers unasked";
    }
    // The run's handle is what the component model is first asked for.
    std::int32_t handle = 0;
    for (const auto& call : calls) {
      if (call.op == "GetMethodContext" && !call.args.empty()) {
        handle = std::stoi(call.args[0]);
        break;
      }
    }
    const auto names = Names(recording, Entries(recording));
    dry.Activate();
    auto dryTurn = Ready(dry);
    auto& run = static_cast<Run&>(*dryTurn);
    dry.RunWith(
        [&](std::int32_t given) {
          if (given != handle) return platform::E_UNEXPECTED;
          program_.emplace(calls, names, dry.Rec(), Entries(dry), handle);
          return platform::S_OK;
        },
        run.user, run.device);
    return program_ ? program_->Error() : std::string("the dry run got another handle");
  }

  void Replay(Host& host, Turn& turn) override {
    auto& run = static_cast<Run&>(turn);
    host.RunWith(
        [&](std::int32_t handle) {
          program_->Run(Entries(host), handle);
          return platform::S_OK;
        },
        run.user, run.device);
  }
  void ReplayEmpty(Host& host, Turn&) override { program_->RunEmpty(Entries(host)); }

 private:
  struct Run final : Turn {
    explicit Run(std::vector<Answer> answers) : user(std::move(answers)) {}
    refhost::ScriptedUser user;
    refhost::Device device;
  };
  static std::array<Entry, 2> Entries(Host& h) { return {Entry::Of(h.KernelObject()), Entry::Of(h.Model())}; }

  std::string method_;
  Values values_;
  Replies replies_;
  std::vector<Answer> answers_;
  std::optional<replay::Program> program_;
};

}  // namespace

Scenario::Scenario() {
  (void)server::CreateDataModel(host::IDDDataModel::iid, reinterpret_cast<void**>(model_.Put()));
}
Scenario::~Scenario() = default;

std::unique_ptr<Scenario> Registration() { return std::make_unique<RegistrationScenario>(); }

std::unique_ptr<Scenario> AttributeRequests(std::optional<host::ItemKind> kind) {
  return std::make_unique<AttributeScenario>(kind);
}

std::unique_ptr<Scenario> AnalogTrim() {
  std::vector<Answer> answers = {Ack(), Ack(), Ack()};
  for (int pass = 0; pass < 4; ++pass) {
    answers.push_back(Enter("4.1"));
    answers.push_back(Choose(1));
  }
  for (const auto& a : {Enter("4.05"), Choose(0), Ack(), Enter("20.1"), Choose(0), Ack()}) answers.push_back(a);
  return std::make_unique<MethodScenario>(
      "transmitter_dac_trim", Values{{"loopCurrent", Single(12.0F)}, {"write_protect", Byte(0)}}, Replies{},
      std::move(answers));
}

// Both sensors, the mapping of secondary sensor 2, tertiary terminal and quaternary unused, and
// what reads of the device left on the host (descriptor and date, command 33's codes, the
// differential temperature's units and damping); the tagging, a mapping whose second write is
// refused and retried, and the analog output with a damping the method refuses (its type takes it) and refused range values,
// then Exit.
std::unique_ptr<Scenario> ConfigureDevice() {
  Replies replies = {{"51", Codes({0, 2, 0})}, {"35", Codes({11, 0})}};
  auto answers = Concat<Answer>({{Choose(0), Ack()},
                                 {Choose(1), Ack(), Choose(2), Choose(1), Choose(0), Choose(1), Choose(0), Choose(5),
                                  Ack(), Ack()},
                                 {Choose(2), Ack(), Ack(), Enter("-50"), Enter("150")},
                                 {Enter("0.25"), Enter("3"), Ack(), Ack(), Ack(), Ack()},
                                 {Choose(3)}});
  return std::make_unique<MethodScenario>("method_configure_device", Guided(ConfigureDeviceValues(3, 5)),
                                          std::move(replies), std::move(answers));
}

// Both sensors 4-wire. Sensor 1 on two wires with every advanced option (units, a damping refused
// by the wizard and one by the device, the filter, three offsets), then sensor 2 on two wires with
// its advanced options, the display of both, and Exit.
std::unique_ptr<Scenario> SensorWizard() {
  auto answers = Concat<Answer>({{Ack()},
                                 {Choose(0), Enter("3"), Enter("2"), Choose(0), Enter("33"), Ack(), Ack(), Enter("0.4"),
                                  Enter("32"), Ack(), Enter("100.5"), Enter("-0.1"), Enter("100")},
                                 {Choose(1), Enter("3"), Enter("2"), Choose(0), Ack(), Ack(), Ack(), Enter("5")},
                                 {Choose(3), Ack()},
                                 {Choose(5), Ack()}});
  return std::make_unique<MethodScenario>("METHOD_change_sensor_type_conn", Guided(SensorWizardValues()),
                                          Replies{{"55", Codes({4})}}, std::move(answers));
}

// Both inputs in use, each with its own trim units, limits and reading. Sensor 1 with the
// calibrator on: both trims, the lower one refused once and then failed by calibration errors,
// each retried; then the lower trim of sensor 2 with the calibrator off, and Exit.
std::unique_ptr<Scenario> SensorCalibration() {
  // Additional status: the response code, then the operation status's calibration-error bit.
  auto status48 = [](std::uint8_t code, std::uint8_t operation) { return DeviceReply{code, 0, {}, {0, 0, operation}}; };
  Replies replies = {{"48", {status48(8, 0), status48(0, 0x08), status48(0, 0)}}, {"144.0", Codes({3, 0})}};
  auto answers = Concat<Answer>({{Ack(), Choose(0), Choose(0), Ack(), Ack(), Choose(2)},
                                 {Ack(), Ack(), Ack(), Enter("0.5"), Choose(0), Ack(), Enter("0.5"), Choose(0), Ack(),
                                  Enter("0.5"), Ack()},
                                 {Ack(), Ack(), Ack(), Enter("100.25"), Ack(), Choose(3)},
                                 {Choose(1), Choose(1), Ack(), Choose(0)},
                                 {Ack(), Ack(), Ack(), Enter("0.5"), Ack(), Choose(3)},
                                 {Choose(2)}});
  return std::make_unique<MethodScenario>("METHOD_Calibrate_Sensors", Guided(SensorCalibrationValues()),
                                          std::move(replies), std::move(answers));
}

std::vector<host::ItemKind> RegisteredKinds() {
  ComPtr<host::IDDDataModel> model;
  (void)server::CreateDataModel(host::IDDDataModel::iid, reinterpret_cast<void**>(model.Put()));
  Host host;
  (void)host.RegisterAll(model.Get());
  std::vector<host::ItemKind> kinds;
  for (const auto* known : host.Items().HostItems()) {
    if (known != nullptr && std::find(kinds.begin(), kinds.end(), known->Kind()) == kinds.end()) {
      kinds.push_back(known->Kind());
    }
  }
  return kinds;
}

}  // namespace scenarios
