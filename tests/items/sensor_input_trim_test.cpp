// The sensor input trim and its calibrator clean-up method, run against a scripted user and
// device and judged by what the host saw: prompts, commands with the values they carried, the
// abort list and the abort methods run.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>
#include <string>
#include <vector>

#include "tests/support/method_lines.h"
#include "tests/support/scripted_runs.h"
#include "tests/support/sensor.h"
#include "tests/support/server_fixture.h"

namespace sensor_input_trim_test {

using namespace testing_support;
using platform::Variant;

// Both names also stand written out in the expected text: Opening() and CleanUp() begin with them,
// and kAddCleanUp repeats the second. A rename therefore has to be made in those strings as well.
constexpr const char* kTrim = "METHOD_sensor_input_trim";
constexpr const char* kCleanUp = "METHOD_abort_turn_off_calibrator";

// What the host holds of a sensor input before the run, as the transcript shows it.
struct Input : Sensor {
  // The code of the unit as the transcript writes it in the 142, 143 and 144 commands; `unit`
  // below is the same unit as the mean prompt words it. The pair has to agree, 32 with degC and 33
  // with degF.
  int units;
  std::string unit;   // the text of the units' entry, as the prompts show it
  std::string range;  // the limits as the range prompt shows them
  // The mean of a pass, with the two decimals the prompt gives it. Five readings of the value that
  // Host() holds have that value as their mean, so 10.0 is shown as 10.00.
  std::string reading;
  // Builds names of the form sensor_1_trim_point_value. The measured values follow another
  // pattern, sensor1_digital_value without the first underscore, so they are spelled out where
  // they are needed.
  std::string Var(const std::string& what) const { return "sensor_" + N() + "_" + what; }
  std::string Units() const { return Var("upper_lower_trim_units") + "=" + std::to_string(units); }
};

const Input kSensor1{{1}, 32, "degC", "-200.00 to 850.00 degC", "10.00"};
const Input kSensor2{{2}, 33, "degF", "-328.00 to 1562.00 degF", "50.00"};

// Both inputs configured; the calibrator off; the unused codes of command 33 left at 250.
Values Host(int type1 = 3, int type2 = 5, int calibrator = 1) {
  // Type 250 stands for an input not in use, and any other type used here for one in use. For the
  // calibrator 0 is on and 1 is off. Host(250, 5) thus has only sensor 2 in use, and Host(3, 5, 0)
  // starts with the calibrator already on and both inputs in use.
  return {{"sensor_1_type", Byte(type1)},
          {"sensor_2_type", Byte(type2)},
          {"calibrator_mode", Byte(calibrator)},
          {"sensor_1_upper_lower_trim_units", Byte(32)},
          {"sensor_1_lower_trim_point_limit", Variant::R4(-200.0F)},
          {"sensor_1_upper_trim_point_limit", Variant::R4(850.0F)},
          {"sensor_2_upper_lower_trim_units", Byte(33)},
          {"sensor_2_lower_trim_point_limit", Variant::R4(-328.0F)},
          {"sensor_2_upper_trim_point_limit", Variant::R4(1562.0F)},
          {"sensor1_digital_value", Variant::R4(10.0F)},
          {"sensor1_digital_units", Byte(32)},
          {"sensor2_digital_value", Variant::R4(50.0F)},
          {"sensor2_digital_units", Byte(33)},
          {"device_variable_code_2", Byte(250)},
          {"device_variable_code_3", Byte(250)},
          {"device_variable_code_4", Byte(250)}};
}

// ---- The run's stages, as the host sees them ---------------------------------------------------

const std::string kVerifying = "DELAY 2 \"Verifying Trim\\r\\nComplete...\"";
// Expected before the calibrator is written on, or as soon as it is found on, and not at all when
// it is left off. From this line onward, any abort offers to switch the calibrator off.
const std::string kAddCleanUp = "add_abort_method METHOD_abort_turn_off_calibrator";

// `choice` is the answer as the transcript words it: "0", "abort", or "7 (not offered)" for a
// number outside the list. AbortRuns() takes the two lines by index, so their number and order
// matter there too.
Lines Opening(const std::string& choice) {
  return {"method METHOD_sensor_input_trim", Select("Select Sensor to trim:", "Sensor 1|Sensor 2", choice)};
}

// The three requests a run makes before it goes on: 15 for write protection, the status request
// for a malfunction, and 140 for the type of the chosen input. A refusal at one of the first two
// stops the run part-way, so those cases in Refusals() write their lines out instead of using this
// helper.
Lines Checks(const Input& s) {
  return {"send_command 15 -> 0", "get_more_status -> 0 []",
          "send_command_trans 140." + s.T() + " [" + s.T() + "] -> 0"};
}

// Answer 0 means on and leads to calibrator_mode = 0. The clean-up question is the other way
// round: there answer 0 means disable and leads to calibrator_mode = 1.
std::string CalibratorQuestion(const std::string& r) {
  return Select(
      "Select Active Calibrator mode:\\r\\n\\r\\nSelect 'Active Calibrator On' if using a calibration device. "
      "This is critical if the calibrator requires constant current for calibration. If using a sensor or a "
      "calibration device that can accept pulsed current, select 'Active Calibrator Off':",
      "Active Calibrator On|Active Calibrator Off", r);
}

// Both transactions are read whichever sensor is trimmed, and they close all three calibrator
// paths below.
const Lines kTrimUnitsRead = {"send_command_trans 146.0 [0] -> 0", "send_command_trans 146.1 [1] -> 0"};

// With the calibrator on, the other input is checked and, when in use, warned of.
Lines OtherInput(const Input& s, bool inUse) {
  // Transactions count from 0 and prompts from 1. When sensor 1 is trimmed the other input is
  // transaction 1 here, but "Sensor 2" in the warnings.
  const std::string other = s.n == 1 ? "1" : "0";
  Lines lines = {"send_command_trans 140." + other + " [" + other + "] -> 0"};
  if (inUse) {
    const std::string o = s.n == 1 ? "2" : "1";
    // Two separate prompts, so an input in use costs the script two acknowledgements. That is why
    // the answer lists with the calibrator on are two entries longer when the other sensor has a
    // type other than 250.
    lines.push_back(Shown(
        "Sensor " + o + " is also configured.  This will affect use of active calibrator with sensor " + s.N() + "."));
    lines.push_back(Shown("Configuring sensor " + o +
                          " as unused and not PV is recommended when you are trimming sensor " + s.N() +
                          " using active calibrator."));
  }
  return lines;
}

Lines CalibratorLeftOff() {
  // With the calibrator off, the other input is not looked at and no clean-up is listed. A run
  // that comes this way shows no clean-up question at its end or after an abort.
  return Join({{kManualNotice, "send_command 180 -> 0", CalibratorQuestion("1")}, kTrimUnitsRead});
}
Lines CalibratorSwitchedOn(const Input& s, bool otherInUse) {
  // The clean-up goes on the abort list before the mode is assigned and sent. Were it added after
  // command 181, a run ending at that command would leave the calibrator on with nobody asked
  // about it.
  return Join({{kManualNotice, "send_command 180 -> 0", CalibratorQuestion("0"), kAddCleanUp,
                "iassign calibrator_mode = 0",
                "send_command 181 [calibrator_mode=0] -> 0"},
               OtherInput(s, otherInUse),
               kTrimUnitsRead});
}
Lines CalibratorFoundOn(const Input& s, bool otherInUse) {
  // No question and no command 181, since the mode is already on, but the clean-up is listed all
  // the same. A calibrator that was on before the run is therefore also offered for switching off
  // at the end.
  return Join(
      {{kManualNotice, "send_command 180 -> 0", kAddCleanUp,
        Shown("Sensor Trim: Active Calibrator is already enabled.")},
       OtherInput(s, otherInUse),
       kTrimUnitsRead});
}

// `code` is text because it goes straight into the line. User trim is calibration mode 1;
// FactoryTrim() expects the same command with mode 0.
std::string UserTrim(const Input& s, const std::string& code = "0") {
  return "send_trans 145." + s.T() + " [" + s.T() + ", " + s.Var("calibration_mode") + "=1] -> " + code;
}

// Up to the first send of command 145.
Lines BeforeUserTrim(const Input& s) {
  // The unit prompt is acknowledged with its value unchanged, hence "kept". Command 142 then goes
  // out for both inputs, each with its own units, whichever one is being trimmed. The factory-trim
  // abort method is listed before command 145 is first sent, so a run that ends during or after
  // that send puts the input back.
  return {"GET_DEV_VAR_VALUE \"Select Trim Units:\" " + s.Var("upper_lower_trim_units") + " = " +
              std::to_string(s.units) + " kept",
          "send_command_trans 142.0 [0, " + kSensor1.Units() + "] -> 0",
          "send_command_trans 142.1 [1, " + kSensor2.Units() + "] -> 0",
          "iassign " + s.Var("calibration_mode") + " = 1", "add_abort_method METHOD_abort_" + s.Var("trim_factory")};
}
// Up to the user-trim mode accepted at once.
Lines SetUp(const Input& s) { return Join({BeforeUserTrim(s), {UserTrim(s)}}); }

std::string TrimPoints(const std::string& r) {
  // Answers 0, 1 and 2 stand for lower, upper and both. Any other number, -1 and 3 among those
  // tried, trims no point, and the run goes straight to its normal end.
  return Select("Select Trim points", "Lower Only|Upper Only|Lower & Upper", r);
}
// The two notices belong to the single-point choices, and each takes one acknowledgement. Choosing
// both points shows neither, so its answers go directly on to the range prompt.
const std::string kLowerOnlyNotice = Shown("This might affect upper trim.");
const std::string kUpperOnlyNotice = Shown("This should be done only if lower trim already has been performed.");

// What differs between the two points. The wording is not parallel, for example "lower
// ref\r\ninput" against "high ref input", and the spacing around "No" varies too, so the texts are
// kept whole and not put together from `name`.
struct PointText {
  std::string name;  // lower, upper
  int command;
  std::string range;
  std::string valuePrompt;
  std::string options;
  std::string stuck;
};
// The lower point is command 144 and the upper one 143, so the command numbers run against the
// order in which the points are trimmed.
const PointText kLower{"lower",
                       144,
                       "Connect lower ref\\r\\ninput in the range:\\r\\n\\r\\n ",
                       "Enter Lower trim ref input value:",
                       "Yes|No - Abort method",
                       " >>> ABORTING <<<\\r\\nDevice stuck in lower trim."};
const PointText kUpper{"upper",
                       143,
                       "Connect high ref input in the range:\\r\\n\\r\\n ",
                       "Enter high trim ref input value:",
                       "Yes|No- Exit method",
                       ">>> ABORTING <<<\\r\\nDevice stuck in upper trim."};

// The range prompt and the reference value entered.
Lines Reference(const Input& s, const PointText& p, const std::string& value) {
  // Takes two answers, an acknowledgement of the range and then the value. The range is only
  // shown: 900 is entered for sensor 1, whose upper limit is 850, and it still goes out to the
  // device, whose reply decides.
  return {Shown(p.range + s.range),
          "GET_DEV_VAR_VALUE \"" + p.valuePrompt + "\" " + s.Var(p.name + "_trim_point_value") + " = " + value};
}
std::string TrimCommand(const Input& s, const PointText& p, const std::string& value, int code = 0) {
  // For sensor 1, the lower point and "100" this gives: send_trans 144.0 [0,
  // sensor_1_upper_lower_trim_units=32, sensor_1_lower_trim_point_value=100] -> 0.
  return "send_trans " + std::to_string(p.command) + "." + s.T() + " [" + s.T() + ", " + s.Units() + ", " +
         s.Var(p.name + "_trim_point_value") + "=" + value + "] -> " + std::to_string(code);
}
std::string TryAgain(const PointText& p, const std::string& r) {
  // Answer 0 leads back to the range prompt of the same point. Answer 1 leads to process_abort,
  // which ends a normal run but not one that is itself running as an abort method.
  return Select("Do you want to try again?", p.options, r);
}
// The first DELAY of a run that passes its checks. The cancel case that counts DELAY calls relies
// on this: trim wait, verifying, then the mean as the third.
std::string TrimWait(const PointText& p) { return "DELAY 30 \"Performing " + p.name + " trim...\""; }

std::string Reading(const Input& s, const std::string& replied = "") {
  // The code asked for is the sensor number plus one, 2 for sensor 1 and 3 for sensor 2. `replied`
  // is filled only when the script gives command 33 a value of its own; otherwise the line has no
  // brackets after the code and the mean comes from what the host already holds.
  return "send_command 33 [device_variable_code_1=" + std::to_string(s.n + 1) +
         ", device_variable_code_2=250, device_variable_code_3=250, device_variable_code_4=250] -> 0" +
         (replied.empty() ? "" : " [" + replied + "]");
}
std::string ReadingCode(const Input& s) { return "iassign device_variable_code_1 = " + std::to_string(s.n + 1); }
std::string Mean(const Input& s, const std::string& mean) {
  return "DELAY 3 \"Snsr " + s.N() + " is " + mean + " " + s.unit + "\"";
}

// One verification pass of five readings of the value the host holds, and the status request.
Lines Pass(const Input& s, const std::string& status = "get_more_status -> 0 []") {
  // A pass is 13 lines: the delay, five pairs of assignment and reading, the mean, and the status
  // request. AbortRuns() cuts the ten reading lines out by position, so a line added ahead of them
  // shifts that cut.
  Lines lines = {kVerifying};
  for (int i = 0; i < 5; ++i) lines.insert(lines.end(), {ReadingCode(s), Reading(s)});
  lines.insert(lines.end(), {Mean(s, s.reading), status});
  return lines;
}

// A trim point the device takes at once and completes in one pass.
Lines Point(const Input& s, const PointText& p, const std::string& value) {
  // Needs just the acknowledgement and the value from the user, since the waits and the mean are
  // delays that take no answer.
  return Join({Reference(s, p, value), {TrimCommand(s, p, value), TrimWait(p)}, Pass(s)});
}

Lines End(const Input& s) {
  // A completed trim also ends through process_abort, so whatever is still listed runs next. The
  // factory-trim method has to come off the list first, or the finished trim would be undone. What
  // remains is the calibrator clean-up, if it was listed, followed by auto_loop_msg.
  return {"send_command_trans 142." + s.T() + " [" + s.T() + ", " + s.Units() + "] -> 0",
          "remove_abort_method METHOD_abort_" + s.Var("trim_factory"), "add_abort_method auto_loop_msg",
          "process_abort"};
}

Lines CleanUp(int choice) {
  Lines lines = {"method METHOD_abort_turn_off_calibrator",
                 Select("Exiting Sensor Trim: Should Active Calibrator be Disabled?", "Disable Calibrator|Leave It On",
                        std::to_string(choice) + (choice == 0 || choice == 1 ? "" : " (not offered)"))};
  // Only answer 0 writes. Answer 1 and any number that is not offered leave the mode as it is,
  // with the question as the last line.
  if (choice == 0)
    lines.insert(lines.end(), {"iassign calibrator_mode = 1", "send_command 181 [calibrator_mode=1] -> 0"});
  return lines;
}

// The input back on factory trim, the device taking it at once; one acknowledgement.
Lines FactoryTrim(const Input& s) {
  // Calibration mode 0 is factory trim. The sequence runs the same way after a user's cancel, a
  // declined retry or a fault, so the abort cases share it and add one acknowledgement for the
  // closing loop notice.
  Lines lines = {"method METHOD_abort_" + s.Var("trim_factory"), "iassign " + s.Var("calibration_mode") + " = 0",
                 "send_trans 145." + s.T() + " [" + s.T() + ", " + s.Var("calibration_mode") + "=0] -> 0",
                 "DELAY 2 \"Trim was not done.\""};
  // Ten delay lines, from 10 to 100 percent. They belong to a reply of 0: where the device refuses
  // command 145 here as well, the refusal text takes their place, and UserTrimNeverTaken writes
  // its lines out for that reason.
  for (int p = 10; p <= 100; p += 10) {
    lines.push_back("DELAY 2 \"Sensor trim reverting to Factory Setting..." + std::to_string(p) +
                    " percent complete.\"");
  }
  lines.insert(lines.end(), {"send_command_trans 142." + s.T() + " [" + s.T() + ", " + s.Units() + "] -> 0",
                             "send_command_trans 146." + s.T() + " [" + s.T() + "] -> 0", kLoopNotice});
  return lines;
}

// The answers up to the trim-point question: sensor, output warning, calibrator left off, units.
std::vector<Answer> UpToTrimPoints(int sensor) { return {Choose(sensor), Ack(), Choose(1), Ack()}; }

// The first n elements of v, or n elements from `from`.
template <class T>
std::vector<T> Vec(const std::vector<T>& v, std::size_t n, std::size_t from = 0) {
  // Nothing checks the bounds, so `from` + `n` must not exceed the size of the vector.
  // Vec(Pass(kSensor1), 10, 1) skips the verifying line and takes the ten reading lines;
  // Vec(lowerAnswers, 6) stops just before the trim-point answer.
  return {v.begin() + static_cast<std::ptrdiff_t>(from), v.begin() + static_cast<std::ptrdiff_t>(from + n)};
}

// A reply to the status request. A field status other than 0 shows in the transcript as "status
// 128"; a zero one is left out, as in "get_more_status -> 8 [0,0,24]".
DeviceReply Status48(std::uint8_t code, std::uint8_t fieldStatus, std::vector<std::uint8_t> data) {
  return {code, fieldStatus, {}, std::move(data)};
}

// Base of the case groups below. Googletest ties a TEST_P to the suite it names, so each derived
// group declares its own Run and its own instantiation, and a failure then shows which group it
// came from.
class SensorInputTrim : public ScriptedMethodTest, public testing::WithParamInterface<ScriptedCase> {};
TEST_P(SensorInputTrim, Run) { RunAndCompare(kTrim, GetParam()); }

// ---- Whole runs: sensors, trim points, calibrator ------------------------------------------------

std::vector<ScriptedCase> WholeRuns() {
  // The simplest complete run. Its answers are sensor 1, the output warning, calibrator off, units
  // kept, lower only, the notice, the range, 100, and one acknowledgement for the loop message
  // that runs from the abort list.
  const Lines lowerOnly1 = Join({Opening("0"),
                                 Checks(kSensor1),
                                 CalibratorLeftOff(),
                                 SetUp(kSensor1),
                                 {TrimPoints("0"), kLowerOnlyNotice},
                                 Point(kSensor1, kLower, "100"),
                                 End(kSensor1),
                                 kAutoLoopRun});
  // Fields in order: case name, values the host holds, device replies by command, the user's
  // answers, the expected transcript, and the expected abort list. Later cases go on with whether
  // the run is itself an abort method, its status, and the points at which it is cancelled.
  return {
      {"LowerOnlySensor1CalibratorLeftOff",
       Host(),
       {},
       Concat<Answer>({UpToTrimPoints(0), {Choose(0), Ack(), Ack(), Enter("100"), Ack()}}),
       lowerOnly1,
       {"auto_loop_msg"}},
      // Sensor 1 unused does not matter when sensor 2 is trimmed; sensor 1's warnings follow.
      {"UpperOnlySensor2CalibratorSwitchedOn",
       Host(250, 5),
       {},
       {Choose(1), Ack(), Choose(0), Ack(), Choose(1), Ack(), Ack(), Enter("1000"), Choose(0), Ack()},
       Join({Opening("1"),
             Checks(kSensor2),
             CalibratorSwitchedOn(kSensor2, false),
             SetUp(kSensor2),
             {TrimPoints("1"), kUpperOnlyNotice},
             Point(kSensor2, kUpper, "1000"),
             End(kSensor2),
             CleanUp(0),
             kAutoLoopRun}),
       {kCleanUp, "auto_loop_msg"}},
      {"BothPointsSensor2CalibratorFoundOnWithSensor1InUse",
       Host(3, 5, 0),
       {},
       {Choose(1), Ack(), Ack(), Ack(), Ack(), Ack(), Choose(2), Ack(), Enter("0"), Ack(), Enter("1000"), Choose(1),
        Ack()},
       Join({Opening("1"),
             Checks(kSensor2),
             CalibratorFoundOn(kSensor2, true),
             SetUp(kSensor2),
             {TrimPoints("2")},
             Point(kSensor2, kLower, "0"),
             Point(kSensor2, kUpper, "1000"),
             End(kSensor2),
             CleanUp(1),
             kAutoLoopRun}),
       {kCleanUp, "auto_loop_msg"}},
      {"CalibratorFoundOnSensor2NotUsedIsNotWarnedOf",
       Host(3, 250, 0),
       {},
       {Choose(0), Ack(), Ack(), Ack(), Choose(0), Ack(), Ack(), Enter("100"), Choose(0), Ack()},
       Join({Opening("0"),
             Checks(kSensor1),
             CalibratorFoundOn(kSensor1, false),
             SetUp(kSensor1),
             {TrimPoints("0"), kLowerOnlyNotice},
             Point(kSensor1, kLower, "100"),
             End(kSensor1),
             CleanUp(0),
             kAutoLoopRun}),
       {kCleanUp, "auto_loop_msg"}},
      // An answer the lists do not offer: sensor 2, and no trim point at all.
      {"AnswersNotOfferedTrimNoPointOfSensor2",
       Host(),
       {},
       Concat<Answer>({UpToTrimPoints(7), {Choose(3), Ack()}}),
       Join({Opening("7 (not offered)"),
             Checks(kSensor2),
             CalibratorLeftOff(),
             SetUp(kSensor2),
             {TrimPoints("3 (not offered)")},
             End(kSensor2),
             kAutoLoopRun}),
       {"auto_loop_msg"}},
      {"NegativeTrimChoiceTrimsNoPoint",
       Host(),
       {},
       Concat<Answer>({UpToTrimPoints(0), {Choose(-1), Ack()}}),
       Join({Opening("0"),
             Checks(kSensor1),
             CalibratorLeftOff(),
             SetUp(kSensor1),
             {TrimPoints("-1 (not offered)")},
             End(kSensor1),
             kAutoLoopRun}),
       {"auto_loop_msg"}},
  };
}
// Googletest needs the name of each case to be unique within the suite and made of letters, digits
// and underscores, because it becomes part of the test's name.
INSTANTIATE_TEST_SUITE_P(Whole, SensorInputTrim, testing::ValuesIn(WholeRuns()), CaseName);

// ---- Refusals before anything changes -----------------------------------------------------------

class PreTrimChecks : public SensorInputTrim {};
TEST_P(PreTrimChecks, Run) { RunAndCompare(kTrim, GetParam()); }

// A timed message, not a prompt to acknowledge. The malfunction cases therefore end after the
// sensor answer, while the write-protect and not-used notices take an acknowledgement each.
const std::string kMalfunction = "DELAY 3 \"Aborting - Unable to perform operation due to device malfunction.\"";

std::vector<ScriptedCase> Refusals() {
  const Values writeProtected = With(Host(), kWriteProtect);
  // The malfunction bit is 128 in the field status; 0x7F sets all the others and passes. In the
  // fourth data byte 0x1D is 29 = 1 + 4 + 8 + 16, so all four causes are shown, while 0x22 is 34 =
  // 2 + 32 and shows none. In the last case process_abort does not end the run, which goes on
  // until the script has no answer for the output warning and so finishes with E_ABORT.
  return {
      {"WriteProtected",
       writeProtected,
       {},
       {Choose(0), Ack()},
       Join({Opening("0"), {"send_command 15 -> 0", kWriteProtectedNotice, "process_abort"}})},
      // The summary bits that name a cause, in the order 1, 16, 4, 8; only the malfunction bit refuses.
      {"MalfunctionWithEveryCauseShown",
       Host(),
       {{"48", {Status48(0, 128, {0, 0, 0, 0x1D})}}},
       {Choose(0)},
       Join({Opening("0"),
             {"send_command 15 -> 0", "get_more_status -> 0 status 128 [0,0,0,29]",
              "display_xmtr_status device_specific_status_3 1 \"Electronics Summary\"",
              "display_xmtr_status device_specific_status_3 16 \"Housing Summary\"",
              "display_xmtr_status device_specific_status_3 4 \"Operation Summary\"",
              "display_xmtr_status device_specific_status_3 8 \"Sensor Summary\"", kMalfunction, "process_abort"}})},
      {"MalfunctionWithNoCauseShown",
       Host(),
       {{"48", {Status48(0, 128, {0, 0, 0, 0x22})}}},
       {Choose(1)},
       Join({Opening("1"),
             {"send_command 15 -> 0", "get_more_status -> 0 status 128 [0,0,0,34]", kMalfunction, "process_abort"}})},
      {"SummaryBitsWithoutMalfunctionPass",
       Host(3, 250),
       {{"48", {Status48(0, 0x7F, {0, 0, 0, 0xFF})}}},
       {Choose(1), Ack()},
       Join({Opening("1"),
             {"send_command 15 -> 0", "get_more_status -> 0 status 127 [0,0,0,255]",
              "send_command_trans 140.1 [1] -> 0", kNotUsedNotice, "process_abort"}})},
      {"Sensor1NotUsed",
       Host(250, 5),
       {},
       {Choose(0), Ack()},
       Join({Opening("0"), Checks(kSensor1), {kNotUsedNotice, "process_abort"}})},
      // As an abort method the run goes through every refusal and on into the calibrator set-up.
      {"InAbortEveryRefusalFallsThrough",
       With(Host(250, 5), {{"write_protect", Byte(1)}}),
       {{"48", {Status48(0, 128, {0, 0, 0, 0x08})}}},
       {Choose(0), Ack(), Ack()},
       Join({Opening("0"),
             {"send_command 15 -> 0", kWriteProtectedNotice, "process_abort",
              "get_more_status -> 0 status 128 [0,0,0,8]",
              "display_xmtr_status device_specific_status_3 8 \"Sensor Summary\"", kMalfunction, "process_abort",
              "send_command_trans 140.0 [0] -> 0", kNotUsedNotice, "process_abort", kManualNotice + " -> no answer"}}),
       {},
       true,
       platform::E_ABORT},
  };
}
INSTANTIATE_TEST_SUITE_P(Refusals, PreTrimChecks, testing::ValuesIn(Refusals()), CaseName);

// ---- The device's answers during the trim -------------------------------------------------------

class TrimAnswers : public SensorInputTrim {};
TEST_P(TrimAnswers, Run) { RunAndCompare(kTrim, GetParam()); }

std::vector<ScriptedCase> DeviceAnswers() {
  // Everything up to the range prompt for the lower point of sensor 1, with the calibrator left
  // off. The answers below cover exactly these lines, so the cases add their own from the range
  // prompt on.
  const Lines lowerStart =
      Join({Opening("0"), Checks(kSensor1), CalibratorLeftOff(), SetUp(kSensor1), {TrimPoints("0"), kLowerOnlyNotice}});
  const std::vector<Answer> lowerAnswers = Concat<Answer>({UpToTrimPoints(0), {Choose(0), Ack()}});
  // Sensor 1 with the calibrator switched on and both points chosen, up to the lower range prompt.
  const Lines bothStart =
      Join({Opening("0"), Checks(kSensor1), CalibratorSwitchedOn(kSensor1, true), SetUp(kSensor1), {TrimPoints("2")}});
  // In order: sensor 1, the output warning, calibrator on, the two warnings about sensor 2, units
  // kept, both points. No notice follows the last one, so the next answer is for the range prompt.
  const std::vector<Answer> bothAnswers = {Choose(0), Ack(), Choose(0), Ack(), Ack(), Ack(), Choose(2)};
  // Abort methods run in the order in which they were listed, the calibrator question before the
  // return to factory trim. The same lines follow an abort at the upper point, as they do not
  // depend on how far the trim got.
  const Lines abortedLower = Join({CleanUp(0), FactoryTrim(kSensor1)});
  // Disable the calibrator, then acknowledge the loop notice that closes the factory trim.
  const std::vector<Answer> abortedAnswers = {Choose(0), Ack()};
  // Three passes while the device is still updating; the status of the first ones.
  const std::string updating = "get_more_status -> 8 []";

  // The check before the trim uses up the first scripted status reply, so the lists for "48" open
  // with Code(0). The last reply of a list repeats, which is how one Status48 serves four passes.
  // Code 8 means still updating. In the third data byte 0x18 is 8 + 16, the two calibration
  // errors, and 0xE7 is 231 = 255 - 24, all bits but those two. A busy reply to 144 is asked about
  // like any other refusal, while one to 145 leads to a resend without a question.
  return {
      // Refused twice, then taken: each refusal shown and asked about, back to the range prompt.
      {"RefusedLowerTrimRetriedUntilTaken",
       Host(),
       {{"144.0", {Code(3), Code(32), Code(0)}}},
       Concat<Answer>({lowerAnswers,
                       {Ack(), Enter("900"), Choose(0), Ack(), Enter("901"), Choose(0), Ack(), Enter("100"), Ack()}}),
       Join({lowerStart,
             Reference(kSensor1, kLower, "900"),
             {TrimCommand(kSensor1, kLower, "900", 3), "display_response_status 144 3 \"Value was too high\"",
              TryAgain(kLower, "0")},
             Reference(kSensor1, kLower, "901"),
             {TrimCommand(kSensor1, kLower, "901", 32), "display_response_status 144 32 \"Busy\"",
              TryAgain(kLower, "0")},
             Point(kSensor1, kLower, "100"),
             End(kSensor1),
             kAutoLoopRun}),
       {"auto_loop_msg"}},
      // The upper point's retry goes back to its own prompt, never to the lower point.
      {"RefusedUpperTrimDeclined",
       Host(),
       {{"143.0", {Code(4)}}},
       Concat<Answer>({bothAnswers, {Ack(), Enter("0"), Ack(), Enter("900"), Choose(1)}, abortedAnswers}),
       Join({bothStart,
             Point(kSensor1, kLower, "0"),
             Reference(kSensor1, kUpper, "900"),
             {TrimCommand(kSensor1, kUpper, "900", 4), "display_response_status 143 4 \"Value was too low\"",
              TryAgain(kUpper, "1"), "process_abort"},
             abortedLower}),
       {kCleanUp, "METHOD_abort_sensor_1_trim_factory"}},
      // As an abort method a declined retry does not end the run: back to the range prompt.
      {"InAbortDeclinedRetryGoesBackToTheReference",
       Host(),
       {{"144.0", {Code(3)}}},
       Concat<Answer>({lowerAnswers, {Ack(), Enter("900"), Choose(1)}}),
       Join({lowerStart,
             Reference(kSensor1, kLower, "900"),
             {TrimCommand(kSensor1, kLower, "900", 3), "display_response_status 144 3 \"Value was too high\"",
              TryAgain(kLower, "1"), "process_abort", Shown(kLower.range + kSensor1.range) + " -> no answer"}}),
       {"METHOD_abort_sensor_1_trim_factory"},
       true,
       platform::E_ABORT},
      // A code set to abort ends the run at the command, without the question.
      {"WriteProtectedAtTheTrimCommandAborts",
       Host(),
       {{"144.0", {Code(7)}}},
       Concat<Answer>({bothAnswers, {Ack(), Enter("0")}, abortedAnswers}),
       Join({bothStart,
             Reference(kSensor1, kLower, "0"),
             {TrimCommand(kSensor1, kLower, "0", 7), "response code 7 aborts the run"},
             abortedLower}),
       {kCleanUp, "METHOD_abort_sensor_1_trim_factory"}},
      // User trim taken after a busy answer: the response handling is not set again.
      {"UserTrimTakenAfterBusy",
       Host(),
       {{"145.0", {Code(32), Code(0)}}},
       Concat<Answer>({UpToTrimPoints(0), {Choose(4), Ack()}}),
       Join({Opening("0"),
             Checks(kSensor1),
             CalibratorLeftOff(),
             BeforeUserTrim(kSensor1),
             {UserTrim(kSensor1, "32"), "display_response_status 145 32 \"Busy\"", UserTrim(kSensor1)},
             {TrimPoints("4 (not offered)")},
             End(kSensor1),
             kAutoLoopRun}),
       {"auto_loop_msg"}},
      // Still updating after three repeats: four passes, then the stuck notice and no question,
      // although a calibration error is set.
      {"UpperStuckInTrim",
       Host(),
       {{"48", {Code(0), Status48(8, 0, {0, 0, 0x18})}}},
       Concat<Answer>({UpToTrimPoints(0), {Choose(1), Ack(), Ack(), Enter("850"), Ack(), Ack()}}),
       Join({Opening("0"),
             Checks(kSensor1),
             CalibratorLeftOff(),
             SetUp(kSensor1),
             {TrimPoints("1"), kUpperOnlyNotice},
             Reference(kSensor1, kUpper, "850"),
             {TrimCommand(kSensor1, kUpper, "850"), TrimWait(kUpper)},
             Pass(kSensor1, "get_more_status -> 8 [0,0,24]"),
             Pass(kSensor1, "get_more_status -> 8 [0,0,24]"),
             Pass(kSensor1, "get_more_status -> 8 [0,0,24]"),
             Pass(kSensor1, "get_more_status -> 8 [0,0,24]"),
             {Shown(kUpper.stuck), "process_abort"},
             FactoryTrim(kSensor1)}),
       {"METHOD_abort_sensor_1_trim_factory"}},
      // Done on the fourth pass: no notice; only bits other than the calibration errors set.
      {"LowerCompletedOnTheFourthPass",
       Host(),
       {{"48", {Code(0), Code(8), Code(8), Code(8), Status48(0, 0, {0, 0, 0xE7})}}},
       Concat<Answer>({lowerAnswers, {Ack(), Enter("100"), Ack()}}),
       Join({lowerStart,
             Reference(kSensor1, kLower, "100"),
             {TrimCommand(kSensor1, kLower, "100"), TrimWait(kLower)},
             Pass(kSensor1, updating),
             Pass(kSensor1, updating),
             Pass(kSensor1, updating),
             Pass(kSensor1, "get_more_status -> 0 [0,0,231]"),
             End(kSensor1),
             kAutoLoopRun}),
       {"auto_loop_msg"}},
      // Both calibration errors shown, bit 8 first; Yes runs the point again with a new count.
      {"CalibrationErrorRetriedOnTheSamePoint",
       Host(),
       {{"48", {Code(0), Code(8), Status48(0, 0, {0, 0, 0x18}), Code(0)}}},
       Concat<Answer>({lowerAnswers, {Ack(), Enter("100"), Choose(0), Ack(), Enter("101"), Ack()}}),
       Join({lowerStart,
             Reference(kSensor1, kLower, "100"),
             {TrimCommand(kSensor1, kLower, "100"), TrimWait(kLower)},
             Pass(kSensor1, updating),
             Pass(kSensor1, "get_more_status -> 0 [0,0,24]"),
             {"display_xmtr_status device_specific_status_2 8 \"Calibration Error\"",
              "display_xmtr_status device_specific_status_2 16 \"Calibration Error\"", TryAgain(kLower, "0")},
             Point(kSensor1, kLower, "101"),
             End(kSensor1),
             kAutoLoopRun}),
       {"auto_loop_msg"}},
      {"CalibrationErrorDeclined",
       Host(),
       {{"48", {Code(0), Status48(0, 0, {0, 0, 0x10})}}},
       Concat<Answer>({bothAnswers, {Ack(), Enter("0"), Choose(1)}, abortedAnswers}),
       Join({bothStart,
             Reference(kSensor1, kLower, "0"),
             {TrimCommand(kSensor1, kLower, "0"), TrimWait(kLower)},
             Pass(kSensor1, "get_more_status -> 0 [0,0,16]"),
             {"display_xmtr_status device_specific_status_2 16 \"Calibration Error\"", TryAgain(kLower, "1"),
              "process_abort"},
             abortedLower}),
       {kCleanUp, "METHOD_abort_sensor_1_trim_factory"}},
  };
}
INSTANTIATE_TEST_SUITE_P(Device, TrimAnswers, testing::ValuesIn(DeviceAnswers()), CaseName);

// ---- Aborts -------------------------------------------------------------------------------------

class Aborts : public SensorInputTrim {};
TEST_P(Aborts, Run) { RunAndCompare(kTrim, GetParam()); }

std::vector<ScriptedCase> AbortRuns() {
  // Sensor 1 with the calibrator switched on, sensor 2 in use, the lower point only.
  const Lines lowerStart = Join({Opening("0"),
                                 Checks(kSensor1),
                                 CalibratorSwitchedOn(kSensor1, true),
                                 SetUp(kSensor1),
                                 {TrimPoints("0"), kLowerOnlyNotice}});
  // The first six answers reach the trim-point question; the seventh chooses the lower point and
  // the eighth acknowledges its notice. AtTheTrimPointQuestion relies on that split when it takes
  // just six.
  const std::vector<Answer> lowerAnswers = {Choose(0), Ack(), Choose(0), Ack(), Ack(), Ack(), Choose(0), Ack()};
  const Lines both = Join({CleanUp(0), FactoryTrim(kSensor1)});
  // The abort list in the order the methods were added, which is also the order of their lines in
  // `both`.
  const Lines bothListed = {kCleanUp, "METHOD_abort_sensor_1_trim_factory"};
  const std::vector<Answer> bothAnswers = {Choose(0), Ack()};
  // Without the " = 32 kept" ending that BeforeUserTrim() expects, so that the case can add the
  // aborted outcome instead.
  const std::string units = "GET_DEV_VAR_VALUE \"Select Trim Units:\" sensor_1_upper_lower_trim_units";
  // Calibrator left off: after a cancel only the factory trim runs.
  const Lines offStart = Join({Opening("0"),
                               Checks(kSensor1),
                               CalibratorLeftOff(),
                               SetUp(kSensor1),
                               {TrimPoints("0"), kLowerOnlyNotice},
                               Reference(kSensor1, kLower, "100"),
                               {TrimCommand(kSensor1, kLower, "100"), TrimWait(kLower), kVerifying}});
  // The script ends with the value, because the waits and readings that follow take no answer. The
  // single acknowledgement the cancel cases add is for the loop notice after the factory trim.
  const std::vector<Answer> offAnswers = Concat<Answer>({UpToTrimPoints(0), {Choose(0), Ack(), Ack(), Enter("100")}});

  // The cancel points count calls by name, starting at 1. The third reading is the fifth
  // send_command: 15, 180, then three times 33; the send_command_trans calls are not part of that
  // count. The mean is the third DELAY. Both runs stop before the status request of the pass,
  // which is why the pass is cut to its ten reading lines and the mean is written separately.
  return {
      {"AtTheSensorQuestion", Host(), {}, {AbortHere()}, {Opening("abort")[0], Opening("abort")[1], "user aborted"}},
      {"AtTheCalibratorQuestionNothingIsListed",
       Host(),
       {},
       {Choose(0), Ack(), AbortHere()},
       Join({Opening("0"),
             Checks(kSensor1),
             {kManualNotice, "send_command 180 -> 0", CalibratorQuestion("abort"), "user aborted"}})},
      // Before user trim only the calibrator is offered back; command 145 never goes out.
      {"AtTheTrimUnitsOnlyTheCalibratorCleanUp",
       Host(3, 5, 0),
       {},
       {Choose(0), Ack(), Ack(), Ack(), Ack(), AbortHere(), Choose(1)},
       Join({Opening("0"),
             Checks(kSensor1),
             CalibratorFoundOn(kSensor1, true),
             {units + " -> abort", "user aborted"},
             CleanUp(1)}),
       {kCleanUp}},
      {"AtTheTrimPointQuestion",
       Host(),
       {},
       Concat<Answer>({Vec(lowerAnswers, 6), {AbortHere()}, bothAnswers}),
       Join({Opening("0"),
             Checks(kSensor1),
             CalibratorSwitchedOn(kSensor1, true),
             SetUp(kSensor1),
             {TrimPoints("abort"), "user aborted"},
             both}),
       bothListed},
      {"AtTheRangePrompt",
       Host(),
       {},
       Concat<Answer>({lowerAnswers, {AbortHere()}, bothAnswers}),
       Join({lowerStart, {AbortedAt(Shown(kLower.range + kSensor1.range)), "user aborted"}, both}),
       bothListed},
      {"AtTheValueEntry",
       Host(),
       {},
       Concat<Answer>({lowerAnswers, {Ack(), AbortHere()}, bothAnswers}),
       Join({lowerStart,
             {Shown(kLower.range + kSensor1.range),
              "GET_DEV_VAR_VALUE \"Enter Lower trim ref input value:\" sensor_1_lower_trim_point_value -> abort",
              "user aborted"},
             both}),
       bothListed},
      {"AtTheRetryQuestion",
       Host(),
       {{"144.0", {Code(3)}}},
       Concat<Answer>({lowerAnswers, {Ack(), Enter("900"), AbortHere()}, bothAnswers}),
       Join({lowerStart,
             Reference(kSensor1, kLower, "900"),
             {TrimCommand(kSensor1, kLower, "900", 3), "display_response_status 144 3 \"Value was too high\"",
              TryAgain(kLower, "abort"), "user aborted"},
             both}),
       bothListed},
      // During the third reading: the readings go on, and the mean shown after them takes the cancel.
      {"DuringTheThirdReading",
       Host(),
       {},
       Concat<Answer>({offAnswers, {Ack()}}),
       Join({offStart,
             Vec(Pass(kSensor1), 10, 1),
             {AbortedAt(Mean(kSensor1, "10.00")), "user aborted at DELAY, cancelled during send_command"},
             FactoryTrim(kSensor1)}),
       {"METHOD_abort_sensor_1_trim_factory"},
       false,
       platform::S_OK,
       {.cancelAt = {{"send_command", {5}}}}},
      {"DuringTheMeanShown",
       Host(),
       {},
       Concat<Answer>({offAnswers, {Ack()}}),
       Join({offStart,
             Vec(Pass(kSensor1), 10, 1),
             {Mean(kSensor1, "10.00"), "user aborted at DELAY"},
             FactoryTrim(kSensor1)}),
       {"METHOD_abort_sensor_1_trim_factory"},
       false,
       platform::S_OK,
       {.cancelAt = {{"DELAY", {3}}}}},
  };
}
INSTANTIATE_TEST_SUITE_P(Cancel, Aborts, testing::ValuesIn(AbortRuns()), CaseName);

// ---- Faults the device causes --------------------------------------------------------------------

class DeviceFaults : public SensorInputTrim {};
TEST_P(DeviceFaults, Run) { RunAndCompare(kTrim, GetParam()); }

// Carried as a double, so a value that no single can hold, such as 16777217, is not rounded before
// it enters the sum. It serves both as the value held at the start and as the content of a reply
// to command 33.
Values Readings(double value) { return {{"sensor1_digital_value", Variant::R8(value)}}; }
// Either fault text is a prompt to acknowledge, followed by process_abort. With the loop notice
// after the factory trim, a fault case needs two more answers than the lines before the first
// reading.
const std::string kBadReading = Shown("Aborting - Sensor reading is not a valid number.");
const std::string kSumOutOfRange = Shown("Aborting - Sum of sensor readings is out of range.");

std::vector<ScriptedCase> FaultRuns() {
  // Ends with the verifying delay, so the cases add their readings one by one and stop at the one
  // that fails.
  const Lines lowerStart = Join({Opening("0"),
                                 Checks(kSensor1),
                                 CalibratorLeftOff(),
                                 SetUp(kSensor1),
                                 {TrimPoints("0"), kLowerOnlyNotice},
                                 Reference(kSensor1, kLower, "100"),
                                 {TrimCommand(kSensor1, kLower, "100"), TrimWait(kLower), kVerifying}});
  const std::vector<Answer> lowerAnswers = Concat<Answer>({UpToTrimPoints(0), {Choose(0), Ack(), Ack(), Enter("100")}});
  const double nan = std::numeric_limits<double>::quiet_NaN();
  const double inf = std::numeric_limits<double>::infinity();

  std::vector<ScriptedCase> cases = {
      // User trim never taken: the bound ends the resends, and the abort puts the input back.
      {"UserTrimNeverTaken",
       Host(),
       {{"145.0", {Code(9)}}},
       {Choose(0), Ack(), Choose(1), Ack(), Ack()},
       Join({Opening("0"),
             Checks(kSensor1),
             CalibratorLeftOff(),
             BeforeUserTrim(kSensor1),
             [] {
               Lines refused;
               // The run gives up after ten refused sends: the tenth is followed by process_abort,
               // not by another send. Each refusal is shown but not asked about, so these twenty
               // lines use no answers. The abort method then gets the same code 9, as the last
               // scripted reply repeats.
               for (int i = 0; i < 10; ++i) {
                 refused.insert(refused.end(),
                                {UserTrim(kSensor1, "9"), "display_response_status 145 9 \"Invalid Sensor Number\""});
               }
               return refused;
             }(),
             {"process_abort", "method METHOD_abort_sensor_1_trim_factory", "iassign sensor_1_calibration_mode = 0",
              "send_trans 145.0 [0, sensor_1_calibration_mode=0] -> 9", "DELAY 2 \"Trim was not done.\"",
              "display_response_status 145 9 \"Invalid Sensor Number\"",
              "send_command_trans 142.0 [0, " + kSensor1.Units() + "] -> 0", "send_command_trans 146.0 [0] -> 0",
              kLoopNotice}}),
       {"METHOD_abort_sensor_1_trim_factory"}},
  };
  // A reading that is no number, or finite readings whose sum leaves the single range: the run
  // aborts at that reading with the text of its fault.
  struct Bad {
    const char* name;
    // Two readings are enough, because the fault is always at the second. The first one is
    // accepted and shows that the run stops where the bad value or the overflowing sum arises.
    double first, second;
    // The readings as the transcript prints them, kept beside the numbers because the text is
    // compared exactly.
    std::string shownFirst, shownSecond;
    std::string notice;
  };
  // 3.0e38 twice makes 6.0e38, well above the largest single, about 3.4028235e38. In the last row
  // the first reading is that largest single. Neighbouring singles there are about 2.0e31 apart,
  // so adding 1.0e32 goes past the range, whereas a much smaller addend would be rounded away. NaN
  // and infinity get the text about the reading, not the one about the sum.
  const Bad bad[] = {
      {"NaNReading", 10.0, nan, "10", "nan", kBadReading},
      {"InfiniteReading", 10.0, -inf, "10", "-inf", kBadReading},
      {"SumBeyondSingleRange", 3.0e38, 3.0e38, "3e+38", "3e+38", kSumOutOfRange},
      // The device's readings are singles: the largest one, then one that takes the sum past it.
      {"SumPastTheLargestSingle", 3.4028235e38, 1.0e32, "3.4028235e+38", "1e+32", kSumOutOfRange},
  };
  for (const auto& b : bad) {
    // The variable starts as a double 0, and the two replies then replace it. No third reading,
    // mean or status request is expected after the faulty one.
    cases.push_back({b.name,
                     With(Host(), Readings(0.0)),
                     {{"33", {Reply(0, Readings(b.first)), Reply(0, Readings(b.second))}}},
                     Concat<Answer>({lowerAnswers, {Ack(), Ack()}}),
                     Join({lowerStart,
                           {ReadingCode(kSensor1), Reading(kSensor1, "sensor1_digital_value=" + b.shownFirst),
                            ReadingCode(kSensor1), Reading(kSensor1, "sensor1_digital_value=" + b.shownSecond),
                            b.notice, "process_abort"},
                           FactoryTrim(kSensor1)}),
                     {"METHOD_abort_sensor_1_trim_factory"}});
  }
  // As an abort method nothing puts the device back: the run ends with the arithmetic fault.
  cases.push_back(
      {"NaNReadingInAbort",
       With(Host(), Readings(0.0)),
       {{"33", {Reply(0, Readings(nan))}}},
       Concat<Answer>({lowerAnswers, {Ack()}}),
       Join({lowerStart,
             {ReadingCode(kSensor1), Reading(kSensor1, "sensor1_digital_value=nan"), kBadReading, "process_abort"}}),
       {"METHOD_abort_sensor_1_trim_factory"},
       true,
       platform::DISP_E_OVERFLOW});
  return cases;
}
INSTANTIATE_TEST_SUITE_P(Faults, DeviceFaults, testing::ValuesIn(FaultRuns()), CaseName);

// ---- Attributes, response handling, locals and references ---------------------------------------

class TrimMethods : public ScriptedMethodTest {
 protected:
  // Calls of the last run or request on objects whose name begins with `object`, without it.
  Lines CallsOn(const std::string& object) const {
    Lines calls;
    for (const auto& line : host->Rec().Lines()) {
      // rfind with position 0 matches at the start of the line only. The cut falls after the first
      // dot, so CharArray#1.GetElement(2) becomes GetElement(2); a line with no dot would stay
      // whole, as npos + 1 is 0.
      if (line.rfind(object, 0) == 0) calls.push_back(line.substr(line.find('.') + 1));
    }
    return calls;
  }
  std::string Id(const std::string& variable) const {
    const auto id = host->VariableId(variable);
    // An EXPECT and not an ASSERT, because the fatal form cannot be used in a function that
    // returns a value. An unknown name gives -1, so the comparison that uses it fails too.
    EXPECT_TRUE(id.has_value()) << variable;
    return std::to_string(id.value_or(-1));
  }
  // The locals of the trim's own hand-overs (its abort methods hand over their own).
  static std::vector<std::vector<refhost::LocalCopy>> TrimHandOvers(const RunOutcome& out) {
    std::vector<std::vector<refhost::LocalCopy>> own;
    for (const auto& h : out.locals) {
      // The number of locals is all that tells the trim's hand-overs from those of its abort
      // methods. A local added to or removed from the trim changes the 13 here, or the result
      // comes back empty.
      if (h.size() == 13) own.push_back(h);
    }
    return own;
  }
  static Lines Values(const std::vector<refhost::LocalCopy>& handOver) {
    // Leaves out the three DISPATCH locals, so a hand-over of the trim gives ten entries. Inside
    // this fixture the name Values means this function and hides the type of the same name that
    // Host() returns.
    Lines out;
    for (const auto& l : handOver) {
      if (l.type != "DISPATCH") out.push_back(l.name + "=" + l.value);
    }
    return out;
  }
};

TEST_F(TrimMethods, AttributesHelpBeforeLabel) {
  ExpectAttributeCalls({
      {kTrim,
       {"SetHelp(\"|en|Sensor Input Trim - Performs the calibration of the sensor to the input electronics. The other "
        "sensor must be disabled prior to this method. Aborting this method will set Cal Mode to Factory trim. This "
        "is an offset (lower) and slope (upper) trim. It is not recommended to do the upper without doing lower "
        "first.\")",
        "SetLabel(\"|en|Calibrate Sensor(s)\")"}},
      {kCleanUp, {"SetHelp(\"|en|Abort method to turn off active calibrator.\")", "SetLabel(\"|en|Abort Cal Off\")"}},
  });
}

// Everything ignored before the first command, then five codes abort for the rest of the run,
// set once although user trim is sent twice.
TEST_F(TrimMethods, ResponseHandling) {
  SetValues(Host());
  // Busy once, then taken, so that user trim is sent twice. Settings made inside the resend loop
  // would then appear twice in the list below.
  device.Script("145.0", {Code(32), Code(0)});
  // Answer 3 is not offered, so no point is trimmed. The run still passes through user trim to its
  // normal end with the fewest answers.
  ASSERT_EQ(Run(kTrim, Concat<Answer>({UpToTrimPoints(0), {Choose(3), Ack()}})).status, platform::S_OK);
  Lines actions;
  for (const auto& call : CallsOn("MethodRun#")) {
    if (call.find("Action(") != std::string::npos) actions.push_back(call);
  }
  // Compared as a whole list, so a setting that is repeated, out of order or made in addition
  // fails just as a lacking one does.
  EXPECT_EQ(actions, Join({kStatusFirstTwiceSettings,
                           {"SetResponseCodeAction(5, ABORT)", "SetResponseCodeAction(7, ABORT)",
                            "SetResponseCodeAction(10, ABORT)", "SetResponseCodeAction(12, ABORT)",
                            "SetResponseCodeAction(16, ABORT)"}}));
}

// The thirteen locals at every prompt of the trim, in order; at the mean shown, what the stages
// left in them: the found calibrator (-1), sensor 2's ids for the range and the reading.
TEST_F(TrimMethods, LocalsAtEveryPrompt) {
  // Calibrator found on and both inputs in use, which gives the run its extra prompts. The last
  // two of the twelve answers go to the calibrator clean-up and the loop message, not to the trim.
  SetValues(Host(3, 5, 0));
  const auto out =
      Run(kTrim, {Choose(1), Ack(), Ack(), Ack(), Ack(), Ack(), Choose(0), Ack(), Ack(), Enter("0"), Choose(1), Ack()});
  ASSERT_EQ(out.status, platform::S_OK);
  EXPECT_EQ(left, 0U);
  const auto own = TrimHandOvers(out);
  // Sensor, output warning, calibrator already on, two warnings, units, trim point, notice, range,
  // value, and the three delays: trim wait, verifying, mean. That this equals the number of locals
  // is a coincidence; the two 13s change independently.
  ASSERT_EQ(own.size(), 13U) << "thirteen prompts of the trim itself";
  const Lines kinds = {"cntr:I4",
                       "cntr1:I4",
                       "trim_choice:I4",
                       "status:DISPATCH",
                       "xmtr_status:DISPATCH",
                       "status_string:DISPATCH",
                       "pv_value:R4",
                       "v_id:ARRAY I4",
                       "ids:ARRAY I4",
                       "which_sensor:I4",
                       "sensor_choice:I4",
                       "cal_mode_choice:I4",
                       "cal_mode_on:I4"};
  for (const auto& h : own) {
    Lines seen;
    for (const auto& l : h) seen.push_back(l.name + ":" + l.type);
    EXPECT_EQ(seen, kinds);
  }
  // The first hand-over is at the sensor question, before any answer has been stored, so the
  // numbers and array elements are all 0.
  EXPECT_EQ(Values(own.front()), (Lines{"cntr=0", "cntr1=0", "trim_choice=0", "pv_value=0", "v_id=0,0,0", "ids=0,0",
                                        "which_sensor=0", "sensor_choice=0", "cal_mode_choice=0", "cal_mode_on=0"}));
  // The ids in the order in which the range prompt needs them: units, lower limit, upper limit.
  // They are still in the array at the mean, as the verification uses `ids` instead.
  const std::string vId = "v_id=" + Id("sensor_2_upper_lower_trim_units") + "," +
                          Id("sensor_2_lower_trim_point_limit") + "," + Id("sensor_2_upper_trim_point_limit");
  // cntr1 stands at 5 after the fifth reading, and pv_value already holds the mean, 50, not the
  // sum of 250. The sensor answers are kept from 0, so sensor 2 is 1.
  EXPECT_EQ(Values(own.back()), (Lines{"cntr=0", "cntr1=5", "trim_choice=0", "pv_value=50", vId,
                                       "ids=" + Id("sensor2_digital_value") + "," + Id("sensor2_digital_units"),
                                       "which_sensor=1", "sensor_choice=1", "cal_mode_choice=1", "cal_mode_on=-1"}));
}

// Each sum is stored as a single before the next reading is added; a second pass starts again.
TEST_F(TrimMethods, MeanOfFiveReadings) {
  struct Row {
    const char* name;
    std::vector<double> readings;  // ten: two passes of five
    Lines shown;
    std::string pvValue;  // at the second mean
  };
  // As a single it becomes 16777216, and the following sums are rounded to 33554432, 50331648,
  // 67108864 and 83886080, a fifth of which is 16777216. Adding in double and rounding once at the
  // end would give 83886088 and a different mean, so this row tells the two ways apart.
  const double big = 16777217.0;  // 2^24 + 1, no single
  // In the first row four readings of 10 and one of 10.5 make 50.5, shown as 10.10. The next five
  // make 100, shown as 20.00; a total carried over from the first pass would show more than 20.
  const Row rows[] = {
      {"TenthsRounded", {10, 10, 10, 10, 10.5, 20, 20, 20, 20, 20}, {"10.10", "20.00"}, "20"},
      {"SumsRoundedEachTime", {1, 1, 1, 1, 1, big, big, big, big, big}, {"1.00", "16777216.00"}, "16777216"},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.name);
    SetValues(With(Host(), Readings(0.0)));
    // A fresh device, so that no scripted reply of the previous row is left over for this one.
    device = refhost::Device{};
    std::vector<DeviceReply> replies;
    for (const double r : row.readings) replies.push_back(Reply(0, Readings(r)));
    device.Script("33", replies);
    // The first reply is for the check before the trim. Code 8 after the first pass makes the run
    // repeat the readings, and the last 0 ends it after the second pass, so all ten readings are
    // used.
    device.Script("48", {Code(0), Code(8), Code(0)});
    const auto out = Run(kTrim, Concat<Answer>({UpToTrimPoints(0), {Choose(0), Ack(), Ack(), Enter("100"), Ack()}}));
    ASSERT_EQ(out.status, platform::S_OK);
    Lines shown;
    for (const auto& line : Only(out.transcript, {"DELAY 3 \"Snsr 1 is "})) {
      // What is left is the mean alone. The length takes off the text before it, the unit with its
      // leading space, and one more character for the closing quote, which is why the second
      // string ends in a quote.
      shown.push_back(line.substr(std::string("DELAY 3 \"Snsr 1 is ").size(),
                                  line.size() - std::string("DELAY 3 \"Snsr 1 is \"").size() - std::string(" degC").size()));
    }
    EXPECT_EQ(shown, row.shown);
    const auto own = TrimHandOvers(out);
    ASSERT_FALSE(own.empty());
    // Index 6 is pv_value, following the order of `kinds` in the test above. The last hand-over of
    // the trim is the one at the second mean.
    EXPECT_EQ(own.back()[6].value, row.pvValue);
  }
}

