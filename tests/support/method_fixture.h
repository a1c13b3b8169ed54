// Method runs on the reference host: every item registered, the variables the methods read given
// values, a scripted device, and runs with a scripted user of a method or of steps written for a
// test.
#pragma once

#include <algorithm>
#include <concepts>
#include <functional>
#include <initializer_list>
#include <optional>
#include <ostream>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "setups/run_values.h"
#include "engines/runtime.h"
#include "engines/barrier.h"
#include "server/dispatch.h"
#include "tests/support/hart_fixture.h"
#include "tests/support/lines.h"
#include "tests/support/method_seeds.h"

namespace testing_support {

using refhost::Answer;
using refhost::DeviceReply;
using refhost::RunOutcome;
using setups::Byte;
using setups::Single;
using setups::Values;
using setups::With;
using Replies = std::vector<std::pair<std::string, std::vector<DeviceReply>>>;

inline Answer Ack() { return {Answer::Kind::Acknowledge, 0, {}}; }
inline Answer Choose(int index) { return {Answer::Kind::Choose, index, {}}; }
inline Answer Enter(std::string value) { return {Answer::Kind::Enter, 0, std::move(value)}; }
inline Answer AbortHere() { return {Answer::Kind::Abort, 0, {}}; }
inline DeviceReply Code(std::uint8_t code) { return {code, 0, {}, {}}; }
inline DeviceReply Reply(std::uint8_t code, Values values) { return {code, 0, std::move(values), {}}; }
inline std::vector<DeviceReply> Codes(const std::vector<int>& codes) {
  std::vector<DeviceReply> out;
  for (const int c : codes) out.push_back(Code(static_cast<std::uint8_t>(c)));
  return out;
}

inline const Values kWriteProtect = {{"write_protect", Byte(1)}};

// The name of a parameterised case: its row's own.
inline constexpr auto CaseName = [](const auto& info) { return info.param.name; };

// One scripted run of a method and what the host must have seen; a suite's rows add what else
// its runs are judged by.
struct RunRow {
  std::string name;
  Replies device;
  std::vector<Answer> answers;
  bool inAbort = false;
  Lines transcript;
};
// A row, or a suite's row made from it, by its name.
template <std::derived_from<RunRow> Row>
void PrintTo(const Row& row, std::ostream* os) {
  *os << row.name;
}

// What a method's attribute request must leave on the host's object.
struct MethodTexts {
  std::string method;
  std::string label;
  std::optional<std::string> help;  // nullopt: never set
  bool classes = false;             // the class set touched
};

class MethodTest : public HartTest {
 protected:
  void SetUp() override {
    HartTest::SetUp();
    SetValues(setups::MethodStartValues());
  }

  void SetValues(const Values& values) {
    for (const auto& [name, value] : values) ASSERT_TRUE(host->SetValue(name, value)) << name;
  }

  // Adds the replies to the device's script.
  void ScriptDevice(const Replies& replies) {
    for (const auto& [command, script] : replies) device.Script(command, script);
  }

  // The host's values a row gives (where it gives any), and a device anew that answers with the
  // row's replies.
  template <class Row>
  void SetUpRow(const Row& row) {
    if constexpr (requires { row.values; }) SetValues(row.values);
    device = refhost::Device{};
    ScriptDevice(row.device);
  }

  // Runs the method as the host does; `left` tells how many answers the run did not use. The run
  // is a seed of the method run's fuzz target when seeds are asked for (method_seeds.h).
  RunOutcome Run(std::string_view method, std::vector<Answer> answers, bool inAbort = false,
                 const refhost::RunSettings& settings = {}) {
    SeedCapture seed(*host, method, answers, device, inAbort, settings);
    refhost::ScriptedUser user(std::move(answers));
    host->Rec().ClearCalls();
    auto out = host->RunMethod(model.Get(), method, user, device, inAbort, settings);
    left = user.Left();
    seed.Write(out);
    return out;
  }

