// The sensor configuration wizard run against a scripted user and device, judged by what the host
// saw: prompts, commands with the values they carry, response texts, save_values and the locals.
#include <gtest/gtest.h>

#include <algorithm>
#include <charconv>
#include <cstdio>
#include <limits>
#include <string>
#include <vector>

#include "tests/support/method_lines.h"
#include "tests/support/scripted_runs.h"

namespace sensor_wizard_test {

using namespace testing_support;
using platform::Variant;

// The transcripts below spell this name out again in their "method" lines, so a rename has to
// reach kStart and the literal lines of the abort tests as well as this constant.
constexpr std::string_view kMethod = "METHOD_change_sensor_type_conn";

// Nine significant digits in exponent form, as the coefficient prompts print them: 0 gives
// "0.00000000E+00". The single is widened to double first, so the digits are those of the stored
// single and not of the decimal literal it came from. D() further down prints the shortest form
// instead and is used for assignments and commands.
std::string E8(float value) {
  char text[40];
  std::snprintf(text, sizeof text, "%.8E", static_cast<double>(value));
  return text;
}
// Defined before kStart because constants in one source file are initialised in the order of their
// definitions, and kStart copies this string.
const std::string kWarning =
    Shown("Warning - Device should be removed from automatic control. This will affect sensor calibration.");
// The opening of a run on a device that is not write protected. The method line has to stay at
// index 0: FrameRuns takes kStart[0] alone for the protected device, whose command 15 line reads
// differently.
const Lines kStart = {"method METHOD_change_sensor_type_conn", "send_command 15 -> 0", kWarning};
// Builds the transcript line of the main menu, with r as the answer the way the transcript writes
// it: "5" for an index on offer, "9 (not offered)" for one outside the list, "abort" when the user
// leaves. Indices count from 0, so Choose(0) is Sensor 1, Choose(3) the display, Choose(4) the
// advanced options and Choose(5) Exit.
std::string Menu(const std::string& r) {
  return Select("Please choose an option:",
                "Configure Sensor 1|Configure Sensor 2|Configure Both Sensors the Same|Display Sensor Configurations|"
                "Set Advanced Sensor Options|Exit",
                r);
}
// The lines from choosing Exit to the end of the run. Five of them are commands (146.0, 146.1,
// 142.0, 142.1 and 14), and AdvancedOptionsFromTheMenu cuts exactly five off its list, so a change
// in the number of commands here has to be carried over there.
const Lines kExit = {Menu("5"),
                     "send_command_trans 146.0 [0] -> 0",
                     "send_command_trans 146.1 [1] -> 0",
                     "send_command_trans 142.0 [0, sensor_1_upper_lower_trim_units=32] -> 0",
                     "send_command_trans 142.1 [1, sensor_2_upper_lower_trim_units=32] -> 0",
                     "send_command 14 -> 0",
                     kLoopNotice,
                     "process_abort"};
// Picks Exit and acknowledges the loop notice. Tests append this to their own answers to bring a
// run that is still at the menu to its end.
const std::vector<Answer> kExitAnswers = {Choose(5), Ack()};

// R0, A, B, C entered, and their confirmation acknowledged.
const std::vector<Answer> kAbcEntered = {Enter("100"), Enter("0.0039083"), Enter("-5.775e-07"), Enter("-4.183e-12"),
                                         Ack()};
// The confirmation of that set among a run's prompts, checked against the conversion as written:
// each result in double from the singles, stored as a single. The prompts' end when missing.
std::vector<std::string>::const_iterator AbcConfirmationIn(const std::vector<std::string>& prompts) {
  // rfind with position 0 matches at the start of the line and nowhere else. The displays of the
  // present coefficients also contain "R0=", but after a title, so they are not taken for the
  // confirmation.
  const auto at = std::find_if(prompts.begin(), prompts.end(),
                               [](const std::string& p) { return p.rfind("ACKNOWLEDGE \"R0=", 0) == 0; });
  // Without a confirmation there is nothing to compare, and the end iterator goes back unchecked.
  // Callers therefore assert that the result is not the end before they read the prompt after it.
  if (at == prompts.end()) return at;
  // Singles, with the same decimals as kAbcEntered. Doubles here would differ from what the host
  // stores and would change the last digits of the text compared below.
  const float a = 0.0039083F, b = -5.775e-07F, c = -4.183e-12F;
  // The factor 100.0 is a double, so the sum is formed in double and rounded once. With the
  // numbers above: 100 * -5.775e-07 + 0.0039083 = 0.00385055.
  const auto alpha = static_cast<float>(100.0 * b + a);
  // Divides by alpha after its rounding to a single, so alpha has to be finished first. Here
  // -5.775e-07 / 0.00385055 * -10000 is about 1.49979, and beta on the next line comes to about
  // 0.108634 in the same way.
  const auto delta = static_cast<float>((b / static_cast<double>(alpha)) * -10000.0);
  const auto beta = static_cast<float>(-100000000.0 * (c / static_cast<double>(alpha)));
  // An EXPECT and not an ASSERT, because a fatal assertion needs a function returning void. On a
  // mismatch the caller still gets the iterator and can go on checking the prompts that follow.
  EXPECT_EQ(*at, Shown("R0=100.000\\r\\nA=" + E8(a) + "\\r\\nB=" + E8(b) + "\\r\\nC=" + E8(c) +
                       "\\r\\n\\r\\nComputed values are:\\r\\n\\r\\nAlpha=" + E8(alpha) + "\\r\\nBeta=" + E8(beta) +
                       "\\r\\nDelta=" + E8(delta)));
  return at;
}

// The host's sensors before a run: types, connections, calibration modes and the mapping; the
// four codes of command 33 as it read them last.
using Sensors = setups::WizardSensors;
// Rows below fill Sensors by position: type and connection of sensor 1, type and connection of
// sensor 2, then the calibration modes of sensors 1 and 2. {3, 3, 5, 3, 0, 1} is thus a sensor 2
// of type 5 on 3 wires with calibration mode 1. Left at its defaults it describes the types 3 and
// 5, both on 3 wires, which is why refused writes below put back exactly these values.
Values HostValues(const Sensors& s) { return setups::SensorWizardValues(s); }

// Fixture for the runs of the wizard. A test describes the sensors, the user's answers and the
// device's replies; RunWizard loads them into the shared host and device and plays the method;
// Commands and Prompts then cut the resulting transcript down to one kind of line. The checks that
// left is 0 catch a run that stopped earlier than its answers foresee.
class SensorWizard : public ScriptedMethodTest {
 protected:
  // Prepares host and device from nothing on each call, so that one test can play many rows on the
  // same fixture. The values in extra are laid over those of the sensors and win where both name
  // the same variable, which is how a test plants a single odd value.
  RunOutcome RunWizard(const Sensors& sensors, std::vector<Answer> answers, Replies replies = {}, Values extra = {},
                       bool inAbort = false) {
    SetValues(With(HostValues(sensors), extra));
    // A new device for each run. Without it the replies scripted for one row of a table would
    // still be in place for the next.
    device = refhost::Device{};
    // Replies are keyed by command, with or without its transaction: the rows that script "141"
    // see their code on 141.0, while "174.1" leaves 174.0 alone.
    for (const auto& [command, r] : replies) device.Script(command, r);
    return Run(kMethod, std::move(answers), inAbort);
  }
  // The commands, response texts and save_values of the last run, in order.
  // The commands after command 15, the response texts and save_values of the last run, in order.
  static Lines Commands(const RunOutcome& out) {
    // The entry "send" also takes in the lines of send_command, send_trans and send_command_trans,
    // so their relative order in the run is kept.
    Lines lines = Only(out.transcript, {"send", "display_response_status", "save_values"});
    // Removes the opening command 15 when it stands first and reads exactly like this. The answer
    // of a write-protected device carries an extra field and stays in the list. The test for empty
    // comes first because front() on an empty vector is undefined.
    if (!lines.empty() && lines.front() == "send_command 15 -> 0") lines.erase(lines.begin());
    return lines;
  }
  // The prompts of the last run.
  static Lines Prompts(const RunOutcome& out) {
    // Pauses count as prompts here, while assignments and commands drop out. Tests that use a
    // fixed index rely on that: in a pass for a special sensor 1 the list runs warning, menu, type
    // entry, pause, coefficient display, which puts the display at index 4.
    return Only(out.transcript, {"ACKNOWLEDGE", "DELAY", "GET_DEV_VAR_VALUE", "SELECT_FROM_LIST"});
  }
};

// ---- Frame ---------------------------------------------------------------------------------

const Replies kProtected = {{"15", {Reply(0, kWriteProtect)}}};
// The command itself succeeds with code 0, and the protection is reported in a value of the reply.
// The wizard therefore has to look at that value and not just at the response code.
const std::string kProtectedRead = "send_command 15 -> 0 [write_protect=1]";

// How a run begins and ends, apart from what the menu choices do. The transcript is compared as a
// whole, so one line too many fails as surely as one too few.
TEST_F(SensorWizard, FrameRuns) {
  struct Row {
    const char* name;
    std::vector<Answer> answers;
    Replies replies;
    bool inAbort;
    Lines transcript;
  };
  // Each Ack() belongs to one message. The protected device outside an abort method needs one, for
  // the notice that ends the run. As an abort method the run needs two before the menu, since the
  // warning follows the notice.
  const Row rows[] = {
      {"WriteProtected", {Ack()}, kProtected, false,
       {kStart[0], kProtectedRead, kWriteProtectedNotice, "process_abort"}},
      {"ExitAtOnce", Concat<Answer>({{Ack()}, kExitAnswers}), {}, false, Join({kStart, kExit})},
      // An index outside the menu does nothing; the warning is not shown again.
      {"OtherIndexShowsTheMenuAgain", Concat<Answer>({{Ack(), Choose(9), Choose(-1)}, kExitAnswers}), {}, false,
       Join({kStart, {Menu("9 (not offered)"), Menu("-1 (not offered)")}, kExit})},
      // As an abort method nothing ends at process_abort: the menu follows, and Exit ends at the join.
      {"InAbortGoesOnPastWriteProtection", Concat<Answer>({{Ack(), Ack()}, kExitAnswers}), kProtected, true,
       Join({{kStart[0], kProtectedRead, kWriteProtectedNotice, "process_abort", kWarning}, kExit})},
      {"AbortAtTheMenu", {Ack(), AbortHere()}, {}, false, Join({kStart, {Menu("abort"), "user aborted"}})},
  };
  // The sensors stay at their defaults in all rows, as none of these paths depends on them.
  for (const auto& row : rows) {
    SCOPED_TRACE(row.name);
    const auto out = RunWizard({}, row.answers, row.replies, {}, row.inAbort);
    // An abort is not an error status: the rows that end at process_abort and the one where the
    // user leaves at the menu report S_OK too, so the transcript is what tells the endings apart.
    EXPECT_EQ(out.status, platform::S_OK);
    EXPECT_EQ(out.transcript, row.transcript);
    EXPECT_EQ(left, 0U);
  }
}

// Looks at the attribute calls of the method without playing a run. Label and help carry the same
// text, so their order shows only in the names of the two calls.
TEST_F(SensorWizard, AttributesLabelThenHelp) {
  ExpectAttributeCalls(
      {{std::string(kMethod), {"SetLabel(\"|en|Configure Sensor(s)\")", "SetHelp(\"|en|Configure Sensor(s)\")"}}});
}

// Every hand-over holds the 37 locals in one order; those no step writes stay 0.
TEST_F(SensorWizard, LocalsHandedOverInOrder) {
  // Shows the display once, picks an index the menu does not have and then leaves, so that locals
  // are handed over at several prompts and the menu choice is overwritten twice, from 3 to 9 to 5.
  const auto out = RunWizard({}, Concat<Answer>({{Ack(), Choose(3), Ack(), Choose(9)}, kExitAnswers}));
  // Fatal, because the loop below reads the last hand-over and needs a run that got that far.
  ASSERT_EQ(out.status, platform::S_OK);
  // Name and type of each local in the order the method hands them over. The order is irregular
  // and has to stay so: sensor_2_connection comes before sensor_1_connection, and alpha, delta,
  // beta stand beside alpha_1, beta_1, delta_1. Sorting the list would break the comparison.
  const Lines names = {"status:DISPATCH", "var_id:ARRAY I4", "which_sensor:I4", "which_dev_var:I4", "option_choice:I4",
                       "orig_snsr:I4", "orig_snsr2:I4", "advance_choice:I4", "orig_conn:I4", "calvandu_type:I4",
                       "set_sensor_connection_again:I4", "sensor_1_calibration_mode:I4",
                       "sensor_2_calibration_mode:I4", "sensor_2_connection:I4", "sensor_1_connection:I4", "A:R4",
                       "B:R4", "C:R4", "R0:R4", "A_1:R4", "A_2:R4", "B_1:R4", "B_2:R4", "C_1:R4", "C_2:R4",
                       "alpha:R4", "delta:R4", "beta:R4", "alpha_1:R4", "beta_1:R4", "delta_1:R4", "alpha_2:R4",
                       "beta_2:R4", "delta_2:R4", "need2wire:I4", "cvd_var_id:ARRAY I4", "sen_name:I4"};
  ExpectHandOvers(out, names);
  // The last hand-over shows what the locals hold at the end of the run.
  for (const auto& local : out.locals.back()) {
    // Picks six locals: the two compared by name, both calibration modes and both connections. The
    // search for "_connection" matches set_sensor_connection_again a second time, which does no
    // harm.
    if (local.name == "set_sensor_connection_again" || local.name == "sen_name" ||
        local.name.find("calibration_mode") != std::string::npos || local.name.find("_connection") != std::string::npos) {
      // The host variables sensor_1_connection and sensor_2_connection hold 3 in this run, while
      // the locals of the same names stay 0. Taking the one for the other would show up here.
      EXPECT_EQ(local.value, "0") << local.name;
    }
    // Exit is index 5, the last of the three choices made in this run.
    if (local.name == "option_choice") {
      EXPECT_EQ(local.value, "5");
    }
  }
}

// ---- One sensor: type, connection, coefficients, advanced options ---------------------------

const std::string kRead33 =
    "send_command 33 [device_variable_code_1=2, device_variable_code_2=3, device_variable_code_3=1, "
    "device_variable_code_4=250] -> 0";

// Asked when the sensor gets no 2-wire offset: any type here on 3 wires, and thermocouple,
// millivolt and Not Used settings. The text is compared letter by letter, so the missing blank in
// "units,damping" belongs to it.
const std::string kShortQuestion =
    "Do you want to set advanced sensor options like units,damping and transient filter, or finish sensor setup?";
// Asked for a resistance or special sensor on 2 wires. Which of the two questions appears depends
// on the type and connection the host holds after the write, so a refused write can change it back
// to the short one.
const std::string kLongQuestion =
    "Do you want to set advanced sensor options like units, damping, 2 wire RTD offset and transient filter, or "
    "finish sensor setup?";
// The transcript line of either question. Index 0 goes on to the advanced options, index 1
// finishes the pass.
std::string Question(const std::string& prompt, const std::string& r) {
  return Select(prompt, "Set Advanced Sensor Options|Finish Sensor Setup", r);
}
// Appears when the calibration mode of the sensor is 1 and its former type was not 250.
// ConnectionPaths has a row for each way of not meeting that: mode 0 with type 3, and mode 1 with
// type 250.
const std::string kTrimLoss = Shown("User trim information will be lost if you continue.");
// Command 141 sent with send_trans, the form whose response code the wizard goes on to examine.
// The transaction t counts from 0 and the variable names from 1: Configuration(0, 129, 2, 0) gives
// "send_trans 141.0 [0, sensor_1_type=129, sensor_1_connection=2] -> 0". Writes of 141 that go out
// with send_command_trans are spelled out where they are expected.
std::string Configuration(int t, int type, int conn, int code) {
  const std::string n = std::to_string(t + 1);
  return "send_trans 141." + std::to_string(t) + " [" + std::to_string(t) + ", sensor_" + n + "_type=" +
         std::to_string(type) + ", sensor_" + n + "_connection=" + std::to_string(conn) + "] -> " +
         std::to_string(code);
}
// Command 142 for one sensor, again with t counting from 0 and the name from 1. A pass sends it
// straight after the type entry, and the Exit path sends it for both sensors.
std::string Trim(int t) {
  return "send_command_trans 142." + std::to_string(t) + " [" + std::to_string(t) + ", sensor_" + std::to_string(t + 1) +
         "_upper_lower_trim_units=32] -> 0";
}
// The read that opens the pass of a sensor. The pass of sensor 2 and the one for both sensors send
// it for transaction 0 and then for transaction 1.
std::string Read140(int t) { return "send_command_trans 140." + std::to_string(t) + " [" + std::to_string(t) + "] -> 0"; }

// The Not Used guards, in their order; a refusal puts the type back and is the end of the run.
TEST_F(SensorWizard, NotUsedGuards) {
  const std::string hotBackup =
      "Hot Backup is Enabled. Must disable Hot Backup prior to setting sensor type to Not Used.";
  const std::string drift = "Drift Alert is Enabled. Must disable Drift Alert prior to setting sensor type to Not Used.";
  // An empty refusal means that the type is accepted, and it decides both the answers supplied and
  // the checks made further down.
  struct Row {
    const char* name;
    int sensor;  // 1 or 2
    int primary, suspend, driftMode;
    std::string refusal;  // empty: accepted
  };
  // As the refusals show, a primary of 0 is Differential, 2 sensor 1, 3 sensor 2, 4 Average and 5
  // First Good, while 1 blocks neither sensor. A drift mode of 0 or 1 counts as enabled and 2 does
  // not. Rows for one guard keep the others quiet: the drift rows use primary 1, and the mapping
  // rows use drift mode 2.
  const Row rows[] = {
      {"HotBackupFirstGood", 1, 5, 2, 2, hotBackup},
      {"HotBackupSuspendOneCounts", 1, 5, 1, 2, hotBackup},
      {"AverageWithoutSuspension", 1, 4, 0, 2, "PV is Average. Must re-map prior to setting sensor type to Not Used."},
      {"DriftWarning", 1, 1, 0, 0, drift},
      {"DriftAlarm", 1, 1, 0, 1, drift},
      {"Differential", 1, 0, 0, 2, "PV is Differential.Must re-map prior to setting sensor type to Not Used."},
      {"OwnSensor1", 1, 2, 0, 2, "This sensor is PV. Must re-map prior to setting Sensor type to Not Used."},
      {"OwnSensor2", 2, 3, 0, 2, "This sensor is PV. Must re-map prior to setting Sensor type to Not Used."},
      {"Sensor1IsPvForSensor2", 2, 2, 0, 2, ""},
      {"Terminal", 1, 1, 0, 2, ""},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.name);
    // The same number serves as menu index and as transaction, since the menu lists Sensor 1 at
    // index 0 and Sensor 2 at index 1.
    const int t = row.sensor - 1;
    Sensors sensors;
    sensors.primary = row.primary;
    sensors.suspend = row.suspend;
    sensors.drift = row.driftMode;
    std::vector<Answer> answers = {Ack(), Choose(t), Enter("250")};
    // An accepted type needs an acknowledgement of the connection message, the choice to finish
    // and the way out through the menu. A refusal needs one acknowledgement and nothing more,
    // because the run is over after it.
    if (row.refusal.empty()) answers = Concat<Answer>({answers, {Ack(), Choose(1)}, kExitAnswers});
    else answers.push_back(Ack());
    const auto out = RunWizard(sensors, answers);
    EXPECT_EQ(out.status, platform::S_OK);
    EXPECT_EQ(left, 0U);
    const std::string n = std::to_string(row.sensor);
    // Choosing sensor 2 reads sensor 1 first, so its list starts with both reads.
    Lines commands = t == 0 ? Lines{Read140(0)} : Lines{Read140(0), Read140(1)};
    commands.insert(commands.end(), {"send_command 50 -> 0", "send_command 160 -> 0"});
    // This guard is decided after commands 50 and 160 alone, so the list is complete without 196.
    if (row.refusal == hotBackup) {
      EXPECT_EQ(Commands(out), commands) << "no command 196";
    } else {
      // The field is sensor1_digital_units for both sensors, also in the rows that set up sensor
      // 2.
      commands.push_back("send_command 196 [sensor1_digital_units=32] -> 0");
    }
    if (!row.refusal.empty()) {
      if (row.refusal != hotBackup) {
        EXPECT_EQ(Commands(out), commands);
      }
      // Guards the access to the last line but one.
      ASSERT_GE(out.transcript.size(), 2U);
      // The type entered was already in the host, so a refusal has to write the former one back: 3
      // for sensor 1 and 5 for sensor 2, the defaults of Sensors. It happens before the message is
      // shown.
      EXPECT_EQ(out.transcript[out.transcript.size() - 2], "iassign sensor_" + n + "_type = " +
                                                               std::to_string(t == 0 ? 3 : 5));
      EXPECT_EQ(out.transcript.back(), Shown(row.refusal)) << "the end of the run: no abort, no menu";
    } else {
      // Not Used is written as 250 for the type and for the connection alike.
      commands.push_back(Configuration(t, 250, 250, 0));
      commands.push_back("save_values");
      Lines seen = Commands(out);
      ASSERT_GE(seen.size(), commands.size());
      // The commands of the Exit path follow those of the pass and are cut off before the
      // comparison. The assertion above comes first because resize would otherwise pad a short
      // list with empty strings.
      seen.resize(commands.size());
      EXPECT_EQ(seen, commands);
      const Lines prompts = Prompts(out);
      EXPECT_NE(std::find(prompts.begin(), prompts.end(), Shown("Sensor connection set to Not Used.")), prompts.end());
      EXPECT_NE(std::find(prompts.begin(), prompts.end(), Question(kShortQuestion, "1")), prompts.end());
    }
  }
}

