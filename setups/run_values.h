// The host's values that the guided methods' runs start from, written once for the benchmark's
// scenarios and for the tests of those methods, which vary them.
#pragma once

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "platform/variant.h"

namespace setups {

// Variables by name, with the values the host holds before a run, set in this order.
using Values = std::vector<std::pair<std::string, platform::Variant>>;

inline platform::Variant Byte(int value) { return platform::Variant::UI1(static_cast<std::uint8_t>(value)); }
inline platform::Variant Single(float value) { return platform::Variant::R4(value); }
inline Values With(Values a, const Values& b) {
  a.insert(a.end(), b.begin(), b.end());
  return a;
}

// What every method run starts from: the loop current, no write protection, the alarm levels and
// the calibrator off.
Values MethodStartValues();

// The mapping the host holds: the primary variable and the suspension as given, the others
// sensor 2, terminal and not used.
Values Mapping(int primary, int suspend);

// The device configuration's: the sensor types and the mapping, the primary variable's units and
// damping, the range values and the tag, and what reads of the device left on the host (descriptor
// and date, command 33's codes, the differential temperature's units and damping).
Values ConfigureDeviceValues(int type1, int type2, int primary = 2, int suspend = 0);

// The sensor wizard's: the sensors' types, connections and calibration modes and the mapping
// (each sensor 4-wire by default), with the units, damping and offsets the wizard shows.
struct WizardSensors {
  int type1 = 3, conn1 = 3, type2 = 5, conn2 = 3;
  int mode1 = 0, mode2 = 0;
  int primary = 1, suspend = 0, drift = 2;
};
Values SensorWizardValues(const WizardSensors& sensors = {});

// The sensor calibration's: both inputs in use (by default), each with its own trim units, limits
// and live reading.
Values SensorCalibrationValues(int type1 = 3, int type2 = 5);

}  // namespace setups