// The malfunction check reads the status byte once and the summary byte anew for every test.
TEST_F(TrimMethods, MalfunctionCheckReadsEveryMentionAnew) {
  SetValues(Host());
  device.Script("48", {Status48(0, 128, {0, 0, 0, 0x1D})});
  // A run that refuses and aborts by itself still returns S_OK; the refusal shows in the
  // transcript, not in the status.
  ASSERT_EQ(Run(kTrim, {Choose(0)}).status, platform::S_OK);
  Lines reads;
  for (const auto& line : host->Rec().Lines()) {
    // The arrow and the value after it are cut off, so that the comparison is about which element
    // is read and how often.
    if (line.find(".GetElement(") != std::string::npos) reads.push_back(line.substr(0, line.find(" ->")));
  }
  // status is the first char array the trim makes, xmtr_status the second.
  const std::string status = "CharArray#1.GetElement(2)", summary = "CharArray#2.GetElement(3)";
  EXPECT_EQ(reads, (Lines{status, summary, summary, summary, summary, summary}));
}

// The verification's references: the reading's place for a fault at the reading, the display's
// for one at the unit. The reference host names no variable "!Nothing!", so a reading fails.
TEST_F(TrimMethods, UnresolvedReferencesAreReportedWhereTheyStand) {
  const std::string at = "7C3D0801/7C3D0801methods.dd:";
  using host::ItemKind;
  struct Case {
    const char* what;
    // Changes the host that Restart() leaves in place, so it has to be called after it. A failed
    // ASSERT in one of these functions returns from that function only: the failure is recorded
    // and the loop carries on with the run.
    std::function<void()> fix;
    int sensor;
    int trimChoice;
    Lines messages;
    platform::HRESULT status;
  };
  const Case cases[] = {
      {"no item array", [&] { ASSERT_TRUE(host->ResolveToNothing("deviceVariables")); }, 0, 0, {}, platform::E_INVALIDARG},
      {"element 2 a variable, lower point",
       [&] {
         // Element 2 is the code the readings of sensor 1 use. Here it leads to a plain variable,
         // which has no members to take a value from.
         ASSERT_TRUE(host->FixArrayElements("deviceVariables", {{2, "sensor1_damping_value", ItemKind::VARIABLE}}));
       },
       0,
       0,
       {at + "7663, 67: reference must evaluate to collections"},
       platform::E_INVALIDARG},
      {"value a collection, upper point of sensor 2",
       [&] {
         // The member exists but is itself a collection, so the reference is found and then
         // refused for its kind.
         ASSERT_TRUE(host->FixCollection("sensor2_measurement",
                                         {{"DIGITAL_VALUE", "sensor1_measurement", ItemKind::COLLECTION}}));
       },
       1,
       1,
       {at + "7777, 72: reference must evaluate to Variable"},
       platform::E_INVALIDARG},
      {"no units, upper point of sensor 2",
       [&] {
         // The collection is fixed with its value member alone. The readings and the mean work,
         // and only the unit resolves to nothing, so the fault is reported and the run still ends
         // with S_OK.
         ASSERT_TRUE(host->FixCollection("sensor2_measurement",
                                         {{"DIGITAL_VALUE", "sensor2_digital_value", ItemKind::VARIABLE}}));
       },
       1,
       1,
       {at + "7793, 61: reference evaluates to Nothing"},
       platform::S_OK},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    // Each case starts from a restarted host, since a fix made for one would otherwise still hold
    // in the next.
    Restart();
    SetValues(Host());
    c.fix();
    device = refhost::Device{};
    // Cleared after the fix and before the run, so that the messages compared below come from the
    // run alone.
    host->Log().Clear();
    const auto out =
        Run(kTrim, Concat<Answer>({UpToTrimPoints(c.sensor), {Choose(c.trimChoice), Ack(), Ack(), Enter("1"), Ack()}}));
    EXPECT_EQ(out.status, c.status);
    Lines messages;
    for (const auto& m : host->Log().Messages()) {
      // Keeps the messages that carry a place in the methods and passes over whatever else the log
      // holds.
      if (m.rfind("7C3D0801/", 0) == 0) messages.push_back(m);
    }
    EXPECT_EQ(messages, c.messages);
    // An unresolved value stops the run at the reading, so the failed lookup must be the last line
    // of the transcript. An unresolved unit lets it finish, and exactly one lookup of the
    // placeholder name is expected, returning 0.
    if (c.status != platform::S_OK) {
      ASSERT_FALSE(out.transcript.empty());
      EXPECT_EQ(out.transcript.back(), "no variable !Nothing!");
    } else {
      EXPECT_EQ(Only(out.transcript, {"VARID"}), Lines{"VARID \"!Nothing!\" -> 0"});
    }
  }
}

