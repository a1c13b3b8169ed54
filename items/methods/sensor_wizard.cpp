// The sensor configuration wizard: one sensor input at a time (type, coefficients of a special
// sensor, connection, then on request units, damping, transient filter and 2-wire offset), both
// inputs the same, the display of both configurations, and the advanced options of one input.
#include <cstdint>
#include <string>
#include <string_view>

#include "items/methods/shared/steps.h"
#include "items/catalogue/methods.h"
#include "items/methods/shared/cvd_coefficients.h"
#include "items/methods/shared/texts.h"

namespace items::methods {

namespace {

constexpr std::int16_t kNotUsed = 250;
constexpr std::int16_t kCalVanDusen = 8;

// ---- Locals ------------------------------------------------------------------------------

// The wizard's locals in hand-over order. Five are only handed over and stay 0; the four of them
// named like device variables are never what the builtins read.
struct Locals {
  CharArray& status;
  LongArray& var_id;
  std::int32_t& which_sensor;
  std::int32_t& which_dev_var;
  std::int32_t& option_choice;
  std::int32_t& orig_snsr;
  std::int32_t& orig_snsr2;
  std::int32_t& advance_choice;
  std::int32_t& orig_conn;
  std::int32_t& calvandu_type;
  std::int32_t& set_sensor_connection_again;
  std::int32_t& sensor_1_calibration_mode;
  std::int32_t& sensor_2_calibration_mode;
  std::int32_t& sensor_2_connection;
  std::int32_t& sensor_1_connection;
  float& A;
  float& B;
  float& C;
  float& R0;
  float& A_1;
  float& A_2;
  float& B_1;
  float& B_2;
  float& C_1;
  float& C_2;
  float& alpha;
  float& delta;
  float& beta;
  float& alpha_1;
  float& beta_1;
  float& delta_1;
  float& alpha_2;
  float& beta_2;
  float& delta_2;
  std::int32_t& need2wire;
  LongArray& cvd_var_id;
  std::int32_t& sen_name;

