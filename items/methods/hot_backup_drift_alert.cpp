// Hot backup configuration and reset, the sensor drift alert configuration, and the loop notice
// that methods leave on the abort list while the loop is out of automatic control.
#include <span>

#include "items/methods/shared/steps.h"
#include "items/catalogue/methods.h"

namespace items::methods {

namespace {

constexpr std::string_view kPutLoopInManual = "|en|Warning - Pressing OK will change device output. Put loop in manual.";
constexpr std::string_view kHotBackupComplete =
    "|en|Configure Hot Backup method is complete.\r\n\r\nWarning - Return control loop to automatic control.";

// The primary variable after hot backup is disabled; any index past the offered ones is the last.
constexpr std::int16_t kPrimaryCodes[] = {2, 3, 0, 4};
constexpr CodeList kPrimaryChoice{
    "|en|Sensor 1 Temperature;Sensor 2 Temperature;Differential Temperature;Average Temperature;"
    "First Good Temperature",
    kPrimaryCodes, 5};
// The primary variable of hot backup: the average, or else the first good temperature.
constexpr std::int16_t kHotBackupCodes[] = {4};
constexpr CodeList kHotBackupChoice{"|en|Average Temperature;First Good Temperature", kHotBackupCodes, 5};

// Conditions over the sensor inputs, each a list of rows that each hold when all their terms do.
enum class Is : std::uint8_t { Equal, NotEqual, AtLeast, AtMost };
struct Term {
  std::string_view variable;
  Is is;
  std::int16_t value;
};
using Conjunction = std::span<const Term>;

bool Holds(const Term& term, std::int16_t value) {
  switch (term.is) {
    case Is::Equal: return value == term.value;
    case Is::NotEqual: return value != term.value;
    case Is::AtLeast: return value >= term.value;
    case Is::AtMost: return value <= term.value;
  }
  return false;
}

// True when some row holds. The condition is evaluated whole: every term of every row reads its
// variable anew, in order.
bool AnyRowHolds(MethodRun& run, std::span<const Conjunction> rows) {
  bool any = false;
  for (const Conjunction& row : rows) {
    bool all = true;
    for (const Term& term : row) {
      const std::int16_t value = run.ivar_value(term.variable);
      all = all & Holds(term, value);
    }
    any = any | all;
  }
  return any;
}

constexpr std::string_view kType1 = "sensor_1_type";
constexpr std::string_view kType2 = "sensor_2_type";
constexpr std::string_view kUnits1 = "sensor1_digital_units";
constexpr std::string_view kUnits2 = "sensor2_digital_units";

// Raw pairings that hot backup accepts as they are: a millivolt or ohm input beside a sensor of
// the same raw kind, both in the raw unit.
constexpr Term kMillivoltOnSensor1[] = {{kType1, Is::Equal, 128}, {kType2, Is::AtLeast, 128}, {kType2, Is::AtMost, 143},
                                        {kUnits1, Is::Equal, 36}, {kUnits2, Is::Equal, 36}};
constexpr Term kMillivoltOnSensor2[] = {{kType1, Is::AtLeast, 128}, {kType1, Is::AtMost, 143}, {kType2, Is::Equal, 128},
                                        {kUnits1, Is::Equal, 36}, {kUnits2, Is::Equal, 36}};
constexpr Term kOhmOnSensor1[] = {{kType1, Is::Equal, 0}, {kType2, Is::AtLeast, 0}, {kType2, Is::AtMost, 16},
                                  {kUnits1, Is::Equal, 37}, {kUnits2, Is::Equal, 37}};
constexpr Term kOhmOnSensor2[] = {{kType1, Is::AtLeast, 0}, {kType1, Is::AtMost, 16}, {kType2, Is::Equal, 0},
                                  {kUnits1, Is::Equal, 37}, {kUnits2, Is::Equal, 37}};
constexpr Conjunction kAcceptedPairings[] = {kMillivoltOnSensor1, kMillivoltOnSensor2, kOhmOnSensor1, kOhmOnSensor2};

// One sensor raw (type 0 or 128, unit 36 or 37) where the other is not: four type terms, then
// four unit terms.
constexpr Term kOhmType1[] = {{kType1, Is::Equal, 0}, {kType2, Is::NotEqual, 0}};
constexpr Term kMillivoltType1[] = {{kType1, Is::Equal, 128}, {kType2, Is::NotEqual, 128}};
constexpr Term kOhmType2[] = {{kType2, Is::Equal, 0}, {kType1, Is::NotEqual, 0}};
constexpr Term kMillivoltType2[] = {{kType2, Is::Equal, 128}, {kType1, Is::NotEqual, 128}};
constexpr Term kMillivoltUnits1[] = {{kUnits1, Is::Equal, 36}, {kUnits2, Is::NotEqual, 36}};
constexpr Term kMillivoltUnits2[] = {{kUnits2, Is::Equal, 36}, {kUnits1, Is::NotEqual, 36}};
constexpr Term kOhmUnits1[] = {{kUnits1, Is::Equal, 37}, {kUnits2, Is::NotEqual, 37}};
constexpr Term kOhmUnits2[] = {{kUnits2, Is::Equal, 37}, {kUnits1, Is::NotEqual, 37}};
constexpr Conjunction kMismatches[] = {kOhmType1,        kMillivoltType1,  kOhmType2,  kMillivoltType2,
                                       kMillivoltUnits1, kMillivoltUnits2, kOhmUnits1, kOhmUnits2};
constexpr auto kTypeMismatches = std::span(kMismatches).first<4>();
constexpr auto kUnitMismatches = std::span(kMismatches).last<4>();

// Units the drift alert can compare: both temperatures, both millivolts or both ohms.
constexpr Term kTemperatureUnits[] = {{kUnits1, Is::AtLeast, 32}, {kUnits1, Is::AtMost, 35},
                                      {kUnits2, Is::AtLeast, 32}, {kUnits2, Is::AtMost, 35}};
constexpr Term kMillivoltUnits[] = {{kUnits1, Is::Equal, 36}, {kUnits2, Is::Equal, 36}};
constexpr Term kOhmUnits[] = {{kUnits1, Is::Equal, 37}, {kUnits2, Is::Equal, 37}};
constexpr Conjunction kCompatibleUnits[] = {kTemperatureUnits, kMillivoltUnits, kOhmUnits};

// Sends a write with the status array; a refusal shows the device's answer and aborts the run, so
// no success notice follows a write the device did not take. True when refused: the body ends
// there, in an abort run too.
bool WriteRefused(MethodRun& run, std::int16_t command, CharArray& status) {
  run.send(command, status);
  return run.StoppingCheck(command, status);
}

// hot_backup_used from the mapping the device holds now.
void FindHotBackupState(MethodRun& run, std::int32_t& hot_backup_used) {
  hot_backup_used = 0;
  run.send_command(50);
  if (HotBackupInForce(run)) hot_backup_used = 1;
}

// Non-PV alarms back on, then a primary variable of the user's choice. False when the device
// refused a write and the run ended.
bool DisableHotBackup(MethodRun& run, CharArray& status, std::int32_t& usrInput2) {
  run.iassign("suspend_non_pv_alarm_mode", 0);
  if (WriteRefused(run, 161, status)) return false;
  run.DELAY(1, "", NoIds);
  run.ACKNOWLEDGE("|en|Hot Backup has been disabled.", NoIds);
  usrInput2 = run.SELECT_FROM_LIST("|en|Select Primary Variable:", NoIds, kPrimaryChoice.options);
  run.iassign("primary_variable_code", *kPrimaryChoice.CodeOf(usrInput2));
  if (WriteRefused(run, 51, status)) return false;
  run.DELAY(1, "", NoIds);
  run.ACKNOWLEDGE(kHotBackupComplete, NoIds);
  return true;
}

// The primary variable to the average or first good temperature, and non-PV alarms suspended.
// False when the device refused a write and the run ended; a refused mapping leaves the alarms
// as they are.
bool EnableHotBackup(MethodRun& run, CharArray& status, std::int32_t& usrInput3) {
  run.ACKNOWLEDGE(kPutLoopInManual, NoIds);
  usrInput3 = run.SELECT_FROM_LIST("|en|Select Hot Backup Primary Variable", NoIds, kHotBackupChoice.options);
  run.iassign("primary_variable_code", *kHotBackupChoice.CodeOf(usrInput3));
  run.iassign("suspend_non_pv_alarm_mode", 2);
  if (WriteRefused(run, 51, status)) return false;
  run.DELAY(1, "", NoIds);
  if (WriteRefused(run, 161, status)) return false;
  run.DELAY(1, "", NoIds);
  run.ACKNOWLEDGE("|en|Hot Backup has been enabled.", NoIds);
  run.ACKNOWLEDGE(kHotBackupComplete, NoIds);
  return true;
}

// Hot backup is in force: disable it, or set it up again. False when the run ended.
bool DisableOrReconfigure(MethodRun& run, CharArray& status, std::int32_t& usrInput, std::int32_t& usrInput2,
                          std::int32_t& usrInput3) {
  run.ACKNOWLEDGE("|en|Hot Backup is enabled. Disabling Hot Backup will cause Non-PV alarms to be enabled.", NoIds);
  usrInput = run.SELECT_FROM_LIST("|en|Disable Hot Backup? (Select No to reconfigure Hot Backup.)", NoIds, "|en|Yes;No");
  if (usrInput == 0) {
    run.ACKNOWLEDGE(kPutLoopInManual, NoIds);
    return DisableHotBackup(run, status, usrInput2);
  }
  return EnableHotBackup(run, status, usrInput3);
}

// Hot backup is not in force: offer it. False when the run ended.
bool OfferHotBackup(MethodRun& run, CharArray& status, std::int32_t& usrInput, std::int32_t& usrInput3) {
  run.ACKNOWLEDGE("|en|Hot Backup is disabled. Enabling Hot Backup will cause Non-PV alarms to be suspended.", NoIds);
  usrInput = run.SELECT_FROM_LIST("|en|Enable Hot Backup?", NoIds, "|en|Yes;No");
  if (usrInput != 0) return true;
  return EnableHotBackup(run, status, usrInput3);
}

void ConfigureHotBackup(BodyRun& run) {
  auto& snsr_1_used = run.Integer("snsr_1_used");
  auto& check_needed = run.Integer("check_needed");
  auto& snsr_2_used = run.Integer("snsr_2_used");
  auto& hot_backup_used = run.Integer("hot_backup_used");
  auto& usrInput = run.Integer("usrInput");
  run.Integer("warning_label");
  auto& usrInput2 = run.Integer("usrInput2");
  auto& usrInput3 = run.Integer("usrInput3");
  auto& status = run.Chars("status", 3);
  run.Start();
  run.ResponseHandlingPrologue(Prologue::StatusFirstTwice);
  WriteProtectGuard(run);
  snsr_1_used = SensorInUse(run, 0);
  snsr_2_used = SensorInUse(run, 1);

  if (snsr_1_used != 0 && snsr_2_used != 0) {
    FindHotBackupState(run, hot_backup_used);
    if (AnyRowHolds(run, kAcceptedPairings)) {
      check_needed = 0;
    } else {
      check_needed = 1;
      const bool mismatch = AnyRowHolds(run, kMismatches);
      if (mismatch && hot_backup_used != 0) {
        usrInput = run.SELECT_FROM_LIST(
            "|en|Hot Backup is enabled for the wrong sensor configurations. Select to disable Hot backup or Abort "
            "and make sure both the sensors have the same raw sensor type or same raw sensor units.",
            NoIds, "|en|Disable Hot Backup;Abort");
        if (usrInput != 0) {
          if (run.ProcessAbortEnds()) return;
        } else {
          if (!DisableHotBackup(run, status, usrInput2)) return;
          if (run.ProcessAbortEnds()) return;
        }
      }
    }

    const bool typeMismatch = AnyRowHolds(run, kTypeMismatches);
    if (typeMismatch && check_needed != 0) {
      run.ACKNOWLEDGE(
          "|en|Both sensors must be configured with same sensor type and sensor units before Hot Backup can be "
          "configured.",
          NoIds);
      if (run.ProcessAbortEnds()) return;
    }
    const bool unitMismatch = AnyRowHolds(run, kUnitMismatches);
    if (unitMismatch && check_needed != 0) {
      run.ACKNOWLEDGE(
          "|en|Both sensor 1 and sensor 2 units need to be raw (mV or Ohms) or both need to be in temperature units "
          "for hot backup configuration.",
          NoIds);
      if (run.ProcessAbortEnds()) return;
    }

    FindHotBackupState(run, hot_backup_used);
    const bool goesOn = hot_backup_used != 0 ? DisableOrReconfigure(run, status, usrInput, usrInput2, usrInput3)
                                             : OfferHotBackup(run, status, usrInput, usrInput3);
    if (!goesOn) return;
  } else {
    run.ACKNOWLEDGE("|en|Both sensors must be configured before Hot Backup can be configured.", NoIds);
  }
  run.save_values();
}

constexpr std::string_view kDriftAlertComplete = "|en|Configure Sensor Drift Alert method is complete.";

// Units, threshold and damping; only the damping is asked again until it lies in 0 to 32.
void EnterDriftSettings(MethodRun& run) {
  run.GET_DEV_VAR_VALUE("|en|Engineering Units:", NoIds, "drift_limit_units");
  run.GET_DEV_VAR_VALUE("|en|Enter the Sensor Drift Alert threshold value:", NoIds, "drift_limit");
  bool inRange = false;
  do {
    run.GET_DEV_VAR_VALUE("|en|Please enter a damping value for Sensor Drift Alert. Valid range is between 0 and 32.",
                          NoIds, "drift_damping_value");
    const double upper = run.fvar_value("drift_damping_value");
    const double lower = run.fvar_value("drift_damping_value");
    // Asked as "in range" rather than "not out of range", so that a value that is no number is asked again.
    inRange = upper <= 32.0 && lower >= 0.0;
  } while (!inRange);
}

// Alarm or warning with its settings, sent until the device takes them.
void EnableDriftAlert(MethodRun& run, CharArray& status, std::int32_t& drift_choice_1) {
  int refused = 0;
  do {
    drift_choice_1 = run.SELECT_FROM_LIST(
        "|en|Please set the Sensor Drift Alert to put the transmitter in 'Alarm' or to generate a 'Warning':", NoIds,
        "|en|Alarm;Warning");
    if (drift_choice_1 == 0) {
      run.iassign("drift_alert_option_code", 1);
      EnterDriftSettings(run);
    } else if (drift_choice_1 == 1) {
      run.iassign("drift_alert_option_code", 0);
      EnterDriftSettings(run);
    }
    run.send(198, status);
    if (CodeIsOneOf(status, {0})) {
      run.ACKNOWLEDGE(kDriftAlertComplete, NoIds);
      drift_choice_1 = 2;
      run.process_abort();
    } else if (CodeIsOneOf(status, {3})) {
      run.ACKNOWLEDGE("|en|The threshold value is too high.", NoIds);
    } else if (CodeIsOneOf(status, {4})) {
      run.ACKNOWLEDGE("|en|The threshold value is too low.", NoIds);
    } else {
      run.ShowResponse(198, status);
    }
    // As an abort method no check can end the loop: a device that keeps refusing must not hold
    // the host for ever.
    if (drift_choice_1 < 2 && run.InAbort() && ++refused >= kRetryBound) throw HostFailure{platform::E_ABORT};
  } while (drift_choice_1 < 2);
}

void DisableDriftAlert(MethodRun& run, CharArray& status) {
  run.iassign("drift_alert_option_code", 2);
  if (WriteRefused(run, 198, status)) return;
  run.ACKNOWLEDGE("|en|Sensor Drift Alert has been disabled.", NoIds);
  run.ACKNOWLEDGE(kDriftAlertComplete, NoIds);
  run.process_abort();
}

void ConfigureDriftAlert(BodyRun& run) {
  auto& status = run.Chars("status", 3);
  auto& drift_choice = run.Integer("drift_choice");
  auto& drift_choice_1 = run.Integer("drift_choice_1");
  run.Start();
  run.ResponseHandlingPrologue(Prologue::StatusFirstTwice);
  WriteProtectGuard(run);

  const std::int16_t type1 = run.ivar_value("sensor_1_type");
  const std::int16_t type2 = run.ivar_value("sensor_2_type");
  const bool unitsCompatible = AnyRowHolds(run, kCompatibleUnits);
  if (type1 == 250 || type2 == 250 || !unitsCompatible) {
    run.ACKNOWLEDGE(
        "|en|Abort method\r\nBoth sensors must be configured and have compatible units before configuring sensor "
        "drift alert.",
        NoIds);
    // The configuration is for a compatible pair only, in an abort run too.
    static_cast<void>(run.ProcessAbortEnds());
    return;
  }

  run.ACKNOWLEDGE("|en|This method will assist in the configuration of the sensor drift diagnostic.\r\n"
                  "Press OK to continue.",
                  NoIds);
  run.ACKNOWLEDGE("|en|Warning - Device should be removed from automatic control.", NoIds);
  run.add_abort_method("auto_loop_msg");
  drift_choice = run.SELECT_FROM_LIST(
      "|en|Please choose Enable to activate the Sensor Drift Alert or Disable to turn it off:", NoIds,
      "|en|Enable;Disable");
  if (drift_choice == 0) {
    EnableDriftAlert(run, status, drift_choice_1);
  } else if (drift_choice == 1) {
    DisableDriftAlert(run, status);
  }
}

}  // namespace

const Method item::METHOD_configure_hot_backup_new{
    HelpLabel("|en|Configuration of Hot Backup Mode- (See Manual for Complete Details) Hot Backup suppresses an "
              "alarm as long as one of the sensors is functioning properly. Hot Backup information is available in "
              "status.Both sensors must be configured prior to enabling Hot Backup.PV is mapped to Averaging or "
              "First Good as part of enabling Hot Backup.",
              "|en|Configure Hot Backup"),
    Body<&ConfigureHotBackup>{}};

const Method item::sensor_drift_alert{HelpLabel("Configure Sensor Drift Alert", "Configure Drift Alert"),
                                      Body<&ConfigureDriftAlert>{}};

const Method item::METHOD_reset_hot_backup{
    LabelHelp("|en|Reset Hot Backup", "|en|Reset Hot Backup"), [](MethodRun& run) {
      auto& pv_code = run.Integer("pv_code");
      auto& hot_backup_used = run.Integer("hot_backup_used");
      // The answers to the writes; last, so the two locals keep their places in the hand-over.
      auto& status = run.Chars("status", 3);
      run.Start();
      run.ResponseHandlingPrologue(Prologue::StatusFirstTwice);
      WriteProtectGuard(run);
      FindHotBackupState(run, hot_backup_used);
      if (hot_backup_used != 0) {
        pv_code = run.ivar_value("primary_variable_code");
        run.ACKNOWLEDGE("|en|Note - Pressing OK will change device output.\r\n\r\nWarning - Put loop in manual control.",
                        NoIds);
        run.add_abort_method("auto_loop_msg");
        run.iassign("suspend_non_pv_alarm_mode", 0);
        if (WriteRefused(run, 161, status)) return;
        run.iassign("primary_variable_code", Narrow<std::int16_t>(pv_code));
        run.iassign("suspend_non_pv_alarm_mode", 2);
        if (WriteRefused(run, 51, status)) return;
        if (WriteRefused(run, 161, status)) return;
        run.remove_abort_method("auto_loop_msg");
        run.ACKNOWLEDGE("|en|Hot Backup has been successfully reset.", NoIds);
        run.ACKNOWLEDGE("|en|Reset Hot Backup method is complete.\r\n\r\nWarning - Return loop automatic control.",
                        NoIds);
      } else {
        run.ACKNOWLEDGE("|en|Device is not currently configured in Hot Backup mode.\r\n"
                        "Please configure Hot Backup by pressing the Configure Hot Backup button.",
                        NoIds);
      }
    }};

const Method item::auto_loop_msg{
    HelpLabel("|en|Notify the operator that the control loop should be return to automatic.", "|en|Loop Notice"),
    [](MethodRun& run) {
      run.Start();
      run.ACKNOWLEDGE("Warning - Return control loop to automatic control.", NoIds);
    }};

}  // namespace items::methods
