// The guided sensor calibration, run against a scripted user and device and judged by what the
// host saw: the prompts, the commands with the values they carried, the abort list and the clean-up
// methods that an abort runs.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engines/runtime.h"
#include "tests/support/method_lines.h"
#include "tests/support/scripted_runs.h"
#include "tests/support/sensor.h"

namespace sensor_calibration_test {

using namespace testing_support;
using platform::Variant;

constexpr std::string_view kMethod = "METHOD_Calibrate_Sensors";

std::string S(int sensor) { return std::to_string(sensor); }
int Other(int sensor) { return 3 - sensor; }

// Both inputs in use, each with its own trim units, limits and live reading; command 33's other
// slots as the device last gave them, unused.
Values Configured(int type1 = 3, int type2 = 5) { return setups::SensorCalibrationValues(type1, type2); }
Values With(Values values, const std::string& name, Variant value) {
  values.emplace_back(name, value);
  return values;
}

// ---- The sensor loop ----------------------------------------------------------------------------

const Lines kStart = {"method METHOD_Calibrate_Sensors", "send_command 15 -> 0",
                      Shown("Warning - Device should be removed from automatic control. This will affect sensor "
                            "calibration.")};
const std::string kRemoveCalibratorCleanUp = "remove_abort_method Abort_turn_off_calibrator_method";

std::string SensorChoice(const std::string& r) { return Select("Select Sensor to trim:", "Sensor 1|Sensor 2|Exit", r); }
std::string TypeRead(int sensor) { return "send_command_trans 140." + TransactionOf(sensor) + " [" + TransactionOf(sensor) + "] -> 0"; }
Lines Chosen(int sensor) { return {SensorChoice(TransactionOf(sensor)), TypeRead(sensor)}; }
const Lines kExit = {SensorChoice("2"), "process_abort"};

// ---- The calibrator set-up ----------------------------------------------------------------------

std::string ModeChoice(const std::string& r) {
  return Select("Select Active Calibrator mode:\\r\\n\\r\\nSelect 'Active Calibrator On' if using a calibration device. "
                "This is critical if the calibrator requires constant current for calibration. If using a sensor or "
                "a calibration device that can accept pulsed current, select 'Active Calibrator Off':",
                "Active Calibrator On|Active Calibrator Off", r);
}
std::string Note(int sensor) {
  return Shown("Note -\\r\\n\\r\\nSensor " + S(Other(sensor)) +
               " is also configured.This will affect the use of an Active Calibrator with Sensor " + S(sensor) +
               ". Configuring Sensor " + S(Other(sensor)) +
               " as unused is recommended when calibrating Sensor " + S(sensor) + " using an Active Calibrator.");
}
std::string Units(int sensor) { return sensor == 1 ? "32" : "33"; }
std::string UnitsPrompt(int sensor, const std::string& result) {
  return "GET_DEV_VAR_VALUE \"Select Trim Units:\" sensor_" + S(sensor) + "_upper_lower_trim_units" + result;
}

// The mode written and its clean-up listed; with the calibrator on, the other input's type read.
Lines Mode(bool on) {
  const std::string mode = on ? "0" : "1";
  return {ModeChoice(on ? "0" : "1"), "assign_int calibrator_mode = " + mode,
          "send_command 181 [calibrator_mode=" + mode + "] -> 0", "add_abort_method Abort_turn_off_calibrator_method"};
}
// Trim units of both inputs read, the sensor's chosen (kept), trim data of both read.
Lines TrimData(int sensor) {
  return {"send_command_trans 146.0 [0] -> 0", "send_command_trans 146.1 [1] -> 0", UnitsPrompt(sensor, " = " + Units(sensor) + " kept"),
          "send_command_trans 142.0 [0, sensor_1_upper_lower_trim_units=32] -> 0",
          "send_command_trans 142.1 [1, sensor_2_upper_lower_trim_units=33] -> 0"};
}
Lines SetUp(int sensor, bool on, bool note = true) {
  Lines out = Mode(on);
  if (on) out.push_back(TypeRead(Other(sensor)));
  if (on && note) out.push_back(Note(sensor));
  return Join({out, TrimData(sensor)});
}

std::string CalibrationChoice(const std::string& r) {
  return Select("Select which calibration to perform:\\r\\n\\r\\nIf you are performing both upper and lower "
                "calibration, make sure to perform the lower calibration first or select 'Lower and Upper Trim':",
                "Lower Trim|Upper Trim|Lower and Upper Trim|Exit", r);
}

// ---- A trim -------------------------------------------------------------------------------------

struct Side {
  bool lower;
  std::string command;
  std::string valueVariable;
  std::string entered;
  std::string notice;
  std::string connect;
  std::string reference;
  std::string progress;
  std::string completed;
};
const Side kLower{true,
                  "144",
                  "lower_trim_point_value",
                  "0.5",
                  "Beginning lower trim. This may affect upper trim.",
                  "Connect a lower reference input within the range,",
                  "Enter Lower Reference Input value for calibration:",
                  "Performing lower trim... ",
                  "Lower Trim completed."};
const Side kUpper{false,
                  "143",
                  "upper_trim_point_value",
                  "100.25",
                  "Beginning upper trim. This may affect lower trim.",
                  "Connect an upper reference input within the range,",
                  "Enter Upper Reference Input value for calibration:",
                  "Performing upper trim...",
                  "Upper Trim completed."};

std::string Factory(int sensor) { return "METHOD_abort_sensor_" + S(sensor) + "_trim_factory"; }
std::string ModeWrite(int sensor, int code) {
  return "send_trans 145." + TransactionOf(sensor) + " [" + TransactionOf(sensor) + ", sensor_" + S(sensor) + "_calibration_mode=1] -> " +
         std::to_string(code);
}
// The units show the text of their entry: 32 degC, 33 degF.
std::string Range(int sensor) { return sensor == 1 ? " -200.00 to 850.00 degC." : " -50.00 to 500.50 degF."; }

// User trim on the host (the factory clean-up listed when it is not listed yet), the mode written,
// the notice and the range.
Lines Entry(int sensor, const Side& side, bool listed = false) {
  Lines out = {"iassign sensor_" + S(sensor) + "_calibration_mode = 1"};
  if (!listed) out.push_back("add_abort_method " + Factory(sensor));
  return Join({out, {ModeWrite(sensor, 0), Shown(side.notice), Shown(side.connect + "\\r\\n" + Range(sensor))}});
}
// The live reading and the reference value; then the write with its response code.
Lines Reading(int sensor, const Side& side) {
  const std::string temperature = sensor == 1 ? "21.46 degC" : "25.00 degF";
  return {"iassign device_variable_code_1 = " + std::string(sensor == 1 ? "2" : "3"),
          "send_command 33 [device_variable_code_1=" + std::string(sensor == 1 ? "2" : "3") +
              ", device_variable_code_2=250, device_variable_code_3=250, device_variable_code_4=250] -> 0",
          Shown("Temperature: " + temperature + " \\r\\nPress OK when temperature is stable."),
          "GET_DEV_VAR_VALUE \"" + side.reference + "\\r\\n\" sensor_" + S(sensor) + "_" + side.valueVariable + " = " +
              side.entered};
}
std::string Write(int sensor, const Side& side, int code = 0) {
  return "send_trans " + side.command + "." + TransactionOf(sensor) + " [" + TransactionOf(sensor) + ", sensor_" + S(sensor) +
         "_upper_lower_trim_units=" + Units(sensor) + ", sensor_" + S(sensor) + "_" + side.valueVariable + "=" +
         side.entered + "] -> " + std::to_string(code);
}
Lines Attempt(int sensor, const Side& side, int code = 0) { return Join({Reading(sensor, side), {Write(sensor, side, code)}}); }

std::string Poll(int code, int operation = 0) {
  return "get_more_status -> " + std::to_string(code) + " [0,0," + std::to_string(operation) + "]";
}
DeviceReply Status48(std::uint8_t code, std::uint8_t operation = 0) { return {code, 0, {}, {0, 0, operation}}; }

Lines Progress(const Side& side) {
  Lines out;
  for (int p = 10; p <= 100; p += 10) {
    out.push_back("DELAY 2 \"" + side.progress + std::to_string(p) + " percent complete.\\r\\n\"");
  }
  return out;
}

// The additional status read from a device that has nothing scripted for it.
const std::string kNoStatus = "get_more_status -> 0 []";

// Applied at once, the progress shown, the factory clean-up removed or not, the notice.
Lines Done(int sensor, const Side& side, bool removes, const std::string& poll = kNoStatus) {
  Lines out = Join({{poll}, Progress(side)});
  if (removes) out.push_back("remove_abort_method " + Factory(sensor));
  out.push_back(Shown(side.completed));
  return out;
}
Lines Trim(int sensor, const Side& side, bool removes, bool listed = false) {
  return Join({Entry(sensor, side, listed), Attempt(sensor, side), Done(sensor, side, removes)});
}
std::vector<Answer> TrimAnswers(const Side& side) {
  return {Ack(), Ack(), Ack(), Enter(side.entered), Ack()};
}

// ---- The clean-up methods as the abort list runs them -------------------------------------------

const Lines kCalibratorOff = {"method Abort_turn_off_calibrator_method", "iassign calibrator_mode = 1",
                              "send_command 181 [calibrator_mode=1] -> 0"};
Lines FactoryTrim(int sensor) {
  Lines out = {"method " + Factory(sensor), "iassign sensor_" + S(sensor) + "_calibration_mode = 0",
               "send_trans 145." + TransactionOf(sensor) + " [" + TransactionOf(sensor) + ", sensor_" + S(sensor) + "_calibration_mode=0] -> 0",
               "DELAY 2 \"Trim was not done.\""};
  for (int p = 10; p <= 100; p += 10) {
    out.push_back("DELAY 2 \"Sensor trim reverting to Factory Setting..." + std::to_string(p) + " percent complete.\"");
  }
  return Join({out,
               {"send_command_trans 142." + TransactionOf(sensor) + " [" + TransactionOf(sensor) + ", sensor_" + S(sensor) +
                    "_upper_lower_trim_units=" + Units(sensor) + "] -> 0",
                "send_command_trans 146." + TransactionOf(sensor) + " [" + TransactionOf(sensor) + "] -> 0",
                kLoopNotice}});
}
Lines BothCleanUps(int sensor) { return Join({kCalibratorOff, FactoryTrim(sensor)}); }
std::vector<std::string> BothListed(int sensor) { return {"Abort_turn_off_calibrator_method", Factory(sensor)}; }

std::vector<Answer> Answers(std::initializer_list<std::vector<Answer>> parts) { return Concat<Answer>(parts); }

class Calibration : public ScriptedMethodTest, public testing::WithParamInterface<ScriptedCase> {};
TEST_P(Calibration, Run) { RunAndCompare(kMethod, GetParam()); }

// From the start to the first calibration choice: sensor 1, calibrator off.
const Lines kToChoice = Join({kStart, Chosen(1), SetUp(1, false)});
const std::vector<Answer> kToChoiceAnswers = {Ack(), Choose(0), Choose(1), Ack()};

std::vector<ScriptedCase> StartAndSetUpCases() {
  return {
      // Lower trim of sensor 1 with the calibrator on, the device busy once; Exit, Exit.
      {"LowerTrimOfSensor1", Configured(), {{"48", {Status48(8), Status48(0)}}},
       Answers({{Ack(), Choose(0), Choose(0), Ack(), Ack(), Choose(0)}, TrimAnswers(kLower), {Choose(3), Choose(2)}}),
       Join({kStart, Chosen(1), SetUp(1, true), {CalibrationChoice("0")}, Entry(1, kLower), Attempt(1, kLower),
             {Poll(8)}, Done(1, kLower, true, Poll(0)), {CalibrationChoice("3"), kRemoveCalibratorCleanUp}, kExit})},
      {"WriteProtected", With(Configured(), "write_protect", Byte(1)), {}, {Ack()},
       {kStart[0], kStart[1], kWriteProtectedNotice, "process_abort"}},
      // As an abort method the run goes on past the refusal; Exit ends it normally.
      {"InAbortWriteProtectedGoesOn", With(Configured(), "write_protect", Byte(1)), {}, {Ack(), Ack(), Choose(2)},
       Join({{kStart[0], kStart[1], kWriteProtectedNotice, "process_abort", kStart[2]}, kExit,
             {kRemoveCalibratorCleanUp + " (not in the list)"}}),
       {}, true},
      {"ExitAtOnce", Configured(), {}, {Ack(), Choose(2)}, Join({kStart, kExit})},
      {"Sensor2NotUsed", Configured(3, 250), {}, {Ack(), Choose(1), Ack()},
       Join({kStart, Chosen(2), {kNotUsedNotice, "process_abort"}})},
      // Past the refusal, the set-up of the sensor that is not used; the script then runs out.
      {"InAbortNotUsedGoesOnToTheSetUp", Configured(250, 5), {}, {Ack(), Choose(0), Ack()},
       Join({kStart, Chosen(1), {kNotUsedNotice, "process_abort", ModeChoice("no answer")}}), {}, true, platform::E_ABORT},
      // An answer outside the list passes every test: the set-up of sensor 1, whose type is not read.
      {"SensorChoiceOutsideTheList", Configured(), {}, {Ack(), Choose(5), AbortHere()},
       Join({kStart, {SensorChoice("5 (not offered)"), ModeChoice("abort"), "user aborted"}})},
      // Off: no type read, no note; its clean-up is listed all the same and runs.
      {"CalibratorOffAbortedAtTheUnits", Configured(), {}, {Ack(), Choose(0), Choose(1), AbortHere()},
       Join({kStart, Chosen(1), Mode(false),
             {"send_command_trans 146.0 [0] -> 0", "send_command_trans 146.1 [1] -> 0", UnitsPrompt(1, " -> abort"),
              "user aborted"},
             kCalibratorOff}),
       {"Abort_turn_off_calibrator_method"}},
      {"CalibratorOnOtherSensorNotUsed", Configured(3, 250), {}, {Ack(), Choose(0), Choose(0), Ack(), AbortHere()},
       Join({kStart, Chosen(1), SetUp(1, true, false), {CalibrationChoice("abort"), "user aborted"}, kCalibratorOff}),
       {"Abort_turn_off_calibrator_method"}},
      {"CalibratorOnSensor2NotesSensor1", Configured(), {}, {Ack(), Choose(1), Choose(0), Ack(), Ack(), AbortHere()},
       Join({kStart, Chosen(2), SetUp(2, true), {CalibrationChoice("abort"), "user aborted"}, kCalibratorOff}),
       {"Abort_turn_off_calibrator_method"}},
      // The device keeps the calibrator off: the other input is not looked at.
      {"CalibratorReadBackOff", Configured(), {{"181", {Reply(0, {{"calibrator_mode", Byte(1)}})}}},
       {Ack(), Choose(0), Choose(0), Ack(), AbortHere()},
       Join({kStart, Chosen(1),
             {ModeChoice("0"), "assign_int calibrator_mode = 0", "send_command 181 [calibrator_mode=0] -> 0 [calibrator_mode=1]",
              "add_abort_method Abort_turn_off_calibrator_method"},
             TrimData(1), {CalibrationChoice("abort"), "user aborted"}, {kCalibratorOff[0], kCalibratorOff[1]},
             {"send_command 181 [calibrator_mode=1] -> 0 [calibrator_mode=1]"}}),
       {"Abort_turn_off_calibrator_method"}},
      // Exit at the calibration choice takes the calibrator clean-up off; the next sensor sets up
      // again and lists it again, once.
      {"ExitAtTheCalibrationChoiceSetsUpAgain", Configured(), {},
       Answers({kToChoiceAnswers, {Choose(3), Choose(1), Choose(1), Ack(), AbortHere()}}),
       Join({kToChoice, {CalibrationChoice("3"), kRemoveCalibratorCleanUp}, Chosen(2), SetUp(2, false),
             {CalibrationChoice("abort"), "user aborted"}, kCalibratorOff}),
       {"Abort_turn_off_calibrator_method"}},
      {"AbortAtTheWarning", Configured(), {}, {AbortHere()},
       {kStart[0], kStart[1], AbortedAt(kStart[2]), "user aborted"}},
  };
}
INSTANTIATE_TEST_SUITE_P(StartAndSetUp, Calibration, testing::ValuesIn(StartAndSetUpCases()), CaseName);

// Each choice on each sensor; then an abort at the next choice runs the calibrator clean-up only:
// no factory clean-up is left on the list to throw the finished trim away.
std::vector<ScriptedCase> TrimChoiceCases() {
  std::vector<ScriptedCase> cases;
  for (const int sensor : {1, 2}) {
    const Lines toChoice = Join({kStart, Chosen(sensor), SetUp(sensor, false)});
    const std::vector<Answer> toChoiceAnswers = {Ack(), Choose(sensor - 1), Choose(1), Ack()};
    const Lines end = {CalibrationChoice("abort"), "user aborted"};
    const std::string n = "Sensor" + S(sensor);
    cases.push_back({n + "Lower", Configured(), {},
                     Answers({toChoiceAnswers, {Choose(0)}, TrimAnswers(kLower), {AbortHere()}}),
                     Join({toChoice, {CalibrationChoice("0")}, Trim(sensor, kLower, true), end, kCalibratorOff}),
                     {"Abort_turn_off_calibrator_method"}});
    cases.push_back({n + "Upper", Configured(), {},
                     Answers({toChoiceAnswers, {Choose(1)}, TrimAnswers(kUpper), {AbortHere()}}),
                     Join({toChoice, {CalibrationChoice("1")}, Trim(sensor, kUpper, true), end, kCalibratorOff}),
                     {"Abort_turn_off_calibrator_method"}});
    // The lower point keeps the factory clean-up for the upper point, which finds it listed.
    cases.push_back({n + "LowerAndUpper", Configured(), {},
                     Answers({toChoiceAnswers, {Choose(2)}, TrimAnswers(kLower), TrimAnswers(kUpper), {AbortHere()}}),
                     Join({toChoice, {CalibrationChoice("2")}, Trim(sensor, kLower, false),
                           Trim(sensor, kUpper, true, true), end, kCalibratorOff}),
                     {"Abort_turn_off_calibrator_method"}});
  }
  // Two rounds: each completion removes what its entry listed; Exit, Exit leaves the list empty.
  cases.push_back({"BothThenLowerThenExit", Configured(), {},
                   Answers({kToChoiceAnswers, {Choose(2)}, TrimAnswers(kLower), TrimAnswers(kUpper), {Choose(0)},
                            TrimAnswers(kLower), {Choose(3), Choose(2)}}),
                   Join({kToChoice, {CalibrationChoice("2")}, Trim(1, kLower, false), Trim(1, kUpper, true, true),
                         {CalibrationChoice("0")}, Trim(1, kLower, true),
                         {CalibrationChoice("3"), kRemoveCalibratorCleanUp}, kExit})});
  // An answer outside the list runs neither trim and asks again.
  cases.push_back({"CalibrationChoiceOutsideTheList", Configured(), {},
                   Answers({kToChoiceAnswers, {Choose(7), AbortHere()}}),
                   Join({kToChoice, {CalibrationChoice("7 (not offered)"), CalibrationChoice("abort"), "user aborted"},
                         kCalibratorOff}),
                   {"Abort_turn_off_calibrator_method"}});
  return cases;
}
INSTANTIATE_TEST_SUITE_P(TrimChoices, Calibration, testing::ValuesIn(TrimChoiceCases()), CaseName);

// The user trim mode, the trim write and its refusals, the device's status after the trim.
std::vector<ScriptedCase> TrimCases() {
  const Lines lowerChosen = Join({kToChoice, {CalibrationChoice("0")}});
  const std::vector<Answer> lowerAnswers = Answers({kToChoiceAnswers, {Choose(0)}});
  const Lines upperChosen = Join({kToChoice, {CalibrationChoice("1")}});
  const std::vector<Answer> upperAnswers = Answers({kToChoiceAnswers, {Choose(1)}});
  const Lines addFactory = {"iassign sensor_1_calibration_mode = 1", "add_abort_method " + Factory(1)};
  const Lines lowerShown = {Shown(kLower.notice), Shown(kLower.connect + "\\r\\n" + Range(1))};
  const Lines nextChoiceAborted = {CalibrationChoice("abort"), "user aborted"};
  const std::vector<std::string> calibratorListed = {"Abort_turn_off_calibrator_method"};

  std::vector<ScriptedCase> cases = {
      // Refusals are shown and the mode written again until the device takes it.
      {"ModeWriteRefusedThriceThenTaken", Configured(), {{"145.0", Codes({32, 9, 32, 0})}},
       Answers({lowerAnswers, {AbortHere(), Ack()}}),
       Join({lowerChosen, addFactory,
             {ModeWrite(1, 32), "display_response_status 145 32 \"Busy\"", ModeWrite(1, 9),
              "display_response_status 145 9 \"Invalid Sensor Number\"", ModeWrite(1, 32),
              "display_response_status 145 32 \"Busy\"", ModeWrite(1, 0), AbortedAt(Shown(kLower.notice)),
              "user aborted"},
             BothCleanUps(1)}),
       BothListed(1)},
      // A code that ends the run as the set-up ordered it: both clean-ups run.
      {"ModeWriteCode16EndsTheRun", Configured(), {{"145.0", Codes({16, 0})}}, Answers({lowerAnswers, {Ack()}}),
       Join({lowerChosen, addFactory, {ModeWrite(1, 16), "response code 16 aborts the run"}, BothCleanUps(1)}),
       BothListed(1)},
      {"RefusedLowerWriteRetried", Configured(), {{"144.0", Codes({3, 0})}},
       Answers({lowerAnswers, {Ack(), Ack(), Ack(), Enter("0.5"), Choose(0), Ack(), Enter("0.5"), Ack(), AbortHere()}}),
       Join({lowerChosen, Entry(1, kLower), Attempt(1, kLower, 3),
             {"display_response_status 144 3 \"Value was too high\"", Retry("0")}, Attempt(1, kLower),
             Done(1, kLower, true), nextChoiceAborted, kCalibratorOff}),
       calibratorListed},
      {"RefusedLowerWriteAbandoned", Configured(), {{"144.0", Codes({4})}},
       Answers({lowerAnswers, {Ack(), Ack(), Ack(), Enter("0.5"), Choose(1), Ack()}}),
       Join({lowerChosen, Entry(1, kLower), Attempt(1, kLower, 4),
             {"display_response_status 144 4 \"Value was too low\"", Retry("1"), "process_abort"}, BothCleanUps(1)}),
       BothListed(1)},
      {"RefusedUpperWriteShowsItsCommand", Configured(), {{"143.0", Codes({9})}},
       Answers({upperAnswers, {Ack(), Ack(), Ack(), Enter("100.25"), Choose(1), Ack()}}),
       Join({upperChosen, Entry(1, kUpper), Attempt(1, kUpper, 9),
             {"display_response_status 143 9 \"Invalid Sensor Number\"", Retry("1"), "process_abort"},
             BothCleanUps(1)}),
       BothListed(1)},
      // As an abort method a refused write that the user gives up goes on as if taken.
      {"InAbortAbandonedWriteGoesOnAsTaken", Configured(), {{"144.0", Codes({4})}},
       Answers({lowerAnswers, {Ack(), Ack(), Ack(), Enter("0.5"), Choose(1), Ack()}}),
       Join({lowerChosen, Entry(1, kLower), Attempt(1, kLower, 4),
             {"display_response_status 144 4 \"Value was too low\"", Retry("1"), "process_abort"},
             Done(1, kLower, true), {CalibrationChoice("no answer")}}),
       calibratorListed, true, platform::E_ABORT},
      // Read again without a prompt between while the device applies the trim.
      {"BusyThriceThenDone", Configured(), {{"48", {Status48(8), Status48(8), Status48(8), Status48(0)}}},
       Answers({lowerAnswers, TrimAnswers(kLower), {AbortHere()}}),
       Join({lowerChosen, Entry(1, kLower), Attempt(1, kLower), {Poll(8), Poll(8), Poll(8)}, Done(1, kLower, true, Poll(0)),
             nextChoiceAborted, kCalibratorOff}),
       calibratorListed},
      {"StuckInLowerTrim", Configured(), {{"48", {Status48(8)}}},
       Answers({lowerAnswers, {Ack(), Ack(), Ack(), Enter("0.5"), Ack(), Ack()}}),
       Join({lowerChosen, Entry(1, kLower), Attempt(1, kLower), {Poll(8), Poll(8), Poll(8), Poll(8)},
             {Shown(" >>> ABORTING <<<\\r\\nDevice stuck in lower trim."), "process_abort"}, BothCleanUps(1)}),
       BothListed(1)},
      {"StuckInUpperTrim", Configured(), {{"48", {Status48(8)}}},
       Answers({upperAnswers, {Ack(), Ack(), Ack(), Enter("100.25"), Ack(), Ack()}}),
       Join({upperChosen, Entry(1, kUpper), Attempt(1, kUpper), {Poll(8), Poll(8), Poll(8), Poll(8)},
             {Shown(">>> ABORTING <<<\\r\\nDevice stuck in upper trim."), "process_abort"}, BothCleanUps(1)}),
       BothListed(1)},
      // Going on past the stuck notice, the errors of the last read are asked about, not shown.
      {"InAbortStuckGoesOnToTheQuestion", Configured(), {{"48", {Status48(8, 0x10)}}},
       Answers({lowerAnswers, {Ack(), Ack(), Ack(), Enter("0.5"), Ack(), Choose(1), Ack()}}),
       Join({lowerChosen, Entry(1, kLower), Attempt(1, kLower), {Poll(8, 16), Poll(8, 16), Poll(8, 16), Poll(8, 16)},
             {Shown(" >>> ABORTING <<<\\r\\nDevice stuck in lower trim."), "process_abort", Retry("1"),
              "process_abort", "remove_abort_method " + Factory(1), Shown(kLower.completed),
              CalibrationChoice("no answer")}}),
       calibratorListed, true, platform::E_ABORT},
      // A calibration error answered Yes: the point is read and entered again, without the mode
      // write, the notice or the range.
      {"CalibrationErrorRetried", Configured(), {{"48", {Status48(0, 0x08), Status48(0)}}},
       Answers({lowerAnswers, {Ack(), Ack(), Ack(), Enter("0.5"), Choose(0), Ack(), Enter("0.5"), Ack(), AbortHere()}}),
       Join({lowerChosen, Entry(1, kLower), Attempt(1, kLower),
             {Poll(0, 8), "display_xmtr_status device_specific_status_2 8 \"Calibration Error\"", Retry("0")},
             Attempt(1, kLower), Done(1, kLower, true, Poll(0)), nextChoiceAborted, kCalibratorOff}),
       calibratorListed},
      // The trim point's clean-up runs on every abort between the entry and the completion.
      {"AbortAtTheRange", Configured(), {}, Answers({lowerAnswers, {Ack(), AbortHere(), Ack()}}),
       Join({lowerChosen, addFactory,
             {ModeWrite(1, 0), Shown(kLower.notice), AbortedAt(lowerShown[1]), "user aborted"}, BothCleanUps(1)}),
       BothListed(1)},
      {"AbortAtTheReading", Configured(), {}, Answers({lowerAnswers, {Ack(), Ack(), AbortHere(), Ack()}}),
       Join({lowerChosen, Entry(1, kLower),
             {Reading(1, kLower)[0], Reading(1, kLower)[1], AbortedAt(Reading(1, kLower)[2]), "user aborted"},
             BothCleanUps(1)}),
       BothListed(1)},
      {"AbortAtTheReference", Configured(), {}, Answers({lowerAnswers, {Ack(), Ack(), Ack(), AbortHere(), Ack()}}),
       Join({lowerChosen, Entry(1, kLower),
             {Reading(1, kLower)[0], Reading(1, kLower)[1], Reading(1, kLower)[2],
              "GET_DEV_VAR_VALUE \"" + kLower.reference + "\\r\\n\" sensor_1_lower_trim_point_value -> abort",
              "user aborted"},
             BothCleanUps(1)}),
       BothListed(1)},
      {"AbortAtTheRetryQuestion", Configured(), {{"144.0", Codes({3})}},
       Answers({lowerAnswers, {Ack(), Ack(), Ack(), Enter("0.5"), AbortHere(), Ack()}}),
       Join({lowerChosen, Entry(1, kLower), Attempt(1, kLower, 3),
             {"display_response_status 144 3 \"Value was too high\"", Retry("abort"), "user aborted"},
             BothCleanUps(1)}),
       BothListed(1)},
      {"CancelDuringTheProgress", Configured(), {}, Answers({lowerAnswers, TrimAnswers(kLower)}),
       Join({lowerChosen, Entry(1, kLower), Attempt(1, kLower),
             {kNoStatus, Progress(kLower)[0], Progress(kLower)[1], Progress(kLower)[2], "user aborted at DELAY"},
             BothCleanUps(1)}),
       BothListed(1), false, platform::S_OK, {.cancelAt = {{"DELAY", {3}}}}},
      // Removed before the notice: an abort there switches the calibrator off only.
      {"AbortAtTheCompletion", Configured(), {},
       Answers({lowerAnswers, {Ack(), Ack(), Ack(), Enter("0.5"), AbortHere()}}),
       Join({lowerChosen, Entry(1, kLower), Attempt(1, kLower), {kNoStatus}, Progress(kLower),
             {"remove_abort_method " + Factory(1), AbortedAt(Shown(kLower.completed)), "user aborted"},
             kCalibratorOff}),
       calibratorListed},
  };

  // The calibration-error bits of the operation status: each set bit shown, 8 first, then the
  // question; bits other than 8 and 16 are no error.
  struct Bits {
    const char* name;
    std::uint8_t operation;
    Lines shown;
  };
  const std::string bit8 = "display_xmtr_status device_specific_status_2 8 \"Calibration Error\"";
  const std::string bit16 = "display_xmtr_status device_specific_status_2 16 \"Calibration Error\"";
  const Bits errors[] = {{"Bit8", 0x08, {bit8}}, {"Bit16", 0x10, {bit16}}, {"Bits8And16", 0x18, {bit8, bit16}}};
  for (const auto& e : errors) {
    cases.push_back({std::string("CalibrationError") + e.name + "Abandoned", Configured(),
                     {{"48", {Status48(0, e.operation)}}},
                     Answers({lowerAnswers, {Ack(), Ack(), Ack(), Enter("0.5"), Choose(1), Ack()}}),
                     Join({lowerChosen, Entry(1, kLower), Attempt(1, kLower), {Poll(0, e.operation)}, e.shown,
                           {Retry("1"), "process_abort"}, BothCleanUps(1)}),
                     BothListed(1)});
  }
  cases.push_back({"OtherOperationBitsAreNoError", Configured(), {{"48", {Status48(16, 0xE7)}}},
                   Answers({lowerAnswers, TrimAnswers(kLower), {AbortHere()}}),
                   Join({lowerChosen, Entry(1, kLower), Attempt(1, kLower), {Poll(16, 0xE7)}, Progress(kLower),
                         {"remove_abort_method " + Factory(1), Shown(kLower.completed)}, nextChoiceAborted,
                         kCalibratorOff}),
                   calibratorListed});
  return cases;
}
INSTANTIATE_TEST_SUITE_P(Trims, Calibration, testing::ValuesIn(TrimCases()), CaseName);

class CalibrationBounds : public ScriptedMethodTest {};

// A mode the device never takes ends the run after the retry bound, with both clean-ups.
TEST_F(CalibrationBounds, ModeWriteNeverTaken) {
  Lines refusals;
  for (int i = 0; i < engines::methods::kRetryBound; ++i) {
    refusals.push_back(ModeWrite(1, 9));
    refusals.push_back("display_response_status 145 9 \"Invalid Sensor Number\"");
  }
  Lines factory = FactoryTrim(1);
  // The clean-up's own write meets the same refusal: no progress, the text instead.
  factory = Join({{factory.begin(), factory.begin() + 2},
                  {"send_trans 145.0 [0, sensor_1_calibration_mode=0] -> 9", "DELAY 2 \"Trim was not done.\"",
                   "display_response_status 145 9 \"Invalid Sensor Number\""},
                  {factory.end() - 3, factory.end()}});
  const ScriptedCase c{"", Configured(), {{"145.0", Codes({9})}}, Answers({kToChoiceAnswers, {Choose(0), Ack()}}),
                       Join({kToChoice, {CalibrationChoice("0"), "iassign sensor_1_calibration_mode = 1",
                                         "add_abort_method " + Factory(1)},
                             refusals, {"process_abort"}, kCalibratorOff, factory}),
                       BothListed(1)};
  RunAndCompare(kMethod, c);
}

// ---- Attributes, locals and failing calls -------------------------------------------------------

TEST_F(CalibrationBounds, AttributesLabelThenHelp) {
  ExpectAttributeCalls(
      {{std::string(kMethod), {"SetLabel(\"|en|Calibrate Sensor(s)\")", "SetHelp(\"|en|Calibrate Sensor(s)\")"}}});
}

// The fourteen locals at every hand-over, in order; the progress counters before each notice; the
// retry flags of an attempt that follows a refused write, and the ids of sensor 2's prompts.
TEST_F(CalibrationBounds, LocalsAtTheHandOvers) {
  SetValues(Configured());
  device.Script("144.1", Codes({3, 0}));
  const auto out = Run(kMethod, {Ack(), Choose(1), Choose(1), Ack(), Choose(0), Ack(), Ack(), Ack(), Enter("0.5"),
                                 Choose(0), Ack(), Enter("0.5"), Ack(), AbortHere()});
  ASSERT_EQ(out.status, platform::S_OK);
  ASSERT_EQ(left, 0U);
  const Lines names = {"sensor_choice:I4",  "which_sensor:I4", "cal_mode_choice:I4",     "cal_mode_on:I4",
                       "trim_choice:I4",    "percent_counter:I4", "percentDone:I4",      "try_again:I4",
                       "try_again1:I4",     "abort_sensor_1_trim:I4", "abort_sensor_2_trim:I4", "v_id:ARRAY I4",
                       "status:DISPATCH",   "xmtr_status:DISPATCH"};
  ExpectHandOvers(out, names);
  auto value = [&](std::size_t at, std::size_t local) { return out.locals.at(at).at(local).value; };

  // Hand-overs: warning, sensor, mode, units, choice (4), notice, range, temperature, reference
  // (8), retry question, temperature, reference (11), ten notices (12 to 21), completion, choice.
  ASSERT_EQ(out.locals.size(), 24U);
  const auto ids = value(6, 11);
  EXPECT_NE(ids, "0,0,0,0,0");
  EXPECT_EQ(ids.substr(ids.size() - 4), ",0,0") << "the reading's ids come with the attempt";
  EXPECT_EQ(value(4, 2) + "/" + value(4, 3), "1/0") << "cal_mode_choice/cal_mode_on";
  EXPECT_EQ(value(7, 1), "1") << "which_sensor";
  EXPECT_EQ(value(7, 10) + value(7, 9), "10") << "only sensor 2's flag";
  for (int i = 0; i < 10; ++i) {
    EXPECT_EQ(value(12 + i, 5) + "/" + value(12 + i, 6), std::to_string(i) + "/" + std::to_string((i + 1) * 10));
  }
  EXPECT_EQ(value(22, 5) + "/" + value(22, 6), "10/100");
  EXPECT_EQ(value(22, 10), "1") << "the flag outlives the completion";
  // Sensor 2's range and reading through the ids.
  const Lines shown = Only(out.transcript, {"ACKNOWLEDGE \"Connect", "ACKNOWLEDGE \"Temperature"});
  EXPECT_EQ(shown, (Lines{Shown(kLower.connect + "\\r\\n" + Range(2)), Reading(2, kLower)[2], Reading(2, kLower)[2]}));
}

TEST_F(CalibrationBounds, FailEachCallOfBothTrims) {
  const ScriptedCase c{"", Configured(), {{"48", {Status48(8), Status48(0, 0x08), Status48(0)}}, {"144.0", Codes({3, 0})}},
                       Answers({{Ack(), Choose(0), Choose(0), Ack(), Ack(), Choose(2), Ack(), Ack(), Ack(), Enter("0.5"),
                                 Choose(0), Ack(), Enter("0.5"), Choose(0), Ack(), Enter("0.5"), Ack()},
                                TrimAnswers(kUpper), {Choose(3), Choose(2)}})};
  FailEachCall(kMethod, c);
}

}  // namespace sensor_calibration_test