// A refused Not Used write: its text instead of the success message, and the host back where the
// device is.
TEST_F(SensorWizard, RefusedNotUsedWriteRestoresTheSensor) {
  const auto out = RunWizard({}, Concat<Answer>({{Ack(), Choose(0), Enter("250"), Choose(1)}, kExitAnswers}),
                             {{"141", {Code(11)}}});
  EXPECT_EQ(out.status, platform::S_OK);
  // Connection and type are both put back, the connection first. The device still has type 3 on 3
  // wires, and the host would otherwise keep showing 250.
  const Lines expected = {Configuration(0, 250, 250, 11),
                          "display_response_status 141 11 \"Cannot change sensor to 'Not Used' when it set to PV, or "
                          "PV is set to First Good, Average or Differential temperatures. You also need to ensure Hot "
                          "Backup and Sensor Drift are disabled.\"",
                          "iassign sensor_1_connection = 3", "iassign sensor_1_type = 3", Question(kShortQuestion, "1"),
                          "save_values"};
  // Only the stretch from the refused write to save_values is compared. What comes before it is
  // the subject of NotUsedGuards.
  const auto at = std::find(out.transcript.begin(), out.transcript.end(), expected[0]);
  ASSERT_NE(at, out.transcript.end());
  EXPECT_EQ(Lines(at, at + static_cast<long>(expected.size())), expected);
}

