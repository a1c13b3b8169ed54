// The five device-specific status bytes that command 48 reads: read only, classed device,
// diagnostic and dynamic, with the flags set before the type. Every bit has a status object with
// its status classes and, where the condition makes outputs bad, one output class.
#include "items/variables/joined.h"
#include "items/variables/status_bits.h"

namespace items::vars {

using namespace status_bits;

namespace {

constexpr std::string_view kDriftAlertActive = "|en|Sensor Drift Alert Active";

// The summary bits that make the outputs bad are ignored in a temporary master only after their
// output class; the others right after SUMMARY.
constexpr auto& kFailureSummaryIgnored =
    Status<SC(HARDWARE), SC(STATE), SC(UNCORRECTABLE), SC(SUMMARY), kAllBad, SC(IGNORE_IN_TEMPORARY_MASTER)>;
constexpr auto& kDataSummaryIgnored =
    Status<SC(DATA), SC(STATE), SC(CORRECTABLE), SC(SUMMARY), SC(IGNORE_IN_TEMPORARY_MASTER)>;
constexpr auto& kSensorSummaryIgnored =
    Status<SC(HARDWARE), SC(STATE), SC(UNCORRECTABLE), SC(SUMMARY), SC(IGNORE_IN_TEMPORARY_MASTER)>;

}  // namespace

// Label, help, classes, handling, type, then the eight bits.
#define DD_DEVICE_STATUS(name, label, help, bits)                                                             \
  DD_JOINED_VARIABLE(name,                                                                                    \
      {Label(label), Help(help), Classes<VarClass::DEVICE, VarClass::DIAGNOSTIC, VarClass::DYNAMIC>,          \
       Handling<HandlingFlag::READ>, TypeCode(VarTypeCode::BIT_ENUMERATED), Size(1), LargestBit(128)},        \
      bits)

DD_DEVICE_STATUS(device_specific_status_0, "|en|Memory Status",
    "|en|Field Device status information relating to: Failures, Warnings, or Status of Micro Board.",
    kMemoryBits);

DD_DEVICE_STATUS(device_specific_status_1, "|en|A/D ASIC Status",
    "|en|Field Device status information relating to: Failures, Warnings, or Status of the A/D ASIC.",
    kConverterBits);

DD_DEVICE_STATUS(device_specific_status_2, "|en|Operation Status",
    "|en|Field Device status information relating to: Failures, Warnings, or Status of the Operation of the field "
    "device.",
    OperationBits<kDriftAlertActive>::kBits);

DD_DEVICE_STATUS(device_specific_status_3, "|en|Status Summary", "|en|Summary of other status bytes.",
    (SummaryBits<kFailureSummaryIgnored, kDataSummaryIgnored, kSensorSummaryIgnored, kFailureSummaryIgnored>::kBits));

DD_DEVICE_STATUS(device_specific_status_4, "|en|Sensor Status",
    "|en|Field Device status information relating to: Failures, Warnings, or Status of the sensor(s).",
    kSensorBits);

#undef DD_DEVICE_STATUS

}  // namespace items::vars
