// The bits of the five device-specific status bytes (command 48) and of the five logged status
// bytes (command 178), which carry the same conditions: the status classes and texts of every
// bit. Bytes 0, 1 and 4 are alike bit for bit; bytes 2 and 3 take what their two forms do not
// share from the variable.
#pragma once

#include <string_view>

#include "items/catalogue/variables.h"

namespace items::vars::status_bits {

using enum StatusClass;

// The output class that ends kHardFailure, kHardFailureSummary and kConverterFault. A set without
// an output class, such as kModeState, reports its condition and leaves the outputs unmarked.
inline constexpr StatusItem kAllBad = OC(OutputClassKind::ALL, false, true);
// Has the same two flags as kAllBad and differs only in the output kind. kSensorFault is the set
// that uses it.
inline constexpr StatusItem kTvBad = OC(OutputClassKind::TV, false, true);

// Status classes in the order they are set; an output class comes after the ordinary classes.
inline constexpr auto& kHardFailure = Status<SC(HARDWARE), SC(STATE), SC(UNCORRECTABLE), SC(DETAIL), kAllBad>;
// Differs from kHardFailure in one place, SUMMARY for DETAIL. Byte 0 gives it to bit 128, the
// general NV failure, while its other seven bits are details.
inline constexpr auto& kHardFailureSummary = Status<SC(HARDWARE), SC(STATE), SC(UNCORRECTABLE), SC(SUMMARY), kAllBad>;
// SELF_CORRECTING replaces the UNCORRECTABLE of kHardFailure; the outputs are marked bad all the
// same. All eight bits of byte 1 use this set.
inline constexpr auto& kConverterFault = Status<SC(HARDWARE), SC(STATE), SC(SELF_CORRECTING), SC(DETAIL), kAllBad>;
// Carries neither DETAIL nor SUMMARY and no output class. Six of the eight bits of byte 2 use it,
// the exceptions being the two calibration errors.
inline constexpr auto& kModeState = Status<SC(MODE), SC(STATE), SC(CORRECTABLE)>;
// The one set here classed as an EVENT and not a STATE: a refused trim is something that happened,
// not a condition that lasts.
inline constexpr auto& kTrimRefused = Status<SC(DATA), SC(EVENT), SC(CORRECTABLE), SC(DETAIL)>;
// Kept apart from kTrimRefused because the two bits that use them, 8 and 16 of byte 2, have the
// same label, "Calibration Error". Their help and status classes are what tell them apart.
inline constexpr auto& kTrimMissedUpdates = Status<SC(HARDWARE), SC(STATE), SC(SELF_CORRECTING), SC(DETAIL)>;
// The same classes as kHardFailureSummary without the output class, so a summary bit can report a
// hardware state without marking outputs bad.
inline constexpr auto& kSensorSummary = Status<SC(HARDWARE), SC(STATE), SC(UNCORRECTABLE), SC(SUMMARY)>;
// Used in byte 3 for the bits that do not vary between its forms: 2, 32, 64 and 128.
inline constexpr auto& kDataSummary = Status<SC(DATA), SC(STATE), SC(CORRECTABLE), SC(SUMMARY)>;
// CORRECTABLE, unlike kHardFailure, since the help asks the user to check the connections. Of the
// sets here, it alone limits the bad output to one kind.
inline constexpr auto& kSensorFault = Status<SC(HARDWARE), SC(STATE), SC(CORRECTABLE), SC(DETAIL), kTvBad>;
// Classed under PROCESS and not HARDWARE: the reading lies outside its limits, which by itself is
// no fault of the device. It has no output class, so Sensor 1 Out of Operating Range does not mark
// the variable bad, while Sensor 1 Open does.
inline constexpr auto& kOutOfRange = Status<SC(PROCESS), SC(STATE), SC(CORRECTABLE)>;

// Shared by the receive and transmit bits of byte 1, so only the label shows which direction
// failed.
inline constexpr std::string_view kAdComms = "|en|The device software detected an error in the A/D communications.";
// The text for the two reserved bits of byte 1, 32 and 128, which can only point to the byte as a
// whole.
inline constexpr std::string_view kAdByte = "|en|The device has detected a problem in the A/D Hardware Errors Byte.";
// Used for bits 32 and 64 of byte 2. Their labels name the condition, but the help stays general,
// unlike that of their sensor 1 counterparts, bits 4 and 128.
inline constexpr std::string_view kOperationByte =
    "|en|The device has detected a problem in the Operation Status Byte.";
// The text for the three reserved bits of byte 3: 2, 64 and 128.
inline constexpr std::string_view kSummaryByte = "|en|The device has detected a problem in the Status Summary Byte.";
// One text for open and shorted on both sensors, four bits in all; the label tells which sensor
// and which fault.
inline constexpr std::string_view kSensorLost =
    "|en|The device software detected a failure in the attached sensor. Check the connections and verify the sensor "
    "integrity.";
// Serves bits 4 and 32 of byte 4. The terminal temperature has a text of its own, as its limits
// are those of the device and not of a sensor.
inline constexpr std::string_view kOutsideLimits = "|en|The computed sensor value is outside the sensor limits.";

// Byte 0, memory. The first two descriptions carry no language tag.
inline constexpr Op kMemoryBits[] = {
    BitEntry(1, "Invalid Configuration",
             "|en|Invalid Configuration - The DATA in memory is not valid. Return the device to the manufacturer.",
             kHardFailure),
    BitEntry(2, "RAM Failure",
             "|en|The device software has detected a RAM failure. Cycle thepower on the device and if the problem "
             "persists, return thedevice to the manufacturer.",
             kHardFailure),
    BitEntry(4, "|en|ROM Failure",
             "|en|ROM Failure - The device software has detected a problem with the onboard ROM. Return the device to "
             "the manufacturer.",
             kHardFailure),
    BitEntry(8, "|en|NV Write Failure",
             "|en|NV Write Failure - The device software has detected a problem writing to the NV. Return the device "
             "to the manufacturer.",
             kHardFailure),
    BitEntry(16, "|en|Register Failure",
             "|en|Register Failure - The device software has detected a problem with the onboard registers. Return "
             "the device to the manufacturer.",
             kHardFailure),
    BitEntry(32, "|en|ALU Failure",
             "|en|ALU Failure - The device software has detected a problem with the onboard ALU. Return the device to "
             "the manufacturer.",
             kHardFailure),
    BitEntry(64, "|en|Static Data Failure",
             "|en|Static Data Failure - The device software has detected a problem with static data. Return the "
             "device to the manufacturer.",
             kHardFailure),
    BitEntry(128, "|en|NV Failure", "|en|An NV Failure has occured. Return the device to the manufacturer.",
             kHardFailureSummary),
};

// Byte 1, the A/D converter.
inline constexpr Op kConverterBits[] = {
    BitEntry(1, "|en|A/D Receive Failure", kAdComms, kConverterFault),
    BitEntry(2, "|en|A/D Transmit Failure", kAdComms, kConverterFault),
    BitEntry(4, "|en|A/D Conversion Failure",
             "|en|The device software detected that the A/D converter had a conversion overflow.", kConverterFault),
    BitEntry(8, "|en|A/D Reference Failure",
             "|en|The device software detected that the A/D converter reference is out of range.", kConverterFault),
    BitEntry(16, "|en|A/D Interrupt Failure", "|en|The A/D interupt timing was invalid.", kConverterFault),
    BitEntry(32, "|en|Reserved", kAdByte, kConverterFault),
    BitEntry(64, "|en|A/D Calibration Failure", "|en|The device software detected an error in the A/D calibration.",
             kConverterFault),
    BitEntry(128, "|en|Reserved", kAdByte, kConverterFault),
};

// Byte 2, operation: warnings only, no bit makes the outputs bad. The two forms describe the
// drift alert bit differently.
template <const std::string_view& DriftAlert>
struct OperationBits {
  // Each entry is a mask for one bit, so several can hold at once: a byte of 10 is 2 + 8, the
  // drift alert together with a refused trim. The drift alert label comes in as a reference to a
  // string_view, so the caller must pass a named constant with static storage, not a literal.
  static constexpr Op kBits[] = {
      BitEntry(1, "|en|Hot Backup Active",
               "|en|The device software detected the primary sensor failed. It has switch the primary variable "
               "output to the secondary sensor.",
               kModeState),
      BitEntry(2, Desc(DriftAlert, {}),
               "|en|The device software has detected that the difference between snsr 1 and snsr 2 has exceeded the "
               "drift alert limit.",
               kModeState),
      BitEntry(4, "|en|Sensor 1 Degraded", "|en|A sensor diagnostic has detected a degraded sensor.", kModeState),
      BitEntry(8, "|en|Calibration Error",
               "|en|The device software detected an attempt to apply too much correction during a trim. The trim "
               "did not complete.",
               kTrimRefused),
      BitEntry(16, "|en|Calibration Error", "|en|The trim could not be completed due to missed sensor updates.",
               kTrimMissedUpdates),
      BitEntry(32, "|en|Sensor 2 Degraded", kOperationByte, kModeState),
      BitEntry(64, "|en|Excess EMF Sensor 2", kOperationByte, kModeState),
      BitEntry(128, "|en|Excess EMF Sensor 1", "|en|The sensor(s) has an excessive amount of thermal EMFs.",
               kModeState),
  };
};

// Byte 3, the summary of the others. The two forms differ in the status classes of the
// electronics, operation, sensor and housing bits.
template <const auto& Electronics, const auto& Operation, const auto& Sensor, const auto& Housing>
struct SummaryBits {
  // The four sets are taken as const auto& because sets with different classes may differ in type,
  // and they must be objects with static storage, as the ones above are. The arguments go to bits
  // 1, 4, 8 and 16 in that order, and swapping two would still compile. A byte of 9 is 1 + 8, the
  // electronics and sensor summaries together.
  static constexpr Op kBits[] = {
      BitEntry(1, "|en|Electronics Summary", "|en|The device has detected an electronics hardware failure.",
               Electronics),
      BitEntry(2, "|en|Reserved", kSummaryByte, kDataSummary),
      BitEntry(4, "|en|Operation Summary", "|en|One or more bits in the Operation Status byte are set.", Operation),
      BitEntry(8, "|en|Sensor Summary",
               "|en|The device software detected an open,shorted or an incorrectly connected sensor. Check the "
               "connections of the sensor.",
               Sensor),
      BitEntry(16, "|en|Housing Summary",
               "|en|The device software detected that the sensor in the device terminal block has failed.", Housing),
      BitEntry(32, "|en|LOI Stuck Button", "|en|LOI Stuck Button", kDataSummary),
      BitEntry(64, "|en|Reserved", kSummaryByte, kDataSummary),
      BitEntry(128, "|en|Reserved", kSummaryByte, kDataSummary),
  };
};

// Byte 4, the sensors: an open or shorted sensor makes only its own variable bad.
inline constexpr Op kSensorBits[] = {
    BitEntry(1, "|en|Sensor 1 Open", kSensorLost, kSensorFault),
    BitEntry(2, "|en|Sensor 1 Shorted", kSensorLost, kSensorFault),
    BitEntry(4, "|en|Sensor 1 Out of Operating Range", kOutsideLimits, kOutOfRange),
    BitEntry(8, "|en|Sensor 2 Open", kSensorLost, kSensorFault),
    BitEntry(16, "|en|Sensor 2 Shorted", kSensorLost, kSensorFault),
    BitEntry(32, "|en|Sensor 2 Out of Operating Range", kOutsideLimits, kOutOfRange),
    BitEntry(64, "|en|Terminal Temperature Failure", "|en|The terminal block sensor has failed.", kHardFailure),
    BitEntry(128, "|en|Terminal Temperature Out of Operating Range",
             "|en|The terminal block temperature is outside the device operating limits.", kOutOfRange),
};

}  // namespace items::vars::status_bits
