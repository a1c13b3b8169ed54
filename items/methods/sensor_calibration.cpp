// The guided user trim of the sensor inputs: the user picks a sensor, sets the active calibrator
// and the trim units, then trims the lower point, the upper point or both, as often as wanted,
// until Exit leads back to the sensor choice and Exit there ends the method.
#include "items/methods/shared/steps.h"
#include "items/methods/shared/texts.h"
#include "items/catalogue/methods.h"

namespace items::methods {

namespace {

constexpr std::string_view kCalibratorCleanUp = "Abort_turn_off_calibrator_method";
constexpr std::string_view kRetryOptions = "|en|Yes;No - Abort method";

// What differs between the two sensor inputs.
struct Sensor {
  std::int16_t transaction;       // of every command about this input
  std::int16_t otherTransaction;  // the other input's, for the calibrator note
  std::string_view calibratorNote;
  std::string_view trimUnits;
  std::string_view lowerLimit;
  std::string_view upperLimit;
  std::string_view calibrationMode;
  std::string_view factoryCleanUp;
  std::int32_t deviceVariable;  // its code in the first slot of command 33
  std::string_view digitalValue;
  std::string_view digitalUnits;
  std::string_view lowerValue;
  std::string_view upperValue;
};

constexpr Sensor kSensors[] = {
    {0, 1,
     "|en|Note -\r\n\r\nSensor 2 is also configured.This will affect the use of an Active Calibrator with Sensor 1. "
     "Configuring Sensor 2 as unused is recommended when calibrating Sensor 1 using an Active Calibrator.",
     "sensor_1_upper_lower_trim_units", "sensor_1_lower_trim_point_limit", "sensor_1_upper_trim_point_limit",
     "sensor_1_calibration_mode", "METHOD_abort_sensor_1_trim_factory", 2, "sensor1_digital_value",
     "sensor1_digital_units", "sensor_1_lower_trim_point_value", "sensor_1_upper_trim_point_value"},
    {1, 0,
     "|en|Note -\r\n\r\nSensor 1 is also configured.This will affect the use of an Active Calibrator with Sensor 2. "
     "Configuring Sensor 1 as unused is recommended when calibrating Sensor 2 using an Active Calibrator.",
     "sensor_2_upper_lower_trim_units", "sensor_2_lower_trim_point_limit", "sensor_2_upper_trim_point_limit",
     "sensor_2_calibration_mode", "METHOD_abort_sensor_2_trim_factory", 3, "sensor2_digital_value",
     "sensor2_digital_units", "sensor_2_lower_trim_point_value", "sensor_2_upper_trim_point_value"},
};

// What differs between the lower and the upper trim point.
struct Point {
  TrimSide side;
  std::string_view notice;
  std::string_view connect;  // the range through ids 1, 2 and 0
  std::string_view reference;
  std::string_view Sensor::*value;
  std::int16_t command;
  std::string_view progress;
  std::string_view completed;
};

constexpr Point kLower{TrimSide::Lower,
                      "|en|Beginning lower trim. This may affect upper trim.",
                      "|en|Connect a lower reference input within the range,\r\n %[3.2f]{1} to %[3.2f]{2} %{0}.",
                      "|en|Enter Lower Reference Input value for calibration:\r\n",
                      &Sensor::lowerValue,
                      144,
                      "Performing lower trim... %{percentDone} percent complete.\r\n",
                      "|en|Lower Trim completed."};
constexpr Point kUpper{TrimSide::Upper,
                      "|en|Beginning upper trim. This may affect lower trim.",
                      "|en|Connect an upper reference input within the range,\r\n %[3.2f]{1} to %[3.2f]{2} %{0}.",
                      "|en|Enter Upper Reference Input value for calibration:\r\n",
                      &Sensor::upperValue,
                      143,
                      "Performing upper trim...%{percentDone} percent complete.\r\n",
                      "|en|Upper Trim completed."};

// The method's locals, in hand-over order, and what the body keeps for itself.
struct Calibration {
  explicit Calibration(MethodRun& r)
      : run(r),
        sensor_choice(r.Integer("sensor_choice")),
        which_sensor(r.Integer("which_sensor")),
        cal_mode_choice(r.Integer("cal_mode_choice")),
        cal_mode_on(r.Integer("cal_mode_on")),
        trim_choice(r.Integer("trim_choice")),
        percent_counter(r.Integer("percent_counter")),
        percentDone(r.Integer("percentDone")),
        try_again(r.Integer("try_again")),
        try_again1(r.Integer("try_again1")),
        abort_sensor_1_trim(r.Integer("abort_sensor_1_trim")),
        abort_sensor_2_trim(r.Integer("abort_sensor_2_trim")),
        v_id(r.Longs("v_id", 5)),
        status(r.Chars("status", 3)),
        xmtr_status(r.Chars("xmtr_status", 25)) {}

