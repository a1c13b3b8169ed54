// Method runs on the reference host: every item registered, the commands the standard methods
// send that are not built yet known by their layout, the variables they read given values, a
// scripted device, and runs with a scripted user of a method or of steps written for a test.
#pragma once

#include <string>
#include <vector>

#include "engines/runtime.h"
#include "host/barrier.h"
#include "server/dispatch.h"
#include "tests/support/hart_fixture.h"

namespace testing_support {

using refhost::Answer;
using refhost::DeviceReply;
using refhost::RunOutcome;

inline Answer Ack() { return {Answer::Kind::Acknowledge, 0, {}}; }
inline Answer Choose(int index) { return {Answer::Kind::Choose, index, {}}; }
inline Answer Enter(std::string value) { return {Answer::Kind::Enter, 0, std::move(value)}; }
inline Answer AbortHere() { return {Answer::Kind::Abort, 0, {}}; }
inline DeviceReply Code(std::uint8_t code) { return {code, 0, {}, {}}; }

class MethodTest : public HartTest {
 protected:
  void SetUp() override {
    HartTest::SetUp();
    ASSERT_TRUE(host->SetValue("loopCurrent", plat::Variant::R4(12.0F)));
    ASSERT_TRUE(host->SetValue("write_protect", plat::Variant::UI1(0)));
    ASSERT_TRUE(host->SetValue("loop_alarm_code", plat::Variant::UI1(0)));
    ASSERT_TRUE(host->SetValue("high_alarm_level", plat::Variant::R4(21.75F)));
    ASSERT_TRUE(host->SetValue("low_alarm_level_n", plat::Variant::R4(3.75F)));
    ASSERT_TRUE(host->SetValue("calibrator_mode", plat::Variant::UI1(0)));
  }

  // Runs the method as the host does; `left` tells how many answers the run did not use.
  RunOutcome Run(std::string_view method, std::vector<Answer> answers, bool inAbort = false,
                 const refhost::RunSettings& settings = {}) {
    refhost::ScriptedUser user(std::move(answers));
    host->Rec().ClearCalls();
    auto out = host->RunMethod(model.Get(), method, user, device, inAbort, settings);
    left = user.Left();
    return out;
  }

  // Runs steps written for the test as the body of a method "test_method".
  RunOutcome RunSteps(items::methods::Steps steps, std::vector<Answer> answers, bool inAbort = false,
                      const refhost::RunSettings& settings = {}) {
    refhost::ScriptedUser user(std::move(answers));
    host->Rec().ClearCalls();
    host->Log().Clear();
    auto out = host->RunWith(
        [&](std::int32_t handle) {
          plat::Bstr name("test_method");
          plat::VbBool flag = plat::ToVbBool(inAbort);
          return host::Boundary([&] {
            items::methods::RunBody(steps, &server::DispatchMethodBody, host->KernelObject(), host->Model(), name,
                                    handle, flag);
          });
        },
        user, device, settings);
    left = user.Left();
    return out;
  }

  // Runs the method on a run whose abort list already holds `listed`, put there by the host
  // before the method starts: the transcript shows the host taking the run (a "method" line of
  // its own) and adding them.
  RunOutcome RunListed(std::string_view method, const std::vector<std::string>& listed, std::vector<Answer> answers,
                       bool inAbort = false) {
    refhost::ScriptedUser user(std::move(answers));
    host->Rec().ClearCalls();
    auto out = host->RunWith(
        [&](std::int32_t handle) {
          plat::Bstr name(method);
          plat::ComPtr<plat::IDispatch> context;
          EXPECT_EQ(host->Model()->GetMethodContext(handle, name, context.Put()), plat::S_OK);
          plat::ComPtr<host::IMethodBuiltins> run;
          EXPECT_EQ(context.As(run), plat::S_OK);
          for (const auto& entry : listed) {
            plat::VbBool added = plat::VB_FALSE;
            EXPECT_EQ(run->add_abort_method(plat::Bstr(entry), &added), plat::S_OK);
          }
          plat::VbBool flag = plat::ToVbBool(inAbort);
          return model->ExecuteMethodBody(host->KernelObject(), host->Model(), name, handle, flag);
        },
        user, device);
    left = user.Left();
    return out;
  }

  // Runs the method once as given, then once more with each of its host calls failed in turn:
  // each such run ends with the injected status at the failing call, the last one it makes, and
  // leaves no object alive. The device answers every run as it answered the first; the host's
  // variables keep what the runs assigned.
  void FailEachCall(std::string_view method, const std::vector<Answer>& answers, bool inAbort = false) {
    const refhost::Device script = device;
    const auto clean = Run(method, answers, inAbort);
    ASSERT_EQ(clean.status, plat::S_OK);
    const auto total = host->Rec().Calls().size();
    ASSERT_GT(total, 0u);
    const long alive = plat::LiveObjects();
    const plat::HRESULT failure = plat::Status(0x80047777);
    for (std::size_t n = 1; n <= total; ++n) {
      device = script;
      refhost::ScriptedUser user(answers);
      host->Rec().ClearCalls();
      host->Rec().FailNth(n, failure);
      const auto out = host->RunMethod(model.Get(), method, user, device, inAbort);
      ASSERT_EQ(out.status, failure) << "call " << n;
      ASSERT_EQ(host->Rec().Calls().back().status, failure) << "the failing call is the last, call " << n;
      ASSERT_EQ(plat::LiveObjects(), alive) << "objects left alive, call " << n;
    }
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

}  // namespace testing_support
