/*
 * Builds the constant tables behind the drift alert, min/max tracking and thermocouple resistance
 * commands, numbers 196 and 198 to 208 with gaps, and binds each set to its catalogue entry. Item
 * lists for a request and a reply are joined into a numbered transaction, and a command then
 * combines its number, operation kind, transaction table and response codes. Where a command
 * covers several slots or sensors, it has one transaction for each, and a constant in the request
 * and the reply tells them apart. The exception is the clear command, which takes its slot from a
 * variable. Tables must stand above the definitions that use them, and several are shared, so one
 * edit can change more than one command.
 */
#include <array>

#include "items/catalogue/commands.h"
#include "items/commands/texts.h"

namespace items::cmds {

using enum CmdOperation;
using enum ResponseCodeType;
using namespace texts;

// Ties a line and column to kCommandsSource. The numbers are positions in that source, not in this
// C++ file, so moving code around here must leave them alone.
constexpr SourcePos Dev(std::int32_t line, std::int32_t column) { return {kCommandsSource, line, column}; }

// Slot S (1 to 4) of the min/max diagnostic is element S of the tracking array; its variables are
// the members of that element's collection, looked up on every request.
constexpr std::string_view kTracking = "tracking_variables";
constexpr DataItem Slot(std::int16_t slot, std::string_view member, std::int32_t line) {
  return Runtime(kTracking, slot, member, Dev(line, 34));
}

// Drift alert. The read sends sensor 1's units; the limit's own units come back in the reply.
constexpr DataItem kReadDriftRequest[] = {Info("sensor1_digital_units")};
// The historical byte is returned here but is absent from the write request and reply of command
// 198, so this command is the one that brings it in.
constexpr DataItem kReadDriftReply[] = {
    Var("response_code"),
    Var("device_status"),
    Var("drift_limit_units"),
    Var("drift_alert_option_code"),
    Var("drift_alert_historical_byte"),
    Var("drift_limit"),
    Var("drift_damping_value"),
};
constexpr Transaction kReadDriftT[] = {{0, kReadDriftRequest, kReadDriftReply}};
// Meanings are listed per command. Code 12 is a bad unit here, while the polling address write
// uses the same number for a bad mode, so a table cannot be borrowed on matching numbers alone.
constexpr ResponseCode kReadDriftRC[] = {
    {0, SUCCESS, kNoSpecificError},
    {5, MISC_ERROR, kTooFewDataBytes},
    {12, DATA_ENTRY_ERROR, kInvalidUnit},
    {16, MODE_ERROR, kAccessRestricted},
    {32, MODE_ERROR, kBusy},
};
const Command item::read_drift_alert_options{196, OPERATION_READ, kReadDriftT, kReadDriftRC};

// HART data items are positional: units, option, limit, damping is the order on the wire. All four
// travel together, so a caller changing only the damping must have current values in the other
// three, for instance by running command 196 first.
constexpr DataItem kWriteDriftRequest[] = {
    Var("drift_limit_units"), Var("drift_alert_option_code"), Var("drift_limit"), Var("drift_damping_value")};
constexpr DataItem kWriteDriftReply[] = {
    Var("response_code"),           Var("device_status"), Var("drift_limit_units"),
    Var("drift_alert_option_code"), Var("drift_limit"),   Var("drift_damping_value"),
};
constexpr Transaction kWriteDriftT[] = {{0, kWriteDriftRequest, kWriteDriftReply}};
// Code 8 is classed as a warning, since the device has set a value, though the nearest possible
// one and not the one requested. Codes 3 and 4 are errors for values outside the accepted range.
constexpr ResponseCode kWriteDriftRC[] = {
    {0, SUCCESS, kNoSpecificError},
    {3, DATA_ENTRY_ERROR, kValueTooHigh},
    {4, DATA_ENTRY_ERROR, kValueTooLow},
    {5, MISC_ERROR, kTooFewDataBytes},
    {7, MODE_ERROR, kInWriteProtectMode},
    {8, MISC_WARNING, kSetToNearestValue},
    {10, DATA_ENTRY_ERROR, kInvalidConfigForDriftAlert},
    {12, DATA_ENTRY_ERROR, kInvalidUnit},
    {13, DATA_ENTRY_ERROR, kInvalidDriftAlertMode},
    {16, MODE_ERROR, kAccessRestricted},
    {32, MODE_ERROR, kBusy},
};
const Command item::write_drift_alert_options{198, OPERATION_WRITE, kWriteDriftT, kWriteDriftRC};

// Min/max configuration: one mode for every slot, and the device variable the slot tracks.
constexpr std::string_view kMode = "min_max_tracking_mode";
constexpr std::string_view kTrackedVariable = "TRACKING_VARIABLE";

// The leading constant selects the slot and must agree with the number given to Slot, or the
// device would be told one slot while the data came from another. Source lines rise by 16 from one
// slot's request to the next (1284, 1300, 1316, 1332), and each reply reference lies 7 lines after
// its request (1291 for slot 1).
constexpr DataItem kWriteMinMax1Request[] = {Const(1), Var(kMode), Slot(1, kTrackedVariable, 1284)};
constexpr DataItem kWriteMinMax1Reply[] = {Var("response_code"), Var("device_status"), Const(1), Var(kMode),
                                           Slot(1, kTrackedVariable, 1291)};
constexpr DataItem kWriteMinMax2Request[] = {Const(2), Var(kMode), Slot(2, kTrackedVariable, 1300)};
constexpr DataItem kWriteMinMax2Reply[] = {Var("response_code"), Var("device_status"), Const(2), Var(kMode),
                                           Slot(2, kTrackedVariable, 1307)};
constexpr DataItem kWriteMinMax3Request[] = {Const(3), Var(kMode), Slot(3, kTrackedVariable, 1316)};
constexpr DataItem kWriteMinMax3Reply[] = {Var("response_code"), Var("device_status"), Const(3), Var(kMode),
                                           Slot(3, kTrackedVariable, 1323)};
constexpr DataItem kWriteMinMax4Request[] = {Const(4), Var(kMode), Slot(4, kTrackedVariable, 1332)};
constexpr DataItem kWriteMinMax4Reply[] = {Var("response_code"), Var("device_status"), Const(4), Var(kMode),
                                           Slot(4, kTrackedVariable, 1339)};
// Transaction numbers start at 0 and slots at 1, so transaction n serves slot n + 1: transaction 2
// sends Const(3) and reads or fills element 3.
constexpr Transaction kWriteMinMaxT[] = {
    {0, kWriteMinMax1Request, kWriteMinMax1Reply},
    {1, kWriteMinMax2Request, kWriteMinMax2Reply},
    {2, kWriteMinMax3Request, kWriteMinMax3Reply},
    {3, kWriteMinMax4Request, kWriteMinMax4Reply},
};
constexpr ResponseCode kWriteMinMaxRC[] = {
    {0, SUCCESS, kNoSpecificError},
    {5, MISC_ERROR, kTooFewDataBytes},
    {7, MODE_ERROR, kInWriteProtectMode},
    {9, DATA_ENTRY_ERROR, kInvalidSensorNumber},
    {11, DATA_ENTRY_ERROR, kInvalidSensorTypeCode},
    {13, DATA_ENTRY_ERROR, kInvalidDriftAlertMode},
    {16, MODE_ERROR, kAccessRestricted},
    {17, DATA_ENTRY_ERROR, kInvalidDeviceVariableCode},
    {32, MODE_ERROR, kBusy},
};
const Command item::write_min_max_configuration{201, OPERATION_WRITE, kWriteMinMaxT, kWriteMinMaxRC};

// Requests that carry the slot number alone (also the sensor number of the thermocouple commands).
constexpr DataItem kSelect0[] = {Const(0)};
// The meaning depends on the command. In the min/max reads this selects slot 1, but in the
// thermocouple commands it selects sensor 2, because sensors are numbered from 0 on the wire.
// Changing the constant would affect both families.
constexpr DataItem kSelect1[] = {Const(1)};
constexpr DataItem kSelect2[] = {Const(2)};
constexpr DataItem kSelect3[] = {Const(3)};
constexpr DataItem kSelect4[] = {Const(4)};

// Holds the same items as the write reply for this slot but keeps its own table, because the
// reference sits at another source line, 1371 instead of 1291. The other slots follow at steps of
// 14.
constexpr DataItem kReadMinMax1Reply[] = {Var("response_code"), Var("device_status"), Const(1), Var(kMode),
                                          Slot(1, kTrackedVariable, 1371)};
constexpr DataItem kReadMinMax2Reply[] = {Var("response_code"), Var("device_status"), Const(2), Var(kMode),
                                          Slot(2, kTrackedVariable, 1385)};
constexpr DataItem kReadMinMax3Reply[] = {Var("response_code"), Var("device_status"), Const(3), Var(kMode),
                                          Slot(3, kTrackedVariable, 1399)};
constexpr DataItem kReadMinMax4Reply[] = {Var("response_code"), Var("device_status"), Const(4), Var(kMode),
                                          Slot(4, kTrackedVariable, 1413)};
constexpr Transaction kReadMinMaxT[] = {
    {0, kSelect1, kReadMinMax1Reply},
    {1, kSelect2, kReadMinMax2Reply},
    {2, kSelect3, kReadMinMax3Reply},
    {3, kSelect4, kReadMinMax4Reply},
};
// Shared by commands 202, 203, 206 and 207, the reads that select a slot or sensor by number. Code
// 9 reports a rejected selection, and there is no write-protect code because nothing is changed.
constexpr ResponseCode kSelectedReadRC[] = {
    {0, SUCCESS, kNoSpecificError},
    {5, MISC_ERROR, kTooFewDataBytes},
    {9, DATA_ENTRY_ERROR, kInvalidSensorNumber},
    {16, MODE_ERROR, kAccessRestricted},
    {32, MODE_ERROR, kBusy},
};
const Command item::read_min_max_configuration{202, OPERATION_READ, kReadMinMaxT, kSelectedReadRC};

// Min/max values: the slot's units, minimum and maximum (each at its own source line), then
// twelve zero bytes that close the reply.
constexpr std::array<DataItem, 18> MinMaxValuesReply(std::int16_t slot, std::int32_t unitsLine,
                                                     std::int32_t minLine, std::int32_t maxLine) {
  std::array<DataItem, 18> reply{};
  // Filling must come first: the six assignments below replace indexes 0 to 5, and indexes 6 to 17
  // keep the zero constant. Filling afterwards would wipe out the real items.
  reply.fill(Const(0));
  reply[0] = Var("response_code");
  reply[1] = Var("device_status");
  // The same argument supplies the constant and the element index, so the two cannot drift apart.
  // With slot 2, this is Const(2) and the next three items refer to element 2.
  reply[2] = Const(slot);
  reply[3] = Slot(slot, "TRACKING_MIN_MAX_UNITS", unitsLine);
  reply[4] = Slot(slot, "TRACKING_MIN", minLine);
  reply[5] = Slot(slot, "TRACKING_MAX", maxLine);
  return reply;
}
// Named constants at namespace scope last for the whole program, so kReadValuesT can refer to them
// at any time. The units, minimum and maximum lie on consecutive source lines, and the first line
// rises by 16 per slot, from 1440 to 1488.
constexpr auto kValues1Reply = MinMaxValuesReply(1, 1440, 1441, 1442);
constexpr auto kValues2Reply = MinMaxValuesReply(2, 1456, 1457, 1458);
constexpr auto kValues3Reply = MinMaxValuesReply(3, 1472, 1473, 1474);
constexpr auto kValues4Reply = MinMaxValuesReply(4, 1488, 1489, 1490);
constexpr Transaction kReadValuesT[] = {
    {0, kSelect1, kValues1Reply},
    {1, kSelect2, kValues2Reply},
    {2, kSelect3, kValues3Reply},
    {3, kSelect4, kValues4Reply},
};
const Command item::read_min_max_values{203, OPERATION_READ, kReadValuesT, kSelectedReadRC};

// The reset methods name the slot to clear through the index variable.
constexpr DataItem kClearValuesRequest[] = {Var("min_max_tracking_code_1")};
constexpr DataItem kClearValuesReply[] = {Var("response_code"), Var("device_status"), Var("min_max_tracking_code_1")};
constexpr Transaction kClearValuesT[] = {{0, kClearValuesRequest, kClearValuesReply}};
// Matches kSelectedReadRC plus code 7, because clearing alters data in the device and can be
// refused by write protection.
constexpr ResponseCode kClearValuesRC[] = {
    {0, SUCCESS, kNoSpecificError},
    {5, MISC_ERROR, kTooFewDataBytes},
    {7, MODE_ERROR, kInWriteProtectMode},
    {9, DATA_ENTRY_ERROR, kInvalidSensorNumber},
    {16, MODE_ERROR, kAccessRestricted},
    {32, MODE_ERROR, kBusy},
};
const Command item::clear_min_max_values{204, OPERATION_COMMAND, kClearValuesT, kClearValuesRC};

// Thermocouple diagnostic: transaction 0 for sensor 1, transaction 1 for sensor 2.
constexpr DataItem kWriteTc1Request[] = {Const(0), Var("tc_resistance_mode_code_1"),
                                         Var("tc_resistance_threshold_code_1")};
// The constant is one less than the suffix of the variables: 0 goes with the names ending in _1,
// and 1 with those ending in _2.
constexpr DataItem kWriteTc1Reply[] = {Var("response_code"), Var("device_status"), Const(0),
                                       Var("tc_resistance_mode_code_1"), Var("tc_resistance_threshold_code_1")};
constexpr DataItem kWriteTc2Request[] = {Const(1), Var("tc_resistance_mode_code_2"),
                                         Var("tc_resistance_threshold_code_2")};
constexpr DataItem kWriteTc2Reply[] = {Var("response_code"), Var("device_status"), Const(1),
                                       Var("tc_resistance_mode_code_2"), Var("tc_resistance_threshold_code_2")};
constexpr Transaction kWriteTcT[] = {{0, kWriteTc1Request, kWriteTc1Reply}, {1, kWriteTc2Request, kWriteTc2Reply}};
constexpr ResponseCode kWriteTcRC[] = {
    {0, SUCCESS, kNoSpecificError},
    {5, MISC_ERROR, kTooFewDataBytes},
    {7, MODE_ERROR, kInWriteProtectMode},
    {8, MISC_WARNING, kSetToNearestValue},
    {9, DATA_ENTRY_ERROR, kInvalidSensorNumber},
    {11, DATA_ENTRY_ERROR, kInvalidSensorTypeCode},
    {13, DATA_ENTRY_ERROR, kInvalidDriftAlertMode},
    {16, MODE_ERROR, kAccessRestricted},
    {32, MODE_ERROR, kBusy},
};
const Command item::write_tc_resistance_configuration{205, OPERATION_WRITE, kWriteTcT, kWriteTcRC};

// Returns the threshold and the baseline besides the two codes that command 205 can write. Neither
// value is part of a write request.
constexpr DataItem kTcInfo1Reply[] = {Var("response_code"),
                                      Var("device_status"),
                                      Const(0),
                                      Var("tc_resistance_mode_code_1"),
                                      Var("tc_resistance_threshold_code_1"),
                                      Var("tc_resistance_threshold_1"),
                                      Var("tc_resistance_baseline_1")};
constexpr DataItem kTcInfo2Reply[] = {Var("response_code"),
                                      Var("device_status"),
                                      Const(1),
                                      Var("tc_resistance_mode_code_2"),
                                      Var("tc_resistance_threshold_code_2"),
                                      Var("tc_resistance_threshold_2"),
                                      Var("tc_resistance_baseline_2")};
constexpr Transaction kTcInfoT[] = {{0, kSelect0, kTcInfo1Reply}, {1, kSelect1, kTcInfo2Reply}};
const Command item::read_tc_resistance_information{206, OPERATION_READ, kTcInfoT, kSelectedReadRC};

constexpr DataItem kTcValue1Reply[] = {Var("response_code"), Var("device_status"), Const(0),
                                       Var("tc_resistance_status_1"), Var("tc_resistance_value_1")};
constexpr DataItem kTcValue2Reply[] = {Var("response_code"), Var("device_status"), Const(1),
                                       Var("tc_resistance_status_2"), Var("tc_resistance_value_2")};
constexpr Transaction kTcValueT[] = {{0, kSelect0, kTcValue1Reply}, {1, kSelect1, kTcValue2Reply}};
const Command item::read_tc_resistance_value_status{207, OPERATION_READ, kTcValueT, kSelectedReadRC};

constexpr DataItem kRebaseline1Reply[] = {Var("response_code"), Var("device_status"), Const(0)};
constexpr DataItem kRebaseline2Reply[] = {Var("response_code"), Var("device_status"), Const(1)};
// The request holds only the sensor number, and the reply brings back no resistance. To see the
// baseline after a successful run, read it with command 206.
constexpr Transaction kRebaselineT[] = {{0, kSelect0, kRebaseline1Reply}, {1, kSelect1, kRebaseline2Reply}};
// Code 10 belongs to this operation alone: the baseline could not be calculated. The drift alert
// write uses the same number for an invalid configuration, with another error class.
constexpr ResponseCode kRebaselineRC[] = {
    {0, SUCCESS, kNoSpecificError},
    {5, MISC_ERROR, kTooFewDataBytes},
    {7, MODE_ERROR, kInWriteProtectMode},
    {9, DATA_ENTRY_ERROR, kInvalidSensorNumber},
    {10, MISC_ERROR, kCannotCalculateTcBaseline},
    {16, MODE_ERROR, kAccessRestricted},
    {32, MODE_ERROR, kBusy},
};
const Command item::rebaseline_tc_resistance{208, OPERATION_COMMAND, kRebaselineT, kRebaselineRC};

}  // namespace items::cmds
