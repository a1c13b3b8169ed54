// The reference host's own rules for a method run: a reply stores only what its command's reply
// carries, as the command's layout stands when it is sent; and after the step limit, an abort
// method that fails is named with the methods of the list it leaves out.
#include <gtest/gtest.h>

#include <algorithm>
#include <optional>
#include <string>
#include <vector>

#include "tests/support/method_fixture.h"

namespace run_rules_test {

using namespace testing_support;
using engines::methods::BodyRun;

class RunRules : public MethodTest {};

void SendsCommand15(BodyRun& run) {
  auto& status = run.Chars("status", 3);
  run.Start();
  run.send(15, status);
}

TEST_F(RunRules, AReplyStoresOnlyWhatItsCommandCarries) {
  // Command 15 carries write_protect and the units of the device variable mapped to the primary
  // variable (element 2 of deviceVariables: sensor 1; element 3: sensor 2); never sensor_1_type.
  struct Case {
    int primary;
    std::string stored;
    std::string notStored;
  };
  const Case cases[] = {{2, "sensor1_digital_units", "sensor2_digital_units"},
                        {3, "sensor2_digital_units", "sensor1_digital_units"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.primary);
    Restart();
    ASSERT_TRUE(host->SetValue("primary_variable_code", Byte(static_cast<std::uint8_t>(c.primary))));
    for (const char* name : {"write_protect", "sensor_1_type", "sensor1_digital_units", "sensor2_digital_units"}) {
      ASSERT_TRUE(host->SetValue(name, Byte(1)));
    }
    device = refhost::Device{};
    device.Script("15", {Reply(0, {{"write_protect", Byte(0)},
                                   {"sensor_1_type", Byte(3)},
                                   {"sensor1_digital_units", Byte(33)},
                                   {"sensor2_digital_units", Byte(33)}})});
    const auto out = RunSteps(&SendsCommand15, {});
    ASSERT_EQ(out.status, platform::S_OK);
    const std::string carried = c.primary == 2 ? "sensor1_digital_units=33, sensor2_digital_units not carried"
                                               : "sensor1_digital_units not carried, sensor2_digital_units=33";
    EXPECT_NE(std::find(out.transcript.begin(), out.transcript.end(),
                        "send 15 -> 0 [write_protect=0, sensor_1_type not carried, " + carried + "]"),
              out.transcript.end())
        << ::testing::PrintToString(out.transcript);
    EXPECT_EQ(host->Variable("write_protect")->CurrentValue(), Byte(0));
    EXPECT_EQ(host->Variable(c.stored)->CurrentValue(), Byte(33));
    EXPECT_EQ(host->Variable(c.notStored)->CurrentValue(), Byte(1)) << "not carried, so not stored";
    EXPECT_EQ(host->Variable("sensor_1_type")->CurrentValue(), Byte(1)) << "not carried, so not stored";
    EXPECT_EQ(device.Refusal(), std::optional<std::string>("device \"15\": reply 1 gives sensor_1_type, which command "
                                                           "15 does not carry"));
  }
}

// A user who answers as given, then answers the prompt after them with what it does not take, and
// is asked again, for ever: the run ends at the step limit there.
class ThenNothingFits final : public refhost::User {
 public:
  explicit ThenNothingFits(std::vector<Answer> answers) : answers_(std::move(answers)) {}
  std::optional<Answer> Acknowledge(const std::string&, refhost::Asked) override { return Next(); }
  std::optional<Answer> Choose(const std::string&, const std::vector<std::string>&, refhost::Asked) override {
    return Next();
  }
  std::optional<Answer> Enter(const std::string&, const refhost::EntryField&, refhost::Asked) override {
    return Next();
  }
  bool AskAcknowledgementAgain() override { return true; }
  bool AskChoiceAgain(std::size_t) override { return true; }
  bool AskEntryAgain(const std::string&) override { return true; }

 private:
  std::optional<Answer> Next() {
    if (next_ < answers_.size()) return answers_[next_++];
    return testing_support::Enter("nothing this prompt takes");
  }
  std::vector<Answer> answers_;
  std::size_t next_ = 0;
};

TEST_F(RunRules, AnAbortMethodThatFailsAfterTheStepLimitNamesThoseItLeavesOut) {
  // The sensor trim of sensor 1 with the calibrator switched on: both of its clean-ups on the
  // abort list, in that order, before the prompt to connect the reference input, where the
  // limit stops the trim.
  ScriptDevice({{"48", {{0, 0, {}, {0, 0, 0, 0}}}},
                {"180", {Reply(0, {{"calibrator_mode", Byte(1)}})}},
                {"140.0", {Reply(0, {{"sensor_1_type", Byte(1)}})}},
                {"140.1", {Reply(0, {{"sensor_2_type", Byte(250)}})}},
                {"146.1", {Reply(0, {{"sensor_2_upper_lower_trim_units", Byte(32)}})}},
                {"142.0", {Reply(0, {{"sensor_1_lower_trim_point_limit", Single(-200)},
                                     {"sensor_1_upper_trim_point_limit", Single(850)}})}}});
  ThenNothingFits user({Choose(0), Ack(), Choose(0), Enter("32"), Choose(0), Ack()});
  refhost::RunSettings settings;
  settings.maxSteps = 500;
  // The first call the abort methods make fails.
  settings.onEvent = [this](const std::string& line) {
    if (line == "abort methods run after the step limit") host->Rec().FailNth(1, platform::E_FAIL);
  };
  const auto out = host->RunMethod(model.Get(), "METHOD_sensor_input_trim", user, device, false, settings);
  EXPECT_EQ(out.status, refhost::E_STEPLIMIT);
  const auto limit = std::find(out.transcript.begin(), out.transcript.end(), "abort methods run after the step limit");
  ASSERT_NE(limit, out.transcript.end()) << ::testing::PrintToString(out.transcript);
  EXPECT_EQ(Lines(limit + 1, out.transcript.end()),
            (Lines{"abort method METHOD_abort_turn_off_calibrator failed with 0x80004005; not run: "
                   "METHOD_abort_sensor_1_trim_factory"}));
}

}  // namespace run_rules_test
