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
