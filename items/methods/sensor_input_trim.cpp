// The sensor input trim: one sensor input trimmed at its lower point, its upper point or both
// against reference inputs the user applies, with the device's active calibrator switched on for
// it; and the clean-up method that offers to switch the calibrator off again.
#include <cmath>

#include "items/methods/shared/steps.h"
#include "items/methods/shared/texts.h"
#include "items/catalogue/methods.h"

namespace items::methods {

namespace {

constexpr std::string_view kTurnOffCalibrator = "METHOD_abort_turn_off_calibrator";

// What differs between the two sensor inputs: the variables and methods named for the trimmed
// input, and what the calibrator set-up checks of the other one.
struct Sensor {
  std::int16_t transaction;
  std::string_view trimUnits;
  std::string_view lowerLimit;
  std::string_view upperLimit;
  std::string_view calibrationMode;
  std::string_view factoryTrim;  // the abort method that puts the input back on factory trim
  std::string_view lowerValue;
  std::string_view upperValue;
  std::int16_t deviceVariable;  // its code, and its element of deviceVariables
  std::string_view readingPrompt;
  // Source lines of the references to the measured value and its unit in the lower point's
  // verification; the upper point's lie further on.
  std::int32_t readingLine;
  std::int32_t valueLine;
  std::int32_t unitsLine;
  std::int16_t otherTransaction;
  std::string_view otherInUse;
  std::string_view otherRecommendation;
};

constexpr Sensor kSensors[] = {
    {0, "sensor_1_upper_lower_trim_units", "sensor_1_lower_trim_point_limit", "sensor_1_upper_trim_point_limit",
     "sensor_1_calibration_mode", "METHOD_abort_sensor_1_trim_factory", "sensor_1_lower_trim_point_value",
     "sensor_1_upper_trim_point_value", 2, "|en|Snsr 1 is %[.2f]{pv_value} %{1}", 7663, 7677, 7678, 1,
     "|en|Sensor 2 is also configured.  This will affect use of active calibrator with sensor 1.",
     "|en|Configuring sensor 2 as unused and not PV is recommended when you are trimming sensor 1 using active "
     "calibrator."},
    {1, "sensor_2_upper_lower_trim_units", "sensor_2_lower_trim_point_limit", "sensor_2_upper_trim_point_limit",
     "sensor_2_calibration_mode", "METHOD_abort_sensor_2_trim_factory", "sensor_2_lower_trim_point_value",
     "sensor_2_upper_trim_point_value", 3, "|en|Snsr 2 is %[.2f]{pv_value} %{1}", 7669, 7684, 7685, 0,
     "|en|Sensor 1 is also configured.  This will affect use of active calibrator with sensor 2.",
     "|en|Configuring sensor 1 as unused and not PV is recommended when you are trimming sensor 2 using active "
     "calibrator."},
};

// What differs between the lower (offset) and the upper (slope) trim point.
struct Point {
  std::string_view range;  // shows the lower limit {1} to the upper limit {2} in the units {0}
  std::string_view valuePrompt;
  std::string_view Sensor::*value;
  std::int16_t command;
  std::string_view retryOptions;
  std::string_view trimWait;
  TrimSide side;
  std::int32_t lineOffset;
};

constexpr Point kLower{"|en|Connect lower ref\r\ninput in the range:\r\n\r\n %[3.2f]{1} to %[3.2f]{2} %{0}",
                       "|en|Enter Lower trim ref input value:",
                       &Sensor::lowerValue,
                       144,
                       "|en|Yes;No - Abort method",
                       "|en|Performing lower trim...",
                       TrimSide::Lower,
                       0};
constexpr Point kUpper{"|en|Connect high ref input in the range:\r\n\r\n %[3.2f]{1} to %[3.2f]{2} %{0}",
                       "|en|Enter high trim ref input value:",
                       &Sensor::upperValue,
                       143,
                       "|en|Yes;No- Exit method",
                       "|en|Performing upper trim...",
                       TrimSide::Upper,
                       108};

// The method's locals, in the order the host gets them.
struct Trim {
  explicit Trim(MethodRun& r)
      : run(r),
        cntr(r.Integer("cntr")),
        cntr1(r.Integer("cntr1")),
        trim_choice(r.Integer("trim_choice")),
        status(r.Chars("status", 3)),
        xmtr_status(r.Chars("xmtr_status", 25)),
        status_string(r.Chars("status_string", 40)),
        pv_value(r.Float("pv_value")),
        v_id(r.Longs("v_id", 3)),
        ids(r.Longs("ids", 2)),
        which_sensor(r.Integer("which_sensor")),
        sensor_choice(r.Integer("sensor_choice")),
        cal_mode_choice(r.Integer("cal_mode_choice")),
        cal_mode_on(r.Integer("cal_mode_on")) {}