  // Runs steps written for the test (a body, or a method's steps) as the body of a method "test_method".
  template <class Steps>
  RunOutcome RunSteps(Steps steps, std::vector<Answer> answers, bool inAbort = false,
                      const refhost::RunSettings& settings = {}) {
    refhost::ScriptedUser user(std::move(answers));
    auto out = RunSteps(steps, user, inAbort, settings);
    left = user.Left();
    return out;
  }
  // The same with a user of the test's own.
  template <class Steps>
  RunOutcome RunSteps(Steps steps, refhost::User& user, bool inAbort = false, const refhost::RunSettings& settings = {}) {
    host->Rec().ClearCalls();
    host->Log().Clear();
    return host->RunWith(
        [&](std::int32_t handle) {
          platform::Bstr name("test_method");
          platform::VariantBool flag = platform::ToVariantBool(inAbort);
          return engines::Boundary([&] {
            if constexpr (std::is_same_v<Steps, engines::methods::BodyFrame>) {
              items::methods::RunFrame(steps, &server::DispatchMethodBody,
                                       {{host->KernelObject(), host->Model()}, name, handle, flag});
            } else {
              items::methods::RunSteps(steps, &server::DispatchMethodBody,
                                       {{host->KernelObject(), host->Model()}, name, handle, flag});
            }
          });
        },
        user, device, settings);
  }

  // Runs the method on a run whose abort list already holds `listed`, put there by the host
  // before the method starts: the transcript shows the host taking the run (a "method" line of
  // its own) and adding them.
  RunOutcome RunListed(std::string_view method, const std::vector<std::string>& listed, std::vector<Answer> answers,
                       bool inAbort = false, const refhost::RunSettings& settings = {}) {
    refhost::ScriptedUser user(std::move(answers));
    host->Rec().ClearCalls();
    auto out = host->RunWith(
        [&](std::int32_t handle) {
          platform::Bstr name(method);
          platform::ComPtr<platform::IDispatch> context;
          EXPECT_EQ(host->Model()->GetMethodContext(handle, name, context.Put()), platform::S_OK);
          platform::ComPtr<host::IMethodBuiltins> run;
          EXPECT_EQ(context.As(run), platform::S_OK);
          for (const auto& entry : listed) {
            platform::VariantBool added = platform::VARIANT_FALSE;
            EXPECT_EQ(run->add_abort_method(platform::Bstr(entry), &added), platform::S_OK);
          }
          platform::VariantBool flag = platform::ToVariantBool(inAbort);
          return model->ExecuteMethodBody(host->KernelObject(), host->Model(), name, handle, flag);
        },
        user, device, settings);
    left = user.Left();
    return out;
  }

  // Runs one row of a table of scripted runs (a RunRow, a ScriptedCase or a suite's row made from
  // either) on a device set up anew with the row's replies, after the host's values it gives and on
  // a run whose abort list holds what it lists; then checks what the host saw against the row: the
  // status (S_OK where the row has none), the transcript, every answer used, and where the row has
  // them the abort list at the end, the aborted flag and the abort-list entries dispatched (-1: not
  // checked). Returns the run's outcome for what else a suite checks.
  template <class Row>
  RunOutcome RunAndCompare(std::string_view method, const Row& row) {
    SetUpRow(row);
    refhost::RunSettings settings;
    if constexpr (requires { row.settings; }) settings = row.settings;
    std::vector<std::string> listed;
    if constexpr (requires { row.listed; }) listed = row.listed;
    auto out = listed.empty() ? Run(method, row.answers, row.inAbort, settings)
                              : RunListed(method, listed, row.answers, row.inAbort, settings);
    if constexpr (requires { row.status; }) {
      EXPECT_EQ(out.status, row.status);
    } else {
      EXPECT_EQ(out.status, platform::S_OK);
    }
    EXPECT_EQ(out.transcript, row.transcript);
    if constexpr (requires { row.abortList; }) {
      EXPECT_EQ(out.abortList, row.abortList);
    }
    if constexpr (requires { row.aborted; }) {
      EXPECT_EQ(out.end.Aborted(), row.aborted);
    }
    if constexpr (requires { row.dispatched; }) {
      if (row.dispatched >= 0) {
        EXPECT_EQ(Dispatched(), row.dispatched);
      }
    }
    EXPECT_EQ(left, 0U) << "answers not asked for";
    return out;
  }

