// The five logged status bytes: every failure or warning that has occurred since the last reset,
// one bit each, with its status classes and output class. They carry the bits of the
// device-specific status bytes of the same number, but their handling and class come after the
// bits.
#include "items/variables/joined.h"
#include "items/variables/status_bits.h"

namespace items::vars {

using namespace status_bits;

namespace {

constexpr std::string_view kDriftAlert = "|en|Sensor Drift Alert";

}  // namespace

// Label, help, type, the eight bits, then handling and class.
#define DD_LOGGED_STATUS(name, label, help, bits)                                                                \
  DD_JOINED_VARIABLE(name,                                                                                       \
      {Label(label), Help(help), TypeCode(VarTypeCode::BIT_ENUMERATED), Size(1), LargestBit(128)},               \
      bits,                                                                                                      \
      {Handling<HandlingFlag::READ>, Classes<VarClass::DEVICE, VarClass::DIAGNOSTIC, VarClass::DYNAMIC>})

DD_LOGGED_STATUS(logged_status_0, "|en|Memory Status", "Micro board failures that have occurred since last reset:",
    kMemoryBits);

DD_LOGGED_STATUS(logged_status_1, "|en|A/D ASIC Status", "A/D failures that have occurred since last reset:",
    kConverterBits);

// Warnings only: no bit has an output class, but each still gets its empty list.
DD_LOGGED_STATUS(logged_status_2, "|en|Operation Status", "Operation warnings that have occurred since last reset:",
    OperationBits<kDriftAlert>::kBits);

// No bit is ignored in a temporary master.
DD_LOGGED_STATUS(logged_status_3, "|en|Status Summary",
    "Summary of warnings or failures that have occurred since last reset:",
    (SummaryBits<kHardFailureSummary, kDataSummary, kSensorSummary, kHardFailureSummary>::kBits));

DD_LOGGED_STATUS(logged_status_4, "|en|Sensor Status", "Sensor failures that have occurred since last reset:",
    kSensorBits);

#undef DD_LOGGED_STATUS

}  // namespace items::vars
