// The guided configuration of the thermocouple diagnostic, run against a scripted user and a
// scripted device and judged by what the host saw: the sensor selection, the type check, the
// writes of the diagnostic's mode and trigger level, the reports and the baseline reset.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "items/catalogue/methods.h"
#include "tests/support/method_fixture.h"
#include "tests/support/method_lines.h"
#include "tests/support/sensor.h"

namespace thermocouple_configuration_test {

using namespace testing_support;
using platform::Variant;

// Used both to start the run and to build the first transcript line, so the two cannot drift
// apart.
const std::string kMethod = "METHOD_configure_thermocouple";

// The result is spliced in after the arrow as text, so one helper serves an offered index ("0" to
// "2"), an index outside the list ("3 (not offered)") and a cancel ("abort"). Index 0 leads to
// sensor 1, index 1 to sensor 2, and index 2 is the exit.
std::string Selection(const std::string& result) {
  return "SELECT_FROM_LIST \"Please select the sensor for which Thermocouple Diagnostic will be configured:\" "
         "[Sensor 1|Sensor 2| Exit] -> " +
         result;
}
// Ends with the arrow so that an answer can be appended directly. Index 0 is Yes. Index 1 goes
// back to the selection in the branch of sensor 1, but ends the method in the branch of sensor 2.
const std::string kYesOrReturn = "[Yes|No. Return to Main Screen] -> ";

// What the host sees of the branch of sensor N, transaction N - 1. Before the run the trigger-level
// code is 2 and the device holds a thermocouple on both sensors.
struct BranchOf : Sensor {
  // The host keeps one set of variables per sensor, told apart by the suffix: for sensor 1,
  // "tc_resistance_mode_code" becomes "tc_resistance_mode_code_1".
  std::string Var(const std::string& stem) const { return stem + "_" + N(); }
  // The builtin is a parameter because the transcript begins the line with the call that sent it.
  // On sensor 1, mode 1 with code 2 gives "tc_resistance_mode_code_1=1,
  // tc_resistance_threshold_code_1=2] -> 0"; a non-zero rc stands for a refused write.
  std::string Write(const std::string& builtin, int mode, int code, int rc = 0) const {
    return builtin + " " + Key(205) + " [" + T() + ", " + Var("tc_resistance_mode_code") + "=" +
           std::to_string(mode) + ", " + Var("tc_resistance_threshold_code") + "=" + std::to_string(code) +
           "] -> " + std::to_string(rc);
  }
  // Values the method sets itself appear as such a line ahead of the write that sends them. A
  // trigger level entered by the user has none: it shows only in the prompt's own line.
  std::string Assign(const std::string& stem, int value) const {
    return "iassign " + Var(stem) + " = " + std::to_string(value);
  }

  // The device's replies: the sensor's type, its values and the status of its diagnostic.
  DeviceReply Information() const {
    // Reply to command 206. Both values have more digits than the report shows, and they round in
    // different directions: 24.6912 to 24.691 and 12.3456 to 12.346. They also differ from the 20
    // and 10 that Hold puts in the host, so a report made from old values is noticed.
    return {0, 0, {{Var("tc_resistance_threshold"), Variant::R4(24.6912F)}, {Var("tc_resistance_baseline"), Variant::R4(12.3456F)}}, {}};
  }
  // Reply to command 207, used for the report and for polling after a baseline reset. The value
  // 13.5 differs from the 11 held before the run. The status is stored as one byte, hence the
  // cast; bits must lie between 0 and 255.
  DeviceReply Value(int bits) const {
    return {0,
            0,
            {{Var("tc_resistance_status"), Variant::UI1(static_cast<std::uint8_t>(bits))},
             {Var("tc_resistance_value"), Variant::R4(13.5F)}},
            {}};
  }

