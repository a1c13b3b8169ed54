// The baseline reset of the thermocouple diagnostic of either sensor, run against a scripted user
// and a scripted device and judged by what the host saw.
#include <gtest/gtest.h>

#include <initializer_list>
#include <string>
#include <vector>

#include "items/catalogue/methods.h"
#include "tests/support/method_fixture.h"
#include "tests/support/method_lines.h"
#include "tests/support/sensor.h"

namespace thermocouple_baseline_test {

using namespace testing_support;
using platform::Variant;

// Status bits of the diagnostic.
constexpr int kEnabled = 0x80;
// The replies below combine it with the enabled bit: 0x88 is enabled and still learning. 0x81 is
// enabled with learning over and bit 0 set, and bit 0 is what the method needs in order to report
// a new baseline.
constexpr int kLearning = 0x08;

// What the host sees of the reset of sensor N, transaction N - 1.
struct ResetOf : Sensor {
  // The number is the last character of the name, so sensor 1 gives
  // METHOD_reset_baseline_resistance1. Status() and the two variables of command 206 take the same
  // suffix.
  std::string Method() const { return "METHOD_reset_baseline_resistance" + N(); }
  std::string Status() const { return "tc_resistance_status_" + N(); }

  // One successful reply that sets just the status variable. The cast keeps a single byte, so bits
  // has to stay within 0 to 0xFF.
  DeviceReply Poll(int bits) const { return {0, 0, {{Status(), Variant::UI1(static_cast<std::uint8_t>(bits))}}, {}}; }
  // One reply per value, in the order the polls are sent. The last one goes on answering once the
  // list is used up: the twelve-poll case scripts only kEnabled and 0x88, yet expects 0x88 in all
  // twelve passes.
  std::vector<DeviceReply> Polls(std::initializer_list<int> bits) const {
    std::vector<DeviceReply> out;
    for (const int b : bits) out.push_back(Poll(b));
    return out;
  }
  // The new baseline and trigger level that command 206 brings.
  DeviceReply Information() const {
    // Four decimals let the transcript tell the raw reply from the report, which rounds to three:
    // 12.3456 is shown as 12.346 and 24.6912 as 24.691. Both differ from the 10 and 20 that SetUp
    // stores, so a report of stale values cannot pass for a new one.
    return {0,
            0,
            {{"tc_resistance_threshold_" + N(), Variant::R4(24.6912F)},
             {"tc_resistance_baseline_" + N(), Variant::R4(12.3456F)}},
            {}};
  }

