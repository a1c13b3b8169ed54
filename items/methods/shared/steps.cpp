/*
 * Steps that method bodies share: guards that stop a run, status checks, calibration and damping
 * tests, and the dialogue that maps the dynamic variables. They work on the MethodRun and on
 * locals the caller passes by reference, so results stay in the caller's variables. In the
 * mapping, MapDynamicVariables runs one pass per variable. Each pass turns the chosen list index
 * into a code through a CodeList, assigns it and sends command 51 before the next pass begins.
 */
#include "items/methods/shared/steps.h"

namespace items::methods {

// Command 15 goes out before write_protect is read, so the test follows a fresh exchange with the
// device. Only the value 1 stops the run; any other value passes.
void WriteProtectGuard(MethodRun& run) {
  run.send_command(15);
  const std::int16_t writeProtect = run.ivar_value("write_protect");
  if (writeProtect == 1) {
    run.ACKNOWLEDGE("Aborting - Write Protection is enabled, it must be disabled prior to this operation.", NoIds);
    run.process_abort();
  }
}

// The text is placed in the caller's buffer, overwriting what it held, and is displayed from there
// before the abort is requested.
void AbortOnError(MethodRun& run, CharArray& local) {
  run.DictionaryText(local,
                     "Aborting method due to last error"
                     "|fr|Abandon d? ? la derni?re erreur"
                     "|de|Abbruch Vorgang wg. letzt. Fehler"
                     "|kt|era-niyori tyuusisimasita");
  run.DELAY(2, local, NoIds);
  run.process_abort();
}

void ErrorExit(MethodRun& run, std::int16_t Command, const CharArray& Status, CharArray& local) {
  run.ShowResponse(Command, Status);
  AbortOnError(run, local);
}

// A status code of 0 returns false and leaves local untouched. Any other code shows the response,
// goes through the abort and returns true, so the caller can leave its body on true.
bool CommandCheck(MethodRun& run, std::int16_t Command, const CharArray& Status, CharArray& local) {
  if (CodeIsOneOf(Status, {0})) return false;
  ErrorExit(run, Command, Status, local);
  return true;
}

// Position in codes matches position in the option text. An index outside codes, negative ones
// included, gives otherwise, which may be empty. For kSensor1Only, index 0 gives 2, index 1 gives
// 1 and index 2 gives 250.
std::optional<std::int16_t> CodeList::CodeOf(std::int32_t index) const {
  if (index >= 0 && static_cast<std::size_t>(index) < codes.size()) return codes[static_cast<std::size_t>(index)];
  return otherwise;
}

// Transaction 0 stands for sensor 1 and any other value for sensor 2. The type is read after
// command 140 for that transaction; 250 means not used and returns 0.
std::int32_t SensorInUse(MethodRun& run, std::int16_t transaction) {
  run.send_command_trans(140, transaction);
  const std::int16_t type = run.ivar_value(transaction == 0 ? "sensor_1_type" : "sensor_2_type");
  return type != 250 ? 1 : 0;
}

bool RefuseSensorNotUsed(MethodRun& run, std::int16_t transaction) {
  if (SensorInUse(run, transaction) != 0) return false;
  run.ACKNOWLEDGE("|en|Aborting - Sensor type is 'Not Used'. Must have valid Sensor type prior to this operation.",
                  NoIds);
  run.process_abort();
  return true;
}

namespace {

constexpr std::int16_t kCalibrationErrorBits[] = {8, 16};

}  // namespace

// True when bit 8 or bit 16 of status byte 2 is set: 16 & 24 is nonzero, while 4 & 24 is 0. The
// modes differ only in how often the byte is read, once for both bits or once per bit.
bool CalibrationError(const CharArray& xmtr_status, StatusReads reads) {
  if (reads == StatusReads::Once) {
    const std::uint8_t operation = xmtr_status[2];
    return (operation & (kCalibrationErrorBits[0] | kCalibrationErrorBits[1])) != 0;
  }
  // There is no early exit, so the byte is read for the second bit even when the first has already
  // matched.
  bool any = false;
  for (const std::int16_t bit : kCalibrationErrorBits) {
    const std::uint8_t operation = xmtr_status[2];
    any = any | ((operation & bit) != 0);
  }
  return any;
}

// Each set bit gets its own display, 8 before 16, so a byte of 24 shows two messages and a byte
// with neither bit shows none.
void ShowCalibrationErrors(MethodRun& run, const CharArray& xmtr_status) {
  for (const std::int16_t bit : kCalibrationErrorBits) {
    const std::uint8_t operation = xmtr_status[2];
    if ((operation & bit) != 0) run.display_xmtr_status("device_specific_status_2", bit);
  }
}

// True only when the primary variable code is 4 or 5 and the suspend mode is 1 or 2. With Every,
// command 160 and all four reads happen whatever the values; otherwise a different primary code
// returns before the command is sent. Either way the command precedes the reads of the suspend
// mode.
bool HotBackupInForce(MethodRun& run, HotBackupReads reads) {
  const bool every = reads == HotBackupReads::Every;
  if (every) run.send_command(160);
  const std::int16_t average = run.ivar_value("primary_variable_code");
  const std::int16_t firstGood = run.ivar_value("primary_variable_code");
  const bool primary = average == 4 || firstGood == 5;
  if (!primary && !every) return false;
  if (!every) run.send_command(160);
  const std::int16_t suspended = run.ivar_value("suspend_non_pv_alarm_mode");
  const std::int16_t enabled = run.ivar_value("suspend_non_pv_alarm_mode");
  return primary && (suspended == 1 || enabled == 2);
}

// Index 0 means retry, so the options passed in must put the affirmative answer first.
bool TryAgain(MethodRun& run, std::string_view options) {
  return run.SELECT_FROM_LIST("|en|Do you want to try again?", NoIds, options) == 0;
}

namespace {

// The code SensorInUse tests the sensor type against; here it marks a variable as unmapped.
constexpr std::int16_t kNotUsed = 250;

constexpr std::int16_t kBothSensorCodes[] = {2, 3, 0, 4, 5, 1};
constexpr std::int16_t kSensor1Codes[] = {2, 1};
constexpr std::int16_t kSensor2Codes[] = {3, 1};
constexpr std::int16_t kTerminalCodes[] = {1};

// Options and codes must stay in the same order. "Not Used" is the last option and has no entry in
// the codes, so it is reached through the fallback: index 2 gives 0, index 6 gives 250.
constexpr CodeList kBothSensors{
    "|en|Sensor 1 Temperature;Sensor 2 Temperature;Differential Temperature;Average Temperature;"
    "First Good Temperature;Terminal Temperature;Not Used",
    kBothSensorCodes, kNotUsed};
constexpr CodeList kSensor1Only{"|en|Sensor 1 Temperature;Terminal Temperature;Not Used", kSensor1Codes, kNotUsed};
constexpr CodeList kSensor2Only{"|en|Sensor 2 Temperature;Terminal Temperature;Not Used", kSensor2Codes, kNotUsed};
constexpr CodeList kTerminalOnly{"|en|Terminal Temperature;Not Used", kTerminalCodes, kNotUsed};

struct MappedSlot {
  std::string_view prompt;
  std::string_view variable;
};

constexpr MappedSlot kMappedSlots[] = {
    {"|en|Select Second Variable:", "secondary_variable_code"},
    {"|en|Select Third Variable:", "tertiary_variable_code"},
    {"|en|Select Fourth Variable:", "quaternary_variable_code"},
};

}  // namespace

void ChooseMappedVariable(MethodRun& run, std::int32_t slot, std::int32_t snsr_1_used, std::int32_t snsr_2_used,
                          std::int32_t& usrInput) {
  // Checked before the table is indexed with slot - 1 and before the user is asked anything.
  if (slot < 1 || slot > 3) throw HostFailure{platform::E_INVALIDARG};
  const MappedSlot& member = kMappedSlots[slot - 1];
  const CodeList* list = &kBothSensors;
  if (snsr_1_used == 0 && snsr_2_used == 0) {
    list = &kTerminalOnly;
  } else if (snsr_1_used == 0) {
    list = &kSensor2Only;
  } else if (snsr_2_used == 0) {
    list = &kSensor1Only;
  }
  usrInput = run.SELECT_FROM_LIST(member.prompt, NoIds, list->options);
  // The dereference relies on all four lists having a fallback; a list without one could yield an
  // empty optional here.
  run.iassign(member.variable, *list->CodeOf(usrInput));
}

// Percent is updated before each delay, running from 10 to 100; counter 3 gives 40. Counter is
// left at 10.
void ProgressNotice(MethodRun& run, std::string_view text, std::int32_t& counter, std::int32_t& percent) {
  for (counter = 0; counter < 10; counter = counter + 1) {
    percent = (counter + 1) * 10;
    run.DELAY(2, text, NoIds);
  }
}

namespace {

// With both sensors in use every temperature may be the primary variable; an index past them is
// no choice at all.
constexpr std::int16_t kPrimaryCodes[] = {2, 3, 0, 4, 5};
constexpr CodeList kPrimaryChoice{
    "|en|Sensor 1 Temperature;Sensor 2 Temperature;Differential Temperature;Average Temperature;"
    "First Good Temperature",
    kPrimaryCodes};
// Under hot backup only the average or, for any other index, the first good temperature.
constexpr std::int16_t kHotBackupCodes[] = {4};
constexpr CodeList kHotBackupChoice{"|en|Average Temperature;First Good Temperature", kHotBackupCodes, 5};

constexpr std::string_view kMappingAssertion = "|en|Assertion in variable mapping method.";

// One sensor in use: it is the primary variable whatever the answer.
void OnlySensor(MethodRun& run, OneSensorPrimary oneSensor, std::int32_t& usrInput, std::string_view option,
                std::int16_t code) {
  usrInput = run.SELECT_FROM_LIST("|en|Select Primary Variable:", NoIds, option);
  run.iassign("primary_variable_code", code);
  // The other three become 250 before the first write; MapDynamicVariables still asks for each of
  // them in its later passes.
  if (oneSensor == OneSensorPrimary::UnmapsTheOthers) {
    run.iassign("secondary_variable_code", kNotUsed);
    run.iassign("tertiary_variable_code", kNotUsed);
    run.iassign("quaternary_variable_code", kNotUsed);
  }
}

}  // namespace

// hot_backup_used is written only when both sensors are in use; the other branches leave the
// caller's value as it was.
void ChoosePrimaryVariable(MethodRun& run, OneSensorPrimary oneSensor, std::int32_t snsr_1_used,
                           std::int32_t snsr_2_used, std::int32_t& usrInput, std::int32_t& hot_backup_used) {
  if (snsr_1_used == 0 && snsr_2_used == 0) {
    run.ACKNOWLEDGE("|en|Assertion - Both sensors not used.", NoIds);
    run.abort();
  } else if (snsr_1_used == 0) {
    OnlySensor(run, oneSensor, usrInput, "|en|Sensor 2", 3);
  } else if (snsr_2_used == 0) {
    OnlySensor(run, oneSensor, usrInput, "|en|Sensor 1", 2);
  } else {
    // Cleared first so that a retried pass does not keep the earlier result.
    hot_backup_used = 0;
    if (HotBackupInForce(run)) hot_backup_used = 1;
    if (hot_backup_used != 0) {
      usrInput = run.SELECT_FROM_LIST("|en|Hot Backup is enabled.\r\nSelect Primary Variable:", NoIds,
                                      kHotBackupChoice.options);
      run.iassign("primary_variable_code", *kHotBackupChoice.CodeOf(usrInput));
    } else {
      usrInput = run.SELECT_FROM_LIST("|en|Select Primary Variable:", NoIds, kPrimaryChoice.options);
      // This list has no fallback, so an index of 5 or more gives no code and the variable stays
      // unassigned.
      if (const auto code = kPrimaryChoice.CodeOf(usrInput)) {
        run.iassign("primary_variable_code", *code);
      } else {
        run.ACKNOWLEDGE(kMappingAssertion, NoIds);
        run.process_abort();
      }
    }
  }
}

// Pass 0 chooses the primary variable and passes 1 to 3 the second, third and fourth. The counter
// is the caller's local, so a retry works by moving it back.
void MapDynamicVariables(MethodRun& run, const MappingLocals& l, OneSensorPrimary oneSensor) {
  for (l.i = 0; l.i < 4; l.i = l.i + 1) {
    if (l.i == 0) {
      ChoosePrimaryVariable(run, oneSensor, l.snsr_1_used, l.snsr_2_used, l.usrInput, l.hot_backup_used);
    } else if (l.i >= 1 && l.i <= 3) {
      ChooseMappedVariable(run, l.i, l.snsr_1_used, l.snsr_2_used, l.usrInput);
    } else {
      // Only a pass counter changed behind the method's back gets here.
      run.ACKNOWLEDGE(kMappingAssertion, NoIds);
      run.abort();
    }
    // Each pass is written at once; a refused write may be retried from the pass's choice.
    run.send(51, l.status);
    if (CodeIsNoneOf(l.status, {0})) {
      run.ShowResponse(51, l.status);
      if (TryAgain(run, "|en|Yes;No - Abort method")) {
        l.i = l.i - 1;  // the increment brings the same pass back
        continue;
      }
      run.process_abort();
    }
    // Reached after the first pass only, and skipped by a retry, which continues above.
    if (l.i == 0) {
      // The primary variable's output and sensor data follow the new mapping.
      run.DELAY(2, "", NoIds);
      run.send_command(15);
      run.send_command(14);
    }
  }
}

// Accepts exactly 0 or 0.5 to 32. A value of 0.3 fails both middle tests; -1 passes the "at most
// zero" test but fails the last one. All four terms are read before any comparison, so the reads
// do not depend on the values.
bool DampingValid(MethodRun& run, std::array<Bstr, 4> terms) {
  const double atMost32 = run.fvar_value(std::move(terms[0]));
  const double atLeastHalf = run.fvar_value(std::move(terms[1]));
  const double atMostZero = run.fvar_value(std::move(terms[2]));
  const double atLeastZero = run.fvar_value(std::move(terms[3]));
  // Written as what is valid, so that a value that is no number fails every term.
  return atMost32 <= 32.0 && (atLeastHalf >= 0.5 || atMostZero <= 0.0) && atLeastZero >= 0.0;
}

// One variable supplies all four terms, each with its own copy of the name because the other
// overload moves them out.
bool DampingValid(MethodRun& run, std::string_view variable) {
  const Bstr name(variable);
  return DampingValid(run, {name, name, name, name});
}

void InvalidDampingNotice(MethodRun& run) {
  run.DELAY(3,
            "|en|Invalid Sensor Damping value!\r\nThe valid Sensor Damping range is 0.5 to 32 seconds or 0 to "
            "disable damping.",
            NoIds);
}

void AbortStuckTrim(MethodRun& run, TrimSide side) {
  run.ACKNOWLEDGE(side == TrimSide::Lower ? "|en| >>> ABORTING <<<\r\nDevice stuck in lower trim."
                                          : "|en|>>> ABORTING <<<\r\nDevice stuck in upper trim.",
                  NoIds);
  run.process_abort();
}

}  // namespace items::methods
