// The re-mapping of the device variables to the primary, secondary, tertiary and quaternary
// variables, and the abort method that reads the mapping back from the device.
#include "items/methods/shared/steps.h"
#include "items/catalogue/methods.h"

namespace items::methods {

namespace {

void RemapVariables(BodyRun& run) {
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
  WriteProtectGuard(run);

  run.add_abort_method("AM_re_read_mapping");
  run.ACKNOWLEDGE("|en|Warning - Pressing OK will change device output.\r\nPlease remove loop from automatic control.",
                  NoIds);
  snsr_1_used = SensorInUse(run, 0);
  snsr_2_used = SensorInUse(run, 1);
  run.send_command(50);

  MapDynamicVariables(run, {usrInput, snsr_1_used, snsr_2_used, hot_backup_used, i, status},
                      OneSensorPrimary::UnmapsTheOthers);

  run.remove_abort_method("AM_re_read_mapping");
  run.send_command(50);
  run.ACKNOWLEDGE("Warning - Return control loop to automatic control.", NoIds);
}

}  // namespace

const Method item::METHOD_variable_remapping{
    HelpLabel("|en|Variable re-mapping - Re-map the device variables into PV, SV, TV and QV. Generally sensor(s) "
              "should be configured before Variable Mapping.PV must be a properly configured choice.",
              "|en|Re-map Variables"),
    Body<&RemapVariables>{}};

const Method item::AM_re_read_mapping{HelpLabel("|en|Re-reads the variable mapping.", "|en|Re-read Var Map"),
                                      [](MethodRun& run) {
                                        run.Start();
                                        run.ResponseHandlingPrologue(Prologue::CodesFirst);
                                        run.send_command(50);
                                        run.send_command(15);
                                        run.send_command(14);
                                      }};

}  // namespace items::methods