  const Sensor& sensor() const { return kSensors[which_sensor == 0 ? 0 : 1]; }

  MethodRun& run;
  std::int32_t& cntr;
  std::int32_t& cntr1;
  std::int32_t& trim_choice;
  CharArray& status;
  CharArray& xmtr_status;
  CharArray& status_string;
  float& pv_value;
  LongArray& v_id;
  LongArray& ids;
  std::int32_t& which_sensor;
  std::int32_t& sensor_choice;
  std::int32_t& cal_mode_choice;
  std::int32_t& cal_mode_on;
};

// The bits of the status summary that name a cause of the malfunction, in the order shown.
constexpr std::uint8_t kSummaryBits[] = {0x01, 0x10, 0x04, 0x08};

// Write protection, a malfunctioning device and an unused sensor input each refuse the trim
// before anything in the device changes.
void PreTrimChecks(Trim& t) {
  MethodRun& run = t.run;
  run.SetAllResponseCodesAction(IGNORE);
  run.SetDeviceStatusAction(0xFF, IGNORE);
  WriteProtectGuard(run);

  run.get_more_status(t.status, t.xmtr_status);
  const std::uint8_t fieldDeviceStatus = t.status[2];
  if ((fieldDeviceStatus & 0x80) != 0) {
    const std::uint8_t summary = t.xmtr_status[3];
    if (summary != 0) {
      for (const std::uint8_t bit : kSummaryBits) {
        const std::uint8_t current = t.xmtr_status[3];
        if ((current & bit) != 0) run.display_xmtr_status("device_specific_status_3", bit);
      }
    }
    run.DELAY(3, "|en|Aborting - Unable to perform operation due to device malfunction.", NoIds);
    run.process_abort();
  }

  RefuseSensorNotUsed(run, Narrow<std::int16_t>(t.which_sensor));
}

// The active calibrator on for the trim when the user wants it, with the clean-up method listed
// whenever it is on; then both inputs' trim units.
void CalibratorSetUp(Trim& t) {
  MethodRun& run = t.run;
  run.ACKNOWLEDGE("|en|Warning - Pressing OK will change device output. Put loop in manual.", NoIds);
  run.send_command(180);
  const std::int16_t mode = run.ivar_value("calibrator_mode");
  t.cal_mode_on = mode == 0 ? -1 : 0;
  if (t.cal_mode_on != 0) {
    t.cal_mode_choice = 1;
    run.add_abort_method(kTurnOffCalibrator);
    run.ACKNOWLEDGE("|en|Sensor Trim: Active Calibrator is already enabled.", NoIds);
  } else {
    t.cal_mode_choice = run.SELECT_FROM_LIST(kCalibratorModePrompt, NoIds, kCalibratorModeOptions);
    if (t.cal_mode_choice == 0) {
      // Listed before the device changes, so that any abort from here on offers to switch it off.
      run.add_abort_method(kTurnOffCalibrator);
      run.iassign("calibrator_mode", 0);
      run.send_command(181);
      t.cal_mode_on = 1;
    }
  }

  if (t.cal_mode_on != 0) {
    const Sensor& s = t.sensor();
    if (SensorInUse(run, s.otherTransaction) != 0) {
      run.ACKNOWLEDGE(s.otherInUse, NoIds);
      run.ACKNOWLEDGE(s.otherRecommendation, NoIds);
    }
  }

  run.send_command_trans(146, 0);
  run.send_command_trans(146, 1);
}

constexpr std::uint8_t kAbortingCodes[] = {5, 7, 10, 12, 16};

// Trim units, the trim data of both inputs, the range prompt's ids, and the trimmed input in user
// trim with its factory-trim method listed.
void TrimSetUp(Trim& t) {
  MethodRun& run = t.run;
  const Sensor& s = t.sensor();
  run.GET_DEV_VAR_VALUE("|en|Select Trim Units:", NoIds, s.trimUnits);
  run.send_command_trans(142, 0);
  run.send_command_trans(142, 1);
  t.v_id[0] = run.VARID(s.trimUnits);
  t.v_id[1] = run.VARID(s.lowerLimit);
  t.v_id[2] = run.VARID(s.upperLimit);
  for (const std::uint8_t code : kAbortingCodes) run.SetResponseCodeAction(code, ABORT);
  run.iassign(s.calibrationMode, 1);
  run.add_abort_method(s.factoryTrim);
  // Nothing but the device ends this loop: a device that never takes user trim aborts the run,
  // and the abort methods put the input back on factory trim.
  if (!run.SendUntilAccepted(145, s.transaction, t.status)) run.process_abort();
}

// A reading the mean cannot take is a fault of the device: the run is aborted with its text, so
// that the abort methods put the input and the calibrator back; as an abort method the run then
// ends as on any arithmetic fault.
[[noreturn]] void AbortOnReading(MethodRun& run, std::string_view text) {
  run.ACKNOWLEDGE(text, NoIds);
  run.process_abort();
  throw HostFailure{platform::DISP_E_OVERFLOW};
}

// Five readings of the trimmed input through command 33, their mean shown with its unit.
void VerificationReading(Trim& t, const Point& p) {
  MethodRun& run = t.run;
  const Sensor& s = t.sensor();
  const auto ref = [&](std::string_view member, std::int32_t line, std::int32_t elementColumn,
                       std::int32_t memberColumn) {
    return Ref{.array = "deviceVariables",
               .index = s.deviceVariable,
               .member = member,
               .pos = {kMethodsSource, line + p.lineOffset, elementColumn},
               .memberColumn = memberColumn};
  };

  t.pv_value = 0.0F;
  t.cntr1 = 0;
  do {
    run.iassign("device_variable_code_1", s.deviceVariable);
    run.send_command(33);
    const double reading = run.fvar_value(run.ReferenceName(ref("DIGITAL_VALUE", s.readingLine, 67, 72)));
    if (!std::isfinite(reading)) AbortOnReading(run, "|en|Aborting - Sensor reading is not a valid number.");
    const double sum = FpAdd(t.pv_value, reading);
    const auto single = static_cast<float>(sum);
    if (!std::isfinite(single)) AbortOnReading(run, "|en|Aborting - Sum of sensor readings is out of range.");
    t.pv_value = single;
    t.cntr1 = t.cntr1 + 1;
  } while (t.cntr1 < 5);
  t.pv_value = ToSingle(FpDiv(t.pv_value, 5.0F));

  t.ids[0] = run.VARID(run.ReferenceName(ref("DIGITAL_VALUE", s.valueLine, 56, 61)));
  t.ids[1] = run.VARID(run.ReferenceName(ref("DIGITAL_UNITS", s.unitsLine, 56, 61)));
  run.DELAY(3, s.readingPrompt, t.ids);
}

// One trim point from the reference input to the completion check, again from the reference
// input after every refusal and every calibration error the run survives.
void TrimPoint(Trim& t, const Point& p) {
  MethodRun& run = t.run;
  const Sensor& s = t.sensor();
  for (;;) {
    run.ACKNOWLEDGE(p.range, t.v_id);
    run.GET_DEV_VAR_VALUE(p.valuePrompt, NoIds, s.*p.value);

    run.send_trans(p.command, s.transaction, t.status);
    if (CodeIsNoneOf(t.status, {0})) {
      run.ShowResponse(p.command, t.status);
      if (!TryAgain(run, p.retryOptions)) run.process_abort();
    }
    if (CodeIsNoneOf(t.status, {0})) continue;
    run.DELAY(30, p.trimWait, NoIds);
    t.cntr = 0;

    // Verification passes while the device is still trimming, four at most.
    bool busy = false;
    do {
      run.DELAY(2, "|en|Verifying Trim\r\nComplete...", NoIds);
      VerificationReading(t, p);
      run.get_more_status(t.status, t.xmtr_status);
      const std::int32_t pass = t.cntr;
      t.cntr = pass + 1;
      const bool passesLeft = pass < 3;
      const bool updating = CodeIsOneOf(t.status, {8});
      busy = passesLeft & updating;
    } while (busy);

    if (CodeIsOneOf(t.status, {8})) {
      AbortStuckTrim(run, p.side);
    } else if (CalibrationError(t.xmtr_status, StatusReads::PerBit)) {
      ShowCalibrationErrors(run, t.xmtr_status);
      if (!TryAgain(run, p.retryOptions)) run.process_abort();
    }
    if (!CalibrationError(t.xmtr_status, StatusReads::PerBit)) return;
  }
}

void SensorInputTrim(BodyRun& run) {
  Trim t(run);
  run.Start();
  run.ResponseHandlingPrologue(Prologue::StatusFirst);

  t.sensor_choice = run.SELECT_FROM_LIST("|en|Select Sensor to trim:", NoIds, "|en|Sensor 1;Sensor 2");
  t.which_sensor = t.sensor_choice == 0 ? 0 : 1;

  PreTrimChecks(t);
  CalibratorSetUp(t);
  TrimSetUp(t);

  t.trim_choice = run.SELECT_FROM_LIST("|en|Select Trim points", NoIds, "|en|Lower Only;Upper Only;Lower & Upper");
  if (t.trim_choice == 0 || t.trim_choice == 2) {
    if (t.trim_choice == 0) run.ACKNOWLEDGE("|en|This might affect upper trim.", NoIds);
    TrimPoint(t, kLower);
  }
  if (t.trim_choice == 1 || t.trim_choice == 2) {
    if (t.trim_choice == 1) {
      run.ACKNOWLEDGE("|en|This should be done only if lower trim already has been performed.", NoIds);
    }
    TrimPoint(t, kUpper);
  }

  // The trimmed input keeps its user trim; the closing abort switches the calibrator off on
  // request and reminds of the loop.
  const Sensor& s = t.sensor();
  run.send_command_trans(142, s.transaction);
  run.remove_abort_method(s.factoryTrim);
  run.add_abort_method("auto_loop_msg");
  if (run.ProcessAbortEnds()) return;
}

}  // namespace

const Method item::METHOD_sensor_input_trim{
    HelpLabel("|en|Sensor Input Trim - Performs the calibration of the sensor to the input electronics. The other "
              "sensor must be disabled prior to this method. Aborting this method will set Cal Mode to Factory "
              "trim. This is an offset (lower) and slope (upper) trim. It is not recommended to do the upper "
              "without doing lower first.",
              "|en|Calibrate Sensor(s)"),
    Body<&SensorInputTrim>{}};

const Method item::METHOD_abort_turn_off_calibrator{
    HelpLabel("|en|Abort method to turn off active calibrator.", "|en|Abort Cal Off"), [](MethodRun& run) {
      auto& cal_mode_choice = run.Integer("cal_mode_choice");
      run.Start();
      run.ResponseHandlingPrologue(Prologue::CodesFirst);
      cal_mode_choice = run.SELECT_FROM_LIST("|en|Exiting Sensor Trim: Should Active Calibrator be Disabled?", NoIds,
                                             "|en|Disable Calibrator;Leave It On");
      if (cal_mode_choice != 0) return;
      run.iassign("calibrator_mode", 1);
      run.send_command(181);
    }};

}  // namespace items::methods
