/*
 * Steps that several device methods share: checking that a sensor is in use, testing and showing
 * calibration errors, asking whether to retry, and mapping a variable to an output slot. They work
 * through the MethodRun they are given, which sends commands, reads and assigns variables and
 * talks to the user. Choices come back as list positions, and CodeList turns a position into the
 * device code.
 */
#include "engines/method_steps.h"

namespace items::methods {

// The test for a negative index comes before the cast, which would turn -1 into a huge position.
// An index outside the codes gives otherwise, which may itself be empty.
std::optional<std::int16_t> CodeList::CodeOf(std::int32_t index) const {
  if (index >= 0 && static_cast<std::size_t>(index) < codes.size()) return codes[static_cast<std::size_t>(index)];
  return otherwise;
}

std::int32_t SensorInUse(MethodRun& run, std::int16_t transaction) {
  // Sent before the type is read, so the test below sees the variable as it stands after the
  // command.
  run.send_command_trans(140, transaction);
  const std::int16_t type = run.ivar_value(transaction == 0 ? "sensor_1_type" : "sensor_2_type");
  return type != 250 ? 1 : 0;
}

// True means the abort has already been requested, so the caller should do no more work for this
// sensor.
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

// Looks at bits 8 and 16 of the third status byte: 24 has both and 16 has one, so both give true,
// while 4 gives false.
bool CalibrationError(const CharArray& xmtr_status) {
  bool any = false;
  for (const std::int16_t bit : kCalibrationErrorBits) {
    const std::uint8_t operation = xmtr_status[2];
    any = any | ((operation & bit) != 0);
  }
  return any;
}

// Makes one display call for each bit that is set, 8 before 16; with neither set it shows nothing.
void ShowCalibrationErrors(MethodRun& run, const CharArray& xmtr_status) {
  for (const std::int16_t bit : kCalibrationErrorBits) {
    const std::uint8_t operation = xmtr_status[2];
    if ((operation & bit) != 0) run.display_xmtr_status("device_specific_status_2", bit);
  }
}

bool HotBackupInForce(MethodRun& run) {
  const std::int16_t average = run.ivar_value("primary_variable_code");
  const std::int16_t firstGood = run.ivar_value("primary_variable_code");
  if (average != 4 && firstGood != 5) return false;
  run.send_command(160);
  const std::int16_t suspended = run.ivar_value("suspend_non_pv_alarm_mode");
  const std::int16_t enabled = run.ivar_value("suspend_non_pv_alarm_mode");
  return suspended == 1 || enabled == 2;
}

// Position 0 counts as yes, so the caller's options must begin with the affirmative answer.
bool TryAgain(MethodRun& run, std::string_view options) {
  return run.SELECT_FROM_LIST("|en|Do you want to try again?", NoIds, options) == 0;
}

namespace {

constexpr std::int16_t kNotUsed = 250;

// Codes stand in the order of the options, so the two must change together: position 2,
// Differential Temperature, gives 0 and position 3, Average Temperature, gives 4. "Not Used" comes
// last and has no entry, so it falls through to kNotUsed.
constexpr std::int16_t kBothSensorCodes[] = {2, 3, 0, 4, 5, 1};
constexpr std::int16_t kSensor1Codes[] = {2, 1};
constexpr std::int16_t kSensor2Codes[] = {3, 1};
constexpr std::int16_t kTerminalCodes[] = {1};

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

// Slot 1 is the first entry, so the slot number less one is the index.
constexpr MappedSlot kMappedSlots[] = {
    {"|en|Select Second Variable:", "secondary_variable_code"},
    {"|en|Select Third Variable:", "tertiary_variable_code"},
    {"|en|Select Fourth Variable:", "quaternary_variable_code"},
};

}  // namespace

void ChooseMappedVariable(MethodRun& run, std::int32_t slot, std::int32_t snsr_1_used, std::int32_t snsr_2_used,
                          std::int32_t& usrInput) {
  // Guards the table access below.
  if (slot < 1 || slot > 3) throw HostFailure{plat::E_INVALIDARG};
  const MappedSlot& member = kMappedSlots[slot - 1];
  const CodeList* list = &kBothSensors;
  // Both unused must be tested first, or the single-sensor branches would catch that case and
  // offer a sensor that is not there.
  if (snsr_1_used == 0 && snsr_2_used == 0) {
    list = &kTerminalOnly;
  } else if (snsr_1_used == 0) {
    list = &kSensor2Only;
  } else if (snsr_2_used == 0) {
    list = &kSensor1Only;
  }
  usrInput = run.SELECT_FROM_LIST(member.prompt, NoIds, list->options);
  // usrInput keeps the position, while the variable gets the code. With slot 2 and only sensor 2
  // used, position 0 assigns 3 to tertiary_variable_code and position 2 assigns 250. The four
  // lists all have an otherwise value, so the dereference always finds one.
  run.iassign(member.variable, *list->CodeOf(usrInput));
}

}  // namespace items::methods
