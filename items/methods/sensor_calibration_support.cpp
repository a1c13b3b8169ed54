// The sensor calibration support methods: the coefficient entry and view of either sensor input,
// the factory calibration restore, and the clean-up methods of an interrupted sensor trim and of
// an interrupted calibration.
#include "items/methods/shared/steps.h"
#include "items/catalogue/methods.h"
#include "items/methods/shared/cvd_coefficients.h"
#include "items/methods/shared/texts.h"

namespace items::methods {

namespace {

// What differs between the two sensor inputs.
struct Sensor {
  std::int16_t transaction;
  const CoefficientVariables& coefficients;
  std::string_view calibrationMode;
  std::string_view formPrompt;
  std::string_view entryComplete;
  std::string_view alphaNotice;  // the device's coefficients as R0, alpha, beta, delta
  std::string_view abcNotice;    // ... and as R0, A, B, C
};

#define DD_VIEW_NOTICES(sensor)                                                                      \
  "|en|The Callendar-Van Dusen coefficients for Sensor " sensor " are:\r\n\r\na, ß, d values:\r\n"        \
  "R0=%[6.3f]{0}\r\nAlpha=%[.8E]{alpha}\r\nBeta=%[.8E]{beta}\r\nDelta=%[.8E]{delta}",                    \
      "|en|The Callendar-Van Dusen coefficients for Sensor " sensor " are:\r\n\r\nA,B,C values:\r\n"     \
      "R0=%[6.3f]{0}\r\nA=%[.8E]{A}\r\nB=%[.8E]{B}\r\nC=%[.8E]{C}"

constexpr Sensor kSensors[] = {
    {0, kSensor1Coefficients, "sensor_1_calibration_mode",
     "|en|Please select which set of coefficients you would like to enter for Sensor 1:",
     "|en|The method for setting CVD Coefficients for Sensor 1 is complete.\r\n\r\n"
     "Warning - Loop may be returned to automatic control.",
     DD_VIEW_NOTICES("1")},
    {1, kSensor2Coefficients, "sensor_2_calibration_mode",
     "|en|Please select which set of coefficients you would like to enter for Sensor 2:",
     "|en|The method for setting CVD Coefficients for Sensor 2 is complete.\r\n\r\n"
     "Warning - Loop may be returned to automatic control.",
     DD_VIEW_NOTICES("2")},
};
#undef DD_VIEW_NOTICES

constexpr std::string_view kReturnToAutomatic = "Warning - Return control loop to automatic control.";

// ---- Coefficient entry ----

// The user picks a form, edits it, sees both forms, and the device gets R0, A, B and C, then its
// sensor type and connection again; until Exit.
void EnterCoefficients(MethodRun& run, const Sensor& sensor) {
  auto& status = run.Chars("status", 3);
  run.Longs("v_id", 2);
  run.Integer("which_sensor");
  run.Integer("which_dev_var");
  run.Integer("sensor_choice");
  run.Integer("orig_snsr");
  auto& calvandu_type = run.Integer("calvandu_type");
  const CoefficientLocals k = DeclareCoefficientLocals(run);
  run.Start();
  const CoefficientVariables& v = sensor.coefficients;

  run.ResponseHandlingPrologue(Prologue::StatusFirst);
  run.ACKNOWLEDGE("|en|Note - This method will change device output and sensor calibration.\r\n\r\n"
                  "Warning - Remove loop from automatic control.",
                  NoIds);
  do {
    calvandu_type = run.SELECT_FROM_LIST(sensor.formPrompt, NoIds,
                                         "|en|R0, A, B, C;R0, Alpha, Beta, Delta ( R0, a, ß, d); Exit");
    run.send_trans(174, sensor.transaction, status);
    run.StoppingCheck(174, status);
    if (calvandu_type == 1) {
      EnterAlphaBetaDelta(run, v, k);
      run.ACKNOWLEDGE(kAlphaConfirmation, NoIds);
    } else if (calvandu_type == 0) {
      EnterAbc(run, v, k);
      AssignAlphaBetaDelta(run, v, k);
      run.ACKNOWLEDGE(kAbcConfirmation, NoIds);
    } else {
      run.process_abort();
    }
    // Both sensors stop on a refused write: the coefficients are not reported as set.
    run.send_trans(175, sensor.transaction, status);
    run.StoppingCheck(175, status);
    run.DELAY(2, sensor.entryComplete, NoIds);
    run.send_trans(141, sensor.transaction, status);
    run.ReportingCheck(141, status);
  } while (calvandu_type < 2);
  run.process_abort();
}

// ---- Coefficient view ----

// The device's coefficients in both forms, R0 shown through its variable.
void ViewCoefficients(MethodRun& run, const Sensor& sensor) {
  auto& var_id = run.Longs("var_id", 7);
  auto& status = run.Chars("status", 3);
  const CoefficientLocals k = DeclareCoefficientLocals(run);
  run.Start();
  const CoefficientVariables& v = sensor.coefficients;

  run.ResponseHandlingPrologue(Prologue::StatusFirst);
  run.send_trans(174, sensor.transaction, status);
  run.StoppingCheck(174, status);
  DeriveAlphaBetaDelta(run, v, k);
  var_id[0] = run.VARID(v.r0);
  run.ACKNOWLEDGE(sensor.alphaNotice, var_id);
  run.ACKNOWLEDGE(sensor.abcNotice, var_id);
  run.process_abort();
}

// ---- Factory calibration ----

// The sensor chosen, put back on its factory calibration, and the trim data of both sensors read
// back; until Exit.
void RestoreFactoryCalibration(BodyRun& run) {
  auto& status = run.Chars("status", 3);
  auto& which_sensor = run.Integer("which_sensor");
  auto& sensor_choice = run.Integer("sensor_choice");
  auto& percent_counter = run.Integer("percent_counter");
  auto& percentDone = run.Integer("percentDone");
  run.Start();

  run.ResponseHandlingPrologue(Prologue::CodesFirstTwice);
  WriteProtectGuard(run);
  run.ACKNOWLEDGE("|en|Warning - Pressing OK will change device output. Put loop in manual.", NoIds);
  do {
    sensor_choice = run.SELECT_FROM_LIST("|en|Select Sensor to Revert to Factory Trim:", NoIds, "|en|Sensor 1;Sensor 2;Exit");
    if (sensor_choice < 2) {
      which_sensor = sensor_choice == 0 ? 0 : 1;
      const Sensor& sensor = kSensors[which_sensor == 0 ? 0 : 1];
      run.iassign(sensor.calibrationMode, 0);
      // A device that never takes the mode is not reported as reverted.
      if (run.SendUntilAccepted(145, sensor.transaction, status)) {
        ProgressNotice(run, "|en|Reverting to factory calibration....%{percentDone} percent complete.",
                       percent_counter, percentDone);
      } else {
        if (run.ProcessAbortEnds()) return;
      }
      run.send_command_trans(142, 0);
      run.send_command_trans(142, 1);
      run.send_command_trans(146, 0);
      run.send_command_trans(146, 1);
    }
  } while (sensor_choice < 2);
  run.ACKNOWLEDGE("|en|Warning - Return control loop to automatic control.", NoIds);
  if (run.ProcessAbortEnds()) return;
}

// The clean-up of an interrupted sensor trim: the sensor back on its factory calibration and its
// trim data read back.
void AbortTrimToFactory(MethodRun& run, const Sensor& sensor) {
  auto& status = run.Chars("status", 3);
  auto& percent_counter = run.Integer("percent_counter");
  auto& percentDone = run.Integer("percentDone");
  run.Start();

  run.ResponseHandlingPrologue(Prologue::CodesFirst);
  run.iassign(sensor.calibrationMode, 0);
  // Resent while the device is busy. In an abort method no check can end the wait, so it gives
  // up after the retry bound and goes on as for any other refusal.
  const bool bounded = run.InAbort();
  for (int sent = 1;; ++sent) {
    run.send_trans(145, sensor.transaction, status);
    run.DELAY(2, "|en|Trim was not done.", NoIds);
    if (CodeIsNoneOf(status, {32})) break;
    if (bounded && sent >= kRetryBound) break;
  }
  if (CodeIsOneOf(status, {0})) {
    ProgressNotice(run, "|en|Sensor trim reverting to Factory Setting...%{percentDone} percent complete.",
                   percent_counter, percentDone);
  } else {
    run.ShowResponse(145, status);
  }
  run.send_command_trans(142, sensor.transaction);
  run.send_command_trans(146, sensor.transaction);
  run.ACKNOWLEDGE(kReturnToAutomatic, NoIds);
}

constexpr std::string_view kAbortTrimHelp =
    "|en|Abort Trim Location(Factory) - set trim location to factory and disables active calibrator.";

}  // namespace

const Method item::set_cvd_s1{HelpLabel("|en|Set CVD Coefficients", "|en|Set CVD Coefficients"),
                              [](MethodRun& run) { EnterCoefficients(run, kSensors[0]); }};

const Method item::method_view_cvd_s1{HelpLabel("View CVD Coefficients", "View CVD Coefficients"),
                                      [](MethodRun& run) { ViewCoefficients(run, kSensors[0]); }};

const Method item::set_cvd_s2{HelpLabel("|en|Set CVD Coefficients", "|en|Set CVD Coefficients"),
                              [](MethodRun& run) { EnterCoefficients(run, kSensors[1]); }};

const Method item::method_view_cvd_s2{HelpLabel("View CVD Coefficients", "View CVD Coefficients"),
                                      [](MethodRun& run) { ViewCoefficients(run, kSensors[1]); }};

const Method item::Abort_turn_off_calibrator_method{
    HelpLabel("|en|Abort method to turn off active calibrator.", "|en|Abort Cal Off"), [](MethodRun& run) {
      run.Start();
      run.ResponseHandlingPrologue(Prologue::CodesFirst);
      run.iassign("calibrator_mode", 1);
      run.send_command(181);
    }};

const Method item::METHOD_abort_sensor_1_trim_factory{HelpLabel(kAbortTrimHelp, "|en|Abort Sensor 1 trim-Factory"),
                                                      [](MethodRun& run) { AbortTrimToFactory(run, kSensors[0]); }};

const Method item::METHOD_abort_sensor_2_trim_factory{HelpLabel(kAbortTrimHelp, "|en|Abort Sensor 2 trim-Factory"),
                                                      [](MethodRun& run) { AbortTrimToFactory(run, kSensors[1]); }};

const Method item::METHOD_sensor_trim_factory{
    HelpLabel("|en|Trim Location(Factory) - set trim location to factory. This sets the transmitter to operate "
              "using the factory trim coefficients. This can be set to User Trim by executing a complete Sensor "
              "input trim.",
              "|en|Restore Factory Calibration"),
    Body<&RestoreFactoryCalibration>{}};

}  // namespace items::methods