  // The branch switches the diagnostic on before it asks anything: mode 1 goes out with the
  // trigger-level code already held, which is the 2 set by Hold. A test that changes the held code
  // must change this expectation too.
  Lines Entry() const { return {Sent(140, 0), Assign("tc_resistance_mode_code", 1), Write("send_command_trans", 1, 2)}; }
  std::string EnableOrDisable(const std::string& result) const {
    return "SELECT_FROM_LIST \"Please choose to Enable or Disable Thermocouple Diagnostic for Sensor " + N() +
           ".\" [Enable|Disable] -> " + result;
  }
  std::string ChangeTrigger(const std::string& result) const {
    return "SELECT_FROM_LIST \"Would you like to change the Trigger Level of Sensor " + N() + "?\" " + kYesOrReturn +
           result;
  }
  // Fits only an entered value, since it ends in " = " and the number. A cancel at this prompt is
  // logged as " -> abort" after the variable's name, so the abort row spells its line out.
  std::string TriggerLevel(const std::string& entered) const {
    return "GET_DEV_VAR_VALUE \"Select the Trigger Level for Sensor " + N() +
           ". This will be the resistance at which a Maintenance Alert is generated.\" " +
           Var("tc_resistance_threshold_code") + " = " + entered;
  }
  // Enable, Yes, trigger level 3: the write, the read-back and the report.
  Lines NewTriggerLevel() const {
    // Expects replies scripted for commands 206 and 207, with 0x81 as the status. Mode 1 is
    // assigned again although Entry has already written it, so the second write differs from the
    // first only in its code, 3 instead of 2.
    return Join({{EnableOrDisable("0"), ChangeTrigger("0"), TriggerLevel("3"), Assign("tc_resistance_mode_code", 1),
                  Write("send_command_trans", 1, 3)},
                 ReadBack(0x81)});
  }
  // The order is fixed: 206, then 207, then the report built from both. Rows that stop half way
  // pick single entries by index, [0] for command 206 and [1] for command 207, so a line inserted
  // here would shift them.
  Lines ReadBack(int bits) const {
    return {Sent(206, 0, Var("tc_resistance_threshold") + "=24.6912, " + Var("tc_resistance_baseline") + "=12.3456"),
            Sent(207, 0, Var("tc_resistance_status") + "=" + std::to_string(bits) + ", " + Var("tc_resistance_value") + "=13.5"),
            Report()};
  }
  // The numbers are those of Information and Value, formatted to three decimals, so a change there
  // has to be repeated here. The doubled backslashes are deliberate: the transcript holds the
  // characters \r\n as text, not a real line break.
  std::string Report() const {
    return Shown("The Trigger Level for Sensor " + N() + " is 24.691 Ohms.\\r\\nThe Baseline Value for Sensor " + N() +
                 " is 12.346 Ohms.\\r\\nThe real-time Sensor " + N() + " Resistance Value is 13.500 Ohms.");
  }
  std::string ResetQuestion(const std::string& result) const {
    return "SELECT_FROM_LIST \"The Baseline Resistance is the current resistance of the thermocouple loop, which "
           "includes the thermocouple, the sensor wiring, and any sensor terminations. It is recommended that you "
           "perform this method upon device installation, or thermocouple sensor or wiring replacement.\\r\\nWould "
           "you like to reset the Baseline Resistance Value for Sensor " +
           N() + "?\" " + kYesOrReturn + result;
  }
  // One round of polling after command 208. The delay follows the read even in the last round.
  // Status 0x88 leads to another round, 0x81 ends the polling with a fresh read-back and report,
  // and 0x80 ends it with the notice that no baseline was calculated.
  Lines Pass(int bits) const {
    return {kBaselineProgress,
            Sent(207, 0, Var("tc_resistance_status") + "=" + std::to_string(bits) + ", " + Var("tc_resistance_value") + "=13.5"),
            "DELAY 2 \"\""};
  }
  // Besides mode 0 the trigger-level code goes to 1, so the user's earlier level is not kept. This
  // write goes out through send_trans, unlike the others of the branch. With a non-zero rc the
  // caller adds the status text and the abort lines, and Disabled must not follow.
  Lines Disable(int rc) const {
    return {EnableOrDisable("1"), Assign("tc_resistance_mode_code", 0), Assign("tc_resistance_threshold_code", 1),
            "send_trans " + Key(205) + " [" + T() + ", " + Var("tc_resistance_mode_code") + "=0, " +
                Var("tc_resistance_threshold_code") + "=1] -> " + std::to_string(rc)};
  }
  std::string Disabled() const {
    return Shown("The Thermocouple Diagnostic for Sensor " + N() + " has been Disabled.");
  }
  // The notice comes before the write, so the run needs one acknowledgement to get as far as
  // sending mode 0 and code 1. Those values are sent even though the held mode is already 0.
  Lines NotThermocouple(int type) const {
    return {Sent(140, 0, "sensor_" + N() + "_type=" + std::to_string(type)),
            Shown("Sensor " + N() + " is not configured as a thermocouple sensor type.\\r\\nProceed to Guided Setup "
                  "or Manual Setup to configure Sensor " + N() + " as a thermocouple.\\r\\n\\r\\nThermocouple "
                  "Diagnostic for Sensor " + N() + " is Disabled."),
            Assign("tc_resistance_mode_code", 0), Assign("tc_resistance_threshold_code", 1),
            Write("send_command_trans", 0, 1)};
  }
};

// The inner braces initialise the Sensor base with the sensor's number. The same helpers thus
// produce the expectations of both branches, and a difference in wording between the sensors would
// show up as a mismatch.
const BranchOf kOne{{1}};
const BranchOf kTwo{{2}};

class ConfigTest : public MethodTest {
 protected:
  // The base set-up has to come first, because Hold writes through the fixture's host.
  void SetUp() override {
    MethodTest::SetUp();
    Hold();
  }