// ---- The calibrator clean-up ---------------------------------------------------------------------

class CalibratorCleanUp : public SensorInputTrim {};
TEST_P(CalibratorCleanUp, Run) { RunAndCompare(kCleanUp, GetParam()); }

std::vector<ScriptedCase> CleanUpRuns() {
  const auto lines = [](int choice, const std::string& written = "0") {
    Lines l = CleanUp(choice);
    // With answer 0 the last line is the write, and its reply code is put in here. With any other
    // answer the last line is the question, which must not be overwritten, so `written` has no
    // effect then.
    if (choice == 0) l.back() = "send_command 181 [calibrator_mode=1] -> " + written;
    return l;
  };
  // The host holds nothing but the calibrator mode, set to on. Run as an abort method, the
  // clean-up gives the same lines as in a normal run, as it has no step that depends on it.
  return {
      {"Disable", {{"calibrator_mode", Byte(0)}}, {}, {Choose(0)}, lines(0)},
      {"LeaveItOn", {{"calibrator_mode", Byte(0)}}, {}, {Choose(1)}, lines(1)},
      {"AnswerNotOfferedLeavesItOn", {{"calibrator_mode", Byte(0)}}, {}, {Choose(5)}, lines(5)},
      // A refused write passes unremarked.
      {"RefusedWriteEndsNormally", {{"calibrator_mode", Byte(0)}}, {{"181", {Code(7)}}}, {Choose(0)}, lines(0, "7")},
      {"AsAnAbortMethod", {{"calibrator_mode", Byte(0)}}, {}, {Choose(0)}, lines(0), {}, true},
      {"AbortedAtTheQuestion",
       {{"calibrator_mode", Byte(0)}},
       {},
       {AbortHere()},
       {"method METHOD_abort_turn_off_calibrator",
        Select("Exiting Sensor Trim: Should Active Calibrator be Disabled?", "Disable Calibrator|Leave It On", "abort"),
        "user aborted"}},
  };
}
INSTANTIATE_TEST_SUITE_P(CleanUp, CalibratorCleanUp, testing::ValuesIn(CleanUpRuns()), CaseName);