// The connection paths: forced 2 wire for 128 to 143, the user's choice for the others.
TEST_F(SensorWizard, ConnectionPaths) {
  struct Row {
    const char* name;
    int mode1;
    int orig;  // the type the device reports
    std::string type;
    std::vector<Answer> answers;  // after the type entry
    Replies replies;
    Lines expected;  // from the type entry on
  };
  const std::string type129 = Entry("Select Sensor Type:", "sensor_1_type", "129");
  // The user's entry goes into a proxy variable and is copied to sensor_1_connection in a separate
  // step. The rows therefore expect an entry line and a vassign line.
  const std::string connection = "GET_DEV_VAR_VALUE \"Select Sensor Connection:\" sensor_1_connection_proxy = ";
  // The question at the end of a row follows from what the host holds by then. Type 1 on 2 wires
  // refused with code 12 falls back to 3 wires and gets the short question; the same entry
  // answered with code 8 stays on 2 wires and gets the long one. In both put-back rows the
  // connection is restored before the type.
  const Row rows[] = {
      {"ThermocoupleWithUserTrim", 1, 3, "129", {Ack(), Ack(), Choose(1)}, {},
       {type129, Trim(0), kPause, kTrimLoss, "iassign sensor_1_connection = 2", Configuration(0, 129, 2, 0),
        Shown("Sensor connection set to 2 wire."), Question(kShortQuestion, "1"), "save_values"}},
      {"MillivoltsNotUsedBefore", 1, 250, "128", {Ack(), Choose(1)}, {},
       {Entry("Select Sensor Type:", "sensor_1_type", "128"), Trim(0), kPause, "iassign sensor_1_connection = 2",
        Configuration(0, 128, 2, 0), Shown("Sensor connection set to 2 wire."), Question(kShortQuestion, "1"),
        "save_values"}},
      {"ForcedWriteRefused", 0, 3, "129", {Choose(1)}, {{"141", {Code(7)}}},
       {type129, Trim(0), kPause, "iassign sensor_1_connection = 2", Configuration(0, 129, 2, 7),
        "display_response_status 141 7 \"In write protect mode\"", "iassign sensor_1_connection = 3",
        "iassign sensor_1_type = 3", Question(kShortQuestion, "1"), "save_values"}},
      {"TwoWireChosen", 1, 3, "3", {Ack(), Enter("2"), Choose(1)}, {},
       {Entry("Select Sensor Type:", "sensor_1_type", "3"), Trim(0), kTrimLoss, connection + "2",
        "vassign sensor_1_connection = 2 from sensor_1_connection_proxy", Configuration(0, 3, 2, 0),
        Question(kLongQuestion, "1"), "save_values"}},
      {"ThreeWireChosen", 0, 3, "3", {Enter("3"), Choose(1)}, {},
       {Entry("Select Sensor Type:", "sensor_1_type", "3"), Trim(0), connection + "3",
        "vassign sensor_1_connection = 3 from sensor_1_connection_proxy", Configuration(0, 3, 3, 0),
        Question(kShortQuestion, "1"), "save_values"}},
      // A refused write: the host gets the device's type and connection back.
      {"ChosenWriteRefused", 0, 3, "1", {Enter("2"), Choose(1)}, {{"141", {Code(12)}}},
       {Entry("Select Sensor Type:", "sensor_1_type", "1"), Trim(0), connection + "2",
        "vassign sensor_1_connection = 2 from sensor_1_connection_proxy", Configuration(0, 1, 2, 12),
        "display_response_status 141 12 \"Invalid sensor connection code\"", "iassign sensor_1_connection = 3",
        "iassign sensor_1_type = 3", Question(kShortQuestion, "1"), "save_values"}},
      // The warning 8: the device took the connection, which stays.
      {"WarningKeepsTheChosenConnection", 0, 3, "1", {Enter("2"), Choose(1)}, {{"141", {Code(8)}}},
       {Entry("Select Sensor Type:", "sensor_1_type", "1"), Trim(0), connection + "2",
        "vassign sensor_1_connection = 2 from sensor_1_connection_proxy", Configuration(0, 1, 2, 8),
        "display_response_status 141 8 \"Unit, 4 & 20 mA set to new sensor limits\"", Question(kLongQuestion, "1"),
        "save_values"}},
  };
  // mode1 and orig are set by name here and everything else keeps its default, so the device's own
  // connection is 3 in all rows.
  for (const auto& row : rows) {
    SCOPED_TRACE(row.name);
    Sensors sensors;
    sensors.type1 = row.orig;
    sensors.mode1 = row.mode1;
    // Warning, menu and type are the same for all rows. The row's answers cover the rest of the
    // pass, and the Exit answers close the run.
    const auto out = RunWizard(
        sensors, Concat<Answer>({{Ack(), Choose(0), Enter(row.type)}, row.answers, kExitAnswers}), row.replies);
    EXPECT_EQ(out.status, platform::S_OK);
    EXPECT_EQ(left, 0U);
    // Choosing sensor 1 sets the device variable code to 2 before the read. Sensor 2 uses code 3
    // in the same role.
    const Lines start = {Menu("0"), "iassign device_variable_code = 2", Read140(0)};
    EXPECT_EQ(out.transcript, Join({kStart, start, row.expected, kExit}));
  }
}

// The special sensor: the present coefficients shown, the A, B, C set entered and converted, the
// set written before the connection is asked.
TEST_F(SensorWizard, CoefficientsEnteredInTheAbcForm) {
  // All coefficients but R0 are 0, which makes alpha 0 as well, and alpha is the divisor for beta
  // and delta.
  const Replies replies = {{"174.0", {Reply(0, {{"sensor_1_special_snsr_coeff_r0", Single(100.0F)},
                                                {"sensor_1_special_snsr_coeff_a", Single(0.0F)},
                                                {"sensor_1_special_snsr_coeff_b", Single(0.0F)},
                                                {"sensor_1_special_snsr_coeff_c", Single(0.0F)}})}}};
  // Two Ack() follow the type because the coefficients are shown in two displays, one for each
  // form. Choose(0) then takes the R0, A, B, C form, kAbcEntered supplies its values, and the
  // connection and the final question come last.
  const auto out = RunWizard(
      {}, Concat<Answer>({{Ack(), Choose(0), Enter("8"), Ack(), Ack(), Choose(0)}, kAbcEntered, {Enter("3"), Choose(1)}, kExitAnswers}),
      replies);
  EXPECT_EQ(out.status, platform::S_OK);
  EXPECT_EQ(left, 0U);
  const Lines commands = Commands(out);
  // The type is written with connection 3, the value the host already holds, since the user has
  // not been asked for one yet.
  const Lines expected = {Read140(0), Trim(0), "send_command_trans 141.0 [0, sensor_1_type=8, sensor_1_connection=3] -> 0"};
  ASSERT_GE(commands.size(), 3U);
  EXPECT_EQ(Lines(commands.begin(), commands.begin() + 3), expected);
  // Index 4 is the first coefficient display, after the warning, the menu, the type entry and the
  // pause.
  const Lines prompts = Prompts(out);
  // An alpha of 0 from the device shows zeros, with no failure.
  EXPECT_EQ(prompts[4], Shown("The Callendar-Van Dusen coefficients for Sensor 1 are:\\r\\n\\r\\n Alpha, Beta, Delta "
                              "Values:\\r\\nR0=100.000\\r\\nAlpha=0.00000000E+00\\r\\nbeta=0.00000000E+00\\r\\n"
                              "Delta=0.00000000E+00"));
  const auto at = AbcConfirmationIn(prompts);
  ASSERT_NE(at, prompts.end());
  // The message comes directly after the confirmation, so the set has been sent to the device by
  // the time of this prompt.
  EXPECT_EQ(*(at + 1), "DELAY 2 \"CVD Coefficients for Sensor 1 are set\"");
}

// Goes through the advanced options with a value turned down at the damping and the offset steps.
// A damping of 0.4 is asked again and 32 is sent; offsets of 100.5 and -0.1 are asked again and
// 100 is sent. The two Ack() after the new unit 33 answer prompts that do not come up in runs
// which keep unit 32.
TEST_F(SensorWizard, AdvancedOptionsLongestPath) {
  const auto out =
      RunWizard({}, Concat<Answer>({{Ack(), Choose(0), Enter("3"), Enter("2"), Choose(0), Enter("33"), Ack(), Ack(),
                                     Enter("0.4"), Enter("32"), Ack(), Enter("100.5"), Enter("-0.1"), Enter("100")},
                                    kExitAnswers}),
                {{"55", {Code(4)}}});
  EXPECT_EQ(out.status, platform::S_OK);
  EXPECT_EQ(left, 0U);
  // A refused command 55 shows its text and the step goes on to 187. Command 136.0 stands here
  // twice: a pass sends it once even when no offset follows, as the runs on 3 wires show, and the
  // offset step sends its own before the entry.
  const Lines expected = {
      Read140(0), Trim(0), Configuration(0, 3, 2, 0), kRead33,
      "send 53 [device_variable_code=2, sensor1_digital_units=33] -> 0",
      "send 55 [device_variable_code=2, sensor1_damping_value=32] -> 4", "display_response_status 55 4 \"Value was too low\"",
      "send_command 187 [output_response_mode=1] -> 0", "send_command_trans 136.0 [0] -> 0",
      "send_command_trans 136.0 [0] -> 0", "send_command_trans 137.0 [0, sensor_1_two_wire_offset=100] -> 0",
      "save_values"};
  const Lines commands = Commands(out);
  // Ensures that the range taken on the next line lies within the list.
  ASSERT_GE(commands.size(), expected.size());
  EXPECT_EQ(Lines(commands.begin(), commands.begin() + static_cast<long>(expected.size())), expected);
  const Lines prompts = Prompts(out);
  // 0.4 falls between the two allowed settings, 0 and the range from 0.5 to 32, so the message
  // comes once and the second entry, 32, passes at the upper limit.
  const std::string invalid =
      "DELAY 3 \"Invalid Sensor Damping value!\\r\\nThe valid Sensor Damping range is 0.5 to 32 seconds or 0 to "
      "disable damping.\"";
  EXPECT_EQ(std::count(prompts.begin(), prompts.end(), invalid), 1);
  // Three entries for the offset: two turned down and the one accepted.
  EXPECT_EQ(std::count_if(prompts.begin(), prompts.end(),
                          [](const std::string& p) { return p.find("sensor_1_two_wire_offset") != std::string::npos; }),
            3);
}

