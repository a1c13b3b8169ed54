// The guided configuration of the thermocouple diagnostic of either sensor: enable or disable it,
// change its trigger level, see its values and reset its baseline.
#include "items/methods/thermocouple.h"

namespace items::methods {

namespace {

using thermocouple::kSensor1;
using thermocouple::kSensor2;
using thermocouple::Locals;
using thermocouple::Sensor;

constexpr std::string_view kYesOrReturn = "|en|Yes;No. Return to Main Screen";

// Type codes from the first thermocouple to the last.
constexpr std::int16_t kFirstThermocouple = 129;
constexpr std::int16_t kLastThermocouple = 143;

// The diagnostic on, with the trigger level the run holds.
void Enable(MethodRun& run, const Sensor& sensor) {
  run.iassign(sensor.modeCode, 1);
  run.send_command_trans(205, sensor.transaction);
}

// The diagnostic off, with the first trigger level; the caller writes it.
void AssignDisabled(MethodRun& run, const Sensor& sensor) {
  run.iassign(sensor.modeCode, 0);
  run.iassign(sensor.thresholdCode, 1);
}

void ReadBackAndReport(MethodRun& run, const Sensor& sensor, Locals& locals) {
  run.send_trans(206, sensor.transaction, locals.status);
  CommandCheck(run, 206, locals.status, locals.disp_string1);
  run.send_trans(207, sensor.transaction, locals.status);
  CommandCheck(run, 207, locals.status, locals.disp_string1);
  locals.ids[0] = run.VARID(sensor.threshold);
  locals.ids[1] = run.VARID(sensor.baseline);
  locals.ids[2] = run.VARID(sensor.value);
  run.ACKNOWLEDGE(sensor.report, locals.ids);
}

void OfferBaselineReset(MethodRun& run, const Sensor& sensor, Locals& locals) {
  locals.choice3 = run.SELECT_FROM_LIST(sensor.resetQuestion, NoIds, kYesOrReturn);
  if (locals.choice3 == 0) {
    if (thermocouple::RecalculateBaseline(run, sensor, locals)) ReadBackAndReport(run, sensor, locals);
  }
}

// The branch of one sensor, after its configuration has been read; false when the method ends.
bool ConfigureSensor(MethodRun& run, const Sensor& sensor, Locals& locals) {
  const std::int16_t typeFrom = run.ivar_value(sensor.type);
  const std::int16_t typeTo = run.ivar_value(sensor.type);
  if (!(typeFrom >= kFirstThermocouple && typeTo <= kLastThermocouple)) {
    run.ACKNOWLEDGE(sensor.notThermocouple, NoIds);
    AssignDisabled(run, sensor);
    run.send_command_trans(205, sensor.transaction);
    return false;
  }

  Enable(run, sensor);
  locals.choice1 = run.SELECT_FROM_LIST(sensor.enableOrDisable, NoIds, "|en|Enable;Disable");
  if (locals.choice1 == 0) {
    locals.choice2 = run.SELECT_FROM_LIST(sensor.changeTrigger, NoIds, kYesOrReturn);
    if (locals.choice2 == 0) {
      run.GET_DEV_VAR_VALUE(sensor.triggerPrompt, NoIds, sensor.thresholdCode);
      Enable(run, sensor);
      ReadBackAndReport(run, sensor, locals);
      OfferBaselineReset(run, sensor, locals);
    }
  } else if (locals.choice1 == 1) {
    // Disabled is told only once the device has taken the write.
    AssignDisabled(run, sensor);
    run.send_trans(205, sensor.transaction, locals.status);
    if (!CommandCheck(run, 205, locals.status, locals.disp_string1)) run.ACKNOWLEDGE(sensor.disabled, NoIds);
  }
  return true;
}

// Reads the sensor's configuration, then runs its branch; false when the method ends.
bool EnterSensor(MethodRun& run, const Sensor& sensor, Locals& locals) {
  run.send_trans(140, sensor.transaction, locals.status);
  CommandCheck(run, 140, locals.status, locals.disp_string1);
  return ConfigureSensor(run, sensor, locals);
}

}  // namespace

const Method item::METHOD_configure_thermocouple{
    LabelHelp("Configure TC Diagnostic", "|en|Set up Thermocouple Degradation Diagnostic to indicate a failing sensor."),
    [](MethodRun& run) {
      auto locals = thermocouple::Begin(run, 3);
      run.ResponseHandlingPrologue(Prologue::StatusFirstTwice);
      WriteProtectGuard(run);

      do {
        locals.choice = run.SELECT_FROM_LIST(
            "|en|Please select the sensor for which Thermocouple Diagnostic will be configured:", NoIds,
            "|en|Sensor 1;Sensor 2; Exit");
        if (locals.choice == 0) {
          if (!EnterSensor(run, kSensor1, locals)) return;
        }
        // Sensor 2 is the last choice the method offers: its branch ends the method.
        if (locals.choice == 1) {
          EnterSensor(run, kSensor2, locals);
          return;
        }
      } while (locals.choice < 2);
    }};

}  // namespace items::methods