// Run by the host with its own abort list: an abort at the question runs that list and the
// calibrator is left as it is.
TEST_F(TrimMethods, CleanUpAbortedRunsTheRunsAbortMethods) {
  // The first answer aborts the question, and the second acknowledges the loop message that then
  // runs from the given list.
  const auto out = RunListed(kCleanUp, {"auto_loop_msg"}, {AbortHere(), Ack()});
  EXPECT_EQ(out.status, platform::S_OK);
  // The filter lets assignments and sends through, so their absence from the expected lines shows
  // that calibrator_mode was neither changed nor written.
  EXPECT_EQ(Only(out.transcript, {"method", "iassign", "send", "user"}),
            (Lines{"method METHOD_abort_turn_off_calibrator", "method METHOD_abort_turn_off_calibrator", "user aborted",
                   "method auto_loop_msg"}));
  EXPECT_EQ(left, 0U);
  Lines actions;
  for (const auto& call : CallsOn("MethodRun#")) {
    if (call.find("Action(") != std::string::npos) actions.push_back(call);
  }
  EXPECT_EQ(actions, kCodesFirstSettings);
}

// ---- Failures --------------------------------------------------------------------------------------

TEST_F(TrimMethods, FailingAnyCallOfARunEndsItWithThatStatus) {
  // Name, values, replies and answers are all these cases fill in; no transcript is given. The
  // name field holds the method to run, not a title for the case.
  const ScriptedCase runs[] = {
      // The calibrator switched on, the upper point refused once, the clean-up at the end.
      {kTrim,
       Host(),
       {{"143.1", {Code(3), Code(0)}}},
       {Choose(1), Ack(), Choose(0), Ack(), Ack(), Ack(), Choose(1), Ack(), Ack(), Enter("1"), Choose(0), Ack(),
        Enter("2"), Choose(0), Ack()}},
      {kCleanUp, {}, {}, {Choose(0)}},
  };
  // The first run is chosen to pass through many kinds of call: the question and write for the
  // calibrator, the warnings about sensor 1, a refusal with its retry, a full verification pass,
  // and both methods left on the abort list.
  for (const auto& run : runs) FailEachCall(run.name, run);
}

}  // namespace sensor_input_trim_test