// The damping prompt of either sensor. The text is the same for both and the variable tells them
// apart; "1 kept" as the value means that the user left the host's 1 unchanged.
std::string Damping(const std::string& variable, const std::string& value) {
  return Entry("Sensor Damping:\\r\\n\\r\\nNote - Allowable damping values are 0 seconds, 0.5 to 32 seconds for a "
               "single sensor configuration, and 1 to 32 seconds for a dual sensor input configuration. A damping "
               "value of 0 will turn off PV damping.",
               variable, value);
}
// The filter step with its present value kept. Command 187 after it accordingly carries
// output_response_mode=1.
const std::string kFilterKept = Entry(
    "Select the transient filter for the sensor.\\r\\nThe transient filter will prevent fast changes in the input "
    "from being reported immediately in the sensor output.\\r\\n\\r\\nThe transient filter can be Disabled or Enabled "
    "here.",
    "output_response_mode", "1 kept");

// Sensor 2: refused beside a 4-wire sensor 1; otherwise the pass of sensor 1 on its own items, with
// its pauses where they fall differently.
TEST_F(SensorWizard, Sensor2Passes) {
  struct Row {
    const char* name;
    Sensors sensors;
    std::vector<Answer> answers;  // after the menu choice
    Lines expected;               // from the menu choice to the end of the pass
  };
  // Assigned again before each of the steps for units, damping and filter, so it occurs several
  // times in one pass.
  const std::string code3 = "iassign device_variable_code = 3";
  // Transaction 0 is read first because the connection of sensor 1 decides whether sensor 2 may be
  // configured at all. The row with the 4-wire sensor 1 stops after that read: no code 3, no read
  // of transaction 1 and no save_values.
  const Lines start = {Menu("1"), Read140(0), code3, Read140(1)};
  const std::string type = "GET_DEV_VAR_VALUE \"Select Sensor Type:\" sensor_2_type = ";
  const std::string connection = "GET_DEV_VAR_VALUE \"Select Sensor Connection:\" sensor_2_connection_proxy = ";
  const std::string copy = "vassign sensor_2_connection = ";
  // The sixth number of the sensors is the calibration mode of sensor 2. Rows that set it to 1
  // show the trim warning and need an Ack() for it; the ohms row leaves it out and has none. In
  // the special row "R0=" is followed by nothing because the host holds no value for that
  // coefficient.
  const Row rows[] = {
      {"RefusedBesideAFourWireSensor1", {3, 4, 250, 250}, {Ack()},
       {Menu("1"), Read140(0),
        Shown("Sensor 2 is not available when Sensor 1 has been configured with a 4-wire connection.\\r\\nPlease "
              "choose again.")}},
      // A resistance thermometer on 2 wires: the pause between the copy and the write.
      {"ChosenConnectionPausesBeforeItsWrite", {3, 3, 5, 3, 0, 1}, {Enter("3"), Ack(), Enter("2"), Choose(1)},
       Join({start,
             {type + "3", Trim(1), kTrimLoss, connection + "2", copy + "2 from sensor_2_connection_proxy", kPause,
              Configuration(1, 3, 2, 0), Question(kLongQuestion, "1"), "save_values"}})},
      // A thermocouple: the warning right after command 142, no pause.
      {"ThermocoupleWithoutAPause", {3, 3, 5, 3, 0, 1}, {Enter("131"), Ack(), Ack(), Choose(1)},
       Join({start,
             {type + "131", Trim(1), kTrimLoss, "iassign sensor_2_connection = 2", Configuration(1, 131, 2, 0),
              Shown("Sensor connection set to 2 wire."), Question(kShortQuestion, "1"), "save_values"}})},
      // A special sensor: the pause after the warning, before command 141.
      {"SpecialPausesAfterTheWarning", {3, 3, 5, 3, 0, 1}, {Enter("8"), Ack(), Ack(), Ack(), Choose(2), Choose(1)},
       Join({start,
             {type + "8", Trim(1), kTrimLoss, kPause,
              "send_command_trans 141.1 [1, sensor_2_type=8, sensor_2_connection=3] -> 0",
              "send_trans 174.1 [1] -> 0", "fassign sensor_2_special_snsr_coeff_alpha = 0",
              "fassign sensor_2_special_snsr_coeff_beta = 0", "fassign sensor_2_special_snsr_coeff_delta = 0",
              Shown("The Callendar-Van Dusen coefficients for Sensor 2 are:\\r\\n\\r\\n Alpha, Beta, Delta "
                    "Values:\\r\\nR0=\\r\\nAlpha=0.00000000E+00\\r\\nbeta=0.00000000E+00\\r\\nDelta=0.00000000E+00"),
              Shown("The Callendar-Van Dusen coefficients for Sensor 2 are:\\r\\n\\r\\nA,B,C values:\\r\\nR0=\\r\\n"
                    "A=0.00000000E+00\\r\\nB=0.00000000E+00\\r\\nC=0.00000000E+00"),
              Select("Please select which set of coefficients you would like to enter for Sensor 2:",
                     "R0, A, B, C|R0, Alpha, Beta, Delta|Skip entering CVD coefficients", "2"),
              Question(kShortQuestion, "1"), "save_values"}})},
      // Ohms on 3 wires with the advanced options: a pause between the code and command 53 only.
      {"OhmsPauseBeforeTheUnitsWrite", {3, 3, 5, 3}, {Enter("0"), Enter("3"), Choose(0), Ack(), Ack(), Ack()},
       Join({start,
             {type + "0", Trim(1), connection + "3", copy + "3 from sensor_2_connection_proxy", kPause,
              Configuration(1, 0, 3, 0), Question(kShortQuestion, "0"), kRead33,
              "vassign sensor_digital_units_local = 32 from sensor2_digital_units",
              Entry("Select Engineering Units:", "sensor2_digital_units", "32 kept"), code3, kPause,
              "send 53 [device_variable_code=3, sensor2_digital_units=32] -> 0",
              Damping("sensor2_damping_value", "1 kept"), code3,
              "send 55 [device_variable_code=3, sensor2_damping_value=1] -> 0", code3, kFilterKept,
              "send_command 187 [output_response_mode=1] -> 0", "send_command_trans 136.1 [1] -> 0",
              "save_values"}})},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.name);
    const auto out = RunWizard(row.sensors, Concat<Answer>({{Ack(), Choose(1)}, row.answers, kExitAnswers}));
    EXPECT_EQ(out.status, platform::S_OK);
    EXPECT_EQ(left, 0U);
    // Start, pass and Exit joined give the full run, so an extra pause or a repeated assignment is
    // noticed.
    EXPECT_EQ(out.transcript, Join({kStart, row.expected, kExit}));
  }
}

// A refused write puts back the thermocouple the device has on 2 wires: the pass goes on by that
// type, so the advanced options offer no 2-wire offset and write none.
TEST_F(SensorWizard, RefusedWriteLeavesThePutBackTypesOptions) {
  Sensors sensors;
  sensors.type1 = 129;
  sensors.conn1 = 2;
  // Three Ack() keep the units, the damping and the filter as they are. No answer is supplied for
  // an offset, so a prompt for one would not find its answer here.
  const auto out = RunWizard(
      sensors, Concat<Answer>({{Ack(), Choose(0), Enter("3"), Enter("3"), Choose(0), Ack(), Ack(), Ack()}, kExitAnswers}),
      {{"141", {Code(12)}}});
  EXPECT_EQ(out.status, platform::S_OK);
  EXPECT_EQ(left, 0U);
  const std::string code2 = "iassign device_variable_code = 2";
  // The short question after the two assignments is the first sign that the restored type counts.
  // The single 136.0 with no 137.0 after it is the second.
  EXPECT_EQ(out.transcript,
            Join({kStart,
                  {Menu("0"), code2, Read140(0), Entry("Select Sensor Type:", "sensor_1_type", "3"), Trim(0),
                   "GET_DEV_VAR_VALUE \"Select Sensor Connection:\" sensor_1_connection_proxy = 3",
                   "vassign sensor_1_connection = 3 from sensor_1_connection_proxy", Configuration(0, 3, 3, 12),
                   "display_response_status 141 12 \"Invalid sensor connection code\"",
                   "iassign sensor_1_connection = 2", "iassign sensor_1_type = 129", Question(kShortQuestion, "0"),
                   kRead33, "vassign sensor_digital_units_local = 32 from sensor1_digital_units",
                   Entry("Select Engineering Units:", "sensor1_digital_units", "32 kept"), code2,
                   "send 53 [device_variable_code=2, sensor1_digital_units=32] -> 0",
                   Damping("sensor1_damping_value", "1 kept"), code2,
                   "send 55 [device_variable_code=2, sensor1_damping_value=1] -> 0", code2, kFilterKept,
                   "send_command 187 [output_response_mode=1] -> 0", "send_command_trans 136.0 [0] -> 0",
                   "save_values"},
                  kExit}));
}

// A single as the transcript shows it.
std::string D(float value) {
  char text[40];
  return std::string(text, std::to_chars(text, text + sizeof text, value).ptr);
}

