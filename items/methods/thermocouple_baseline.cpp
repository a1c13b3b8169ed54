// The baseline reset of the thermocouple diagnostic, one method per sensor: the device computes a
// new baseline loop resistance, and the method reports it with the trigger level.
#include "items/methods/thermocouple.h"

namespace items::methods {

namespace {

using thermocouple::kSensor1;
using thermocouple::kSensor2;
using thermocouple::Sensor;

void ResetBaseline(MethodRun& run, const Sensor& sensor) {
  auto locals = thermocouple::Begin(run, sensor.resetIds);
  run.ResponseHandlingPrologue(Prologue::StatusFirstTwice);
  WriteProtectGuard(run);

  run.ACKNOWLEDGE(sensor.resetIntroduction, NoIds);
  run.ACKNOWLEDGE(
      "The Baseline Resistance is the current resistance of the thermocouple loop, which includes the "
      "thermocouple, the sensor wiring and any sensor terminations.",
      NoIds);
  run.ACKNOWLEDGE(
      "It is recommended that you perform this method upon device installation or thermocouple sensor or wiring "
      "replacement.\r\n\r\nSelect Next to continue or Cancel to exit.",
      NoIds);

  run.send_trans(207, sensor.transaction, locals.status);
  CommandCheck(run, 207, locals.status, locals.disp_string1);
  const std::int16_t diagnostic = run.ivar_value(sensor.status);
  if ((diagnostic & thermocouple::kEnabled) == 0) {
    run.ACKNOWLEDGE(sensor.notEnabled, NoIds);
    run.process_abort();
  }

  if (thermocouple::RecalculateBaseline(run, sensor, locals)) {
    run.send_trans(206, sensor.transaction, locals.status);
    CommandCheck(run, 206, locals.status, locals.disp_string1);
    locals.ids[0] = run.VARID(sensor.baseline);
    locals.ids[1] = run.VARID(sensor.threshold);
    run.ACKNOWLEDGE(sensor.resetReport, locals.ids);
  }
  run.process_abort();
}

constexpr MethodAttrs kResetBaseline = LabelHelp("Reset Baseline", "|en|Reset Baseline Resistance");

}  // namespace

const Method item::METHOD_reset_baseline_resistance1{kResetBaseline,
                                                     [](MethodRun& run) { ResetBaseline(run, kSensor1); }};
const Method item::METHOD_reset_baseline_resistance2{kResetBaseline,
                                                     [](MethodRun& run) { ResetBaseline(run, kSensor2); }};

}  // namespace items::methods
