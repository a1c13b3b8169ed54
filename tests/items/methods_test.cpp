// Method runs on the reference host: the run protocol as the host sees it, and the standard
// methods under scripted users and devices.
#include <gtest/gtest.h>

#include "tests/support/hart_fixture.h"

namespace {

using refhost::Answer;
using refhost::DeviceReply;
using refhost::RunOutcome;
using plat::Variant;

Answer Ack() { return {Answer::Kind::Acknowledge, 0, {}}; }
Answer Choose(int index) { return {Answer::Kind::Choose, index, {}}; }
[[maybe_unused]] Answer Enter(std::string value) { return {Answer::Kind::Enter, 0, std::move(value)}; }
[[maybe_unused]] Answer Abort() { return {Answer::Kind::Abort, 0, {}}; }
DeviceReply Code(std::uint8_t code) { return {code, 0, {}, {}}; }

class MethodTest : public testing_support::HartTest {
 protected:
  void SetUp() override {
    HartTest::SetUp();
    // Commands whose builders come later, known to the host by their layout.
    ASSERT_TRUE(host->FixCommand("enter_exit_fixed_pv_current_mode", 40, {"loopCurrent"}, {"loopCurrent"}));
    ASSERT_TRUE(host->FixCommand("perform_device_reset", 42, {}, {}));
    ASSERT_TRUE(host->FixCommand("trim_pv_current_dac_zero", 45, {"loopCurrent"}, {"loopCurrent"}));
    ASSERT_TRUE(host->FixCommand("trim_pv_current_dac_gain", 46, {"loopCurrent"}, {"loopCurrent"}));
    ASSERT_TRUE(host->FixCommand("read_calibrator_mode", 180, {}, {"calibrator_mode"}));
    ASSERT_TRUE(host->FixCommand("read_alarm_levels", 189, {}, {"high_alarm_level", "low_alarm_level_n"}));
    ASSERT_TRUE(host->SetValue("loopCurrent", Variant::R4(12.0F)));
    ASSERT_TRUE(host->SetValue("write_protect", Variant::UI1(0)));
    ASSERT_TRUE(host->SetValue("loop_alarm_code", Variant::UI1(0)));
    ASSERT_TRUE(host->SetValue("high_alarm_level", Variant::R4(21.75F)));
    ASSERT_TRUE(host->SetValue("low_alarm_level_n", Variant::R4(3.75F)));
    ASSERT_TRUE(host->SetValue("calibrator_mode", Variant::UI1(0)));
  }

  RunOutcome Run(std::string_view method, std::vector<Answer> answers, bool inAbort = false) {
    refhost::ScriptedUser user(std::move(answers));
    host->Rec().ClearCalls();
    auto out = host->RunMethod(model.Get(), method, user, device, inAbort);
    left = user.Left();
    return out;
  }

  refhost::Device device;
  std::size_t left = 0;
};

TEST_F(MethodTest, Smoke) {
  device.Script("40", {Code(0)});
  auto out = Run("transmitter_loop_test", {Ack(), Choose(0), Ack(), Choose(4), Ack()});
  EXPECT_EQ(out.status, plat::S_OK);
  for (const auto& line : out.transcript) std::cout << line << "\n";
  for (const auto& line : host->Rec().Lines()) std::cout << line << "\n";
}

}  // namespace