// Sensor 1 of type 8 after the set choice: the coefficients entered in either form, skipped, refused
// by the device, or refused before anything is written.
TEST_F(SensorWizard, CoefficientStepOutcomes) {
  // The set the scripted device reports for sensor 1 in all rows. The user's entries further down
  // use other numbers, so values from the device and values from the user cannot be confused in a
  // transcript.
  const float a0 = 3.9083e-3F, b0 = -5.775e-7F, c0 = -4.183e-12F;
  const Values coefficients = {{"sensor_1_special_snsr_coeff_r0", Single(100.0F)},
                         {"sensor_1_special_snsr_coeff_a", Single(a0)},
                         {"sensor_1_special_snsr_coeff_b", Single(b0)},
                         {"sensor_1_special_snsr_coeff_c", Single(c0)}};
  // The set the device's coefficients give, each result in double from the singles, stored as a single.
  const auto alpha0 = static_cast<float>(100.0 * b0 + a0);
  // Uses the rounded alpha0 as divisor, like the confirmation check near the top. The three
  // results are about 0.00385055 for alpha, 1.4997857 for delta and 0.10863383 for beta.
  const auto delta0 = static_cast<float>((b0 / static_cast<double>(alpha0)) * -10000.0);
  const auto beta0 = static_cast<float>(-100000000.0 * (c0 / static_cast<double>(alpha0)));
  // Choosing the alpha form assigns these values before the first prompt, which gives the user a
  // starting point to edit. The rows for the A, B, C form have no such lines. The order is alpha,
  // beta, delta, although delta is computed before beta above.
  const Lines derived = {"fassign sensor_1_special_snsr_coeff_alpha = " + D(alpha0),
                         "fassign sensor_1_special_snsr_coeff_beta = " + D(beta0),
                         "fassign sensor_1_special_snsr_coeff_delta = " + D(delta0)};
  // Joins prompt, variable and answer at the same index into one transcript line each. The three
  // lists have to be equally long and in the order in which the wizard asks.
  const auto entries = [](const std::vector<std::string>& prompts, const std::vector<std::string>& suffixes,
                          const std::vector<std::string>& values) {
    Lines lines;
    for (std::size_t i = 0; i < prompts.size(); ++i) {
      lines.push_back(Entry(prompts[i], "sensor_1_special_snsr_coeff_" + suffixes[i], values[i]));
    }
    return lines;
  };
  const std::vector<std::string> alphaPrompts = {"Enter 'R0' value:", "Enter Alpha 'a' value:",
                                                 "Enter Beta '\xC3\x9F' value:", "Enter Delta 'd' value:"};
  const std::vector<std::string> alphaNames = {"r0", "alpha", "beta", "delta"};
  const std::vector<std::string> abcPrompts = {"Enter 'R0' value:", "Enter 'A' value:", "Enter 'B' value:",
                                               "Enter 'C' value:"};
  const std::vector<std::string> abcNames = {"r0", "a", "b", "c"};

  // The alpha form entered and converted back.
  const float alpha = 0.00385F, beta = 0.10863F, delta = 1.4999F;
  // The way back from the alpha form. With the values above, a = (1.4999 / 100 + 1) * 0.00385,
  // about 0.00390775; b = -(0.00385 * 1.4999 / 10000), about -5.7746e-07; c = -(0.00385 * 0.10863
  // / 1e8), about -4.18226e-12.
  const auto a = static_cast<float>((static_cast<double>(delta) / 100.0 + 1.0) * static_cast<double>(alpha));
  const auto b = static_cast<float>(-((static_cast<double>(alpha) * static_cast<double>(delta)) / 10000.0));
  const auto c = static_cast<float>(-((static_cast<double>(alpha) * static_cast<double>(beta)) / 100000000.0));
  // The A, B, C form entered, with the alpha form worked out from it.
  const float ea = 0.00385F, eb = -5.8e-7F, ec = -4.2e-12F;
  // 100 * -5.8e-07 + 0.00385 gives 0.003792. Delta then comes to about 1.5295 and beta to about
  // 0.11076.
  const auto ealpha = static_cast<float>(100.0 * eb + ea);
  const auto edelta = static_cast<float>((eb / static_cast<double>(ealpha)) * -10000.0);
  const auto ebeta = static_cast<float>(-100000000.0 * (ec / static_cast<double>(ealpha)));

  const std::string connection = "GET_DEV_VAR_VALUE \"Select Sensor Connection:\" sensor_1_connection_proxy = 3";
  // What follows once a set was entered, whether the device took it or refused it. Command 141
  // goes out twice with the same values and a pause in between, and both lines are expected.
  const Lines afterCoefficients = {connection, "vassign sensor_1_connection = 3 from sensor_1_connection_proxy",
                                   Configuration(0, 8, 3, 0), kPause, Configuration(0, 8, 3, 0)};
  const std::string set = "DELAY 2 \"CVD Coefficients for Sensor 1 are set\"";

  // The status also stands for the shape of the run: S_OK means that the wizard reaches the menu
  // again and leaves through Exit, anything else that it breaks off.
  struct Row {
    const char* name;
    int conn1;
    std::vector<Answer> answers;  // from the set choice on
    Replies replies;
    platform::HRESULT status;
    Lines after;  // the transcript after the set choice; a run that goes on exits after it
  };
  // Two checks stop a set. An alpha of 0, entered as 0 or -0 or resulting from A = B = 0, is
  // E_INVALIDARG, as it would be the divisor. A result too large for a single is DISP_E_OVERFLOW:
  // 100 * 1e37 is 1e39, while a single ends near 3.4e38. The skipped row starts on 2 wires and
  // shows that no connection is asked then.
  const Row rows[] = {
      {"AlphaForm", 3,
       {Choose(1), Enter("99.5"), Enter("0.00385"), Enter("0.10863"), Enter("1.4999"), Ack(), Enter("3"), Choose(1)},
       {},
       platform::S_OK,
       Join({derived, entries(alphaPrompts, alphaNames, {"99.5", "0.00385", "0.10863", "1.4999"}),
             {"fassign sensor_1_special_snsr_coeff_a = " + D(a), "fassign sensor_1_special_snsr_coeff_b = " + D(b),
              "fassign sensor_1_special_snsr_coeff_c = " + D(c),
              Shown("R0=99.500\\r\\nAlpha=" + E8(alpha) + "\\r\\nBeta=" + E8(beta) + "\\r\\nDelta=" + E8(delta) +
                    "\\r\\n\\r\\nComputed values are:\\r\\n\\r\\nA=" + E8(a) + "\\r\\nB=" + E8(b) + "\\r\\nC=" + E8(c)),
              "send_trans 175.0 [0, sensor_1_special_snsr_coeff_r0=99.5, sensor_1_special_snsr_coeff_a=" + D(a) +
                  ", sensor_1_special_snsr_coeff_b=" + D(b) + ", sensor_1_special_snsr_coeff_c=" + D(c) + "] -> 0",
              set},
             afterCoefficients, {Question(kShortQuestion, "1"), "save_values"}})},
      // Skipped: nothing asked or written; the connection read at the start (2) gets the long question.
      {"SkippedKeepsTheConnection", 2, {Choose(2), Choose(1)}, {}, platform::S_OK,
       {Question(kLongQuestion, "1"), "save_values"}},
      // The device refuses the set: its text instead of the message, and the connection follows.
      {"RefusedWriteShowsTheDevicesText", 3,
       {Choose(0), Enter("100"), Enter("0.00385"), Enter("-5.8e-7"), Enter("-4.2e-12"), Ack(), Enter("3"), Choose(1)},
       {{"175.0", {Code(7)}}},
       platform::S_OK,
       Join({entries(abcPrompts, abcNames, {"100", "0.00385", "-5.8e-07", "-4.2e-12"}),
             {Shown("R0=100.000\\r\\nA=" + E8(ea) + "\\r\\nB=" + E8(eb) + "\\r\\nC=" + E8(ec) +
                    "\\r\\n\\r\\nComputed values are:\\r\\n\\r\\nAlpha=" + E8(ealpha) + "\\r\\nBeta=" + E8(ebeta) +
                    "\\r\\nDelta=" + E8(edelta)),
              "send_trans 175.0 [0, sensor_1_special_snsr_coeff_r0=100, sensor_1_special_snsr_coeff_a=0.00385, "
              "sensor_1_special_snsr_coeff_b=-5.8e-07, sensor_1_special_snsr_coeff_c=-4.2e-12] -> 7",
              "display_response_status 175 7 \"In write protect mode\""},
             afterCoefficients, {Question(kShortQuestion, "1"), "save_values"}})},
      // Sets no sensor has: the run ends before anything more is assigned or written.
      {"AlphaZero", 3, {Choose(1), Enter("99.5"), Enter("0"), Enter("0.1"), Enter("1.5")}, {}, platform::E_INVALIDARG,
       Join({derived, entries(alphaPrompts, alphaNames, {"99.5", "0", "0.1", "1.5"})})},
      {"AlphaNegativeZero", 3, {Choose(1), Enter("99.5"), Enter("-0"), Enter("0.1"), Enter("1.5")}, {},
       platform::E_INVALIDARG, Join({derived, entries(alphaPrompts, alphaNames, {"99.5", "-0", "0.1", "1.5"})})},
      {"AbcGivingAlphaZero", 3, {Choose(0), Enter("100"), Enter("0"), Enter("0"), Enter("0")}, {},
       platform::E_INVALIDARG, entries(abcPrompts, abcNames, {"100", "0", "0", "0"})},
      // 100·B + A beyond the single range.
      {"AbcOverflowing", 3, {Choose(0), Enter("100"), Enter("0"), Enter("1e37"), Enter("0")}, {},
       platform::DISP_E_OVERFLOW, entries(abcPrompts, abcNames, {"100", "0", "1e+37", "0"})},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.name);
    Sensors sensors;
    sensors.conn1 = row.conn1;
    // The reply with the present coefficients is common to all rows, and a row adds its own, such
    // as the refusal of 175.0.
    Replies replies = {{"174.0", {Reply(0, coefficients)}}};
    replies.insert(replies.end(), row.replies.begin(), row.replies.end());
    // Selects both the answers and the expected ending. A run that breaks off gets no Exit
    // answers, which would otherwise be left over.
    const bool goesOn = row.status == platform::S_OK;
    const auto out = RunWizard(
        sensors,
        Concat<Answer>({{Ack(), Choose(0), Enter("8"), Ack(), Ack()}, row.answers, goesOn ? kExitAnswers : std::vector<Answer>{}}),
        replies);
    EXPECT_EQ(out.status, row.status);
    EXPECT_EQ(left, 0U);
    // Everything up to and including the set choice is skipped, so the rows begin with the first
    // line it leads to.
    const auto choice = std::find_if(out.transcript.begin(), out.transcript.end(), [](const std::string& line) {
      return line.find("Please select which set of coefficients you would like to enter for Sensor 1:") !=
             std::string::npos;
    });
    ASSERT_NE(choice, out.transcript.end());
    EXPECT_EQ(Lines(choice + 1, out.transcript.end()), goesOn ? Join({row.after, kExit}) : row.after);
  }
}