  CoefficientLocals Coefficients() const { return {A, B, C, R0, alpha, delta, beta}; }
  CoefficientLocals Sensor1Shown() const { return {A_1, B_1, C_1, R0, alpha_1, delta_1, beta_1}; }
  CoefficientLocals Sensor2Shown() const { return {A_2, B_2, C_2, R0, alpha_2, delta_2, beta_2}; }
  std::int16_t Transaction() const { return Narrow<std::int16_t>(which_sensor); }
};

Locals DeclareLocals(MethodRun& run) {
  // Braced initialisers run in order: the locals are declared as the host sees them.
  return {run.Chars("status", 3),
          run.Longs("var_id", 12),
          run.Integer("which_sensor"),
          run.Integer("which_dev_var"),
          run.Integer("option_choice"),
          run.Integer("orig_snsr"),
          run.Integer("orig_snsr2"),
          run.Integer("advance_choice"),
          run.Integer("orig_conn"),
          run.Integer("calvandu_type"),
          run.Integer("set_sensor_connection_again"),
          run.Integer("sensor_1_calibration_mode"),
          run.Integer("sensor_2_calibration_mode"),
          run.Integer("sensor_2_connection"),
          run.Integer("sensor_1_connection"),
          run.Float("A"),
          run.Float("B"),
          run.Float("C"),
          run.Float("R0"),
          run.Float("A_1"),
          run.Float("A_2"),
          run.Float("B_1"),
          run.Float("B_2"),
          run.Float("C_1"),
          run.Float("C_2"),
          run.Float("alpha"),
          run.Float("delta"),
          run.Float("beta"),
          run.Float("alpha_1"),
          run.Float("beta_1"),
          run.Float("delta_1"),
          run.Float("alpha_2"),
          run.Float("beta_2"),
          run.Float("delta_2"),
          run.Integer("need2wire"),
          run.Longs("cvd_var_id", 7),
          run.Integer("sen_name")};
}

// ---- Texts -------------------------------------------------------------------------------

constexpr std::string_view kAutomaticControl =
    "|en|Warning - Device should be removed from automatic control. This will affect sensor calibration.";
constexpr std::string_view kMenuPrompt = "|en|Please choose an option:";
constexpr std::string_view kMenuOptions =
    "|en|Configure Sensor 1;Configure Sensor 2;Configure Both Sensors the Same;Display Sensor Configurations;"
    "Set Advanced Sensor Options;Exit";
constexpr std::string_view kReturnToAutomatic = "Warning - Return control loop to automatic control.";
constexpr std::string_view kSensor2Refused =
    "|en|Sensor 2 is not available when Sensor 1 has been configured with a 4-wire connection.\r\n"
    "Please choose again.";

constexpr std::string_view kTypePrompt = "|en|Select Sensor Type:";
constexpr std::string_view kConnectionPrompt = "|en|Select Sensor Connection:";
constexpr std::string_view kTrimLoss = "|en|User trim information will be lost if you continue.";
constexpr std::string_view kSetToNotUsed = "|en|Sensor connection set to Not Used.";
constexpr std::string_view kSetToTwoWire = "|en|Sensor connection set to 2 wire.";

constexpr std::string_view kSetOptions = "|en|R0, A, B, C;R0, Alpha, Beta, Delta;Skip entering CVD coefficients";
constexpr std::string_view kLongQuestion =
    "|en|Do you want to set advanced sensor options like units, damping, 2 wire RTD offset and transient filter, "
    "or finish sensor setup?";
constexpr std::string_view kShortQuestion =
    "|en|Do you want to set advanced sensor options like units,damping and transient filter, or finish sensor "
    "setup?";
constexpr std::string_view kAdvanceOptions = "|en|Set Advanced Sensor Options;Finish Sensor Setup";

constexpr std::string_view kUnitsPrompt = "|en|Select Engineering Units:";
constexpr std::string_view kDampingPrompt =
    "|en|Sensor Damping:\r\n\r\nNote - Allowable damping values are 0 seconds, 0.5 to 32 seconds for a single "
    "sensor configuration, and 1 to 32 seconds for a dual sensor input configuration. A damping value of 0 will "
    "turn off PV damping.";
constexpr std::string_view kFilterPrompt =
    "|en|Select the transient filter for the sensor.\r\nThe transient filter will prevent fast changes in the "
    "input from being reported immediately in the sensor output.\r\n\r\nThe transient filter can be Disabled or "
    "Enabled here.";
#define DD_OFFSET_RANGE                                                                                           \
  " \r\nValid range is from 0-100 Ohms. The 2-Wire Offset, measured in Ohms, is a constant lead-wire resistance " \
  "correction used in 2-wire RTD and ohm sensor types. If you do not need this correction, set the offset value "   \
  "to 0."
constexpr std::string_view kOffsetPrompt = "|en|Enter the 2-Wire Offset value for the sensor:" DD_OFFSET_RANGE;
constexpr std::string_view kBothOffsetPrompt = "|en|Enter the 2-Wire Offset value for the sensors:" DD_OFFSET_RANGE;
#undef DD_OFFSET_RANGE

// ---- Slots -------------------------------------------------------------------------------

// One sensor input as a pass configures it, and where its pauses fall.
struct Slot {
  std::int16_t transaction;
  std::int16_t deviceVariable;
  std::string_view type, connection, proxy, calibrationMode;
  CoefficientVariables coefficients;
  std::string_view units, damping, offset;
  std::string_view coefficientsTitle, setPrompt, coefficientsSet;
  bool cvdPauseFirst;        // type 8: the pause before the trim-loss check, else after it
  bool forcedPause;          // types 128 to 143: a pause before the trim-loss check
  bool selectionPause;       // a pause between the chosen connection and its write
  bool unitsPause;           // a pause between device_variable_code and the units write
};

constexpr Slot kSensor1{0,
                        2,
                        "sensor_1_type",
                        "sensor_1_connection",
                        "sensor_1_connection_proxy",
                        "sensor_1_calibration_mode",
                        kSensor1Coefficients,
                        "sensor1_digital_units",
                        "sensor1_damping_value",
                        "sensor_1_two_wire_offset",
                        "|en|The Callendar-Van Dusen coefficients for Sensor 1 are:",
                        "|en|Please select which set of coefficients you would like to enter for Sensor 1:",
                        "|en|CVD Coefficients for Sensor 1 are set",
                        true,
                        true,
                        false,
                        false};

constexpr Slot kSensor2{1,
                        3,
                        "sensor_2_type",
                        "sensor_2_connection",
                        "sensor_2_connection_proxy",
                        "sensor_2_calibration_mode",
                        kSensor2Coefficients,
                        "sensor2_digital_units",
                        "sensor2_damping_value",
                        "sensor_2_two_wire_offset",
                        "|en|The Callendar-Van Dusen coefficients for Sensor 2 are:",
                        "|en|Please select which set of coefficients you would like to enter for Sensor 2:",
                        "|en|CVD Coefficients for Sensor 2 are set",
                        false,
                        false,
                        true,
                        true};

// The both-sensors working copies of the coefficients.
constexpr CoefficientVariables kBothCoefficients{
    "sensor_bothsame_special_snsr_coeff_r0",    "sensor_bothsame_special_snsr_coeff_a",
    "sensor_bothsame_special_snsr_coeff_b",     "sensor_bothsame_special_snsr_coeff_c",
    "sensor_bothsame_special_snsr_coeff_alpha", "sensor_bothsame_special_snsr_coeff_beta",
    "sensor_bothsame_special_snsr_coeff_delta"};

// ---- Steps every pass shares -------------------------------------------------------------

void Pause(MethodRun& run) { run.DELAY(1, "", NoIds); }

// A prompt put together at run time.
void Acknowledge(MethodRun& run, const std::string& text, IdList ids) { run.ACKNOWLEDGE(std::string_view(text), ids); }

// A write of command 141 that the device refused: the code's text is shown for any code, but a
// warning (8) means the device took the configuration.
bool ConfigurationRefused(MethodRun& run, const CharArray& status) {
  if (!run.ReportingCheck(141, status)) return false;
  return CodeIsNoneOf(status, {8});
}

// The type and connection the device reported at the start of the pass, back in the host. The
// rest of the pass goes by that type: the 2-wire offset is for a sensor with leads to correct,
// neither a voltage input nor one not used, whatever the refused type would have had.
void RestoreConfiguration(MethodRun& run, Locals& l, const Slot& s) {
  run.iassign(s.connection, Narrow<std::int16_t>(l.orig_conn));
  run.iassign(s.type, Narrow<std::int16_t>(l.orig_snsr));
  const bool voltage = l.orig_snsr >= 128 && l.orig_snsr <= 143;
  l.need2wire = voltage || l.orig_snsr == kNotUsed ? 0 : 1;
}

enum class ModeRead : std::uint8_t { Ivar, Int };

void TrimLossCheck(MethodRun& run, const Locals& l, const Slot& s, ModeRead read) {
  const std::int16_t mode = read == ModeRead::Int ? run.int_value(s.calibrationMode) : run.ivar_value(s.calibrationMode);
  if (mode == 1 && l.orig_snsr != kNotUsed) run.ACKNOWLEDGE(kTrimLoss, NoIds);
}

// Both sensors: either in user trim, and either in use before the pass.
void BothTrimLossCheck(MethodRun& run, const Locals& l) {
  const std::int16_t mode2 = run.ivar_value("sensor_2_calibration_mode");
  const std::int16_t mode1 = run.ivar_value("sensor_1_calibration_mode");
  if ((mode2 == 1 || mode1 == 1) && (l.orig_snsr != kNotUsed || l.orig_snsr2 != kNotUsed)) {
    run.ACKNOWLEDGE(kTrimLoss, NoIds);
  }
}

// The two warnings after the units changed from the copy kept before the prompt.
void UnitsChangeWarnings(MethodRun& run, std::string_view units) {
  const std::int16_t before = run.ivar_value("sensor_digital_units_local");
  const std::int16_t after = run.ivar_value(units);
  if (before != after) {
    run.ACKNOWLEDGE(kUnitsWarning, NoIds);
    run.ACKNOWLEDGE(kRawUnitsWarning, NoIds);
  }
}

// The damping prompt until the value is valid, with the notice after each invalid one.
void DampingEntry(MethodRun& run, std::string_view damping) {
  bool valid = false;
  do {
    run.GET_DEV_VAR_VALUE(kDampingPrompt, NoIds, damping);
    if (!DampingValid(run, damping)) InvalidDampingNotice(run);
    valid = DampingValid(run, damping);
  } while (!valid);
}

// The offset prompt until the value lies in 0 to 100 ohms; nothing is said in between.
void OffsetEntry(MethodRun& run, std::string_view offset, std::string_view prompt) {
  bool valid = false;
  do {
    run.GET_DEV_VAR_VALUE(prompt, NoIds, offset);
    const double atMost = run.fvar_value(offset);
    const double atLeast = run.fvar_value(offset);
    valid = atMost <= 100.0 && atLeast >= 0.0;
  } while (!valid);
}

// A device variable's units or damping to the device: commands 53 and 55 reach it through
// device_variable_code.
void WriteDeviceVariable(MethodRun& run, Locals& l, std::int16_t command, std::int16_t deviceVariable, bool pause) {
  run.iassign("device_variable_code", deviceVariable);
  if (pause) Pause(run);
  run.send(command, l.status);
  run.ReportingCheck(command, l.status);
}

// The units of one sensor: kept, asked, compared, written.
void UnitsEntry(MethodRun& run, Locals& l, const Slot& s, bool pause) {
  run.vassign("sensor_digital_units_local", s.units);
  run.GET_DEV_VAR_VALUE(kUnitsPrompt, NoIds, s.units);
  UnitsChangeWarnings(run, s.units);
  WriteDeviceVariable(run, l, 53, s.deviceVariable, pause);
}

// ---- One sensor --------------------------------------------------------------------------

// The guards that keep a sensor in use; a refusal puts the type back, says why and is the end of
// the run.
bool NotUsedAccepted(MethodRun& run, Locals& l, const Slot& s) {
  auto refuse = [&](std::string_view text) {
    run.iassign(s.type, Narrow<std::int16_t>(l.orig_snsr));
    run.ACKNOWLEDGE(text, NoIds);
    return false;
  };
  run.send_command(50);
  if (HotBackupInForce(run, HotBackupReads::Every)) {
    return refuse("|en|Hot Backup is Enabled. Must disable Hot Backup prior to setting sensor type to Not Used.");
  }
  run.send_command(196);
  const std::int16_t drift = run.ivar_value("drift_alert_option_code");
  if (drift != 2) {
    return refuse("|en|Drift Alert is Enabled. Must disable Drift Alert prior to setting sensor type to Not Used.");
  }
  const std::int16_t differential = run.ivar_value("primary_variable_code");
  if (differential == 0) return refuse("|en|PV is Differential.Must re-map prior to setting sensor type to Not Used.");
  const std::int16_t average = run.ivar_value("primary_variable_code");
  if (average == 4) return refuse("|en|PV is Average. Must re-map prior to setting sensor type to Not Used.");
  const std::int16_t own = run.ivar_value("primary_variable_code");
  if (own == l.which_dev_var) {
    return refuse("|en|This sensor is PV. Must re-map prior to setting Sensor type to Not Used.");
  }

  run.iassign(s.connection, kNotUsed);
  run.send_trans(141, l.Transaction(), l.status);
  if (ConfigurationRefused(run, l.status)) {
    RestoreConfiguration(run, l, s);
  } else {
    run.ACKNOWLEDGE(kSetToNotUsed, NoIds);
  }
  return true;
}

void ForcedTwoWire(MethodRun& run, Locals& l, const Slot& s) {
  run.send_command_trans(142, l.Transaction());
  if (s.forcedPause) Pause(run);
  TrimLossCheck(run, l, s, ModeRead::Ivar);
  run.iassign(s.connection, 2);
  run.send_trans(141, l.Transaction(), l.status);
  if (ConfigurationRefused(run, l.status)) {
    RestoreConfiguration(run, l, s);
  } else {
    run.ACKNOWLEDGE(kSetToTwoWire, NoIds);
  }
}

void ConnectionSelection(MethodRun& run, Locals& l, const Slot& s) {
  l.need2wire = 1;
  run.send_command_trans(142, l.Transaction());
  TrimLossCheck(run, l, s, ModeRead::Ivar);
  run.GET_DEV_VAR_VALUE(kConnectionPrompt, NoIds, s.proxy);
  run.vassign(s.connection, s.proxy);
  if (s.selectionPause) Pause(run);
  run.send_trans(141, l.Transaction(), l.status);
  // The device has neither the type nor the connection: the host must not keep them.
  if (ConfigurationRefused(run, l.status)) RestoreConfiguration(run, l, s);
}

// Type 8 is written already: a refused connection takes the old one back, and the second write
// sends the type with whichever the host holds.
void ConnectionAfterCoefficients(MethodRun& run, Locals& l, const Slot& s) {
  run.GET_DEV_VAR_VALUE(kConnectionPrompt, NoIds, s.proxy);
  run.vassign(s.connection, s.proxy);
  run.send_trans(141, l.Transaction(), l.status);
  if (ConfigurationRefused(run, l.status)) run.iassign(s.connection, Narrow<std::int16_t>(l.orig_conn));
  Pause(run);
  run.send_trans(141, l.Transaction(), l.status);
  run.ReportingCheck(141, l.status);
  l.need2wire = 1;
}

// Type 8: the present coefficients shown in both forms, a new set entered in either and written.
// False when the user skips the entry.
bool CoefficientStep(MethodRun& run, Locals& l, const Slot& s) {
  const CoefficientLocals k = l.Coefficients();
  run.send_command_trans(142, l.Transaction());
  if (s.cvdPauseFirst) Pause(run);
  TrimLossCheck(run, l, s, ModeRead::Int);
  if (!s.cvdPauseFirst) Pause(run);
  run.send_command_trans(141, l.Transaction());
  l.cvd_var_id[0] = run.VARID(s.coefficients.r0);
  run.send_trans(174, l.Transaction(), l.status);
  run.StoppingCheck(174, l.status);
  DeriveAlphaBetaDelta(run, s.coefficients, k);

  const std::string title(s.coefficientsTitle);
  Acknowledge(run, title +
                      "\r\n\r\n Alpha, Beta, Delta Values:\r\nR0=%[6.3f]{0}\r\nAlpha=%[.8E]{alpha}\r\n"
                      "beta=%[.8E]{beta}\r\nDelta=%[.8E]{delta}",
                  l.cvd_var_id);
  Acknowledge(run, title + "\r\n\r\nA,B,C values:\r\nR0=%[6.3f]{0}\r\nA=%[.8E]{A}\r\nB=%[.8E]{B}\r\nC=%[.8E]{C}",
                  l.cvd_var_id);

  l.calvandu_type = run.SELECT_FROM_LIST(s.setPrompt, NoIds, kSetOptions);
  if (l.calvandu_type == 1) {
    EnterAlphaBetaDelta(run, s.coefficients, k);
    run.ACKNOWLEDGE(kAlphaConfirmation, NoIds);
  } else if (l.calvandu_type == 0) {
    EnterAbc(run, s.coefficients, k);
    run.ACKNOWLEDGE(kAbcConfirmation, NoIds);
  } else {
    l.need2wire = 1;
    return false;
  }
  run.send_trans(175, l.Transaction(), l.status);
  if (!run.ReportingCheck(175, l.status)) run.DELAY(2, s.coefficientsSet, NoIds);
  return true;
}

// Finish, or units, damping, transient filter and (for a resistance sensor on 2 wires) the
// 2-wire offset; the pass ends with save_values either way.
void FinishOrAdvanced(MethodRun& run, Locals& l, const Slot& s) {
  const std::int16_t connection = run.ivar_value(s.connection);
  const bool offered = connection == 2 && l.need2wire == 1;
  l.advance_choice = run.SELECT_FROM_LIST(offered ? kLongQuestion : kShortQuestion, NoIds, kAdvanceOptions);
  if (l.advance_choice == 0) {
    run.send_command(33);
    const std::int16_t type = run.ivar_value(s.type);
    if (type != kNotUsed) {
      UnitsEntry(run, l, s, s.unitsPause);
      DampingEntry(run, s.damping);
      WriteDeviceVariable(run, l, 55, s.deviceVariable, false);
    }
    run.iassign("device_variable_code", s.deviceVariable);
    run.GET_DEV_VAR_VALUE(kFilterPrompt, NoIds, "output_response_mode");
    run.send_command(187);
    run.send_command_trans(136, l.Transaction());
    const std::int16_t now = run.ivar_value(s.connection);
    if (now == 2 && l.need2wire == 1) {
      run.send_command_trans(136, l.Transaction());
      OffsetEntry(run, s.offset, kOffsetPrompt);
      run.send_command_trans(137, l.Transaction());
    }
  }
  run.save_values();
}

// One pass over a sensor input. False when a Not Used guard refused: that is the end of the run.
bool SensorPass(MethodRun& run, Locals& l, const Slot& s) {
  l.which_sensor = s.transaction;
  l.which_dev_var = s.deviceVariable;
  run.iassign("device_variable_code", s.deviceVariable);
  run.send_command_trans(140, l.Transaction());
  l.orig_snsr = run.ivar_value(s.type);
  l.orig_conn = run.ivar_value(s.connection);
  run.GET_DEV_VAR_VALUE(kTypePrompt, NoIds, s.type);

  const std::int16_t chosen = run.ivar_value(s.type);
  if (chosen == kNotUsed) {
    if (!NotUsedAccepted(run, l, s)) return false;
  } else {
    const std::int16_t special = run.ivar_value(s.type);
    if (special == kCalVanDusen) {
      if (CoefficientStep(run, l, s)) ConnectionAfterCoefficients(run, l, s);
    } else {
      const std::int16_t low = run.ivar_value(s.type);
      const std::int16_t high = run.ivar_value(s.type);
      if (low >= 128 && high <= 143) {
        ForcedTwoWire(run, l, s);
      } else {
        ConnectionSelection(run, l, s);
      }
    }
  }
  FinishOrAdvanced(run, l, s);
  return true;
}

// Sensor 2 cannot be configured while sensor 1 uses the 4-wire connection.
bool Sensor2Available(MethodRun& run) {
  run.send_command_trans(140, 0);
  const std::int16_t connection = run.ivar_value("sensor_1_connection");
  if (connection == 4) {
    run.ACKNOWLEDGE(kSensor2Refused, NoIds);
    return false;
  }
  return true;
}

// ---- Both sensors the same ---------------------------------------------------------------

// The entered set to both sensors, sensor 1 first; true when both took it.
bool WriteCoefficientsToBoth(MethodRun& run, Locals& l) {
  bool accepted = true;
  for (const auto* vars : {&kSensor1Coefficients, &kSensor2Coefficients}) {
    run.fassign(vars->r0, l.R0);
    run.fassign(vars->a, l.A);
    run.fassign(vars->b, l.B);
    run.fassign(vars->c, l.C);
    run.send_trans(175, vars == &kSensor1Coefficients ? 0 : 1, l.status);
    if (run.ReportingCheck(175, l.status)) accepted = false;
  }
  return accepted;
}

// The chosen type and connection copied to a sensor and written.
void CopyConfiguration(MethodRun& run, const Slot& s) {
  run.vassign(s.type, "sensor_bothsame_type");
  run.vassign(s.connection, "sensor_bothsame_connection");
}

void BothCoefficients(MethodRun& run, Locals& l) {
  const CoefficientLocals k = l.Coefficients();
  run.send_command_trans(142, 0);
  run.send_command_trans(142, 1);
  BothTrimLossCheck(run, l);
  run.send_command_trans(141, l.Transaction());
  Pause(run);
  l.cvd_var_id[0] = run.VARID(kBothCoefficients.r0);
  run.vassign("sensor_1_type", "sensor_bothsame_type");
  run.vassign("sensor_2_type", "sensor_bothsame_type");
  run.send_command_trans(141, 0);
  Pause(run);
  run.send_command_trans(141, 1);
  Pause(run);

  run.send_trans(174, l.Transaction(), l.status);
  run.StoppingCheck(174, l.status);
  DeriveAlphaBetaDelta(run, kSensor2Coefficients, k);
  run.send_trans(174, 0, l.status);
  run.StoppingCheck(174, l.status);
  DeriveAlphaBetaDelta(run, kSensor1Coefficients, k);

  l.calvandu_type = run.SELECT_FROM_LIST(
      "|en|Please select which set of coefficients you would like to enter for the sensors:", NoIds, kSetOptions);
  bool accepted = false;
  if (l.calvandu_type == 0) {
    // Converted before the writes: a set the conversion refuses never reaches the device.
    EnterAbc(run, kBothCoefficients, k);
    accepted = WriteCoefficientsToBoth(run, l);
    run.ACKNOWLEDGE(kAbcConfirmation, NoIds);
  } else if (l.calvandu_type == 1) {
    EnterAlphaBetaDelta(run, kBothCoefficients, k);
    accepted = WriteCoefficientsToBoth(run, l);
    run.ACKNOWLEDGE(kAlphaConfirmation, NoIds);
  } else {
    l.need2wire = 1;
    return;
  }
  if (accepted) run.DELAY(2, "|en|CVD Coefficients for the sensors are set", NoIds);

  run.GET_DEV_VAR_VALUE(kConnectionPrompt, NoIds, "sensor_bothsame_connection");
  CopyConfiguration(run, kSensor1);
  run.send_command_trans(141, 0);
  Pause(run);
  CopyConfiguration(run, kSensor2);
  run.send_trans(141, 1, l.status);
  run.ReportingCheck(141, l.status);
  l.need2wire = 1;
}

void BothForcedTwoWire(MethodRun& run, Locals& l) {
  run.send_command_trans(142, 0);
  run.send_command_trans(142, 1);
  BothTrimLossCheck(run, l);
  bool accepted = true;
  for (const Slot* s : {&kSensor1, &kSensor2}) {
    run.vassign(s->type, "sensor_bothsame_type");
    run.iassign(s->connection, 2);
    run.send_trans(141, s->transaction, l.status);
    if (ConfigurationRefused(run, l.status)) accepted = false;
    Pause(run);
  }
  if (accepted) run.ACKNOWLEDGE(kSetToTwoWire, NoIds);
}

void BothConnection(MethodRun& run, Locals& l) {
  l.need2wire = 1;
  run.send_command_trans(142, 0);
  run.send_command_trans(142, 1);
  BothTrimLossCheck(run, l);
  run.GET_DEV_VAR_VALUE(kConnectionPrompt, NoIds, "sensor_bothsame_connection");
  CopyConfiguration(run, kSensor1);
  run.send_command_trans(141, 0);
  Pause(run);
  CopyConfiguration(run, kSensor2);
  run.send_command_trans(141, 1);
}

// The working copy of units or damping to one sensor and to the device.
void CopyToSensor(MethodRun& run, Locals& l, std::string_view to, std::string_view from, std::int16_t command,
                  std::int16_t deviceVariable) {
  run.vassign(to, from);
  WriteDeviceVariable(run, l, command, deviceVariable, false);
}

void BothAdvanced(MethodRun& run, Locals& l) {
  run.send_command(33);
  run.vassign("sensor_digital_units_local", "sensor_bothsame_digital_units");
  run.GET_DEV_VAR_VALUE(kUnitsPrompt, NoIds, "sensor_bothsame_digital_units");
  UnitsChangeWarnings(run, "sensor_bothsame_digital_units");
  for (const Slot* s : {&kSensor1, &kSensor2}) {
    CopyToSensor(run, l, s->units, "sensor_bothsame_digital_units", 53, s->deviceVariable);
  }

  run.fassign("sensor_bothsame_damping_value", 1.0F);
  DampingEntry(run, "sensor_bothsame_damping_value");
  for (const Slot* s : {&kSensor1, &kSensor2}) {
    CopyToSensor(run, l, s->damping, "sensor_bothsame_damping_value", 55, s->deviceVariable);
  }

  run.GET_DEV_VAR_VALUE(kFilterPrompt, NoIds, "output_response_mode");
  run.send_command(187);
  run.send_command_trans(136, 0);
  const std::int16_t connection = run.ivar_value("sensor_bothsame_connection");
  if (connection == 2 && l.need2wire == 1) {
    // Kept only once it lies in range.
    OffsetEntry(run, "sensor_bothsame_two_wire_offset", kBothOffsetPrompt);
    run.save_values();
    for (const Slot* s : {&kSensor1, &kSensor2}) {
      run.vassign(s->offset, "sensor_bothsame_two_wire_offset");
      run.send_command_trans(137, s->transaction);
    }
  }
}

void BothPass(MethodRun& run, Locals& l) {
  run.ACKNOWLEDGE("|en|Note - Any further settings made will apply to both sensors.", NoIds);
  l.which_sensor = 0;
  l.which_dev_var = 2;
  run.send_command_trans(140, 0);
  l.orig_snsr = run.ivar_value("sensor_1_type");
  l.which_sensor = 1;
  l.which_dev_var = 3;
  run.send_command_trans(140, 1);
  l.orig_snsr2 = run.ivar_value("sensor_2_type");
  run.GET_DEV_VAR_VALUE(kTypePrompt, NoIds, "sensor_bothsame_type");

  const std::int16_t special = run.ivar_value("sensor_bothsame_type");
  if (special == kCalVanDusen) {
    BothCoefficients(run, l);
  } else {
    const std::int16_t low = run.ivar_value("sensor_bothsame_type");
    const std::int16_t high = run.ivar_value("sensor_bothsame_type");
    if (low >= 128 && high <= 143) {
      BothForcedTwoWire(run, l);
    } else {
      BothConnection(run, l);
    }
  }

  run.send_command_trans(146, 0);
  run.send_command_trans(146, 1);
  run.send_command_trans(142, 0);
  run.send_command_trans(142, 1);
  run.send_command(14);
  const std::int16_t connection = run.ivar_value("sensor_bothsame_connection");
  const bool offered = connection == 2 && l.need2wire == 1;
  l.advance_choice = run.SELECT_FROM_LIST(offered ? kLongQuestion : kShortQuestion, NoIds, kAdvanceOptions);
  if (l.advance_choice == 0) BothAdvanced(run, l);
  run.save_values();
}

// ---- Display of both configurations ------------------------------------------------------

// The variables the displays name by index, sensor 1 first in each pair.
constexpr std::string_view kDisplayIds[] = {
    "sensor_1_type",          "sensor_2_type",           "sensor_1_connection",
    "sensor_2_connection",    "sensor1_digital_units",   "sensor2_digital_units",
    "sensor1_damping_value",  "sensor2_damping_value",   "sensor_1_two_wire_offset",
    "sensor_2_two_wire_offset", "sensor_1_special_snsr_coeff_r0", "sensor_2_special_snsr_coeff_r0"};

enum class Shown : std::uint8_t { Both, Sensor1, Sensor2, Neither };

// A row in its forms; a sensor-2 row may leave room for a number of blanks between its head and
// its tail.
struct Row {
  std::string_view both, sensor1, sensor2Head, sensor2Tail;
  bool varyingBlanks = false;
};

constexpr std::string_view kConfigurationColumns = "\t   Sensor 1\t\tSensor 2";
constexpr std::string_view kTypeRow = "Type:       %{0}       \t%{1}";
constexpr std::string_view kTypeRowBothCvd = "Type:       %{0}   \t%{1}";
constexpr std::string_view kConnRow = "Conn:\t    %{2}\t\t%{3}";
constexpr std::string_view kUnitsRow = "Units:\t   %{4}\t\t\t%{5}";
constexpr std::string_view kUnitsRowBothCvd = "Units:\t    %{4}\t\t\t%{5}";
constexpr std::string_view kDampingRow = "Damping: %[3.1f]{6}\t\t\t%[3.1f]{7}";
constexpr Row kTwoWireRow{"2-Wire Off:%[4.3f]{8}\t\t%[4.3f]{9}", "2-Wire Off:%[4.3f]{8}", "2-Wire Off:\t\t",
                          "%[4.3f]{9}"};

constexpr std::string_view kCoefficientTitle = "CVD Coefficients:";
constexpr std::string_view kCoefficientColumns = "\t  Sensor 1\t\tSensor 2";
constexpr Row kAbcRows[] = {
    {"R0   %[6.3f]{10}\t\t     %[6.3f]{11}", "R0   %[6.3f]{10}", "R0\t\t\t     ", "%[6.3f]{11}"},
    {"A     %[.8E]{A_1}     %[.8E]{A_2}", "A     %[.8E]{A_1}", "A\t\t     \t", "%[.8E]{A_2}"},
    {"B     %[.8E]{B_1}     %[.8E]{B_2}", "B     %[.8E]{B_1}", "B\t\t     \t", "%[.8E]{B_2}"},
    {"C     %[.8E]{C_1}     %[.8E]{C_2}", "C     %[.8E]{C_1}", "C\t\t     \t", "%[.8E]{C_2}"},
};
constexpr Row kAlphaRows[] = {
    {"R0\t   %[6.3f]{10}\t\t     %[6.3f]{11}", "R0\t   %[6.3f]{10}", "R0\t\t\t     ", "%[6.3f]{11}"},
    {"Alpha\t   %[.8E]{alpha_1}     %[.8E]{alpha_2}", "Alpha\t   %[.8E]{alpha_1}", "Alpha\t\t", "\t%[.8E]{alpha_2}",
     true},
    {"Beta\t   %[.8E]{beta_1}     %[.8E]{beta_2}", "Beta\t   %[.8E]{beta_1}", "Beta\t\t", "\t%[.8E]{beta_2}", true},
    {"Delta\t   %[.8E]{delta_1}     %[.8E]{delta_2}", "Delta\t   %[.8E]{delta_1}", "Delta\t\t", "\t%[.8E]{delta_2}",
     true},
};

void AddRow(std::string& text, std::string_view row) {
  if (!text.empty()) text += "\r\n";
  text += row;
}

void AddRow(std::string& text, const Row& row, Shown shown, std::size_t blanks) {
  switch (shown) {
    case Shown::Both: AddRow(text, row.both); break;
    case Shown::Sensor1: AddRow(text, row.sensor1); break;
    case Shown::Sensor2:
      AddRow(text, std::string(row.sensor2Head) + std::string(row.varyingBlanks ? blanks : 0, ' ') +
                       std::string(row.sensor2Tail));
      break;
    case Shown::Neither: break;
  }
}

std::string ConfigurationDisplay(bool bothCvd, bool damping, Shown twoWire) {
  std::string text;
  AddRow(text, kConfigurationColumns);
  AddRow(text, bothCvd ? kTypeRowBothCvd : kTypeRow);
  AddRow(text, kConnRow);
  AddRow(text, bothCvd ? kUnitsRowBothCvd : kUnitsRow);
  if (damping) AddRow(text, kDampingRow);
  AddRow(text, kTwoWireRow, twoWire, 0);
  return text;
}

template <std::size_t N>
std::string CoefficientDisplay(const Row (&rows)[N], Shown shown, std::size_t blanks) {
  std::string text;
  AddRow(text, kCoefficientTitle);
  AddRow(text, kCoefficientColumns);
  for (const Row& row : rows) AddRow(text, row, shown, blanks);
  return text;
}

// A sensor's coefficients from the device, and the alpha form worked out from them.
void RefreshCoefficients(MethodRun& run, Locals& l, const Slot& s, const CoefficientLocals& k) {
  run.send_trans(174, s.transaction, l.status);
  run.StoppingCheck(174, l.status);
  DeriveAlphaBetaDelta(run, s.coefficients, k);
}

// The 2-wire row of a display beside a special sensor: by the connections alone.
Shown TwoWireByConnection(MethodRun& run) {
  const std::int16_t first = run.ivar_value("sensor_1_connection");
  const std::int16_t second = run.ivar_value("sensor_2_connection");
  if (first == 2 && second == 2) return Shown::Both;
  if (first == 2) return Shown::Sensor1;
  if (second == 2) return Shown::Sensor2;
  return Shown::Neither;
}

// The sensor input is of a kind: each bound read anew.
bool TypeWithin(MethodRun& run, std::string_view type, std::int16_t low, std::int16_t high) {
  const std::int16_t atLeast = run.ivar_value(type);
  const std::int16_t atMost = run.ivar_value(type);
  return atLeast >= low && atMost <= high;
}
bool Resistance(MethodRun& run, const Slot& s) { return TypeWithin(run, s.type, 0, 16); }
bool Voltage(MethodRun& run, const Slot& s) { return TypeWithin(run, s.type, 128, 143); }
bool TwoWireResistance(MethodRun& run, const Slot& s) {
  const bool resistance = Resistance(run, s);
  const std::int16_t connection = run.ivar_value(s.connection);
  return resistance && connection == 2;
}

// The sensor input is a resistance input on 3 wires: the connection read only for a resistance.
bool ThreeWireResistance(MethodRun& run, const Slot& s) {
  if (!Resistance(run, s)) return false;
  const std::int16_t connection = run.ivar_value(s.connection);
  return connection == 3;
}

// Neither sensor special: the 2-wire row of the first case that holds, every case up to it tested
// with its own reads. Beside a voltage input on sensor 1, a resistance input on 3 wires leaves out
// the damping row too; the mirror case keeps it, but is tested all the same.
std::string PlainDisplay(MethodRun& run) {
  bool damping = true;
  Shown twoWire = Shown::Neither;
  const bool first = TwoWireResistance(run, kSensor1);
  const bool second = TwoWireResistance(run, kSensor2);
  if (first && second) {
    twoWire = Shown::Both;
  } else if (TwoWireResistance(run, kSensor1)) {
    twoWire = Shown::Sensor1;
  } else if (TwoWireResistance(run, kSensor2)) {
    twoWire = Shown::Sensor2;
  } else if (Voltage(run, kSensor1)) {
    damping = !ThreeWireResistance(run, kSensor2);
  } else if (Voltage(run, kSensor2)) {
    ThreeWireResistance(run, kSensor1);
  }
  return ConfigurationDisplay(false, damping, twoWire);
}

void Display(MethodRun& run, Locals& l) {
  for (std::int32_t i = 0; i < 12; ++i) l.var_id[i] = run.VARID(kDisplayIds[i]);
  const std::int16_t first = run.ivar_value("sensor_1_type");
  const std::int16_t second = run.ivar_value("sensor_2_type");
  if (first != kCalVanDusen && second != kCalVanDusen) {
    Acknowledge(run, PlainDisplay(run), l.var_id);
    return;
  }

  const std::int16_t both1 = run.ivar_value("sensor_1_type");
  const std::int16_t both2 = run.ivar_value("sensor_2_type");
  if (both1 == kCalVanDusen && both2 == kCalVanDusen) {
    Pause(run);
    RefreshCoefficients(run, l, kSensor1, l.Sensor1Shown());
    Pause(run);
    RefreshCoefficients(run, l, kSensor2, l.Sensor2Shown());
    Acknowledge(run, ConfigurationDisplay(true, true, Shown::Neither), l.var_id);
    Acknowledge(run, CoefficientDisplay(kAbcRows, Shown::Both, 5), l.var_id);
    Acknowledge(run, CoefficientDisplay(kAlphaRows, Shown::Both, 5), l.var_id);
    return;
  }

  const std::int16_t only1 = run.ivar_value("sensor_1_type");
  Shown shown = Shown::Sensor2;
  if (only1 == kCalVanDusen) {
    shown = Shown::Sensor1;
    Pause(run);
    RefreshCoefficients(run, l, kSensor1, l.Sensor1Shown());
  } else {
    RefreshCoefficients(run, l, kSensor2, l.Sensor2Shown());
  }
  const Shown twoWire = TwoWireByConnection(run);
  Acknowledge(run, ConfigurationDisplay(false, true, twoWire), l.var_id);
  Acknowledge(run, CoefficientDisplay(kAbcRows, shown, 5), l.var_id);
  Acknowledge(run, CoefficientDisplay(kAlphaRows, shown, twoWire == Shown::Neither ? 7 : 5), l.var_id);
}

// ---- Advanced options from the menu ------------------------------------------------------

// Units, damping, transient filter and 2-wire offset of one sensor, without a pass: no pause, no
// device_variable_code before the filter, no command 136 after it, and the offset for any
// resistance sensor on 2 wires.
void AdvancedFromMenu(MethodRun& run, Locals& l) {
  l.advance_choice =
      run.SELECT_FROM_LIST("|en|Select the sensor whose advanced options are to be set:", NoIds, "|en|Sensor 1;Sensor 2;Exit");
  if (l.advance_choice != 0 && l.advance_choice != 1) return;
  const Slot& s = l.advance_choice == 0 ? kSensor1 : kSensor2;

  const std::int16_t type = run.ivar_value(s.type);
  if (type != kNotUsed) {
    run.send_command(33);
    UnitsEntry(run, l, s, false);
    DampingEntry(run, s.damping);
    WriteDeviceVariable(run, l, 55, s.deviceVariable, false);
  }
  run.GET_DEV_VAR_VALUE(kFilterPrompt, NoIds, "output_response_mode");
  run.send_command(187);

  const bool resistance = Resistance(run, s);
  const std::int16_t connection = run.ivar_value(s.connection);
  if (resistance && connection == 2) {
    run.send_command_trans(136, s.transaction);
    OffsetEntry(run, s.offset, kOffsetPrompt);
    run.send_command_trans(137, s.transaction);
  }
}

// ---- Frame -------------------------------------------------------------------------------

void ExitOption(MethodRun& run) {
  run.send_command_trans(146, 0);
  run.send_command_trans(146, 1);
  run.send_command_trans(142, 0);
  run.send_command_trans(142, 1);
  run.send_command(14);
  run.ACKNOWLEDGE(kReturnToAutomatic, NoIds);
  run.process_abort();
}

void ConfigureSensors(BodyRun& run) {
  Locals l = DeclareLocals(run);
  run.Start();
  run.ResponseHandlingPrologue(Prologue::StatusFirstTwice);
  WriteProtectGuard(run);
  run.ACKNOWLEDGE(kAutomaticControl, NoIds);

  // The user ends the menu; a refusing Not Used guard ends the run.
  for (;;) {
    l.option_choice = run.SELECT_FROM_LIST(kMenuPrompt, NoIds, kMenuOptions);
    bool goesOn = true;
    switch (l.option_choice) {
      case 0: goesOn = SensorPass(run, l, kSensor1); break;
      case 1:
        if (Sensor2Available(run)) goesOn = SensorPass(run, l, kSensor2);
        break;
      case 2: BothPass(run, l); break;
      case 3: Display(run, l); break;
      case 4: AdvancedFromMenu(run, l); break;
      case 5: ExitOption(run); break;
      default: break;
    }
    if (!goesOn) return;
    l.need2wire = 0;
    if (l.option_choice == 5) return;
  }
}

}  // namespace

const Method item::METHOD_change_sensor_type_conn{LabelHelp("|en|Configure Sensor(s)", "|en|Configure Sensor(s)"),
                                                  Body<&ConfigureSensors>{}};

}  // namespace items::methods