  // Only 0 is sensor 1.
  std::size_t SensorIndex() const { return which_sensor == 0 ? 0 : 1; }
  std::int32_t& TrimFlag(std::size_t sensor) { return sensor == 0 ? abort_sensor_1_trim : abort_sensor_2_trim; }

  MethodRun& run;
  std::int32_t& sensor_choice;
  std::int32_t& which_sensor;
  std::int32_t& cal_mode_choice;
  std::int32_t& cal_mode_on;
  std::int32_t& trim_choice;
  std::int32_t& percent_counter;
  std::int32_t& percentDone;
  std::int32_t& try_again;
  std::int32_t& try_again1;
  std::int32_t& abort_sensor_1_trim;
  std::int32_t& abort_sensor_2_trim;
  LongArray& v_id;
  CharArray& status;
  CharArray& xmtr_status;
  // Whether a sensor's factory-trim clean-up stands on the abort list: "Lower and Upper Trim"
  // enters user trim twice and completes once, and a copy left behind would throw the finished
  // trim away at the next abort.
  bool factoryListed[2] = {false, false};
};

void CheckSensorType(Calibration& c, std::int32_t sensor) {
  c.which_sensor = sensor;
  RefuseSensorNotUsed(c.run, c.which_sensor == 0 ? 0 : 1);
}

// The calibrator mode, the trim units and limits of the sensor, and the codes that end the run
// from here on.
void SetUpCalibrator(Calibration& c) {
  MethodRun& run = c.run;
  c.cal_mode_choice = run.SELECT_FROM_LIST(kCalibratorModePrompt, NoIds, kCalibratorModeOptions);
  if (c.cal_mode_choice == 1) {
    run.assign_int("calibrator_mode", 1);
    run.send_command(181);
    c.cal_mode_on = 0;
  } else {
    run.assign_int("calibrator_mode", 0);
    run.send_command(181);
    c.cal_mode_on = 1;
  }
  run.add_abort_method(kCalibratorCleanUp);

  const Sensor& sensor = kSensors[c.SensorIndex()];
  const std::int16_t calibratorMode = run.ivar_value("calibrator_mode");
  if (calibratorMode == 0) {
    if (SensorInUse(run, sensor.otherTransaction) == 1) run.ACKNOWLEDGE(sensor.calibratorNote, NoIds);
  }

  run.send_command_trans(146, 0);
  run.send_command_trans(146, 1);
  run.GET_DEV_VAR_VALUE("|en|Select Trim Units:", NoIds, sensor.trimUnits);
  run.send_command_trans(142, 0);
  run.send_command_trans(142, 1);
  c.v_id[0] = run.VARID(sensor.trimUnits);
  c.v_id[1] = run.VARID(sensor.lowerLimit);
  c.v_id[2] = run.VARID(sensor.upperLimit);

  for (const std::uint8_t code : {5, 7, 10, 12, 16}) run.SetResponseCodeAction(code, ABORT);
}

// The sensor in user trim on the host, with its way back to the factory trim on the abort list.
void EnterUserTrim(Calibration& c, std::size_t index, const Point& point) {
  const Sensor& sensor = kSensors[index];
  c.run.iassign(sensor.calibrationMode, 1);
  if (!c.factoryListed[index]) {
    c.run.add_abort_method(sensor.factoryCleanUp);
    c.factoryListed[index] = true;
  }
  if (point.side == TrimSide::Lower) c.TrimFlag(index) = 1;
}

void RemoveFactoryCleanUp(Calibration& c, std::size_t index) {
  c.run.remove_abort_method(kSensors[index].factoryCleanUp);
  c.factoryListed[index] = false;
}

// The live reading once, then the reference value.
void ReadAndEnter(Calibration& c, const Sensor& sensor, const Point& point) {
  MethodRun& run = c.run;
  run.iassign("device_variable_code_1", sensor.deviceVariable);
  run.send_command(33);
  c.v_id[3] = run.VARID(sensor.digitalValue);
  c.v_id[4] = run.VARID(sensor.digitalUnits);
  run.ACKNOWLEDGE("|en|Temperature: %[.2f]{3} %{4} \r\nPress OK when temperature is stable.", c.v_id);
  run.GET_DEV_VAR_VALUE(point.reference, NoIds, sensor.*point.value);
}

// Attempts until the device takes the trim point, or the user gives up on a refusal.
void EnterTrimPoint(Calibration& c, const Point& point) {
  MethodRun& run = c.run;
  for (;;) {
    c.try_again = 0;
    c.try_again1 = 0;
    if (c.which_sensor == 0) ReadAndEnter(c, kSensors[0], point);
    if (c.which_sensor == 1) ReadAndEnter(c, kSensors[1], point);
    run.send_trans(point.command, Narrow<std::int16_t>(c.which_sensor), c.status);
    if (CodeIsOneOf(c.status, {0})) return;
    run.ShowResponse(point.command, c.status);
    if (!TryAgain(run, kRetryOptions)) {
      run.process_abort();
      return;
    }
    c.try_again = 1;
  }
}

// The device applies the trim point: its status until it is no longer busy, then the calibration
// errors it reports with the question, or else the progress.
void ApplyTrimPoint(Calibration& c, const Point& point) {
  MethodRun& run = c.run;
  for (int repeats = 0;; ++repeats) {
    run.get_more_status(c.status, c.xmtr_status);
    const bool busy = CodeIsOneOf(c.status, {8});
    if (!busy || repeats >= kTrimBusyRepeats) break;
  }
  if (CodeIsOneOf(c.status, {8})) {
    AbortStuckTrim(run, point.side);
  } else if (CalibrationError(c.xmtr_status, StatusReads::Once)) {
    ShowCalibrationErrors(run, c.xmtr_status);
  }
  if (CalibrationError(c.xmtr_status, StatusReads::Once)) {
    if (TryAgain(run, kRetryOptions)) {
      c.try_again1 = 1;
    } else {
      run.process_abort();
    }
  } else {
    ProgressNotice(run, point.progress, c.percent_counter, c.percentDone);
  }
}

void Trim(Calibration& c, const Point& point) {
  MethodRun& run = c.run;
  if (c.which_sensor == 0) EnterUserTrim(c, 0, point);
  if (c.which_sensor == 1) EnterUserTrim(c, 1, point);
  // Codes without an action of their own (9, 32) would be resent for ever.
  if (!run.SendUntilAccepted(145, c.which_sensor != 0 ? 1 : 0, c.status)) run.process_abort();
  run.ACKNOWLEDGE(point.notice, NoIds);
  run.ACKNOWLEDGE(point.connect, c.v_id);

  do {
    EnterTrimPoint(c, point);
    ApplyTrimPoint(c, point);
  } while (c.try_again1 == 1);

  c.try_again = 0;
  c.try_again1 = 0;
  if (point.side == TrimSide::Lower) {
    // With both points the factory trim stays the way back until the upper point is done.
    if (c.trim_choice == 0) {
      if (c.which_sensor == 0) {
        if (c.abort_sensor_1_trim == 1) RemoveFactoryCleanUp(c, 0);
      } else {
        if (c.abort_sensor_2_trim == 1) RemoveFactoryCleanUp(c, 1);
      }
    }
  } else {
    RemoveFactoryCleanUp(c, c.SensorIndex());
  }
  run.ACKNOWLEDGE(point.completed, NoIds);
}

void CalibrateSensors(BodyRun& run) {
  Calibration c(run);
  run.Start();
  run.ResponseHandlingPrologue(Prologue::StatusFirstTwice);
  WriteProtectGuard(run);
  c.abort_sensor_1_trim = 0;
  c.abort_sensor_2_trim = 0;
  run.ACKNOWLEDGE(
      "|en|Warning - Device should be removed from automatic control. This will affect sensor calibration.", NoIds);

  for (;;) {
    c.sensor_choice = run.SELECT_FROM_LIST("|en|Select Sensor to trim:", NoIds, "|en|Sensor 1;Sensor 2;Exit");
    if (c.sensor_choice == 0) CheckSensorType(c, 0);
    if (c.sensor_choice == 1) CheckSensorType(c, 1);
    if (c.sensor_choice == 2) {
      if (run.ProcessAbortEnds()) return;
      break;
    }
    SetUpCalibrator(c);
    do {
      c.trim_choice = run.SELECT_FROM_LIST(
          "|en|Select which calibration to perform:\r\n\r\nIf you are performing both upper and lower calibration, "
          "make sure to perform the lower calibration first or select 'Lower and Upper Trim':",
          NoIds, "|en|Lower Trim;Upper Trim;Lower and Upper Trim;Exit");
      if (c.trim_choice == 0 || c.trim_choice == 2) Trim(c, kLower);
      if (c.trim_choice == 1 || c.trim_choice == 2) Trim(c, kUpper);
    } while (c.trim_choice != 3);
    run.remove_abort_method(kCalibratorCleanUp);
  }
  run.remove_abort_method(kCalibratorCleanUp);
}

}  // namespace

const Method item::METHOD_Calibrate_Sensors{LabelHelp("|en|Calibrate Sensor(s)", "|en|Calibrate Sensor(s)"),
                                            Body<&CalibrateSensors>{}};

}  // namespace items::methods
