// The guided configuration of the device: its tag, the mapping of the device variables to the
// dynamic variables and the analog output, each chosen from a main menu that comes back after
// every choice until the user exits.
#include "items/methods/shared/steps.h"
#include "items/catalogue/methods.h"

namespace items::methods {

namespace {

constexpr std::string_view kOutputWarning =
    "|en|Warning - Pressing OK will change device output.\r\nPlease remove loop from automatic control.";
constexpr std::string_view kMappingComplete =
    "|en|Variable mapping complete.\r\n\r\nWarning - Return control loop to automatic control.";
constexpr std::string_view kLowerRange = "|en|Enter Lower Range Value:";
constexpr std::string_view kUpperRange = "|en|Enter Upper Range Value:";
constexpr std::string_view kDampingEntry =
    "|en|Note - Allowable damping values are 0 seconds, 0.5 to 32 seconds for a single sensor configuration, and 1 "
    "to 32 seconds for a dual sensor input configuration.A damping value of 0 will turn off PV damping.\r\n\r\n"
    "Enter Primary Variable Damping value:";
constexpr std::string_view kSummary =
    "|en|Analog Output Configuration Details:\r\nEngineering Units set to %{4}.\r\n"
    "Upper Range Value set to %[.3f]{5}.\r\nLower Range Value set to %[.3f]{6}.\r\n"
    "Primary Variable Damping set to %[3.1f]{7}.";
constexpr std::string_view kOutputComplete =
    "|en|Analog Output configuration is complete.\r\n\r\nWarning - Return control loop to automatic control.";

// A member of the device variable mapped to the primary variable, at its place in the method text.
constexpr Ref PrimaryMember(std::string_view member, std::int32_t line, std::int32_t elementColumn,
                            std::int32_t memberColumn) {
  return {.array = "deviceVariables",
          .indexVariable = "primary_variable_code",
          .member = member,
          .pos = {kMethodsSource, line, elementColumn},
          .memberColumn = memberColumn};
}

constexpr Ref kUnitsToEdit = PrimaryMember("DIGITAL_UNITS", 3221, 124, 160);
constexpr Ref kDampingToEdit = PrimaryMember("DAMPING_VALUE", 3226, 321, 357);
constexpr Ref kUnitsShown = PrimaryMember("DIGITAL_UNITS", 3263, 54, 90);
constexpr Ref kDampingShown = PrimaryMember("DAMPING_VALUE", 3266, 54, 90);

// The damping test names the damping variable once per term, each a reference of its own.
using DampingTest = std::array<Ref, 4>;
constexpr DampingTest kDampingCheck = {
    PrimaryMember("DAMPING_VALUE", 3227, 60, 96), PrimaryMember("DAMPING_VALUE", 3227, 146, 182),
    PrimaryMember("DAMPING_VALUE", 3227, 230, 266), PrimaryMember("DAMPING_VALUE", 3227, 313, 349)};
constexpr DampingTest kDampingLoop = {
    PrimaryMember("DAMPING_VALUE", 3231, 59, 95), PrimaryMember("DAMPING_VALUE", 3231, 145, 181),
    PrimaryMember("DAMPING_VALUE", 3231, 229, 265), PrimaryMember("DAMPING_VALUE", 3231, 312, 348)};

struct Locals {
  CharArray& status;
  std::int32_t& sensor_choice;
  std::int32_t& loop_choice;
  LongArray& var_id;
  MappingLocals mapping;
};

// Every term resolved, each with its own messages, before the first value is read.
bool PrimaryDampingValid(MethodRun& run, const DampingTest& test) {
  std::array<Bstr, 4> names;
  for (std::size_t term = 0; term < test.size(); ++term) names[term] = run.ReferenceName(test[term]);
  return DampingValid(run, std::move(names));
}

// A command of the analog output: a short pause before its code is looked at, and a refusal ends
// the run.
void SendAndCheck(MethodRun& run, std::int16_t command, CharArray& status) {
  run.send(command, status);
  run.DELAY(1, "", NoIds);
  run.StoppingCheck(command, status);
}

// Codes 9 to 13 of command 35: the device took neither range value. One read per comparison.
bool RangeValuesRefused(const CharArray& status) {
  const std::uint8_t atLeast = status[0];
  const std::uint8_t atMost = status[0];
  return atLeast >= 9 && atMost <= 13;
}

void Tagging(MethodRun& run, Locals& l) {
  l.loop_choice = 1;
  run.GET_DEV_VAR_VALUE(
      "|en|Note - Device Tag is limited to 8 characters.\r\nPlease enter an identification Tag for this device:",
      NoIds, "tag");
  run.send(18, l.status);
  run.StoppingCheck(18, l.status);
  run.DELAY(3, "|en|Device Identification Tag has been saved.", NoIds);
}

void VariableMapping(MethodRun& run, Locals& l) {
  l.loop_choice = 0;
  run.ACKNOWLEDGE(kOutputWarning, NoIds);
  l.mapping.snsr_1_used = SensorInUse(run, 0);
  l.mapping.snsr_2_used = SensorInUse(run, 1);
  run.add_abort_method("AM_re_read_mapping");
  run.send_command(50);
  MapDynamicVariables(run, l.mapping, OneSensorPrimary::MapsItAlone);
  run.remove_abort_method("AM_re_read_mapping");
  run.ACKNOWLEDGE(kMappingComplete, NoIds);
  run.ACKNOWLEDGE(kMappingComplete, NoIds);
}

// Units, range values and damping are edited in the host first; the damping is asked again until
// it is valid.
void EditAnalogOutput(MethodRun& run) {
  run.ACKNOWLEDGE(kOutputWarning, NoIds);
  Bstr units = run.ReferenceName(kUnitsToEdit);
  run.GET_DEV_VAR_VALUE("|en|Please choose engineering units for the Primary Variable:", NoIds, std::move(units));
  run.GET_DEV_VAR_VALUE(kLowerRange, NoIds, "lowerRange_value");
  run.GET_DEV_VAR_VALUE(kUpperRange, NoIds, "upperRange_value");
  do {
    Bstr damping = run.ReferenceName(kDampingToEdit);
    run.GET_DEV_VAR_VALUE(kDampingEntry, NoIds, std::move(damping));
    if (!PrimaryDampingValid(run, kDampingCheck)) InvalidDampingNotice(run);
  } while (!PrimaryDampingValid(run, kDampingLoop));
}

// Then written: units, damping, and the range values until the device takes them (the user is
// asked for both again after each refusal of them); then read back and summed up.
void WriteAnalogOutput(MethodRun& run, Locals& l) {
  SendAndCheck(run, 44, l.status);
  SendAndCheck(run, 34, l.status);
  do {
    run.send(35, l.status);
    run.DELAY(1, "", NoIds);
    if (RangeValuesRefused(l.status)) {
      run.ShowResponse(35, l.status);
      run.GET_DEV_VAR_VALUE(kLowerRange, NoIds, "lowerRange_value");
      run.GET_DEV_VAR_VALUE(kUpperRange, NoIds, "upperRange_value");
    } else {
      run.StoppingCheck(35, l.status);
    }
  } while (RangeValuesRefused(l.status));

  l.var_id[4] = run.VARID(run.ReferenceName(kUnitsShown));
  l.var_id[5] = run.VARID("upperRange_value");
  l.var_id[6] = run.VARID("lowerRange_value");
  l.var_id[7] = run.VARID(run.ReferenceName(kDampingShown));
  SendAndCheck(run, 33, l.status);
  run.ACKNOWLEDGE(kSummary, l.var_id);
  run.ACKNOWLEDGE(kOutputComplete, NoIds);
}

void ConfigureDevice(BodyRun& run) {
  auto& status = run.Chars("status", 3);
  run.Chars("xmtr_status", 25);
  auto& sensor_choice = run.Integer("sensor_choice");
  auto& loop_choice = run.Integer("loop_choice");
  auto& var_id = run.Longs("var_id", 8);
  run.Longs("v_id", 4);
  auto& usrInput = run.Integer("usrInput");
  auto& snsr_1_used = run.Integer("snsr_1_used");
  auto& snsr_2_used = run.Integer("snsr_2_used");
  auto& hot_backup_used = run.Integer("hot_backup_used");
  auto& i = run.Integer("i");
  Locals l{status, sensor_choice, loop_choice, var_id, {usrInput, snsr_1_used, snsr_2_used, hot_backup_used, i, status}};
  run.Start();
  run.ResponseHandlingPrologue(Prologue::StatusFirstTwice);
  WriteProtectGuard(run);

  // The menu has no way out of its own: Exit aborts the run, and the check after it ends the body.
  do {
    sensor_choice = run.SELECT_FROM_LIST("|en|Select an option for configuration to set up your device:", NoIds,
                                         "|en|Tagging;Variable Mapping;Analog Output;Exit");
    if (sensor_choice == 0) {
      Tagging(run, l);
    } else if (sensor_choice == 1) {
      VariableMapping(run, l);
    } else if (sensor_choice == 2) {
      EditAnalogOutput(run);
      WriteAnalogOutput(run, l);
    } else if (sensor_choice == 3) {
      if (run.ProcessAbortEnds()) return;
    }
  } while (loop_choice < 3);
}

}  // namespace

const Method item::method_configure_device{HelpLabel("Configure Device", "|en|Configure Device"), Body<&ConfigureDevice>{}};

}  // namespace items::methods