  // Kept apart from SetUp so that tests which run the method several times can restore what a run
  // has changed, such as the mode and the trigger-level code. A failing ASSERT_TRUE returns only
  // from this function; the caller carries on with the failure recorded.
  void Hold() {
    for (const char* n : {"1", "2"}) {
      const std::string s = n;
      // Type 131 lies inside the accepted range of 129 to 143, so a run enters the branch unless
      // the device's reply to command 140 brings another type.
      ASSERT_TRUE(host->SetValue("sensor_" + s + "_type", Variant::UI1(131)));
      ASSERT_TRUE(host->SetValue("tc_resistance_mode_code_" + s, Variant::UI1(0)));
      ASSERT_TRUE(host->SetValue("tc_resistance_threshold_code_" + s, Variant::UI1(2)));
      ASSERT_TRUE(host->SetValue("tc_resistance_threshold_" + s, Variant::R4(20.0F)));
      ASSERT_TRUE(host->SetValue("tc_resistance_baseline_" + s, Variant::R4(10.0F)));
      ASSERT_TRUE(host->SetValue("tc_resistance_value_" + s, Variant::R4(11.0F)));
    }
  }
};

class Configuration : public ConfigTest, public testing::WithParamInterface<RunRow> {};

TEST_P(Configuration, Run) {
  const RunRow& c = GetParam();
  // The replies must be in place before the run starts. A command without a scripted reply is
  // expected to succeed and bring no values, which is why many rows leave the device empty.
  ScriptDevice(c.device);
  const auto out = Run(kMethod, c.answers, c.inAbort);
  // This holds for the refused and cancelled rows as well: an abort is not reported as a failing
  // status, so only the transcript tells how the run ended.
  EXPECT_EQ(out.status, platform::S_OK);
  EXPECT_EQ(out.transcript, c.transcript);
  EXPECT_TRUE(out.abortList.empty());
  // Without this check, a method that stopped asking too early could leave answers over unnoticed.
  EXPECT_EQ(left, 0U) << "answers not asked for";
}

// In each row come the name, the device's replies, the user's answers in prompt order, whether the
// run happens inside an abort, and the transcript. Outside an abort, process_abort ends the run;
// inside one the method goes on, so such rows need further answers and further lines.
std::vector<RunRow> Cases() {
  const auto& s = kOne;
  const Lines start = {"method " + kMethod, "send_command 15 -> 0"};
  // Command 15 reports write protection through its reply, not through its code: it still returns
  // 0, with write_protect set to 1.
  const auto writeProtected = std::pair{std::string("15"), std::vector<DeviceReply>{
                                                               {0, 0, {{"write_protect", Variant::UI1(1)}}, {}}}};
  const Lines protectedStart = {"method " + kMethod, "send_command 15 -> 0 [write_protect=1]",
                                kWriteProtectedNotice, "process_abort"};
  // Sensor 1, Enable, then "No. Return to Main Screen".
  const Lines enableOnly = Join({{Selection("0")}, s.Entry(), {s.EnableOrDisable("0"), s.ChangeTrigger("1")}});
  // Sensor 1, Enable, then No. The method returns to the selection afterwards, so these answers
  // can be repeated or followed by another sensor, but a run must still be given its exit.
  const std::vector<Answer> enableOnlyAnswers = {Choose(0), Choose(0), Choose(1)};
  // Sensor 1, Enable, Yes, level 3, and the acknowledgement of the report. Rows in which 206 or
  // 207 is refused outside an abort cannot use this list, because no report appears and the last
  // answer would be left over.
  const std::vector<Answer> toTriggerLevel = {Choose(0), Choose(0), Choose(0), Enter("3"), Ack()};
  // In the rows using it the first write of command 205, made on entry, succeeds and the second
  // gets code 7. The refusal therefore hits the disabling and not the enabling.
  const std::string refused205 = "display_response_status 205 7 \"In write protect mode\"";

  // At the selection a negative index asks again, while 2 and 3 both end the method. In
  // BaselineNotCalculated the three 207 replies are used in order: 0x81 for the first report, 0x88
  // for a round that continues and 0x80 for the round that gives up. Where one reply is scripted,
  // it has to serve all reads of that command, as in BaselineResetReportsTheNewValues with its
  // three reads of 207.
  return {
      {"ExitAtOnceSendsOnlyCommand15", {}, {Choose(2)}, false, Join({start, {Selection("2")}})},
      {"WriteProtectedEndsBeforeTheSelection", {writeProtected}, {Ack()}, false, protectedStart},
      {"InAbortWriteProtectedGoesOnToTheSelection", {writeProtected}, {Ack(), Choose(2)}, true,
       Join({protectedStart, {Selection("2")}})},
      // Each pass reads the sensor's configuration anew before its branch.
      {"Sensor1TwiceThenExit", {}, Concat<Answer>({enableOnlyAnswers, enableOnlyAnswers, {Choose(2)}}), false,
       Join({start, enableOnly, enableOnly, {Selection("2")}})},
      {"Sensor2EndsTheMethodAfterItsBranch", {}, {Choose(1), Choose(0), Choose(1)}, false,
       Join({start, {Selection("1")}, kTwo.Entry(), {kTwo.EnableOrDisable("0"), kTwo.ChangeTrigger("1")}})},
      {"Sensor1ThenSensor2", {}, Concat<Answer>({enableOnlyAnswers, {Choose(1), Choose(0), Choose(1)}}), false,
       Join({start, enableOnly, {Selection("1")}, kTwo.Entry(), {kTwo.EnableOrDisable("0"), kTwo.ChangeTrigger("1")}})},
      {"NegativeIndexAsksAgain", {}, {Choose(-1), Choose(2)}, false,
       Join({start, {Selection("-1 (not offered)"), Selection("2")}})},
      {"IndexThreeEnds", {}, {Choose(3)}, false, Join({start, {Selection("3 (not offered)")}})},
      {"Refused140ShowsItsTextAndEnds", {{"140.0", {Code(9)}}}, {Choose(0)}, false,
       Join({start,
             {Selection("0"), s.Sent(140, 9), "display_response_status 140 9 \"Invalid Sensor Number\"", kErrorNotice,
              "process_abort"}})},
      // An index other than Enable or Disable leaves the branch.
      {"InAbortRefused140GoesOnWithTheBranch", {{"140.0", {Code(9)}}}, {Choose(0), Choose(5), Choose(2)}, true,
       Join({start,
             {Selection("0"), s.Sent(140, 9), "display_response_status 140 9 \"Invalid Sensor Number\"", kErrorNotice,
              "process_abort", s.Assign("tc_resistance_mode_code", 1), s.Write("send_command_trans", 1, 2),
              s.EnableOrDisable("5 (not offered)"), Selection("2")}})},
      {"NewTriggerLevelWithoutReset", {{"206.0", {s.Information()}}, {"207.0", {s.Value(0x81)}}},
       Concat<Answer>({toTriggerLevel, {Choose(1), Choose(2)}}), false,
       Join({start, {Selection("0")}, s.Entry(), s.NewTriggerLevel(), {s.ResetQuestion("1"), Selection("2")}})},
      {"DisableWritesModeZeroThenTellsIt", {}, {Choose(0), Choose(1), Ack(), Choose(2)}, false,
       Join({start, {Selection("0")}, s.Entry(), s.Disable(0), {s.Disabled(), Selection("2")}})},
      {"RefusedDisableIsNotReportedAsDone", {{"205.0", {Code(0), Code(7)}}}, {Choose(0), Choose(1)}, false,
       Join({start, {Selection("0")}, s.Entry(), s.Disable(7), {refused205, kErrorNotice, "process_abort"}})},
      {"InAbortRefusedDisableIsNotReportedAsDone", {{"205.0", {Code(0), Code(7)}}},
       {Choose(0), Choose(1), Choose(2)}, true,
       Join({start, {Selection("0")}, s.Entry(), s.Disable(7),
             {refused205, kErrorNotice, "process_abort", Selection("2")}})},
      {"Refused206EndsBefore207", {{"206.0", {Code(5)}}}, {Choose(0), Choose(0), Choose(0), Enter("3")}, false,
       Join({start, {Selection("0")}, s.Entry(),
             {s.EnableOrDisable("0"), s.ChangeTrigger("0"), s.TriggerLevel("3"), s.Assign("tc_resistance_mode_code", 1),
              s.Write("send_command_trans", 1, 3), s.Sent(206, 5),
              "display_response_status 206 5 \"Too few data bytes received\"", kErrorNotice, "process_abort"}})},
      {"Refused207AfterAGood206EndsBeforeTheReport", {{"206.0", {s.Information()}}, {"207.0", {Code(16)}}},
       {Choose(0), Choose(0), Choose(0), Enter("3")}, false,
       Join({start, {Selection("0")}, s.Entry(),
             {s.EnableOrDisable("0"), s.ChangeTrigger("0"), s.TriggerLevel("3"), s.Assign("tc_resistance_mode_code", 1),
              s.Write("send_command_trans", 1, 3), s.ReadBack(0x81)[0], s.Sent(207, 16),
              "display_response_status 207 16 \"Access restricted\"", kErrorNotice, "process_abort"}})},
      // The report then shows the values held before.
      {"InAbortRefused206GoesOnWith207AndTheReport", {{"206.0", {Code(5)}}, {"207.0", {s.Value(0x81)}}},
       Concat<Answer>({toTriggerLevel, {Choose(1), Choose(2)}}), true,
       Join({start, {Selection("0")}, s.Entry(),
             {s.EnableOrDisable("0"), s.ChangeTrigger("0"), s.TriggerLevel("3"), s.Assign("tc_resistance_mode_code", 1),
              s.Write("send_command_trans", 1, 3), s.Sent(206, 5),
              "display_response_status 206 5 \"Too few data bytes received\"", kErrorNotice, "process_abort",
              s.ReadBack(0x81)[1],
              Shown("The Trigger Level for Sensor 1 is 20.000 Ohms.\\r\\nThe Baseline Value for Sensor 1 is 10.000 "
                    "Ohms.\\r\\nThe real-time Sensor 1 Resistance Value is 13.500 Ohms."),
              s.ResetQuestion("1"), Selection("2")}})},
      // The recalculation is asked for before the first progress message.
      {"BaselineResetReportsTheNewValues", {{"206.0", {s.Information()}}, {"207.0", {s.Value(0x81)}}},
       Concat<Answer>({toTriggerLevel, {Choose(0), Ack(), Choose(2)}}), false,
       Join({start, {Selection("0")}, s.Entry(), s.NewTriggerLevel(), {s.ResetQuestion("0"), s.Sent(208, 0)},
             s.Pass(0x81), s.ReadBack(0x81), {Selection("2")}})},
      {"BaselineNotCalculated", {{"206.0", {s.Information()}}, {"207.0", {s.Value(0x81), s.Value(0x88), s.Value(0x80)}}},
       Concat<Answer>({toTriggerLevel, {Choose(0), Ack(), Choose(2)}}), false,
       Join({start, {Selection("0")}, s.Entry(), s.NewTriggerLevel(), {s.ResetQuestion("0"), s.Sent(208, 0)},
             s.Pass(0x88), s.Pass(0x80), {kBaselineNotCalculated, Selection("2")}})},
      {"Refused208ShowsItsTextAndEnds", {{"206.0", {s.Information()}}, {"207.0", {s.Value(0x81)}}, {"208.0", {Code(10)}}},
       Concat<Answer>({toTriggerLevel, {Choose(0)}}), false,
       Join({start, {Selection("0")}, s.Entry(), s.NewTriggerLevel(),
             {s.ResetQuestion("0"), s.Sent(208, 10),
              "display_response_status 208 10 \"Cannot calculate a thermocouple resistance baseline. Please ensure "
              "active calibrator mode is off.\"",
              kErrorNotice, "process_abort"}})},
      {"Sensor2ThroughTheBaselineReset", {{"206.1", {kTwo.Information()}}, {"207.1", {kTwo.Value(0x81)}}},
       {Choose(1), Choose(0), Choose(0), Enter("3"), Ack(), Choose(0), Ack()}, false,
       Join({start, {Selection("1")}, kTwo.Entry(), kTwo.NewTriggerLevel(), {kTwo.ResetQuestion("0"), kTwo.Sent(208, 0)},
             kTwo.Pass(0x81), kTwo.ReadBack(0x81)})},
      // A cancel at any prompt ends the method there, whatever has been written.
      {"AbortAtTheSelection", {}, {AbortHere()}, false, Join({start, {Selection("abort"), "user aborted"}})},
      {"AbortAtTheTriggerQuestion", {}, {Choose(0), Choose(0), AbortHere()}, false,
       Join({start, {Selection("0")}, s.Entry(), {s.EnableOrDisable("0"), s.ChangeTrigger("abort"), "user aborted"}})},
      {"AbortAtTheTriggerLevel", {}, {Choose(0), Choose(0), Choose(0), AbortHere()}, false,
       Join({start, {Selection("0")}, s.Entry(),
             {s.EnableOrDisable("0"), s.ChangeTrigger("0"),
              "GET_DEV_VAR_VALUE \"Select the Trigger Level for Sensor 1. This will be the resistance at which a "
              "Maintenance Alert is generated.\" tc_resistance_threshold_code_1 -> abort",
              "user aborted"}})},
      {"AbortAtTheReport", {{"206.0", {s.Information()}}, {"207.0", {s.Value(0x81)}}},
       {Choose(0), Choose(0), Choose(0), Enter("3"), AbortHere()}, false,
       Join({start, {Selection("0")}, s.Entry(), AbortedAtLast(s.NewTriggerLevel())})},
      {"AbortAtTheResetQuestion", {{"206.0", {s.Information()}}, {"207.0", {s.Value(0x81)}}},
       Concat<Answer>({toTriggerLevel, {AbortHere()}}), false,
       Join({start, {Selection("0")}, s.Entry(), s.NewTriggerLevel(), {s.ResetQuestion("abort"), "user aborted"}})},
      {"AbortAtTheDisabledNotice", {}, {Choose(0), Choose(1), AbortHere()}, false,
       Join({start, {Selection("0")}, s.Entry(), s.Disable(0), {AbortedAt(s.Disabled()), "user aborted"}})},
  };
}

INSTANTIATE_TEST_SUITE_P(Thermocouple, Configuration, testing::ValuesIn(Cases()), CaseName);

// Types 129 to 143 count as thermocouples, read twice; any other type is refused with mode 0
// and the first trigger level written, and the method ends without another selection.
TEST_F(ConfigTest, OnlyThermocoupleTypesEnterTheBranch) {
  struct Row {
    BranchOf sensor;
    int type;
    bool thermocouple;
  };
  // The values sit on both sides of each limit: 128 and 129 at the lower end, 143 and 144 at the
  // upper. Sensor 2 gets one type outside the range and one within it, to show that its branch
  // makes the same check.
  const Row rows[] = {{kOne, 128, false}, {kOne, 129, true}, {kOne, 143, true}, {kOne, 144, false},
                      {kOne, 0, false},   {kOne, 250, false}, {kTwo, 128, false}, {kTwo, 136, true}};
  for (const auto& row : rows) {
    const auto& s = row.sensor;
    SCOPED_TRACE("sensor " + s.N() + " type " + std::to_string(row.type));
    // The previous row's run has written the mode and perhaps the trigger-level code, and Entry's
    // expected write relies on code 2.
    Hold();
    // A new device drops the reply scripted for the previous row. It has to be replaced before
    // Script is called, or the new reply would be lost.
    device = refhost::Device{};
    // The type under test arrives with the reply to command 140 and replaces the 131 held by the
    // host. The method must therefore judge the type after that command.
    device.Script(s.Key(140), {{0, 0, {{"sensor_" + s.N() + "_type", Variant::UI1(static_cast<std::uint8_t>(row.type))}}, {}}});
    const Lines start = {"method " + kMethod, "send_command 15 -> 0", Selection(s.n == 1 ? "0" : "1")};
    // A cancel at Enable or Disable leaves the diagnostic enabled as the branch wrote it on entry.
    const auto out = Run(kMethod, {Choose(s.n - 1), row.thermocouple ? AbortHere() : Ack()});
    EXPECT_EQ(out.status, platform::S_OK);
    EXPECT_EQ(left, 0U);
    const Lines expected =
        row.thermocouple
            ? Join({start,
                    {s.Sent(140, 0, "sensor_" + s.N() + "_type=" + std::to_string(row.type)),
                     s.Assign("tc_resistance_mode_code", 1), s.Write("send_command_trans", 1, 2),
                     s.EnableOrDisable("abort"), "user aborted"}})
            : Join({start, s.NotThermocouple(row.type)});
    EXPECT_EQ(out.transcript, expected);
    // Reads of a variable leave no trace in the transcript, so they are counted in the host's
    // record of calls. Matching the end of the entry, with the sensor's own number, keeps reads of
    // the other sensor's type out of the count. Two are expected for accepted and refused types
    // alike.
    int reads = 0;
    for (const auto& line : host->Rec().Lines()) reads += line.ends_with(".ivar_value(\"sensor_" + s.N() + "_type\")");
    EXPECT_EQ(reads, 2);
  }
}

TEST_F(ConfigTest, LabelAndHelp) {
  ExpectMethodTexts({{kMethod, "Configure TC Diagnostic",
                      "|en|Set up Thermocouple Degradation Diagnostic to indicate a failing sensor."}});
}

// The ten locals at every hand-over; the answers land in choice to choice3 and keep their values
// from one pass to the next, and the report's ids name the trigger level, the baseline and the
// live resistance.
TEST_F(ConfigTest, HandsOverTheTenLocalsWithTheAnswers) {
  // One reply for each command is enough: only the first pass reads back, as the second pass
  // disables the diagnostic.
  device.Script("206.0", {kOne.Information()});
  device.Script("207.0", {kOne.Value(0x81)});
  // Sensor 1 with a new trigger level and no reset, then sensor 1 disabled, then the exit.
  const auto out = Run(kMethod, {Choose(0), Choose(0), Choose(0), Enter("3"), Ack(), Choose(1), Choose(0), Choose(1),
                                 Ack(), Choose(2)});
  ASSERT_EQ(out.status, platform::S_OK);
  // Selection, Enable or Disable, trigger question, trigger level, report, reset question;
  // selection, Enable or Disable, disabled notice; selection.
  ASSERT_EQ(out.locals.size(), 10U);
  // Turns a snapshot into lines such as "choice:I4=0". For a DISPATCH local only the name and type
  // are compared.
  const auto values = [](const std::vector<refhost::LocalCopy>& locals) {
    Lines seen;
    // The char arrays' contents are the host's.
    for (const auto& l : locals) seen.push_back(l.name + ":" + l.type + (l.type == "DISPATCH" ? "" : "=" + l.value));
    return seen;
  };
  // The ids are looked up in the host instead of being written as numbers, so the test does not
  // depend on how the host numbers its variables. The name must exist, since the result is
  // dereferenced unchecked.
  const auto id = [&](const std::string& name) { return std::to_string(*host->VariableId(name)); };
  const std::string reportIds = id("tc_resistance_threshold_1") + "," + id("tc_resistance_baseline_1") + "," +
                                id("tc_resistance_value_1");
  // Only the ids and the four choices vary between the snapshots compared; select, step and slen1
  // are expected to stay 0.
  const auto expected = [](const std::string& ids, int c, int c1, int c2, int c3) {
    return Lines{"select:I4=0", "step:I4=0", "ids:ARRAY I4=" + ids, "status:DISPATCH", "disp_string1:DISPATCH",
                 "choice:I4=" + std::to_string(c), "choice1:I4=" + std::to_string(c1),
                 "choice2:I4=" + std::to_string(c2), "choice3:I4=" + std::to_string(c3), "slen1:I4=0"};
  };
  // At the first selection nothing has been answered or filled in yet.
  EXPECT_EQ(values(out.locals[0]), expected("0,0,0", 0, 0, 0, 0));
  // At the report the ids are set. The choices are still 0 because sensor 1, Enable and Yes all
  // have index 0.
  EXPECT_EQ(values(out.locals[4]), expected(reportIds, 0, 0, 0, 0));
  // Back at the selection, choice3 holds the 1 that declined the reset, and the ids of the report
  // are still there.
  EXPECT_EQ(values(out.locals[6]), expected(reportIds, 0, 0, 0, 1));
  // At the disabled notice choice1 has become 1 for Disable, while choice3 keeps its 1 from the
  // first pass.
  EXPECT_EQ(values(out.locals[8]), expected(reportIds, 0, 1, 0, 1));
}

TEST_F(ConfigTest, FailingAnyCallOfARunEndsItWithThatStatus) {
  // Sensor 1: a new trigger level, a baseline reset after two polls, then the exit.
  const std::vector<Answer> script = {Choose(0), Choose(0), Choose(0), Enter("3"), Ack(), Choose(0), Ack(), Choose(2)};
  // The lambda restores the starting state, because a run uses up replies and changes the held
  // values. Without it a later run could take another path and meet other calls.
  FailEachCallOf(kMethod, script, false, {}, platform::S_OK, [&] {
    device = refhost::Device{};
    device.Script("206.0", {kOne.Information()});
    // The first status belongs to the report, 0x88 makes the first poll continue and 0x81 ends the
    // second. The last reply also has to serve the read-back that follows.
    device.Script("207.0", {kOne.Value(0x81), kOne.Value(0x88), kOne.Value(0x81)});
    Hold();
  });
}

}  // namespace thermocouple_configuration_test
