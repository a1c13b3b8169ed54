// Prompts that methods of different subsystems show alike, each text written once.
#pragma once

#include <string_view>

namespace items::methods {

// The entered coefficient set, then the other form computed from it: the coefficient entry of
// either sensor and the sensor wizard.
inline constexpr std::string_view kAbcConfirmation =
    "|en|R0=%[6.3f]{R0}\r\nA=%[.8E]{A}\r\nB=%[.8E]{B}\r\nC=%[.8E]{C}\r\n\r\nComputed values are:\r\n\r\n"
    "Alpha=%[.8E]{alpha}\r\nBeta=%[.8E]{beta}\r\nDelta=%[.8E]{delta}";
inline constexpr std::string_view kAlphaConfirmation =
    "|en|R0=%[6.3f]{R0}\r\nAlpha=%[.8E]{alpha}\r\nBeta=%[.8E]{beta}\r\nDelta=%[.8E]{delta}\r\n\r\n"
    "Computed values are:\r\n\r\nA=%[.8E]{A}\r\nB=%[.8E]{B}\r\nC=%[.8E]{C}";

// The active calibrator's mode, as both sensor trims ask it: On is option 0.
inline constexpr std::string_view kCalibratorModePrompt =
    "|en|Select Active Calibrator mode:\r\n\r\nSelect 'Active Calibrator On' if using a calibration device. This is "
    "critical if the calibrator requires constant current for calibration. If using a sensor or a calibration device "
    "that can accept pulsed current, select 'Active Calibrator Off':";
inline constexpr std::string_view kCalibratorModeOptions = "|en|Active Calibrator On;Active Calibrator Off";

// The two warnings after a sensor's units changed: the units change method and the sensor wizard.
inline constexpr std::string_view kUnitsWarning =
    "|en|Warning - Verify the units for the Calculated Outputs (Differential, Average and First Good Temperature) "
    "are similar to the units for Sensor 1 and Sensor 2.\r\n\r\nIf Sensor 1 and Sensor 2 are in degrees, then the "
    "Calculated Outputs should be in degrees.";
inline constexpr std::string_view kRawUnitsWarning =
    "If the Sensor units are in Ohms or mV the Calculated Outputs need to be in Ohms or mV.\r\n\r\nChanging units "
    "to or from Ohms or mV will reset any Min/Max values associated with this device variable.";

}  // namespace items::methods