// A coefficient the host holds that is not a finite number, kept (a person enters only finite
// numbers), in each entry form of one sensor and of both: the run ends with the entries, before
// anything is assigned or written.
TEST_F(SensorWizard, NonFiniteCoefficientsKeptAreRefused) {
  // Builds the four values for one owner. The three owners are sensor_1, sensor_2 and
  // sensor_bothsame, the last one holding the entries when both sensors are set alike.
  const auto coefficients = [](const std::string& owner) {
    const std::string p = owner + "_special_snsr_coeff_";
    return Values{{p + "r0", Single(100.0F)},
                  {p + "a", Single(3.9083e-3F)},
                  {p + "b", Single(-5.775e-7F)},
                  {p + "c", Single(-4.183e-12F)}};
  };
  const Values held = Concat<std::pair<std::string, Variant>>(
      {coefficients("sensor_1"), coefficients("sensor_2"), coefficients("sensor_bothsame")});
  const Lines abcPrompts = {"Enter 'R0' value:", "Enter 'A' value:", "Enter 'B' value:", "Enter 'C' value:"};
  const Lines alphaPrompts = {"Enter 'R0' value:", "Enter Alpha 'a' value:", "Enter Beta '\xC3\x9F' value:",
                              "Enter Delta 'd' value:"};
  const Lines abcNames = {"r0", "a", "b", "c"};
  const Lines alphaNames = {"r0", "alpha", "beta", "delta"};
  // A kept value is written as the number followed by "kept". The alpha form below is what the
  // conversion makes of these: 100 * -5.775e-07 + 0.0039083 = 0.00385055, and so on for beta and
  // delta.
  const Lines heldAbc = {"100 kept", "0.0039083 kept", "-5.775e-07 kept", "-4.183e-12 kept"};
  // The alpha form of the held set, offered for editing.
  const Lines heldAlpha = {"100 kept", "0.00385055 kept", "0.10863383 kept", "1.4997857 kept"};
  // The two openings differ in their acknowledgements. For one sensor, two Ack() after the type
  // dismiss the coefficient displays; for both sensors, one Ack() comes before the type and the
  // set choice follows it directly.
  const std::vector<Answer> sensor1 = {Ack(), Choose(0), Enter("8"), Ack(), Ack()};
  const std::vector<Answer> both = {Ack(), Choose(2), Ack(), Enter("8")};
  constexpr float inf = std::numeric_limits<float>::infinity();
  // One Ack() for each of the four entries, each leaving the host's value as it is.
  const std::vector<Answer> keep = {Ack(), Ack(), Ack(), Ack()};
  struct Row {
    const char* name;
    std::vector<Answer> answers;
    std::string owner;  // of the variables entered
    bool alphaForm;
    std::string coefficient;  // the one held as not finite
    float value;
    Lines shown;  // the four entries as the host took them
  };
  // Three of the four rows spoil R0. The conversions between the two forms do not use R0, so a bad
  // one would not show in any computed value and needs a check of its own. The row with an
  // infinite A covers a coefficient that does enter the conversion.
  const Row rows[] = {
      {"OneSensorAFormNegativeInfiniteR0", Concat<Answer>({sensor1, {Choose(0)}, keep}), "sensor_1", false, "r0", -inf,
       {"-inf kept", heldAbc[1], heldAbc[2], heldAbc[3]}},
      {"OneSensorAlphaFormR0NotANumber", Concat<Answer>({sensor1, {Choose(1)}, keep}), "sensor_1", true, "r0",
       std::numeric_limits<float>::quiet_NaN(), {"nan kept", heldAlpha[1], heldAlpha[2], heldAlpha[3]}},
      {"BothSensorsAFormInfiniteA", Concat<Answer>({both, {Choose(0)}, keep}), "sensor_bothsame", false, "a", inf,
       {heldAbc[0], "inf kept", heldAbc[2], heldAbc[3]}},
      {"BothSensorsAlphaFormNegativeInfiniteR0", Concat<Answer>({both, {Choose(1)}, keep}), "sensor_bothsame", true,
       "r0", -inf, {"-inf kept", heldAlpha[1], heldAlpha[2], heldAlpha[3]}},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.name);
    // The planted value is laid over the complete set, so exactly one coefficient is not finite.
    // No replies are scripted, and the expected entries show that the coefficients held by the
    // host are still there after the read.
    const auto out =
        RunWizard({}, row.answers, {}, With(held, {{row.owner + "_special_snsr_coeff_" + row.coefficient, Single(row.value)}}));
    EXPECT_EQ(out.status, platform::E_INVALIDARG);
    EXPECT_EQ(left, 0U);
    Lines entries;
    for (std::size_t i = 0; i < 4; ++i) {
      entries.push_back(Entry(row.alphaForm ? alphaPrompts[i] : abcPrompts[i],
                              row.owner + "_special_snsr_coeff_" + (row.alphaForm ? alphaNames[i] : abcNames[i]),
                              row.shown[i]));
    }
    ASSERT_GE(out.transcript.size(), entries.size());
    // The last four lines of the whole transcript have to be the entries, which rules out
    // assignments, confirmations and commands after them.
    EXPECT_EQ(Lines(out.transcript.end() - 4, out.transcript.end()), entries) << "nothing after the entries";
    // The blank before and the dot after the number tie the search to command 175 with a
    // transaction, whichever call sends it.
    EXPECT_EQ(std::count_if(out.transcript.begin(), out.transcript.end(),
                            [](const std::string& line) { return line.find(" 175.") != std::string::npos; }),
              0);
  }
}

// ---- Both sensors the same ------------------------------------------------------------------

const Lines kBothJoin = {"send_command_trans 146.0 [0] -> 0", "send_command_trans 146.1 [1] -> 0", Trim(0), Trim(1),
                         "send_command 14 -> 0"};

// The order of commands when one choice configures both inputs. A plain type is written to sensor
// 1 and then to sensor 2. For a special sensor, sensor 2 comes first with its old type, and its
// coefficients are also read first.
TEST_F(SensorWizard, BothSensorsCommandOrder) {
  struct Row {
    const char* name;
    std::vector<Answer> answers;  // from the type entry on, to the end of the pass
    Lines commands;               // after 140/0 and 140/1, to the end of the pass
  };
  // The send_command_trans form of command 141, as opposed to the send_trans form made by
  // Configuration. The thermocouple row expects the latter, the other two rows the former.
  const std::string c141 = "send_command_trans 141.";
  // In the special row sensor 2 is first written as type 5 on 3 wires, which is what it already
  // has, and then 141.0 and 141.1 carry type 8. Skipping the coefficients leaves out commands 175
  // and the connection writes, but the closing commands and save_values follow in each row.
  const Row rows[] = {
      {"Thermocouples",
       {Enter("131"), Ack(), Choose(1)},
       Join({{Trim(0), Trim(1), Configuration(0, 131, 2, 0), Configuration(1, 131, 2, 0)}, kBothJoin, {"save_values"}})},
      {"ResistanceThermometers",
       {Enter("3"), Enter("2"), Choose(1)},
       Join({{Trim(0), Trim(1), c141 + "0 [0, sensor_1_type=3, sensor_1_connection=2] -> 0",
              c141 + "1 [1, sensor_2_type=3, sensor_2_connection=2] -> 0"},
             kBothJoin, {"save_values"}})},
      {"SpecialSkipped",
       {Enter("8"), Choose(2), Choose(1)},
       Join({{Trim(0), Trim(1), c141 + "1 [1, sensor_2_type=5, sensor_2_connection=3] -> 0",
              c141 + "0 [0, sensor_1_type=8, sensor_1_connection=3] -> 0",
              c141 + "1 [1, sensor_2_type=8, sensor_2_connection=3] -> 0", "send_trans 174.1 [1] -> 0",
              "send_trans 174.0 [0] -> 0"},
             kBothJoin, {"save_values"}})},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.name);
    // The second Ack() answers a message that comes between the menu choice and the type entry in
    // this pass.
    const auto out = RunWizard({}, Concat<Answer>({{Ack(), Choose(2), Ack()}, row.answers, kExitAnswers}));
    EXPECT_EQ(out.status, platform::S_OK);
    EXPECT_EQ(left, 0U);
    const Lines commands = Commands(out);
    const Lines expected = Join({{Read140(0), Read140(1)}, row.commands});
    ASSERT_GE(commands.size(), expected.size());
    // The list is cut to the length of the pass because the commands of Exit come after it.
    EXPECT_EQ(Lines(commands.begin(), commands.begin() + static_cast<long>(expected.size())), expected);
  }
}

// A special sensor for both inputs with R0, A, B, C entered: Sensor 2's old configuration is
// written once, both types, both current sets read (Sensor 2 first), the entered set written to
// both sensors before its confirmation (each write checked, so that "are set" follows only sets
// the device took), then the connection to both, the second with a status.
TEST_F(SensorWizard, BothSensorsCoefficientsEnteredInTheAbcForm) {
  const auto out = RunWizard(
      {}, Concat<Answer>({{Ack(), Choose(2), Ack(), Enter("8"), Choose(0)}, kAbcEntered, {Enter("3"), Choose(1)}, kExitAnswers}));
  EXPECT_EQ(out.status, platform::S_OK);
  EXPECT_EQ(left, 0U);
  const std::string c141 = "send_command_trans 141.";
  // The expected write of the entered set for transaction t. The numbers do not depend on t, as
  // both sensors receive the same set; only the transaction and the variable names change.
  auto write175 = [](int t) {
    const std::string n = "sensor_" + std::to_string(t + 1) + "_special_snsr_coeff_";
    return "send_trans 175." + std::to_string(t) + " [" + std::to_string(t) + ", " + n + "r0=100, " + n +
           "a=0.0039083, " + n + "b=-5.775e-07, " + n + "c=-4.183e-12] -> 0";
  };
  // Command 141.0 at the end goes out with send_command_trans and 141.1 with send_trans, hence the
  // literal line beside the call to Configuration. Both carry the connection 3 chosen for the
  // pair.
  const Lines expected = Join({{Read140(0), Read140(1), Trim(0), Trim(1),
                                c141 + "1 [1, sensor_2_type=5, sensor_2_connection=3] -> 0",
                                c141 + "0 [0, sensor_1_type=8, sensor_1_connection=3] -> 0",
                                c141 + "1 [1, sensor_2_type=8, sensor_2_connection=3] -> 0", "send_trans 174.1 [1] -> 0",
                                "send_trans 174.0 [0] -> 0", write175(0), write175(1),
                                c141 + "0 [0, sensor_1_type=8, sensor_1_connection=3] -> 0", Configuration(1, 8, 3, 0)},
                               kBothJoin, {"save_values"}});
  const Lines commands = Commands(out);
  ASSERT_GE(commands.size(), expected.size());
  EXPECT_EQ(Lines(commands.begin(), commands.begin() + static_cast<long>(expected.size())), expected);
  const Lines prompts = Prompts(out);
  const auto at = AbcConfirmationIn(prompts);
  ASSERT_NE(at, prompts.end());
  // For both inputs the message names "the sensors" and not a single one.
  EXPECT_EQ(*(at + 1), "DELAY 2 \"CVD Coefficients for the sensors are set\"");
  // The connection is entered straight into sensor_bothsame_connection, without the proxy variable
  // used in the passes for one sensor.
  EXPECT_EQ(*(at + 2), "GET_DEV_VAR_VALUE \"Select Sensor Connection:\" sensor_bothsame_connection = 3");
}

// A refused coefficient read of sensor 2 ends the run before any coefficient prompt.
TEST_F(SensorWizard, BothSensorsRefusedCoefficientReadEndsTheRun) {
  // Only 174.1 is scripted to fail. Sensor 2 is read first, so this is enough to end the run
  // before 174.0 is sent.
  const auto out = RunWizard({}, {Ack(), Choose(2), Ack(), Enter("8")}, {{"174.1", {Code(32)}}});
  EXPECT_EQ(out.status, platform::S_OK);
  EXPECT_EQ(left, 0U);
  // A code of 32 from the device ends the run through process_abort with its response text, and
  // the status is still S_OK.
  const Lines tail = {"send_trans 174.1 [1] -> 32", "display_response_status 174 32 \"Busy\"", "process_abort"};
  ASSERT_GE(out.transcript.size(), tail.size());
  EXPECT_EQ(Lines(out.transcript.end() - 3, out.transcript.end()), tail);
}

// ---- Display -------------------------------------------------------------------------------