  // Runs the method once as given, then once more with each of its host calls failed in turn:
  // each such run ends with the injected status at the failing call, the last one it makes, and
  // leaves no object alive. The device answers every run as it answered the first; the host's
  // variables keep what the runs assigned.
  void FailEachCall(std::string_view method, const std::vector<Answer>& answers, bool inAbort = false) {
    const refhost::Device script = device;
    FailEachCallOf(method, answers, inAbort, {}, platform::S_OK, [&] { device = script; });
  }

  // The same for a run that ends with `status`; `reset` puts the host and device back before each run.
  void FailEachCallOf(std::string_view method, const std::vector<Answer>& answers, bool inAbort,
                      const refhost::RunSettings& settings, platform::HRESULT status, const std::function<void()>& reset) {
    reset();
    ASSERT_EQ(Run(method, answers, inAbort, settings).status, status) << "the run itself";
    const auto total = host->Rec().Calls().size();
    ASSERT_GT(total, 0u);
    const long alive = platform::LiveObjects();
    const platform::HRESULT failure = platform::Status(0x80047777);
    for (std::size_t n = 1; n <= total; ++n) {
      reset();
      refhost::ScriptedUser user(answers);
      host->Rec().ClearCalls();
      host->Rec().FailNth(n, failure);
      const auto out = host->RunMethod(model.Get(), method, user, device, inAbort, settings);
      ASSERT_EQ(out.status, failure) << method << ", call " << n;
      ASSERT_EQ(host->Rec().Calls().back().status, failure) << method << ", the failing call is the last, call " << n;
      ASSERT_EQ(platform::LiveObjects(), alive) << method << ", objects left alive, call " << n;
    }
  }

  // Each method's attribute request on a fresh object makes these calls, in order, each shown
  // without its object; every request succeeds and hands back the host's own object.
  void ExpectAttributeCalls(const std::vector<std::pair<std::string, Lines>>& rows) {
    for (const auto& [method, calls] : rows) {
      SCOPED_TRACE(method);
      host->Rec().ClearCalls();
      const auto out = host->Compute(model.Get(), host::ItemKind::METHOD, method);
      ASSERT_EQ(out.status, platform::S_OK);
      EXPECT_EQ(out.result.Get(), out.obj.Get()) << "the builder returns the host's object";
      Lines made;
      for (const auto& line : host->Rec().Lines()) made.push_back(line.substr(line.find('.') + 1));
      EXPECT_EQ(made, calls);
    }
  }

  // Each method's attribute request leaves these texts and classes on the host's object.
  void ExpectMethodTexts(const std::vector<MethodTexts>& rows) {
    for (const auto& row : rows) {
      SCOPED_TRACE(row.method);
      const auto out = host->Compute(model.Get(), host::ItemKind::METHOD, row.method);
      ASSERT_EQ(out.status, platform::S_OK);
      EXPECT_EQ(out.result.Get(), out.obj.Get()) << "the builder returns the host's object";
      const auto* attrs = refhost::Impl<refhost::MethodAttrs>(out.obj.Get());
      ASSERT_NE(attrs, nullptr);
      EXPECT_EQ(attrs->LabelText().Str(), row.label);
      if (row.help) {
        EXPECT_EQ(attrs->HelpText().Str(), *row.help);
      } else {
        EXPECT_TRUE(attrs->HelpText().IsNull()) << attrs->HelpText().Str();
      }
      EXPECT_EQ(attrs->Classes().Touched(), row.classes);
    }
  }

  // How many abort-list entries the last run's abort check handed on: each is fetched by name.
  int Dispatched() const {
    const auto lines = host->Rec().Lines();
    return static_cast<int>(std::count_if(lines.begin(), lines.end(), [](const std::string& l) {
      return l.starts_with("ItemRef#") && l.ends_with(".GetName()");
    }));
  }