  // The order matters to a caller: the method line and command 15 are the first two entries, and
  // the write-protected abort case skips exactly these two to reuse the three messages.
  Lines Introduction() const {
    return {"method " + Method(), "send_command 15 -> 0",
            Shown("This method will reset the thermocouple baseline resistance value for the Thermocouple "
                  "Diagnostic for Sensor " + N() + "."),
            Shown("The Baseline Resistance is the current resistance of the thermocouple loop, which includes the "
                  "thermocouple, the sensor wiring and any sensor terminations."),
            Shown("It is recommended that you perform this method upon device installation or thermocouple sensor "
                  "or wiring replacement.\\r\\n\\r\\nSelect Next to continue or Cancel to exit.")};
  }
  // The introduction and the status read that finds the diagnostic enabled.
  Lines Enabled() const {
    // The transcript writes the status in decimal, so kEnabled appears as 128. This 207 comes
    // before the loop and takes the first scripted reply; the passes start with the second.
    return Join({Introduction(), {Sent(207, 0, Status() + "=" + std::to_string(kEnabled))}});
  }
  // The pause follows the poll even in the pass that finds learning over, so a finished run still
  // has a DELAY between its last 207 and the 206.
  Lines Pass(int bits) const {
    return {kBaselineProgress, Sent(207, 0, Status() + "=" + std::to_string(bits)), "DELAY 2 \"\""};
  }
  // Takes only the polls of the loop. A script of {kEnabled, 0x88, 0x81} therefore goes with
  // Passes({0x88, 0x81}), its first value being covered by Enabled().
  Lines Passes(std::initializer_list<int> bits) const {
    Lines out;
    for (const int b : bits) out = Join({out, Pass(b)});
    return out;
  }
  // A successful run also ends in process_abort. The case that cancels at the report picks entries
  // 0 and 1 by index, so the 206 line must stay ahead of the message.
  Lines Report() const {
    return {Sent(206, 0, "tc_resistance_threshold_" + N() + "=24.6912, tc_resistance_baseline_" + N() + "=12.3456"),
            Shown("The Baseline Value has been calculated.\\r\\n\\r\\nThe new Baseline Value for Sensor " + N() +
                  " is 12.346 Ohms.\\r\\nThe Trigger Level for Sensor " + N() + " is 24.691 Ohms."),
            "process_abort"};
  }
};

// The inner braces initialise the Sensor base, whose number picks the names and the transaction:
// sensor 1 is scripted under "207.0" and sensor 2 under "207.1".
const ResetOf kOne{{1}};
const ResetOf kTwo{{2}};

struct RunCase {
  std::string name;
  ResetOf sensor;
  // Pairs of a command key and its replies in order. The key is the bare command, as in "15", or
  // command and transaction, as in "207.0". A command left out is answered with code 0, as 208 is
  // in LearntAfterTwoPolls.
  std::vector<std::pair<std::string, std::vector<DeviceReply>>> device;
  std::vector<Answer> answers;
  // Runs the body as an abort method, where process_abort does not end it. The expected transcript
  // then has lines after a process_abort, and more messages may need an answer.
  bool inAbort = false;
  Lines transcript;
  // Last and defaulted, so that a case names it only when it needs it, as the one that cancels
  // during the DELAY of the first pass does.
  refhost::RunSettings settings{};
};

// GoogleTest finds this by argument-dependent lookup and prints the case name on a failure.
// Without it the parameter would be dumped as raw bytes.
void PrintTo(const RunCase& c, std::ostream* os) { *os << c.name; }

// The diagnostic's values before the run: an old baseline and trigger level for each sensor.
class ResetTest : public MethodTest {
 protected:
  // The base set-up comes first because the loop already uses host. A failed ASSERT here keeps the
  // test body from running on half-set values.
  void SetUp() override {
    MethodTest::SetUp();
    for (const char* n : {"1", "2"}) {
      ASSERT_TRUE(host->SetValue(std::string("tc_resistance_baseline_") + n, Variant::R4(10.0F)));
      ASSERT_TRUE(host->SetValue(std::string("tc_resistance_threshold_") + n, Variant::R4(20.0F)));
    }
  }
};

// The parameter is added here and not in ResetTest, so the TEST_F tests below can share the same
// stored values without being parameterised.
class BaselineReset : public ResetTest, public testing::WithParamInterface<RunCase> {};

TEST_P(BaselineReset, Run) {
  const RunCase& c = GetParam();
  ScriptDevice(c.device);
  const auto out = Run(c.sensor.Method(), c.answers, c.inAbort, c.settings);
  // Holds for the refused and cancelled cases too: how a run ended is judged by its transcript,
  // not by its status.
  EXPECT_EQ(out.status, platform::S_OK);
  EXPECT_EQ(out.transcript, c.transcript);
  EXPECT_TRUE(out.abortList.empty());
  // An answer left over means that an expected message never came up, so each case must give
  // exactly as many answers as there are messages to answer.
  EXPECT_EQ(left, 0U) << "answers not asked for";
}

// One acknowledgement for each introduction message. Neither the progress message nor kErrorNotice
// uses one up: the first abort case shows two error notices and needs six answers, for the
// write-protect notice, three introductions, the not-enabled text and the report.
const std::vector<Answer> kThroughIntroduction = {Ack(), Ack(), Ack()};
std::vector<Answer> Answers(std::initializer_list<Answer> more) {
  std::vector<Answer> out = kThroughIntroduction;
  out.insert(out.end(), more);
  return out;
}

// The outcome depends on two bits once the loop ends. 0x88 for twelve passes fails because
// learning never stops; 0x80 and 0x04 fail after one pass because bit 0 is clear; 0x05 reports
// although the enabled bit is gone. The test before the loop looks at the enabled bit alone: 0x7F,
// or 127, is turned away, while 0xFF without the learning bit, or 247, goes on.
std::vector<RunCase> Cases() {
  const auto& s = kOne;
  const auto writeProtected = std::pair{std::string("15"), std::vector<DeviceReply>{
                                                               {0, 0, {{"write_protect", Variant::UI1(1)}}, {}}}};
  const std::string notEnabled =
      Shown("The Thermocouple Diagnostic for Sensor 1 is not enabled. Please use the 'Configure Thermocouple "
            "Diagnostic' method, located in the Guided Setup menu under the Diagnostics tab, to enable this feature.");
  // Kept in a variable because Introduction() returns a new vector at each call, and the begin()
  // and end() used in the abort case must belong to the same one.
  const Lines introduction = s.Introduction();
  Lines twelvePasses;
  // Twelve passes at 0x88, or 136, is the limit: the method then gives up with
  // kBaselineNotCalculated and sends no 206.
  for (int i = 0; i < 12; ++i) twelvePasses = Join({twelvePasses, s.Pass(kEnabled | kLearning)});

  return {
      {"WriteProtectedSendsOnlyCommand15", s, {writeProtected}, {Ack()}, false,
       {"method " + s.Method(), "send_command 15 -> 0 [write_protect=1]", kWriteProtectedNotice, "process_abort"}},
      {"CancelAtTheLastIntroductionSendsNo207", s, {}, {Ack(), Ack(), AbortHere()}, false,
       AbortedAtLast(s.Introduction())},
      {"Refused207ShowsItsTextAndEnds", s, {{"207.0", {Code(9)}}}, kThroughIntroduction, false,
       Join({s.Introduction(),
             {s.Sent(207, 9), "display_response_status 207 9 \"Invalid Sensor Number\"", kErrorNotice,
              "process_abort"}})},
      // Every bit but the enabled one.
      {"NotEnabled", s, {{"207.0", s.Polls({0x7F})}}, Answers({Ack()}), false,
       Join({s.Introduction(), {s.Sent(207, 0, s.Status() + "=127"), notEnabled, "process_abort"}})},
      {"LearntAfterTwoPolls", s, {{"207.0", s.Polls({kEnabled, 0x88, 0x81})}, {"206.0", {s.Information()}}},
       Answers({Ack()}), false,
       Join({s.Enabled(), {s.Sent(208, 0)}, s.Passes({0x88, 0x81}), s.Report()})},
      {"LearntAtTheFifthPoll", s, {{"207.0", s.Polls({kEnabled, 0x88, 0x88, 0x88, 0x88, 0x81})}, {"206.0", {s.Information()}}},
       Answers({Ack()}), false,
       Join({s.Enabled(), {s.Sent(208, 0)}, s.Passes({0x88, 0x88, 0x88, 0x88, 0x81}), s.Report()})},
      {"StillLearningAfterTwelvePollsFails", s, {{"207.0", s.Polls({kEnabled, 0x88})}}, Answers({Ack()}), false,
       Join({s.Enabled(), {s.Sent(208, 0)}, twelvePasses, {kBaselineNotCalculated, "process_abort"}})},
      {"DoneButNotDetectingFails", s, {{"207.0", s.Polls({kEnabled, 0x80})}}, Answers({Ack()}), false,
       Join({s.Enabled(), {s.Sent(208, 0)}, s.Passes({0x80}), {kBaselineNotCalculated, "process_abort"}})},
      // The other bits play no part in the outcome.
      {"OnlyDetectingAndLearningDecideReport", s, {{"207.0", s.Polls({kEnabled, 0x05})}, {"206.0", {s.Information()}}},
       Answers({Ack()}), false, Join({s.Enabled(), {s.Sent(208, 0)}, s.Passes({0x05}), s.Report()})},
      {"OnlyDetectingAndLearningDecideFailure", s, {{"207.0", s.Polls({kEnabled, 0x04})}}, Answers({Ack()}), false,
       Join({s.Enabled(), {s.Sent(208, 0)}, s.Passes({0x04}), {kBaselineNotCalculated, "process_abort"}})},
      // A refused poll shows nothing; the loop reads what the status variable still holds.
      {"Refused207InTheLoopGoesOn", s,
       {{"207.0", {s.Poll(kEnabled | kLearning), Code(16), s.Poll(0x81)}}, {"206.0", {s.Information()}}},
       Answers({Ack()}), false,
       Join({s.Introduction(), {s.Sent(207, 0, s.Status() + "=136"), s.Sent(208, 0), kBaselineProgress, s.Sent(207, 16),
             "DELAY 2 \"\""}, s.Passes({0x81}), s.Report()})},
      {"Refused208ShowsItsTextAndEndsWithoutWaiting", s,
       {{"207.0", s.Polls({kEnabled, 0x81})}, {"208.0", {Code(10)}}}, kThroughIntroduction, false,
       Join({s.Enabled(),
             {s.Sent(208, 10),
              "display_response_status 208 10 \"Cannot calculate a thermocouple resistance baseline. Please ensure "
              "active calibrator mode is off.\"",
              kErrorNotice, "process_abort"}})},
      {"Refused206ShowsItsTextAndNoReport", s, {{"207.0", s.Polls({kEnabled, 0x81})}, {"206.0", {Code(5)}}},
       kThroughIntroduction, false,
       Join({s.Enabled(), {s.Sent(208, 0)}, s.Passes({0x81}),
             {s.Sent(206, 5), "display_response_status 206 5 \"Too few data bytes received\"", kErrorNotice,
              "process_abort"}})},
      {"CancelDuringTheWaitEndsIt", s, {{"207.0", s.Polls({kEnabled, 0x88})}}, kThroughIntroduction, false,
       Join({s.Enabled(), {s.Sent(208, 0)}, s.Passes({0x88}), {"user aborted at DELAY"}}),
       {.cancelAt = {{"DELAY", {1}}}}},
      {"CancelAtTheReport", s, {{"207.0", s.Polls({kEnabled, 0x81})}, {"206.0", {s.Information()}}},
       Answers({AbortHere()}), false,
       Join({s.Enabled(), {s.Sent(208, 0)}, s.Passes({0x81}), {s.Report()[0], AbortedAt(s.Report()[1]), "user aborted"}})},
      {"Sensor2", kTwo, {{"207.1", kTwo.Polls({0xFF & ~kLearning, 0x81})}, {"206.1", {kTwo.Information()}}},
       Answers({Ack()}), false,
       Join({kTwo.Introduction(), {kTwo.Sent(207, 0, kTwo.Status() + "=247"), kTwo.Sent(208, 0)}, kTwo.Passes({0x81}),
             kTwo.Report()})},
      // As an abort method the body goes on past each abort: after the guard, after a refused
      // status read, and after a refused 206 on to the report of the values held before.
      {"InAbortGoesOnPastEveryAbort", s,
       {writeProtected, {"207.0", {Code(9), s.Poll(0x81)}}, {"206.0", {Code(5)}}},
       Answers({Ack(), Ack(), Ack()}), true,
       Join({{"method " + s.Method(), "send_command 15 -> 0 [write_protect=1]", kWriteProtectedNotice, "process_abort"},
             Lines(introduction.begin() + 2, introduction.end()),
             {s.Sent(207, 9), "display_response_status 207 9 \"Invalid Sensor Number\"", kErrorNotice, "process_abort",
              notEnabled, "process_abort", s.Sent(208, 0)},
             s.Passes({0x81}),
             {s.Sent(206, 5), "display_response_status 206 5 \"Too few data bytes received\"", kErrorNotice,
              "process_abort",
              Shown("The Baseline Value has been calculated.\\r\\n\\r\\nThe new Baseline Value for Sensor 1 is "
                    "10.000 Ohms.\\r\\nThe Trigger Level for Sensor 1 is 20.000 Ohms."),
              "process_abort"}})},
      // ... but a refused recalculation is never waited on nor reported as calculated.
      {"InAbortRefused208IsNotWaitedOn", s,
       {{"207.0", s.Polls({kEnabled, 0x81})}, {"208.0", {Code(10)}}}, kThroughIntroduction, true,
       Join({s.Enabled(),
             {s.Sent(208, 10),
              "display_response_status 208 10 \"Cannot calculate a thermocouple resistance baseline. Please ensure "
              "active calibrator mode is off.\"",
              kErrorNotice, "process_abort", "process_abort"}})},
  };
}

// GoogleTest needs the generated names to be unique and made of letters, digits and underscores,
// so a new case must keep to that.
INSTANTIATE_TEST_SUITE_P(Thermocouple, BaselineReset, testing::ValuesIn(Cases()), CaseName);

// The sensor number is in the method name only; the label and the help text are the same for both.
TEST_F(ResetTest, BothMethodsAreLabelledAlike) {
  ExpectMethodTexts({{kOne.Method(), "Reset Baseline", "|en|Reset Baseline Resistance"},
                     {kTwo.Method(), "Reset Baseline", "|en|Reset Baseline Resistance"}});
}

// The ten locals at every hand-over, ids of two elements for sensor 1 and three for sensor 2,
// filled with the ids of the baseline and the trigger level for the report; the six settings
// before the first command.
TEST_F(ResetTest, HandsOverTheTenLocalsAndTheReportsIds) {
  for (const auto& s : {kOne, kTwo}) {
    SCOPED_TRACE(s.Method());
    // A fresh device for each sensor, so that no replies scripted for the first are left when the
    // second runs.
    device = refhost::Device{};
    device.Script(s.Key(207), s.Polls({kEnabled, 0x81}));
    device.Script(s.Key(206), {s.Information()});
    const auto out = Run(s.Method(), {Ack(), Ack(), Ack(), Ack()});
    ASSERT_EQ(out.status, platform::S_OK);
    // Three introductions, one progress message, one pause, the report.
    ASSERT_EQ(out.locals.size(), 6U);
    const std::string noIds = s.n == 1 ? "0,0" : "0,0,0";
    // Baseline first, then trigger level, which is the reverse of their order in the reply to 206.
    std::string reportIds = std::to_string(*host->VariableId("tc_resistance_baseline_" + s.N())) + "," +
                            std::to_string(*host->VariableId("tc_resistance_threshold_" + s.N()));
    // Sensor 2 has a third element that the report leaves at 0, giving the two ids followed by
    // ",0".
    if (s.n == 2) reportIds += ",0";
    for (std::size_t i = 0; i < out.locals.size(); ++i) {
      Lines seen;
      for (const auto& local : out.locals[i]) seen.push_back(local.name + ":" + local.type);
      EXPECT_EQ(seen, (Lines{"select:I4", "step:I4", "ids:ARRAY I4", "status:DISPATCH", "disp_string1:DISPATCH",
                             "choice:I4", "choice1:I4", "choice2:I4", "choice3:I4", "slen1:I4"}));
      // Element 2 is ids. Only the last hand-over, the report, has it filled; the five before it
      // still show zeros.
      EXPECT_EQ(out.locals[i][2].value, i + 1 == out.locals.size() ? reportIds : noIds) << "hand-over " << i;
    }
    // Hand-overs 0 to 2 are the introductions, so 3 is the progress message of the first pass;
    // element 1 of the locals is step.
    EXPECT_EQ(out.locals[3][1].value, "0") << "step before the first pass";
    // Only one pass ran here, so step has not been counted up to 12: it is put at the twelve-pass
    // limit, which ends the loop.
    EXPECT_EQ(out.locals[5][1].value, "12") << "step once the device stopped learning";
    EXPECT_EQ(ResponseSettings(), kStatusFirstTwiceSettings);
  }
}

// The status variable is read once for the enabled test, once per pass, and twice more for the
// outcome.
TEST_F(ResetTest, ReadsTheStatusOncePerPassAndTwiceForTheOutcome) {
  device.Script("207.0", kOne.Polls({kEnabled, 0x88, 0x88, 0x81}));
  device.Script("206.0", {kOne.Information()});
  ASSERT_EQ(Run(kOne.Method(), {Ack(), Ack(), Ack(), Ack()}).status, platform::S_OK);
  Lines reads;
  for (const auto& line : host->Rec().Lines()) {
    // Keeps the variable reads and the 207 sends, dropping the other recorded calls, so that their
    // relative order can be compared.
    if (line.find(".ivar_value(") != std::string::npos || line.find(".send_trans(207") != std::string::npos) {
      // Cuts out the name between the first '.' and the first '(': with the dot at 4 and the
      // bracket at 15, the ten characters from 5 on are "ivar_value".
      reads.push_back(line.substr(line.find('.') + 1, line.find('(') - line.find('.') - 1));
    }
  }
  // A send followed by one read. The enabled test has the same shape as a loop pass, which is why
  // three passes need it four times below.
  const Lines pass = {"send_trans", "ivar_value"};
  EXPECT_EQ(reads, Join({{"ivar_value"}, pass, pass, pass, pass, {"ivar_value", "ivar_value"}}))
      << "write_protect, the enabled test, three passes, the outcome";
}

TEST_F(ResetTest, FailingAnyCallOfARunEndsItWithThatStatus) {
  const std::vector<Answer> script = {Ack(), Ack(), Ack(), Ack()};
  for (const auto& s : {kOne, kTwo}) {
    SCOPED_TRACE(s.Method());
    // The script is set up anew by the callback because a run uses up its replies, and each
    // repetition has to start from the same device. Polling 0x88 and then 0x81 takes the run
    // through a pass that continues and one that ends the loop.
    FailEachCallOf(s.Method(), script, false, {}, platform::S_OK, [&] {
      device = refhost::Device{};
      device.Script(s.Key(207), s.Polls({kEnabled, 0x88, 0x81}));
      device.Script(s.Key(206), {s.Information()});
    });
  }
}

}  // namespace thermocouple_baseline_test