TEST_F(SensorWizard, DisplayOfPlainSensors) {
  // The number in a field is a position in the list of variable ids passed along: 0 and 1 are the
  // types, 2 and 3 the connections, 4 and 5 the units. Changing the order of that list would put
  // values under the wrong heading with the text unchanged. Tabs and line ends are written as
  // visible escapes, the way the recorder shows them.
  const std::string head = "\\t   Sensor 1\\t\\tSensor 2\\r\\nType:       %{0}       \\t%{1}\\r\\nConn:\\t    %{2}\\t\\t%{3}"
                           "\\r\\nUnits:\\t   %{4}\\t\\t\\t%{5}";
  // Ids 6 and 7 are the damping values. The offsets use 8 and 9, so a display with sensor 2's
  // offset alone skips number 8.
  const std::string damping = "\\r\\nDamping: %[3.1f]{6}\\t\\t\\t%[3.1f]{7}";
  struct Row {
    const char* name;
    Sensors sensors;
    std::string text;  // before the host fills the fields in
  };
  // Damping disappears in one case only: a voltage input on sensor 1 beside a resistance input on
  // 3 wires. With the two swapped, or with 4 wires on sensor 2, it stays. An offset is shown for
  // each resistance input on 2 wires, and type 129 on 2 wires gets none.
  const Row rows[] = {
      {"BothTwoWire", {3, 2, 5, 2}, head + damping + "\\r\\n2-Wire Off:%[4.3f]{8}\\t\\t%[4.3f]{9}"},
      {"Sensor1TwoWire", {3, 2, 5, 3}, head + damping + "\\r\\n2-Wire Off:%[4.3f]{8}"},
      {"Sensor2TwoWire", {3, 3, 5, 2}, head + damping + "\\r\\n2-Wire Off:\\t\\t%[4.3f]{9}"},
      {"VoltageBesideThreeWireLosesDamping", {129, 2, 5, 3}, head},
      {"ThreeWireBesideVoltageKeepsDamping", {5, 3, 129, 2}, head + damping},
      {"VoltageBesideFourWire", {129, 2, 5, 4}, head + damping},
      {"BothNotUsed", {250, 250, 250, 250}, head + damping},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.name);
    const auto out = RunWizard(row.sensors, Concat<Answer>({{Ack(), Choose(3), Ack()}, kExitAnswers}));
    EXPECT_EQ(out.status, platform::S_OK);
    const Lines prompts = Prompts(out);
    ASSERT_GE(prompts.size(), 3U);
    // Warning, menu, display, menu again and the loop notice make five.
    EXPECT_EQ(prompts.size(), 5U) << "one display";
    // The display as the wizard passed it, fields unfilled, with the id list.
    const std::string call = "ACKNOWLEDGE(\"" + row.text + "\", BYREF I4[]";
    // The transcript has the fields filled in already, so the template text is looked up in the
    // recorded calls of the host.
    const auto calls = host->Rec().Lines();
    EXPECT_NE(std::find_if(calls.begin(), calls.end(),
                           [&](const std::string& line) { return line.find(call) != std::string::npos; }),
              calls.end())
        << call;
  }
}

// Beside a voltage input on sensor 2, sensor 1 a resistance input on 3 wires: every case up to the
// one that holds is tested, each term read anew, though the text is settled earlier.
TEST_F(SensorWizard, PlainDisplayReadsEveryCaseItTests) {
  const auto out = RunWizard({3, 3, 130, 2}, Concat<Answer>({{Ack(), Choose(3), Ack()}, kExitAnswers}));
  EXPECT_EQ(out.status, platform::S_OK);
  EXPECT_EQ(left, 0U);
  // The display's ids, reads and acknowledgement: from its first VARID to the display.
  Lines calls;
  // Calls before the first VARID belong to the earlier prompts and are skipped. From there on, ids
  // and variable reads are collected until the first ACKNOWLEDGE, which is the display itself.
  for (const auto& call : host->Rec().Calls()) {
    if (calls.empty() && call.op != "VARID") continue;
    if (call.op == "VARID" || call.op == "ivar_value") calls.push_back(call.op + " " + call.args.at(0));
    if (call.op == "ACKNOWLEDGE") {
      calls.push_back(call.op);
      break;
    }
  }
  const std::string t1 = "ivar_value \"sensor_1_type\"", t2 = "ivar_value \"sensor_2_type\"",
                    c1 = "ivar_value \"sensor_1_connection\"", c2 = "ivar_value \"sensor_2_connection\"";
  Lines ids;
  // The twelve ids in the order in which the display's fields number them from 0, so
  // sensor_1_two_wire_offset is field 8 and the R0 coefficients are fields 10 and 11.
  for (const char* name : {"sensor_1_type", "sensor_2_type", "sensor_1_connection", "sensor_2_connection",
                           "sensor1_digital_units", "sensor2_digital_units", "sensor1_damping_value",
                           "sensor2_damping_value", "sensor_1_two_wire_offset", "sensor_2_two_wire_offset",
                           "sensor_1_special_snsr_coeff_r0", "sensor_2_special_snsr_coeff_r0"}) {
    ids.push_back(std::string("VARID \"") + name + "\"");
  }
  // A term is read even when an earlier one has already decided the case. Sensor 2 has type 130
  // and so is no resistance input, yet its connection is still read right after its type; and in
  // the case for both sensors, the failing connection 3 of sensor 1 does not stop the reads for
  // sensor 2.
  EXPECT_EQ(calls, Join({ids,
                         {t1, t2},                  // either type 8
                         {t1, t1, c1, t2, t2, c2},  // both 2-wire resistance inputs
                         {t1, t1, c1},              // sensor 1 one
                         {t2, t2, c2},              // sensor 2 one
                         {t1, t1},                  // sensor 1 a voltage input
                         {t2, t2, t1, t1, c1},      // sensor 2 one, beside a resistance input: its connection
                         {"ACKNOWLEDGE"}}));
}

// The texts a run passed to ACKNOWLEDGE with the display's id list, fields unfilled, in order.
Lines DisplayTexts(const Lines& calls) {
  Lines texts;
  const std::string head = "ACKNOWLEDGE(\"", tail = "\", BYREF I4[]";
  for (const auto& line : calls) {
    const auto from = line.find(head);
    const auto to = line.find(tail);
    if (from == std::string::npos || to == std::string::npos) continue;
    // The text starts after the opening part, so its length is the distance between the two finds
    // less the length of that part.
    texts.push_back(line.substr(from + head.size(), to - from - head.size()));
  }
  return texts;
}

// A special sensor beside the other: its coefficients read anew (a pause before each read of
// sensor 1's), then the configuration and both coefficient displays in the variant's forms.
TEST_F(SensorWizard, DisplayWithSpecialSensors) {
  const std::string nl = "\\r\\n", tab = "\\t";
  const auto blanks = [](std::size_t n) { return std::string(n, ' '); };
  const std::string columns = tab + "   Sensor 1" + tab + tab + "Sensor 2";
  const std::string conn = "Conn:" + tab + "    %{2}" + tab + tab + "%{3}";
  const std::string damping = "Damping: %[3.1f]{6}" + tab + tab + tab + "%[3.1f]{7}";
  const std::string type = "Type:       %{0}       " + tab + "%{1}";
  const std::string units = "Units:" + tab + "   %{4}" + tab + tab + tab + "%{5}";
  const std::string plain = columns + nl + type + nl + conn + nl + units + nl + damping;
  const std::string title = "CVD Coefficients:" + nl + tab + "  Sensor 1" + tab + tab + "Sensor 2";
  // Sensor 1's rows and sensor 2's rows of both coefficient displays.
  const auto abc1 = [&](const std::string& n) { return n + blanks(5) + "%[.8E]{" + n + "_1}"; };
  const auto abc2 = [&](const std::string& n) { return n + tab + tab + blanks(5) + tab + "%[.8E]{" + n + "_2}"; };
  const auto greek1 = [&](const std::string& n, const std::string& l) { return n + tab + "   %[.8E]{" + l + "_1}"; };
  // k is the number of blanks before the second tab. It differs between the cases: 7 when no
  // 2-wire row is shown, 5 beside a sensor 1 on 2 wires.
  const auto greek2 = [&](const std::string& n, const std::string& l, std::size_t k) {
    return n + tab + tab + blanks(k) + tab + "%[.8E]{" + l + "_2}";
  };
  const std::string r0Second2 = "R0" + tab + tab + tab + blanks(5) + "%[6.3f]{11}";
  const std::string abcSensor1 = title + nl + "R0   %[6.3f]{10}" + nl + abc1("A") + nl + abc1("B") + nl + abc1("C");
  const std::string greekSensor1 = title + nl + "R0" + tab + "   %[6.3f]{10}" + nl + greek1("Alpha", "alpha") + nl +
                                   greek1("Beta", "beta") + nl + greek1("Delta", "delta");
  const std::string abcSensor2 = title + nl + r0Second2 + nl + abc2("A") + nl + abc2("B") + nl + abc2("C");
  const auto greekSensor2 = [&](std::size_t k) {
    return title + nl + r0Second2 + nl + greek2("Alpha", "alpha", k) + nl + greek2("Beta", "beta", k) + nl +
           greek2("Delta", "delta", k);
  };
  const auto both = [&](const std::string& n, const std::string& l) {
    return n + blanks(5) + "%[.8E]{" + l + "_1}" + blanks(5) + "%[.8E]{" + l + "_2}";
  };
  const auto bothGreek = [&](const std::string& n, const std::string& l) {
    return n + tab + "   %[.8E]{" + l + "_1}" + blanks(5) + "%[.8E]{" + l + "_2}";
  };
  const std::string read1 = "send_trans 174.0 [0] -> 0", read2 = "send_trans 174.1 [1] -> 0";

  struct Row {
    const char* name;
    Sensors sensors;
    Lines reads;  // pauses and coefficient reads
    Lines texts;  // the three displays
  };
  // The row with two special sensors has its own spacing in the Type and Units lines, so it is not
  // built on the plain text. The offset row in the other cases follows the connections: a
  // thermocouple on 2 wires gets one here, which it does not get in the display without a special
  // sensor.
  const Row rows[] = {
      // Both special on 2 wires: the both forms, never a 2-Wire Off row.
      {"BothSpecial",
       {8, 2, 8, 2},
       {kPause, read1, kPause, read2},
       {columns + nl + "Type:       %{0}   " + tab + "%{1}" + nl + conn + nl + "Units:" + tab + "    %{4}" + tab + tab +
            tab + "%{5}" + nl + damping,
        title + nl + "R0   %[6.3f]{10}" + tab + tab + blanks(5) + "%[6.3f]{11}" + nl + both("A", "A") + nl +
            both("B", "B") + nl + both("C", "C"),
        title + nl + "R0" + tab + "   %[6.3f]{10}" + tab + tab + blanks(5) + "%[6.3f]{11}" + nl +
            bothGreek("Alpha", "alpha") + nl + bothGreek("Beta", "beta") + nl + bothGreek("Delta", "delta")}},
      // Beside a thermocouple on 2 wires: the 2-Wire Off row by the connections alone.
      {"Sensor1SpecialBesideATwoWireThermocouple",
       {8, 3, 129, 2},
       {kPause, read1},
       {plain + nl + "2-Wire Off:" + tab + tab + "%[4.3f]{9}", abcSensor1, greekSensor1}},
      {"Sensor2SpecialWithoutATwoWireRow", {3, 3, 8, 3}, {read2}, {plain, abcSensor2, greekSensor2(7)}},
      {"Sensor2SpecialBesideATwoWireSensor1",
       {3, 2, 8, 3},
       {read2},
       {plain + nl + "2-Wire Off:%[4.3f]{8}", abcSensor2, greekSensor2(5)}},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.name);
    // Three Ack() for the three displays, after which the menu is back.
    const auto out = RunWizard(row.sensors, Concat<Answer>({{Ack(), Choose(3), Ack(), Ack(), Ack()}, kExitAnswers}));
    EXPECT_EQ(out.status, platform::S_OK);
    EXPECT_EQ(left, 0U);
    // "send_trans" selects the coefficient reads and leaves out the commands sent with
    // send_command_trans, among them those of the Exit path.
    Lines reads = Only(out.transcript, {"send_trans", "DELAY"});
    EXPECT_EQ(reads, row.reads);
    EXPECT_EQ(DisplayTexts(host->Rec().Lines()), row.texts);
  }
}