  // The response-handling settings of the last run, in order; each must come before its first
  // command.
  std::vector<std::string> ResponseSettings() {
    std::vector<std::string> actions;
    bool sent = false;
    for (const auto& line : host->Rec().Lines()) {
      sent = sent || line.find(".send") != std::string::npos;
      if (line.find("Action(") == std::string::npos) continue;
      EXPECT_FALSE(sent) << line << " after the first command";
      actions.push_back(line.substr(line.find('.') + 1));
    }
    return actions;
  }

  // Every hand-over of the run held exactly these locals, given as "name:type".
  static void ExpectHandOvers(const RunOutcome& out, const std::vector<std::string>& locals) {
    ASSERT_FALSE(out.locals.empty());
    for (const auto& handOver : out.locals) {
      std::vector<std::string> seen;
      for (const auto& local : handOver) seen.push_back(local.name + ":" + local.type);
      EXPECT_EQ(seen, locals);
    }
  }

  // The error-log messages of method bodies' own references; items the run fills on the way
  // report theirs apart.
  std::vector<std::string> MethodReferenceMessages() const {
    std::vector<std::string> out;
    for (const auto& m : host->Log().Messages()) {
      if (m.rfind("7C3D0801/7C3D0801methods.dd:", 0) == 0) out.push_back(m);
    }
    return out;
  }

  // The transcript lines that begin with one of the prefixes, in order.
  static std::vector<std::string> Only(const std::vector<std::string>& lines, std::vector<std::string> prefixes) {
    std::vector<std::string> out;
    for (const auto& line : lines) {
      for (const auto& p : prefixes) {
        if (line.rfind(p, 0) == 0) {
          out.push_back(line);
          break;
        }
      }
    }
    return out;
  }

  refhost::Device device;
  std::size_t left = 0;
};

// The ways the reference `dynamic_variables[0].DAQ.ANALOG_VALUE` can fail, each staged on the
// host, and the one message it writes: `at` names the statement, the columns its array, DAQ and
// ANALOG_VALUE steps.
struct AnalogValueFault {
  const char* what;
  std::function<void(refhost::Host&)> stage;
  std::vector<std::string> messages;
};

// A suite whose tests each run one row of its table (RunAndCompare above), on a fixture of the
// suite's own kind.
template <class Row, class Base = MethodTest>
class ScriptedRuns : public Base, public ::testing::WithParamInterface<Row> {
 protected:
  RunOutcome RunAndCompare(std::string_view method) { return Base::RunAndCompare(method, this->GetParam()); }
};

inline std::vector<AnalogValueFault> AnalogValueFaults(const std::string& at, int arrayColumn, int daqColumn,
                                                       int valueColumn) {
  using host::ItemKind;
  const auto message = [&](int column, const char* text) { return at + std::to_string(column) + ": " + text; };
  return {
      {"no element 0", [](refhost::Host& h) { ASSERT_TRUE(h.FixArrayElements("dynamic_variables", {})); }, {}},
      {"element 0 a variable",
       [](refhost::Host& h) {
         ASSERT_TRUE(h.FixArrayElements("dynamic_variables", {{0, "loopCurrent", ItemKind::VARIABLE}}));
       },
       {message(arrayColumn, "reference must evaluate to collections")}},
      {"no DAQ", [](refhost::Host& h) { ASSERT_TRUE(h.FixCollection("primary_variable", {})); },
       {message(daqColumn, "reference evaluates to Nothing")}},
      {"DAQ a variable",
       [](refhost::Host& h) {
         ASSERT_TRUE(h.FixCollection("primary_variable", {{"DAQ", "loopCurrent", ItemKind::VARIABLE}}));
       },
       {message(daqColumn, "reference must evaluate to collection")}},
      {"no ANALOG_VALUE", [](refhost::Host& h) { ASSERT_TRUE(h.FixCollection("analog_io", {})); },
       {message(valueColumn, "reference evaluates to Nothing")}},
      {"ANALOG_VALUE a collection",
       [](refhost::Host& h) {
         ASSERT_TRUE(h.FixCollection("analog_io", {{"ANALOG_VALUE", "scaling", ItemKind::COLLECTION}}));
       },
       {message(valueColumn, "reference must evaluate to Variable")}},
  };
}

}  // namespace testing_support
