// The alert, status, alarm-level and unit methods: the alarm and saturation levels with their
// loop notices, the details of each alert the device can raise, the alert refresh and the
// no-alert notice, the clearing of the configuration-changed flag and of the status log, the
// notice after a unit change, the method-complete notice and the variable summary.
#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "items/catalogue/methods.h"
#include "items/methods/shared/steps.h"
#include "items/methods/shared/texts.h"
#include "items/variables/device_variable_texts.h"

namespace items::methods {

namespace {

// Also ends each section of the alert text, so that the priority, the description and the actions
// start on lines of their own.
constexpr std::string_view kCrLf = "\r\n";
// Shared by the normal end of the level method and by return_to_auto, so the user reads the same
// notice whether the method finishes or aborts.
constexpr std::string_view kReturnToAuto = "Note - Loop may be returned to automatic control.";

// ---- Alarm and saturation levels -------------------------------------------------------------

// The four levels in the order they are kept, assigned and carried by command 155.
constexpr std::string_view kLevelVariables[] = {"high_alarm_level", "low_alarm_level_n", "high_saturation_level",
                                                "low_saturation_level"};

// A preset set: the same numbers recognise the set (as doubles) and are assigned (as the nearest
// single-precision values).
using Preset = std::array<double, 4>;
// The positions are those of kLevelVariables: high alarm 21.5, low alarm 3.6, high saturation
// 20.5, low saturation 3.8. Changing the order of one array without the other would put an alarm
// level into a saturation variable.
constexpr Preset kNamur = {21.5, 3.6, 20.5, 3.8};
// Shares the high saturation of 20.5 with kNamur, so the other three levels tell the sets apart.
// Their smallest gap is 0.1, between 3.8 and 3.9, which is far above the matching tolerance of
// 0.0001, so no set of levels can match both presets.
constexpr Preset kStandard = {21.75, 3.75, 20.5, 3.9};

// Where the saturation levels wait while new alarm levels are written.
constexpr float kInterimHighSaturation = 20.1F;
// Both interim values leave the 0.1 mA gap for alarm levels within the prompted ranges: a high
// alarm of at least 21 is 0.9 above 20.1, and a low alarm of at most 3.75 is 0.15 below 3.9.
constexpr float kInterimLowSaturation = 3.9F;

// The values of alarm_saturation_type_ext_local.
constexpr std::int32_t kNamurType = 0;
// Types 0 and 1 stand for the presets and cause their levels to be assigned.
constexpr std::int32_t kStandardType = 1;
// Also the result when the device's levels match neither preset, not just the user's choice to
// enter levels by hand.
constexpr std::int32_t kOtherType = 2;
// A choice in the prompt, not a set of levels; recognition does not produce it.
constexpr std::int32_t kExitType = 3;

// A preset matches when every level lies strictly within the tolerance of the preset's value;
// every level is read for each of its two comparisons.
bool Matches(MethodRun& run, const Preset& preset) {
  // Starts true and is narrowed by each level, so one level outside the tolerance settles the
  // result for the whole set.
  bool all = true;
  for (std::size_t i = 0; i < preset.size(); ++i) {
    // Two one-sided differences do the work of an absolute value. A level of 3.7 against 3.6 gives
    // about 0.1 above and fails the first test; 3.5 gives about 0.1 below and fails the second.
    // The single-precision form of 3.6 is off by far less than 0.0001 and passes.
    const double above = FpSub(run.fvar_value(kLevelVariables[i]), preset[i]);
    const double below = FpSub(preset[i], run.fvar_value(kLevelVariables[i]));
    // The single & does not short-circuit, and the loop has no early exit, so the number of reads
    // stays the same when the first level already differs.
    all = all & (above < 0.0001) & (below < 0.0001);
  }
  return all;
}

// Changes the host's variables alone; nothing reaches the device until WriteLevels sends command
// 155. The rounding matters later, because WriteChangedLevels compares in single precision and by
// exact equality.
void AssignLevels(MethodRun& run, const Preset& preset) {
  for (std::size_t i = 0; i < preset.size(); ++i) run.fassign(kLevelVariables[i], ToSingle(preset[i]));
}

// Command 155 with the levels as the host holds them; a refusal is shown and remembered.
void WriteLevels(MethodRun& run, CharArray& status, std::int32_t& is_error) {
  // is_error is set to 1 on a refusal but not cleared on success, so a caller has to zero it
  // first, and one refusal among several writes stays visible.
  run.send(155, status);
  if (run.ReportingCheck(155, status)) is_error = 1;
}

// The ranges in these four prompts are what keep alarm and saturation at least 0.1 mA apart, the
// same margin that WriteChangedLevels works with.
constexpr std::string_view kEnterHighAlarm =
    "Enter the High Alarm\r\nMust be between 21 mA and 23 mA and at least 0.1 mA above the current High Saturation "
    "Level.";
constexpr std::string_view kEnterHighSaturation =
    "Enter the High Saturation\r\nMust be between 20.5 mA and 20.9 mA and at least 0.1 mA below the current High "
    "Alarm Level.";
constexpr std::string_view kEnterLowSaturation =
    "Enter the Low Saturation\r\nMust be between 3.7 mA and 3.9 mA and at least 0.1 mA above the current Low Alarm "
    "Level.";
constexpr std::string_view kEnterLowAlarm =
    "Enter the Low Alarm\r\nMust be between 3.5 mA and 3.75 mA and at least 0.1 mA below the current Low Saturation "
    "Level.";

// The numbers in braces are indexes into the ids array that the caller passes with the text, and
// they follow kLevelVariables counted from 1. The lines run from the highest level to the lowest,
// which is why the indexes read 1, 3, 4, 2.
std::string Summary(std::int32_t type) {
  // A type other than the two presets reads OTHER, including the exit type should the method run
  // on after it.
  const std::string_view word = type == kNamurType ? "NAMUR" : type == kStandardType ? "BRENMOOR" : "OTHER";
  return "Current Alarm/Saturation Type: " + std::string(word) +
         "\r\n"
         "\r\n"
         "Alarm/Saturation levels sent:\r\n"
         "High Alarm:\t\t%[5.2f]{1} mA\r\n"
         "High Saturation:\t%[5.2f]{3} mA\r\n"
         "Low Saturation:\t%[4.2f]{4} mA\r\n"
         "Low Alarm:\t\t%[4.2f]{2} mA";
}

// The locals that hold the device's levels as they were before the user's choice, and the
// saturation levels put aside while new alarm levels are written.
struct DeviceLevels {
  // The references bind to the named locals of the method, so values put aside through this struct
  // land there. They stay writable through a const DeviceLevels, because const does not reach
  // through a reference member. An instance must not outlive those locals.
  float& hiAlarm;
  float& loAlarm;
  float& hiSaturation;
  float& loSaturation;
  float& hiSatTemp;
  float& loSatTemp;
};

// Command 155 once the host's levels differ from the device's.
void WriteChangedLevels(MethodRun& run, const DeviceLevels& device, CharArray& status, std::int32_t& is_error) {
  // Both sides are brought to single precision before the comparison. The device's levels are kept
  // as floats, and 3.6 as a double would not equal 3.6 as a float, so an unrounded comparison
  // would report a change where there is none.
  const float highAlarm = ToSingle(run.fvar_value("high_alarm_level"));
  const float lowAlarm = ToSingle(run.fvar_value("low_alarm_level_n"));
  const float highSaturation = ToSingle(run.fvar_value("high_saturation_level"));
  const float lowSaturation = ToSingle(run.fvar_value("low_saturation_level"));
  // Exact equality, without the tolerance used in Matches: even a change smaller than 0.0001
  // counts, as long as it alters the single-precision value.
  const bool unchanged = (highAlarm == device.hiAlarm) & (lowAlarm == device.loAlarm) &
                         (highSaturation == device.hiSaturation) & (lowSaturation == device.loSaturation);
  // Without a difference no command goes out and is_error keeps the 0 set by the caller, which
  // then goes on to the summary.
  if (unchanged) return;
  // New alarm levels too close to the device's saturation levels are written in two steps, unless
  // the new saturation levels already fit inside the device's alarm levels.
  const double newHighAlarm = run.fvar_value("high_alarm_level");
  const double newLowAlarm = run.fvar_value("low_alarm_level_n");
  // The innermost alarm levels that the device's present saturation levels allow: with 20.5 and
  // 3.8 these are 20.6 and 3.7.
  const double highMargin = FpAdd(device.hiSaturation, 0.1);
  const double lowMargin = FpSub(device.loSaturation, 0.1);
  // One side is enough for a conflict. Going from the NAMUR levels to the standard ones, the high
  // side is fine, as 20.6 is below 21.75, but the low side is not, as 3.7 is below the new low
  // alarm of 3.75.
  const bool conflict = highMargin > newHighAlarm || lowMargin < newLowAlarm;
  bool fits = false;
  if (conflict) {
    // The same margin seen the other way round: the new saturation levels moved outward by 0.1 and
    // held against the alarm levels still in the device.
    const float highLimit = ToSingle(FpAdd(run.fvar_value("high_saturation_level"), 0.1));
    const float lowLimit = ToSingle(FpSub(run.fvar_value("low_saturation_level"), 0.1));
    // Both sides have to fit. In the change from NAMUR to standard, 20.6 is not above the device's
    // 21.5 and 3.8 is not below its 3.6, so the conflict is harmless and one write is enough.
    fits = (highLimit <= device.hiAlarm) & (lowLimit >= device.loAlarm);
  }
  // A single write carries alarm and saturation levels together and covers the usual case.
  if (!conflict || fits) {
    WriteLevels(run, status, is_error);
    return;
  }
  // The wanted saturation levels have to be put aside before the next two assignments overwrite
  // them in the host's variables, since the second write needs them back.
  device.hiSatTemp = ToSingle(run.fvar_value("high_saturation_level"));
  device.loSatTemp = ToSingle(run.fvar_value("low_saturation_level"));
  // The interim values move saturation inward, so the first write can carry the new alarm levels
  // without a clash.
  run.fassign("high_saturation_level", kInterimHighSaturation);
  run.fassign("low_saturation_level", kInterimLowSaturation);
  WriteLevels(run, status, is_error);
  // The wanted saturation levels follow only when the device took the new alarm levels, because
  // they were chosen to go with those.
  if (is_error == 0) {
    run.fassign("high_saturation_level", device.hiSatTemp);
    run.fassign("low_saturation_level", device.loSatTemp);
    // This write repeats the alarm levels unchanged, as command 155 carries all four.
    WriteLevels(run, status, is_error);
  }
}

void ConfigureAlarmAndSaturation(BodyRun& run) {
  auto& status = run.Chars("status", 3);
  run.Integer("select");
  // Five elements for four ids: the summary counts from 1, so element 0 is left out of the text.
  auto& ids = run.Longs("ids", 5);
  auto& iAlarmSatType = run.Integer("iAlarmSatType");
  auto& is_error = run.Integer("is_error");
  auto& fHiAlarm = run.Float("fHiAlarm");
  auto& fLoAlarm = run.Float("fLoAlarm");
  auto& fHiSaturation = run.Float("fHiSaturation");
  auto& fLoSaturation = run.Float("fLoSaturation");
  auto& fHiSatTemp = run.Float("fHiSatTemp");
  auto& fLoSatTemp = run.Float("fLoSatTemp");
  // The locals are declared before Start, and the response handling is set up after it and before
  // the first command.
  run.Start();
  run.ResponseHandlingPrologue(Prologue::StatusFirstTwice);

  // Comes before the loop warning, so the guard acts before the user is asked to take the loop out
  // of automatic control.
  WriteProtectGuard(run);
  run.ACKNOWLEDGE("Warning - Loop should be removed from automatic control.", NoIds);
  // Registered once the user has confirmed the warning. From here on an abort also shows the
  // notice that the loop may go back to automatic control.
  run.add_abort_method("return_to_auto");

  // Sent and checked before the levels are read below, so that the copies kept for comparison are
  // taken after this exchange with the device.
  run.send(189, status);
  run.StoppingCheck(189, status);

  // The device's levels as they were, to tell a change and a conflict.
  fHiAlarm = ToSingle(run.fvar_value("high_alarm_level"));
  // These copies have to be taken before the prompts and the preset assignment, which overwrite
  // the same host variables. Taken later, they would equal the new levels and no change would be
  // found.
  fLoAlarm = ToSingle(run.fvar_value("low_alarm_level_n"));
  fHiSaturation = ToSingle(run.fvar_value("high_saturation_level"));
  fLoSaturation = ToSingle(run.fvar_value("low_saturation_level"));

  // Other is the starting value, so levels that fit neither preset need no branch of their own.
  std::int32_t recognised = kOtherType;
  if (Matches(run, kNamur)) {
    recognised = kNamurType;
  } else if (Matches(run, kStandard)) {
    recognised = kStandardType;
  }
  // Assigned before the prompt, which works on this same variable, so the user starts from the set
  // the device has now.
  run.iassign("alarm_saturation_type_ext_local", recognised);
  iAlarmSatType = recognised;

  run.GET_DEV_VAR_VALUE("Select alarm and saturation settings:", NoIds, "alarm_saturation_type_ext_local");
  // Read back because the user's choice lands in the variable; the local still holds the
  // recognised type until this line.
  iAlarmSatType = run.ivar_value("alarm_saturation_type_ext_local");
  // The abort is tried for the exit choice alone. If the call returns false the method runs on
  // with type 3, which neither prompts for levels nor assigns a preset.
  if (iAlarmSatType == kExitType && run.ProcessAbortEnds()) return;

  // Each prompt stores into the host's level variable directly, so nothing has to be assigned for
  // this type later. The order runs from the highest level to the lowest.
  if (iAlarmSatType == kOtherType) {
    run.GET_DEV_VAR_VALUE(kEnterHighAlarm, NoIds, "high_alarm_level");
    run.GET_DEV_VAR_VALUE(kEnterHighSaturation, NoIds, "high_saturation_level");
    run.GET_DEV_VAR_VALUE(kEnterLowSaturation, NoIds, "low_saturation_level");
    run.GET_DEV_VAR_VALUE(kEnterLowAlarm, NoIds, "low_alarm_level_n");
  }

  // Needed before the write, since WriteLevels can set the flag but does not reset it, and the
  // two-step path tests it between its writes.
  is_error = 0;
  // The presets replace the levels in the host only now, after the choice is final. The other
  // types leave the variables as they are.
  if (iAlarmSatType == kNamurType) {
    AssignLevels(run, kNamur);
  } else if (iAlarmSatType == kStandardType) {
    AssignLevels(run, kStandard);
  }

  // The temporary struct lives until the call returns, which is as long as WriteChangedLevels
  // needs its references.
  WriteChangedLevels(run, {fHiAlarm, fLoAlarm, fHiSaturation, fLoSaturation, fHiSatTemp, fLoSatTemp}, status,
                     is_error);

  // A refusal has already been shown by ReportingCheck, so no summary follows it and the method
  // aborts.
  if (is_error == 1) {
    if (run.ProcessAbortEnds()) return;
  } else {
    // The positions must agree with the numbers in braces in Summary; exchanging two ids would
    // print one level under another's label.
    ids[1] = run.VARID("high_alarm_level");
    ids[2] = run.VARID("low_alarm_level_n");
    ids[3] = run.VARID("high_saturation_level");
    ids[4] = run.VARID("low_saturation_level");
    // The named string owns the text for as long as the view passed to ACKNOWLEDGE refers to it.
    const std::string summary = Summary(iAlarmSatType);
    run.ACKNOWLEDGE(std::string_view(summary), ids);
  }

  // Removed before the last notice, so that an abort there does not run return_to_auto and show
  // the same text a second time.
  run.remove_all_abort();
  run.ACKNOWLEDGE(kReturnToAuto, NoIds);
}

// ---- Alert details -------------------------------------------------------------------------

constexpr std::string_view kFailed = "|en zz|Priority: Failed-Fix Now";
// The language tag is part of the priority text, which is appended without a separator of its own.
constexpr std::string_view kMaintenance = "|en zz|Priority: Maintenance - Fix Soon";
constexpr std::string_view kAdvisory = "|en zz|Priority: Advisory";

using Actions = std::array<std::string_view, 4>;  // as many as the alert has, the rest empty

// An aggregate, so a row may leave out the trailing flags and gets their defaults. The name is the
// link to the method: it must be spelled exactly like the item:: member, because the lookup
// compares it with the stringized identifier. The views refer to string literals, so a row owns no
// memory.
struct Alert {
  std::string_view name;
  std::string_view priority;
  std::string_view description;
  // An omitted entry is an empty view, which AlertText takes as the end of the list, so an empty
  // action must not precede a filled one.
  Actions actions;
  bool taggedTitle = true;  // the title is an English section of its own
  // An empty help is not the same as none: AlertAttrs passes it through LabelHelp, where other
  // rows get a plain Label.
  bool emptyHelp = false;   // the builder sets an empty help after the label
};

constexpr std::string_view kInvalidConfiguration =
    "The Sensor Configuration (type and/or connection) does not match the sensor output and is invalid.";
constexpr Actions kInvalidConfigurationActions = {
    " 1. Verify sensor type and number of wires matched the Sensor Configuration of the device.",
    "2. Reset the device.", "3. If error persists, download the transmitter configuration.",
    " 4. If error still present, replace the transmitter."};
// Shared by the failed and the advisory form of the trim alert, which differ in priority but not
// in wording.
constexpr std::string_view kTrimRefused = "The value entered for the user trim point was not acceptable.";
constexpr Actions kTrimRefusedActions = {
    "1. Re-trim the device, make sure the user entered calibration points are close to the applied calibration "
    "temperature."};
// Three rows use this text and its actions, one with the failed priority and two with the
// maintenance priority.
constexpr std::string_view kDrift =
    "The difference between Sensor 1 and 2 has gone beyond the user-configured Drift Alert Threshold.";
constexpr Actions kDriftActions = {
    "1. Verify sensor connections are valid on the transmitter.", "2. If necessary, check calibration of each sensor.",
    "3. Verify process conditions match sensor outputs.",
    "4. If calibration fails, one of the sensors has failed. Replace it at your earliest convenience."};
constexpr std::string_view kExcessEmf = "Excess EMF has been detected in the sensor.";
constexpr Actions kExcessEmfActions = {"1. Confirm the operating range of the specified sensor.",
                                       "2. Verify the sensor connection and device environment."};

// The wiring and lead-wire actions come with two blanks after the full stop, or with one.
constexpr std::string_view kWiringTwoBlanks =
    "1. Verify the sensor connection and wiring.  Refer to the wiring diagrams found on the terminal cover to ensure "
    "proper wiring.";
// The variants differ in that one blank, so merging them would change the text of some alerts. The
// row for a shorted sensor 2 even combines two blanks here with one blank in the lead-wire action.
constexpr std::string_view kWiringOneBlank =
    "1. Verify the sensor connection and wiring. Refer to the wiring diagrams found on the terminal cover to ensure "
    "proper wiring.";
constexpr std::string_view kLeadWiresTwoBlanks =
    "2. Verify the integrity of the sensor and sensor lead wires.  If the sensor is faulty, repair or replace the "
    "sensor.";
constexpr std::string_view kLeadWiresOneBlank =
    "2. Verify the integrity of the sensor and sensor lead wires. If the sensor is faulty, repair or replace the "
    "sensor.";
constexpr std::string_view kAmbientInRange =
    "1. Verify the ambient temperature is within the device specified operating range. This can be done using "
    "'Terminal Temperature Information'.";
constexpr std::string_view kProcessConditions =
    "1. Verify the conditions of the process where the transmitter is installed.";
constexpr std::string_view kSensorWired = "2. Verify the sensor is properly wired and connected to the terminals.";
constexpr std::string_view kSensorIntegrity =
    "3. Verify the integrity of the sensor and sensor lead wires.  If the sensor is faulty, repair or replace the "
    "sensor.";

// Every alert the device can raise, in the order of the methods that show them.
constexpr Alert kAlerts[] = {
    {"invalid_configuration_s1_k7q", kFailed, kInvalidConfiguration, kInvalidConfigurationActions, true, true},
    {"invalid_configuration_s2_k7q", kFailed, kInvalidConfiguration, kInvalidConfigurationActions, true, true},
    {"electronics_failure_k7q", kFailed,
     "The transmitter has detected a electronics error. The transmitter configuration may be incorrect.",
     {"1. Reset the device.", "2. If error persists, download the transmitter configuration.",
      "3. If error still present, replace the transmitter."},
     true, true},
    {"calibration_error_failed", kFailed, kTrimRefused, kTrimRefusedActions},
    {"sensor_drift_alert_failed", kFailed, kDrift, kDriftActions},
    {"sensor_drift_alert_warn", kMaintenance, kDrift, kDriftActions},
    {"sensor1_open", kFailed, "Sensor 1 is an open sensor.", {kWiringTwoBlanks, kLeadWiresTwoBlanks}},
    {"sensor2_open", kFailed, "Sensor 2 is an open sensor.", {kWiringTwoBlanks, kLeadWiresTwoBlanks}},
    {"sensor1_short", kFailed, "Sensor 1 is an shorted sensor.", {kWiringOneBlank, kLeadWiresOneBlank}},
    {"sensor2_short", kFailed, "Sensor 2 is an shorted sensor.", {kWiringTwoBlanks, kLeadWiresOneBlank}},
    {"terminal_failure_k7q", kFailed, "The Terminal Temperature PRT is either in open or short condition.",
     {kAmbientInRange, "2. If within specified range, replace the transmitter."}},
    {"grp_device_malfunction_k7q", kFailed, "The device has malfunctioned or needs immediate attention.",
     {"1. Perform a master reset.", "2. View other alerts to see if the transmitter indicates a specific problem.",
      "3. Replace the electronics circuit board."}},
    {"calibration_error_k7q", kAdvisory, kTrimRefused, kTrimRefusedActions},
    {"hot_backup_active_k7q", kMaintenance,
     "Sensor 1 has failed (open or shorted) and Sensor 2 is now the primary process variable output.",
     {"1. Replace Sensor 1 at your earliest convenience.", "2. Reset Hot backup feature in the Kappel."}},
    {"sensor_drift_alert_warn_k7q", kMaintenance, kDrift, kDriftActions},
    {"sensor_degraded_k7q", kMaintenance,
     "The resistance of the thermocouple loop has exceeded the configured threshold.",
     {"1. Check terminal connections on the Kappel terminal screws for corrosion.",
      "2. Check the thermocouple loop for any signs of corrosion in terminal blocks, wire thinning, wire breaks, or "
      "faulty connections.",
      "3. Verify the integrity of the sensor itself.  Harsh process conditions may cause long-term sensor "
      "failures."}},
    {"excess_emf_s1_k7q", kMaintenance, kExcessEmf, kExcessEmfActions},
    {"loi_stuck_button_k7q", kMaintenance, "Local Operator Interface has 1 or more stuck buttons.",
     {"1. Verify both buttons are not obstructed."}},
    {"excess_emf_s2_k7q", kMaintenance, kExcessEmf, kExcessEmfActions},
    {"sensor1_out_of_operating_range_k7q", kMaintenance, "Sensor 1 readings are outside the sensor's specified range.",
     {"1. Verify the process temperature is within the specified sensor's range.  This can be done using 'Sensor "
      "Information'.",
      kSensorWired, kSensorIntegrity}},
    {"sensor2_out_of_operating_range_k7q", kMaintenance, "Sensor 2 readings are outside the sensor's specified range.",
     {"1. Verify the process temperature is within the specified sensor's range. This can be done using 'Sensor "
      "Information'.",
      kSensorWired, kSensorIntegrity}},
    {"terminal_temperature_out_of_operating_range_k7q", kMaintenance,
     "The Terminal Temperature is outside the on-board PRT's specified operating range.", {kAmbientInRange}},
    {"primary_variable_out_of_limits_s1_k7q", kMaintenance,
     "The process measurement has exceeded the transmitter's maximum measurement range.",
     {kProcessConditions, "2. Check the measurement to ensure it is between the 4 - 20 mA points.",
      "3. Check the transmitter sensor connection to make sure it is not shorted, open, or corroded.",
      "4. Replace the sensor."}},
    {"analog_output_saturated_k7q", kAdvisory, "The analog output of the transmitter is saturated.",
     {kProcessConditions, "2. Verify the settings for the 4 and 20 mA range points and readjust if necessary."}},
    {"analog_output_fixed_k7q", kAdvisory,
     "The analog output is set to a fixed value and is not currently tracking the HART Primary Variable.",
     {"1. Verify that it was intended for the transmitter to be operating in 'Fixed Current Mode'.",
      "2. Disable 'Fixed Current Mode' in Service Tools to have the analog output operate normally."}},
    {"config_changed_k7q", kAdvisory,
     "A recent change has been made to the configuration of the transmitter by a secondary HART master such as a "
     "handheld device.",
     {"1. Verify that the configuration change of the transmitter was intended and expected.",
      "2. Clear this alert. This can be done using 'Clear Config Changed Flag'.",
      "3. Connect a HART primary master such as Veskar or similar maintenance package and synchronize the "
      "database."}},
    {"non_pv_out_of_limits_k7q", kMaintenance,
     "The non primary variable has exceeded the transmitter's maximum measurement range.",
     {kProcessConditions, "2. Replace sensor."}, false},
};

// The row of an alert method; a name without a row does not compile.
consteval std::size_t AlertRow(std::string_view name) {
  // A linear search that costs nothing at run time, as consteval forces it into compilation. The
  // first row with the name wins, so a duplicate further down would go unnoticed.
  for (std::size_t row = 0; row < std::size(kAlerts); ++row) {
    if (kAlerts[row].name == name) return row;
  }
  // A throw that is reached is not allowed in a constant expression, so a misspelled name stops
  // the build at the place where the method is defined.
  throw "no alert of that name";
}

constexpr MethodAttrs AlertAttrs(const Alert& alert) {
  constexpr std::string_view label = "|en|Alert Description";
  return alert.emptyHelp ? LabelHelp(label, "") : Label(label);
}

// Title, priority, description and the actions, one a line.
std::string AlertText(const Alert& alert) {
  std::string text = alert.taggedTitle ? "|en|" : "";
  text.append(alert.description).append(alert.priority).append(kCrLf);
  text.append("Description:").append(kCrLf).append(alert.description).append(kCrLf);
  // The first action is appended without a test for emptiness, so each row needs at least one.
  text.append("Recommended Actions:").append(kCrLf).append(alert.actions[0]);
  // Starts at the second action and stops at the first empty one or after the fourth. With two
  // actions it appends one more line and stops at index 2. The line break goes in front of each
  // action, so the text does not end with one.
  for (std::size_t k = 1; k < alert.actions.size() && !alert.actions[k].empty(); ++k) {
    text.append(kCrLf).append(alert.actions[k]);
  }
  return text;
}

// A notice the user confirms, after which the run ends aborted.
void ShowAndAbort(MethodRun& run, std::string_view text) {
  // Start has to come first, as no caller has started the run. The abort follows even when the
  // user simply confirms, since showing the text is all such a method does.
  run.Start();
  run.ACKNOWLEDGE(text, NoIds);
  run.process_abort();
}

// The row is a template argument, so each alert gets a function of its own whose address can be
// given to Body. The text is put together on each run from the constant table.
template <std::size_t row>
void ShowAlert(BodyRun& run) {
  ShowAndAbort(run, AlertText(kAlerts[row]));
}

// ---- Alert refresh -------------------------------------------------------------------------

// The twins differ only in their response handling before command 48.
template <void (*settings)(MethodRun&)>
void RefreshAlerts(BodyRun& run) {
  auto& status = run.Chars("status", 3);
  run.Start();
  // Runs after Start and before the command, so the chosen response handling already applies to
  // the reply. status is not examined here, which leaves the reaction to a bad reply to these
  // settings.
  settings(run);
  run.send(48, status);
}

// Used by method_refresh_alert_k7q; it sets the prologue and nothing more.
void StatusFirst(MethodRun& run) { run.ResponseHandlingPrologue(Prologue::StatusFirst); }
// Used by refresh_alerts. The IGNORE setting comes after the prologue, so the prologue cannot
// overwrite it.
void CodesFirstWithData(MethodRun& run) {
  run.ResponseHandlingPrologue(Prologue::CodesFirst);
  run.SetXmtrAllDataAction(IGNORE);
}

// ---- Variable summary ----------------------------------------------------------------------

constexpr Ref kAnalogValue{.array = "dynamic_variables",
                           .member = "DAQ",
                           .member2 = "ANALOG_VALUE",
                           .pos = {kMethodsSource, 7395, 43},
                           .memberColumn = 49,
                           .member2Column = 53};

// The numbers are indexes into var_id, counted from 0, unlike the level summary, which counts from
// 1. The analog value has its unit written into the text, so it takes one id where each sensor
// takes two.
constexpr std::string_view kVariableSummary =
    "Sensor 1 Temperature:\r\n"
    "Value %0 %1\r\n"
    "\r\n"
    "Analog Output:\r\n"
    "Value %2 mA\r\n"
    "\r\n"
    "Sensor 2 Temperature:\r\n"
    "Value %3 %4\r\n";

}  // namespace

const Method item::configure_alarm_and_saturation_method{
    LabelHelp("Config Alarm/Sat Levels", "Change the analog output alarm or saturation levels of the transmitter."),
    Body<&ConfigureAlarmAndSaturation>{}};

// Registered by name as the abort method of the level configuration, so renaming it means changing
// the string there as well. The label is empty.
const Method item::return_to_auto{
    Label(""),
    [](MethodRun& run) {
      run.Start();
      run.ACKNOWLEDGE(kReturnToAuto, NoIds);
    }};

// The name serves twice: as the item:: member to define and, stringized, as the key into kAlerts
// for both the attributes and the body. The macro leaves out the final semicolon, which each use
// supplies.
#define DD_ALERT_METHOD(name) \
  const Method item::name { AlertAttrs(kAlerts[AlertRow(#name)]), Body<&ShowAlert<AlertRow(#name)>>{} }

// The row is found by name, so the order of these lines need not follow the table. A new alert
// needs a row in kAlerts as well as a line here.
DD_ALERT_METHOD(invalid_configuration_s1_k7q);
DD_ALERT_METHOD(invalid_configuration_s2_k7q);
DD_ALERT_METHOD(electronics_failure_k7q);
DD_ALERT_METHOD(calibration_error_failed);
DD_ALERT_METHOD(sensor_drift_alert_failed);
DD_ALERT_METHOD(sensor_drift_alert_warn);
DD_ALERT_METHOD(sensor1_open);
DD_ALERT_METHOD(sensor2_open);
DD_ALERT_METHOD(sensor1_short);
DD_ALERT_METHOD(sensor2_short);
DD_ALERT_METHOD(terminal_failure_k7q);
DD_ALERT_METHOD(grp_device_malfunction_k7q);
DD_ALERT_METHOD(calibration_error_k7q);
DD_ALERT_METHOD(hot_backup_active_k7q);
DD_ALERT_METHOD(sensor_drift_alert_warn_k7q);
DD_ALERT_METHOD(sensor_degraded_k7q);
DD_ALERT_METHOD(excess_emf_s1_k7q);
DD_ALERT_METHOD(loi_stuck_button_k7q);
DD_ALERT_METHOD(excess_emf_s2_k7q);
DD_ALERT_METHOD(sensor1_out_of_operating_range_k7q);
DD_ALERT_METHOD(sensor2_out_of_operating_range_k7q);
DD_ALERT_METHOD(terminal_temperature_out_of_operating_range_k7q);
DD_ALERT_METHOD(primary_variable_out_of_limits_s1_k7q);
DD_ALERT_METHOD(analog_output_saturated_k7q);
DD_ALERT_METHOD(analog_output_fixed_k7q);
DD_ALERT_METHOD(config_changed_k7q);
DD_ALERT_METHOD(non_pv_out_of_limits_k7q);

#undef DD_ALERT_METHOD

// Ends aborted like the alert methods, because it goes through the same helper.
const Method item::method_no_active_alerts_k7q{
    LabelHelp("|en|Alerts", ""),
    [](MethodRun& run) { ShowAndAbort(run, "|en|No Active Alerts"); }};

// The two refresh methods share label and command, so a change to RefreshAlerts reaches both; the
// template argument alone sets them apart.
const Method item::method_refresh_alert_k7q{LabelHelp("Refresh Alerts", ""), Body<&RefreshAlerts<&StatusFirst>>{}};
const Method item::refresh_alerts{LabelHelp("Refresh Alerts", ""), Body<&RefreshAlerts<&CodesFirstWithData>>{}};

const Method item::method_clear_config_changed{
    Label("Clear Config Changed Flag"),
    [](BodyRun& run) {
      run.Start();
      run.ResponseHandlingPrologue(Prologue::CodesFirst);
      // The notice comes before the command, so the flag is not touched until the user has
      // confirmed.
      run.ACKNOWLEDGE("Clear Configuration Changed", NoIds);
      // Command 38 is the HART command that resets the configuration-changed flag.
      run.send_command(38);
      if (run.ProcessAbortEnds()) return;
    }};

// HelpLabel takes the help first and the label second, the reverse of LabelHelp. Both are strings,
// so a mix-up would compile and swap the texts.
const Method item::clear_log{
    HelpLabel("|en|Clear Alert History - Clears any errors that have been logged in the status history log.",
              "|en|Clear Alert History"),
    [](MethodRun& run) {
      auto& clear_log_choice = run.Integer("clear_log_choice");
      auto& status = run.Chars("status", 3);
      run.Start();
      run.ResponseHandlingPrologue(Prologue::CodesFirst);
      // Set after the prologue and before the first send, so a reply with code 32 is tried again
      // for the commands of this method.
      run.SetResponseCodeAction(32, RETRY);
      // The choices are separated by a semicolon and numbered from 0, so Continue gives 0 and
      // Abort gives 1. Abort simply skips the block, and no command is sent.
      clear_log_choice = run.SELECT_FROM_LIST("|en|Status history log will be cleared", NoIds, "|en|Continue;Abort");
      if (clear_log_choice == 0) {
        run.send(179, status);
        // A log the device did not clear is not reported as cleared.
        if (run.StoppingCheck(179, status)) return;
        // Sent after command 179 has passed its check, and before the user is told that the log is
        // cleared.
        run.send_command(178);
        run.ACKNOWLEDGE("|en|Status Log Cleared", NoIds);
      }
    }};

const Method item::METHOD_change_sensor_units{
    HelpLabel(device_variables::kUnitsHelp, "|en|Changing Units"),
    [](MethodRun& run) {
      run.Start();
      run.ACKNOWLEDGE(kUnitsWarning, NoIds);
      run.ACKNOWLEDGE(kRawUnitsWarning, NoIds);
      // Reached after both notices are confirmed. Saving keeps changed values from being dropped
      // when the method ends.
      run.save_values();
    }};

const Method item::method_complete{
    Label(""),
    [](MethodRun& run) {
      run.Start();
      // The notice goes away by itself after one second, so the user has nothing to confirm.
      run.DELAY(1, "Method Complete", NoIds);
    }};

const Method item::method_variable_summary_k7q{
    LabelHelp("|en|Variable Summary", ""),
    [](BodyRun& run) {
      auto& var_id = run.Longs("var_id", 5);
      run.Start();
      // The positions have to match the numbers in kVariableSummary: 0 and 1 are value and unit of
      // sensor 1, 2 is the analog value, 3 and 4 belong to sensor 2.
      var_id[0] = run.VARID("sensor1_digital_value");
      var_id[1] = run.VARID("sensor1_digital_units");
      // The analog value is reached through a reference, so its name is resolved first, at run
      // time, and then handed to VARID. The move gives up the string, and analogValue must not be
      // used after it.
      Bstr analogValue = run.ReferenceName(kAnalogValue);
      var_id[2] = run.VARID(std::move(analogValue));
      var_id[3] = run.VARID("sensor2_digital_value");
      var_id[4] = run.VARID("sensor2_digital_units");
      run.ACKNOWLEDGE(kVariableSummary, var_id);
      if (run.ProcessAbortEnds()) return;
    }};

}  // namespace items::methods
