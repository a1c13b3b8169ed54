// The five logged status bytes: every failure or warning that has occurred since the last reset,
// one bit each, with its status classes and output class. They carry the bits of the
// device-specific status bytes of the same number, but their handling and class come after the
// bits.
#include "items/catalogue/variables.h"

namespace items::vars {

namespace {

using SCls = StatusClass;
using OCls = OutputClassKind;

// Status classes and output classes of the bits, in the order they are set.
constexpr auto kFailure =
    Status<SC(SCls::HARDWARE), SC(SCls::STATE), SC(SCls::UNCORRECTABLE), SC(SCls::DETAIL), OC(OCls::ALL, false, true)>;
constexpr auto kFailureSummary =
    Status<SC(SCls::HARDWARE), SC(SCls::STATE), SC(SCls::UNCORRECTABLE), SC(SCls::SUMMARY), OC(OCls::ALL, false, true)>;
constexpr auto kConverterFailure = Status<SC(SCls::HARDWARE), SC(SCls::STATE), SC(SCls::SELF_CORRECTING),
                                          SC(SCls::DETAIL), OC(OCls::ALL, false, true)>;
constexpr auto kModeWarning = Status<SC(SCls::MODE), SC(SCls::STATE), SC(SCls::CORRECTABLE)>;
constexpr auto kTrimRefused = Status<SC(SCls::DATA), SC(SCls::EVENT), SC(SCls::CORRECTABLE), SC(SCls::DETAIL)>;
constexpr auto kTrimMissedUpdates =
    Status<SC(SCls::HARDWARE), SC(SCls::STATE), SC(SCls::SELF_CORRECTING), SC(SCls::DETAIL)>;
constexpr auto kSensorSummary = Status<SC(SCls::HARDWARE), SC(SCls::STATE), SC(SCls::UNCORRECTABLE), SC(SCls::SUMMARY)>;
constexpr auto kDataSummary = Status<SC(SCls::DATA), SC(SCls::STATE), SC(SCls::CORRECTABLE), SC(SCls::SUMMARY)>;
constexpr auto kSensorFailure =
    Status<SC(SCls::HARDWARE), SC(SCls::STATE), SC(SCls::CORRECTABLE), SC(SCls::DETAIL), OC(OCls::TV, false, true)>;
constexpr auto kOutOfRange = Status<SC(SCls::PROCESS), SC(SCls::STATE), SC(SCls::CORRECTABLE)>;

constexpr std::string_view kConverterComms = "|en|The device software detected an error in the A/D communications.";
constexpr std::string_view kConverterByte = "|en|The device has detected a problem in the A/D Hardware Errors Byte.";
constexpr std::string_view kOperationByte = "|en|The device has detected a problem in the Operation Status Byte.";
constexpr std::string_view kSummaryByte = "|en|The device has detected a problem in the Status Summary Byte.";
constexpr std::string_view kSensorConnection =
    "|en|The device software detected a failure in the attached sensor. Check the connections and verify the sensor "
    "integrity.";
constexpr std::string_view kSensorLimits = "|en|The computed sensor value is outside the sensor limits.";

}  // namespace

// Label, help, type, the eight bits, then handling and class.
#define DD_LOGGED_STATUS(name, label, help, ...)                  \
  DD_VARIABLE(name,                                               \
      Label(label),                                               \
      Help(help),                                                 \
      TypeCode(VarTypeCode::BIT_ENUMERATED),                      \
      Size(1),                                                    \
      LargestBit(128),                                            \
      __VA_ARGS__,                                                \
      Handling<HandlingFlag::READ>,                               \
      Classes<VarClass::DEVICE, VarClass::DIAGNOSTIC, VarClass::DYNAMIC>)

DD_LOGGED_STATUS(logged_status_0, "|en|Memory Status", "Micro board failures that have occurred since last reset:",
    BitEntry(1, "Invalid Configuration",
             "|en|Invalid Configuration - The DATA in memory is not valid. Return the device to the manufacturer.",
             kFailure),
    BitEntry(2, "RAM Failure",
             "|en|The device software has detected a RAM failure. Cycle thepower on the device and if the problem "
             "persists, return thedevice to the manufacturer.",
             kFailure),
    BitEntry(4, "|en|ROM Failure",
             "|en|ROM Failure - The device software has detected a problem with the onboard ROM. Return the device to "
             "the manufacturer.",
             kFailure),
    BitEntry(8, "|en|NV Write Failure",
             "|en|NV Write Failure - The device software has detected a problem writing to the NV. Return the device "
             "to the manufacturer.",
             kFailure),
    BitEntry(16, "|en|Register Failure",
             "|en|Register Failure - The device software has detected a problem with the onboard registers. Return the "
             "device to the manufacturer.",
             kFailure),
    BitEntry(32, "|en|ALU Failure",
             "|en|ALU Failure - The device software has detected a problem with the onboard ALU. Return the device to "
             "the manufacturer.",
             kFailure),
    BitEntry(64, "|en|Static Data Failure",
             "|en|Static Data Failure - The device software has detected a problem with static data. Return the device "
             "to the manufacturer.",
             kFailure),
    BitEntry(128, "|en|NV Failure", "|en|An NV Failure has occured. Return the device to the manufacturer.",
             kFailureSummary));

DD_LOGGED_STATUS(logged_status_1, "|en|A/D ASIC Status", "A/D failures that have occurred since last reset:",
    BitEntry(1, "|en|A/D Receive Failure", kConverterComms, kConverterFailure),
    BitEntry(2, "|en|A/D Transmit Failure", kConverterComms, kConverterFailure),
    BitEntry(4, "|en|A/D Conversion Failure",
             "|en|The device software detected that the A/D converter had a conversion overflow.", kConverterFailure),
    BitEntry(8, "|en|A/D Reference Failure",
             "|en|The device software detected that the A/D converter reference is out of range.", kConverterFailure),
    BitEntry(16, "|en|A/D Interrupt Failure", "|en|The A/D interupt timing was invalid.", kConverterFailure),
    BitEntry(32, "|en|Reserved", kConverterByte, kConverterFailure),
    BitEntry(64, "|en|A/D Calibration Failure", "|en|The device software detected an error in the A/D calibration.",
             kConverterFailure),
    BitEntry(128, "|en|Reserved", kConverterByte, kConverterFailure));

// Warnings only: no bit has an output class, but each still gets its empty list.
DD_LOGGED_STATUS(logged_status_2, "|en|Operation Status", "Operation warnings that have occurred since last reset:",
    BitEntry(1, "|en|Hot Backup Active",
             "|en|The device software detected the primary sensor failed. It has switch the primary variable output to "
             "the secondary sensor.",
             kModeWarning),
    BitEntry(2, "|en|Sensor Drift Alert",
             "|en|The device software has detected that the difference between snsr 1 and snsr 2 has exceeded the drift "
             "alert limit.",
             kModeWarning),
    BitEntry(4, "|en|Sensor 1 Degraded", "|en|A sensor diagnostic has detected a degraded sensor.", kModeWarning),
    BitEntry(8, "|en|Calibration Error",
             "|en|The device software detected an attempt to apply too much correction during a trim. The trim did not "
             "complete.",
             kTrimRefused),
    BitEntry(16, "|en|Calibration Error", "|en|The trim could not be completed due to missed sensor updates.",
             kTrimMissedUpdates),
    BitEntry(32, "|en|Sensor 2 Degraded", kOperationByte, kModeWarning),
    BitEntry(64, "|en|Excess EMF Sensor 2", kOperationByte, kModeWarning),
    BitEntry(128, "|en|Excess EMF Sensor 1", "|en|The sensor(s) has an excessive amount of thermal EMFs.",
             kModeWarning));

DD_LOGGED_STATUS(logged_status_3, "|en|Status Summary",
    "Summary of warnings or failures that have occurred since last reset:",
    BitEntry(1, "|en|Electronics Summary", "|en|The device has detected an electronics hardware failure.",
             kFailureSummary),
    BitEntry(2, "|en|Reserved", kSummaryByte, kDataSummary),
    BitEntry(4, "|en|Operation Summary", "|en|One or more bits in the Operation Status byte are set.", kDataSummary),
    BitEntry(8, "|en|Sensor Summary",
             "|en|The device software detected an open,shorted or an incorrectly connected sensor. Check the "
             "connections of the sensor.",
             kSensorSummary),
    BitEntry(16, "|en|Housing Summary",
             "|en|The device software detected that the sensor in the device terminal block has failed.",
             kFailureSummary),
    BitEntry(32, "|en|LOI Stuck Button", "|en|LOI Stuck Button", kDataSummary),
    BitEntry(64, "|en|Reserved", kSummaryByte, kDataSummary),
    BitEntry(128, "|en|Reserved", kSummaryByte, kDataSummary));

DD_LOGGED_STATUS(logged_status_4, "|en|Sensor Status", "Sensor failures that have occurred since last reset:",
    BitEntry(1, "|en|Sensor 1 Open", kSensorConnection, kSensorFailure),
    BitEntry(2, "|en|Sensor 1 Shorted", kSensorConnection, kSensorFailure),
    BitEntry(4, "|en|Sensor 1 Out of Operating Range", kSensorLimits, kOutOfRange),
    BitEntry(8, "|en|Sensor 2 Open", kSensorConnection, kSensorFailure),
    BitEntry(16, "|en|Sensor 2 Shorted", kSensorConnection, kSensorFailure),
    BitEntry(32, "|en|Sensor 2 Out of Operating Range", kSensorLimits, kOutOfRange),
    BitEntry(64, "|en|Terminal Temperature Failure", "|en|The terminal block sensor has failed.", kFailure),
    BitEntry(128, "|en|Terminal Temperature Out of Operating Range",
             "|en|The terminal block temperature is outside the device operating limits.", kOutOfRange));
#undef DD_LOGGED_STATUS

}  // namespace items::vars