// A refused read of sensor 2's coefficients comes after sensor 1's were worked out: no display.
TEST_F(SensorWizard, DisplayEndsAtARefusedCoefficientRead) {
  // No answer is supplied after the menu choice, as no display is reached.
  const auto out = RunWizard({8, 2, 8, 2}, {Ack(), Choose(3)}, {{"174.1", {Code(32)}}});
  EXPECT_EQ(out.status, platform::S_OK);
  EXPECT_EQ(left, 0U);
  // The three assignments for sensor 1 show that it was read and converted completely before the
  // read of sensor 2 was refused.
  const Lines tail = {kPause,
                      "send_trans 174.0 [0] -> 0",
                      "fassign sensor_1_special_snsr_coeff_alpha = 0",
                      "fassign sensor_1_special_snsr_coeff_beta = 0",
                      "fassign sensor_1_special_snsr_coeff_delta = 0",
                      kPause,
                      "send_trans 174.1 [1] -> 32",
                      "display_response_status 174 32 \"Busy\"",
                      "process_abort"};
  ASSERT_GE(out.transcript.size(), tail.size());
  EXPECT_EQ(Lines(out.transcript.end() - static_cast<long>(tail.size()), out.transcript.end()), tail);
  EXPECT_TRUE(DisplayTexts(host->Rec().Lines()).empty());
}

// ---- Aborts ---------------------------------------------------------------------------------

// The user leaves the run at a prompt of each kind inside a pass: the run's abort methods run and
// nothing more of the pass is sent or kept.
TEST_F(SensorWizard, AbortAtEachKindOfPrompt) {
  struct Row {
    const char* name;
    Sensors sensors;
    std::vector<Answer> answers;  // from the type entry on
    // A pause takes no answer in which the user could leave, so it is cancelled through the run
    // settings. The field stays empty in the rows that use AbortHere().
    std::string cancelAt;         // a builtin cancelled at its first call
    Lines expected;               // from the type entry on, up to the abort
  };
  const std::string typeEntry = "GET_DEV_VAR_VALUE \"Select Sensor Type:\" sensor_1_type = ";
  const Row rows[] = {
      {"Acknowledgement", {3, 3, 5, 3, 1}, {Enter("129"), AbortHere()}, "",
       {typeEntry + "129", Trim(0), kPause, AbortedAt(kTrimLoss), "user aborted"}},
      {"Selection", {3, 3, 5, 3}, {Enter("8"), Ack(), Ack(), AbortHere()}, "",
       {typeEntry + "8", Trim(0), kPause, "send_command_trans 141.0 [0, sensor_1_type=8, sensor_1_connection=3] -> 0",
        "send_trans 174.0 [0] -> 0", "fassign sensor_1_special_snsr_coeff_alpha = 0",
        "fassign sensor_1_special_snsr_coeff_beta = 0", "fassign sensor_1_special_snsr_coeff_delta = 0",
        Shown("The Callendar-Van Dusen coefficients for Sensor 1 are:\\r\\n\\r\\n Alpha, Beta, Delta "
              "Values:\\r\\nR0= 0.000\\r\\nAlpha=0.00000000E+00\\r\\nbeta=0.00000000E+00\\r\\nDelta=0.00000000E+00"),
        Shown("The Callendar-Van Dusen coefficients for Sensor 1 are:\\r\\n\\r\\nA,B,C values:\\r\\nR0= 0.000\\r\\n"
              "A=0.00000000E+00\\r\\nB=0.00000000E+00\\r\\nC=0.00000000E+00"),
        Select("Please select which set of coefficients you would like to enter for Sensor 1:",
               "R0, A, B, C|R0, Alpha, Beta, Delta|Skip entering CVD coefficients", "abort"),
        "user aborted"}},
      {"ValueEntry", {3, 3, 5, 3}, {Enter("3"), AbortHere()}, "",
       {typeEntry + "3", Trim(0),
        "GET_DEV_VAR_VALUE \"Select Sensor Connection:\" sensor_1_connection_proxy -> abort", "user aborted"}},
      {"Delay", {3, 3, 5, 3}, {Enter("128")}, "DELAY",
       {typeEntry + "128", Trim(0), kPause, "user aborted at DELAY"}},
  };
  const std::string method = "method METHOD_change_sensor_type_conn";
  for (const auto& row : rows) {
    SCOPED_TRACE(row.name);
    // Host and device are prepared by hand here, since the run has to be started with a list of
    // abort methods and its own settings, which RunWizard does not take.
    SetValues(HostValues(row.sensors));
    // Gives R0 a value, so the displays show "R0= 0.000", padded to six characters, where the runs
    // without one show nothing after the equals sign.
    ASSERT_TRUE(host->SetValue("sensor_1_special_snsr_coeff_r0", Single(0.0F)));
    device = refhost::Device{};
    refhost::RunSettings settings;
    if (!row.cancelAt.empty()) settings.cancelAt[row.cancelAt] = {1};
    // The last Ack() is for the notice of return_to_normal, which runs after the wizard has been
    // left.
    const auto out = RunListed(kMethod, {"return_to_normal"},
                               Concat<Answer>({{Ack(), Choose(0)}, row.answers, {Ack()}}), false, settings);
    EXPECT_EQ(out.status, platform::S_OK);
    EXPECT_EQ(left, 0U);
    // The method line stands on both sides of add_abort_method: the abort method is registered
    // first and the wizard's own lines follow.
    EXPECT_EQ(out.transcript,
              Join({{method, "add_abort_method return_to_normal", method, "send_command 15 -> 0", kWarning, Menu("0"),
                     "iassign device_variable_code = 2", Read140(0)},
                    row.expected,
                    {"method return_to_normal", Shown("NOTE-Loop may be returned to automatic control")}}));
  }
}

// A host that never read sensor 1's connection: the type's write in the coefficient step would
// carry an empty field, so it does not go out; the run ends as on a communication error, and the
// run's abort methods run.
TEST_F(SensorWizard, AWriteWithAnEmptyFieldIsNotSentAndTheAbortMethodsRun) {
  SetValues(HostValues({}));
  // An empty Variant takes away the connection that HostValues has just set, so this line has to
  // follow SetValues.
  ASSERT_TRUE(host->SetValue("sensor_1_connection", Variant()));
  device = refhost::Device{};
  // A reply is scripted although it must not be used. The count at the end of the test shows
  // whether the device was asked for it.
  device.Script("141.0", {Code(0)});
  // The type entry is the last answer of the wizard itself, and the final Ack() belongs to the
  // notice of the abort method.
  const auto out = RunListed(kMethod, {"return_to_normal"}, {Ack(), Choose(0), Enter("8"), Ack()});
  EXPECT_EQ(out.status, platform::S_OK);
  EXPECT_EQ(left, 0U);
  const std::string method = "method METHOD_change_sensor_type_conn";
  EXPECT_EQ(out.transcript,
            (Lines{method, "add_abort_method return_to_normal", method, "send_command 15 -> 0", kWarning, Menu("0"),
                   "iassign device_variable_code = 2", Read140(0),
                   "GET_DEV_VAR_VALUE \"Select Sensor Type:\" sensor_1_type = 8", Trim(0), kPause,
                   "send_command_trans 141.0 [0, sensor_1_type=8, sensor_1_connection=] -> not sent: "
                   "sensor_1_connection has no value",
                   "communication error aborts the run", "method return_to_normal",
                   Shown("NOTE-Loop may be returned to automatic control")}));
  EXPECT_EQ(device.Given("141.0"), 0U) << "the device was not asked";
}

// ---- Advanced options from the menu ----------------------------------------------------------

TEST_F(SensorWizard, AdvancedOptionsFromTheMenu) {
  struct Row {
    const char* name;
    Sensors sensors;
    std::vector<Answer> answers;
    Lines commands;
  };
  // The type decides how far the steps go: Not Used gets the filter alone, millivolts add units
  // and damping, and ohms on 2 wires add the offset. Command 136 comes once, right before the
  // offset is written, and does not occur in the rows without an offset.
  const Row rows[] = {
      {"NotUsedSensorGetsTheFilterOnly", {250, 250, 5, 3}, {Choose(0), Ack()},
       {"send_command 187 [output_response_mode=1] -> 0"}},
      {"Sensor2OhmsOnTwoWires", {3, 3, 0, 2}, {Choose(1), Ack(), Ack(), Ack(), Enter("5")},
       {kRead33, "send 53 [device_variable_code=3, sensor2_digital_units=32] -> 0",
        "send 55 [device_variable_code=3, sensor2_damping_value=1] -> 0",
        "send_command 187 [output_response_mode=1] -> 0", "send_command_trans 136.1 [1] -> 0",
        "send_command_trans 137.1 [1, sensor_2_two_wire_offset=5] -> 0"}},
      {"Sensor1OhmsOnTwoWires", {0, 2, 5, 3}, {Choose(0), Ack(), Ack(), Ack(), Enter("100")},
       {kRead33, "send 53 [device_variable_code=2, sensor1_digital_units=32] -> 0",
        "send 55 [device_variable_code=2, sensor1_damping_value=1] -> 0",
        "send_command 187 [output_response_mode=1] -> 0", "send_command_trans 136.0 [0] -> 0",
        "send_command_trans 137.0 [0, sensor_1_two_wire_offset=100] -> 0"}},
      {"MillivoltsOnTwoWiresGetNoOffset", {128, 2, 5, 3}, {Choose(0), Ack(), Ack(), Ack()},
       {kRead33, "send 53 [device_variable_code=2, sensor1_digital_units=32] -> 0",
        "send 55 [device_variable_code=2, sensor1_damping_value=1] -> 0",
        "send_command 187 [output_response_mode=1] -> 0"}},
      {"Exit", {}, {Choose(2)}, {}},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.name);
    const auto out = RunWizard(row.sensors, Concat<Answer>({{Ack(), Choose(4)}, row.answers, kExitAnswers}));
    EXPECT_EQ(out.status, platform::S_OK);
    EXPECT_EQ(left, 0U);
    Lines commands = Commands(out);
    // The Exit path has five commands, and their number does not depend on the row. What remains
    // is the list of the advanced options alone, empty when the user left them at once.
    commands.resize(commands.size() - 5);  // the Exit's
    EXPECT_EQ(commands, row.commands) << "no save_values";
  }
}

// ---- Failures ----------------------------------------------------------------------------------

TEST_F(SensorWizard, FailingAnyCallOfARunEndsItWithThatStatus) {
  ScriptedCase c{"Sensor2TwoWireAdvanced", With(HostValues({}), {}), {},
                 Concat<Answer>({{Ack(), Choose(1), Enter("3"), Enter("2"), Choose(0), Ack(), Ack(), Ack(), Enter("5")},
                                 kExitAnswers})};
  FailEachCall(kMethod, c);
}

}  // namespace sensor_wizard_test
