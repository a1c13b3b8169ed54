// The re-mapping of the device variables to the primary, secondary, tertiary and quaternary
// variables, and the abort method that reads the mapping back from the device.
#include "engines/method_steps.h"
#include "items/catalogue/methods.h"

namespace items::methods {

namespace {

constexpr std::int16_t kNotUsed = 250;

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

// One sensor in use: it is the primary variable whatever the answer, and nothing else is mapped.
void OnlySensor(MethodRun& run, std::int32_t& usrInput, std::string_view option, std::int16_t code) {
  usrInput = run.SELECT_FROM_LIST("|en|Select Primary Variable:", NoIds, option);
  run.iassign("primary_variable_code", code);
  run.iassign("secondary_variable_code", kNotUsed);
  run.iassign("tertiary_variable_code", kNotUsed);
  run.iassign("quaternary_variable_code", kNotUsed);
}

void ChoosePrimaryVariable(MethodRun& run, std::int32_t& usrInput, std::int32_t snsr_1_used, std::int32_t snsr_2_used,
                           std::int32_t& hot_backup_used) {
  if (snsr_1_used == 0 && snsr_2_used == 0) {
    run.ACKNOWLEDGE("|en|Assertion - Both sensors not used.", NoIds);
    run.abort();
  } else if (snsr_1_used == 0) {
    OnlySensor(run, usrInput, "|en|Sensor 2", 3);
  } else if (snsr_2_used == 0) {
    OnlySensor(run, usrInput, "|en|Sensor 1", 2);
  } else {
    hot_backup_used = 0;
    if (HotBackupInForce(run)) hot_backup_used = 1;
    if (hot_backup_used != 0) {
      usrInput = run.SELECT_FROM_LIST("|en|Hot Backup is enabled.\r\nSelect Primary Variable:", NoIds,
                                      kHotBackupChoice.options);
      run.iassign("primary_variable_code", *kHotBackupChoice.CodeOf(usrInput));
    } else {
      usrInput = run.SELECT_FROM_LIST("|en|Select Primary Variable:", NoIds, kPrimaryChoice.options);
      if (const auto code = kPrimaryChoice.CodeOf(usrInput)) {
        run.iassign("primary_variable_code", *code);
      } else {
        run.ACKNOWLEDGE("|en|Assertion in variable mapping method.", NoIds);
        run.process_abort();
      }
    }
  }
}

void RemapVariables(MethodRun& run) {
  run.Longs("v_id", 4);
  auto& usrInput = run.Integer("usrInput");
  auto& snsr_1_used = run.Integer("snsr_1_used");
  auto& snsr_2_used = run.Integer("snsr_2_used");
  auto& hot_backup_used = run.Integer("hot_backup_used");
  auto& i = run.Integer("i");
  auto& status = run.Chars("status", 3);
  run.Start();
  run.ResponseHandlingPrologue(Prologue::StatusFirst);
  run.SetResponseCodeAction(5, ABORT);
  run.SetResponseCodeAction(9, ABORT);
  run.SetAllResponseCodesAction(IGNORE);
  run.SetDeviceStatusAction(0xFF, IGNORE);
  run.WriteProtectGuard();

  run.add_abort_method("AM_re_read_mapping");
  run.ACKNOWLEDGE("|en|Warning - Pressing OK will change device output.\r\nPlease remove loop from automatic control.",
                  NoIds);
  snsr_1_used = SensorInUse(run, 0);
  snsr_2_used = SensorInUse(run, 1);
  run.send_command(50);

  for (i = 0; i < 4; i = i + 1) {
    if (i == 0) {
      ChoosePrimaryVariable(run, usrInput, snsr_1_used, snsr_2_used, hot_backup_used);
    } else {
      ChooseMappedVariable(run, i, snsr_1_used, snsr_2_used, usrInput);
    }
    // Each pass is written at once; a refused write may be retried from the pass's choice.
    run.send(51, status);
    if (CodeIsNoneOf(status, {0})) {
      run.ShowResponse(51, status);
      if (TryAgain(run, "|en|Yes;No - Abort method")) {
        i = i - 1;  // the increment brings the same pass back
        continue;
      }
      run.process_abort();
    }
    if (i == 0) {
      // The primary variable's output and sensor data follow the new mapping.
      run.DELAY(2, "", NoIds);
      run.send_command(15);
      run.send_command(14);
    }
  }

  run.remove_abort_method("AM_re_read_mapping");
  run.send_command(50);
  run.ACKNOWLEDGE("Warning - Return control loop to automatic control.", NoIds);
}

}  // namespace

const Method item::METHOD_variable_remapping{
    HelpLabel("|en|Variable re-mapping - Re-map the device variables into PV, SV, TV and QV. Generally sensor(s) "
              "should be configured before Variable Mapping.PV must be a properly configured choice.",
              "|en|Re-map Variables"),
    &RemapVariables};

const Method item::AM_re_read_mapping{HelpLabel("|en|Re-reads the variable mapping.", "|en|Re-read Var Map"),
                                      [](MethodRun& run) {
                                        run.Start();
                                        run.ResponseHandlingPrologue(Prologue::CodesFirst);
                                        run.send_command(50);
                                        run.send_command(15);
                                        run.send_command(14);
                                      }};

}  // namespace items::methods
