/*
 * Defines commands between 33 and 110 as constant tables. Data items form a request and a reply,
 * the two form a transaction, and a Command joins its number, its operation kind, the transaction
 * and a list of response codes. Each reply opens with response_code and device_status, ahead of
 * the command's own data. Several transactions and code lists serve more than one command, so a
 * change to a shared table reaches all its users. An array has to stand before the table that
 * refers to it.
 */
#include "items/catalogue/commands.h"

#include "items/commands/texts.h"

namespace items::cmds {

using enum CmdOperation;
using enum ResponseCodeType;
using namespace texts;

constexpr SourcePos Cmn(std::int32_t line, std::int32_t column) { return {kCommonSource, line, column}; }

// Command 110's references name the library file without its extension.
constexpr std::string_view kCommonSourceStem = R"(00\\03\\0704\\Cmn7_4)";
// Differs from Cmn only in the file text. That text is a raw string, so its backslashes stay
// doubled as written.
constexpr SourcePos CmnStem(std::int32_t line, std::int32_t column) { return {kCommonSourceStem, line, column}; }

// First part of each Runtime reference. The second part names the variable that supplies the
// index, the third the member wanted: with primary_variable_code at 2, the reference to
// DAMPING_VALUE means that member of element 2.
constexpr std::string_view kDeviceVariables = "deviceVariables";

// The whole reply of commands 38, 41 and 42, which return no data of their own.
constexpr DataItem kStatusReply[] = {Var("response_code"), Var("device_status")};

// Response-code lists that several commands share.
constexpr ResponseCode kWriteSelectionRC[] = {
    {0, SUCCESS, kNoSpecificError},
    {2, DATA_ENTRY_ERROR, kInvalidSelection},
    {5, DATA_ENTRY_ERROR, kTooFewDataBytes},
    {6, MISC_ERROR, kFieldDeviceSpecificError},
    {7, MODE_ERROR, kInWriteProtectMode},
    {16, MODE_ERROR, kAccessRestricted},
    {32, MODE_ERROR, kBusy},
};

// Command 33: up to four device variables, each chosen by the code its slot carries.
constexpr DataItem kReadDeviceVariablesRequest[] = {
    Info("device_variable_code_1", true),
    Info("device_variable_code_2", true),
    Info("device_variable_code_3", true),
    Info("device_variable_code_4", true),
};
// Four groups of three after the common pair, 14 entries in all. Within a group both references
// use the code of their own slot as index; a reference that named another slot's code would
// compile and put the value under the wrong device variable.
constexpr DataItem kReadDeviceVariablesReply[] = {
    Var("response_code"),
    Var("device_status"),
    Info("device_variable_code_1", true),
    Runtime(kDeviceVariables, "device_variable_code_1", "DIGITAL_UNITS", Cmn(1872, 53)),
    Runtime(kDeviceVariables, "device_variable_code_1", "DIGITAL_VALUE", Cmn(1873, 53)),
    Info("device_variable_code_2", true),
    Runtime(kDeviceVariables, "device_variable_code_2", "DIGITAL_UNITS", Cmn(1875, 53)),
    Runtime(kDeviceVariables, "device_variable_code_2", "DIGITAL_VALUE", Cmn(1876, 53)),
    Info("device_variable_code_3", true),
    Runtime(kDeviceVariables, "device_variable_code_3", "DIGITAL_UNITS", Cmn(1878, 53)),
    Runtime(kDeviceVariables, "device_variable_code_3", "DIGITAL_VALUE", Cmn(1879, 53)),
    Info("device_variable_code_4", true),
    Runtime(kDeviceVariables, "device_variable_code_4", "DIGITAL_UNITS", Cmn(1881, 53)),
    Runtime(kDeviceVariables, "device_variable_code_4", "DIGITAL_VALUE", Cmn(1882, 53)),
};
// One transaction, as for each command in this file. Request and reply are both lists of DataItem,
// so the two swapped would still compile.
constexpr Transaction kReadDeviceVariablesT[] = {{0, kReadDeviceVariablesRequest, kReadDeviceVariablesReply}};
// A code number has its meaning only within its command. Code 8 is a failed update here, a value
// set to the nearest possible one in command 34 and an update in progress in command 48, so lists
// cannot be merged by number.
constexpr ResponseCode kReadDeviceVariablesRC[] = {
    {0, SUCCESS, kNoSpecificError},
    {2, DATA_ENTRY_ERROR, kInvalidSelection},
    {5, DATA_ENTRY_ERROR, kTooFewDataBytes},
    {6, MISC_ERROR, kFieldDeviceSpecificError},
    {8, DATA_ENTRY_WARNING, kUpdateFail},
    {16, MODE_ERROR, kAccessRestricted},
};
// The qualified name compiles only because commands.h has declared it from the .def list. That
// extern declaration also gives the constant external linkage, which the catalogue needs to take
// its address.
const Command item::read_device_variables{33, OPERATION_READ, kReadDeviceVariablesT, kReadDeviceVariablesRC};

// Commands 34, 35, 44 and 49 write what belongs to the device variable mapped to the primary
// variable at the time of the request.
constexpr DataItem kPvDampingRequest[] = {
    Runtime(kDeviceVariables, "primary_variable_code", "DAMPING_VALUE", Cmn(1718, 52)),
};
// The reply repeats the item of the request, so the device can report the value it took, which
// need not be the one sent: see code 8 below.
constexpr DataItem kPvDampingReply[] = {
    Var("response_code"),
    Var("device_status"),
    Runtime(kDeviceVariables, "primary_variable_code", "DAMPING_VALUE", Cmn(1722, 82)),
};
constexpr Transaction kWritePvDampingT[] = {{0, kPvDampingRequest, kPvDampingReply}};
// Codes 3 and 4 refuse the value itself; code 8 is typed as a warning.
constexpr ResponseCode kWritePvDampingRC[] = {
    {0, SUCCESS, kNoSpecificError},
    {3, DATA_ENTRY_ERROR, kValueTooHigh},
    {4, DATA_ENTRY_ERROR, kValueTooLow},
    {5, DATA_ENTRY_ERROR, kTooFewDataBytes},
    {6, MISC_ERROR, kFieldDeviceSpecificError},
    {7, MODE_ERROR, kInWriteProtectMode},
    {8, MISC_WARNING, kSetToNearestValue},
    {16, MODE_ERROR, kAccessRestricted},
    {32, MODE_ERROR, kBusy},
};
// The request does not say which device variable is meant. The reference depends on
// primary_variable_code, which the replies of commands 50 and 51 carry; with an outdated mapping
// it would point at another element.
const Command item::write_pv_damping_value{34, OPERATION_WRITE, kWritePvDampingT, kWritePvDampingRC};

// Only the units go through the mapping; the two range values are plain variables. Upper stands
// before lower, in the request as in the reply, and exchanging them would compile and swap the
// limits.
constexpr DataItem kPvRangeRequest[] = {
    Runtime(kDeviceVariables, "primary_variable_code", "DIGITAL_UNITS", Cmn(115, 52), true),
    Var("upperRange_value"),
    Var("lowerRange_value"),
};
constexpr DataItem kPvRangeReply[] = {
    Var("response_code"),
    Var("device_status"),
    Runtime(kDeviceVariables, "primary_variable_code", "DIGITAL_UNITS", Cmn(120, 52), true),
    Var("upperRange_value"),
    Var("lowerRange_value"),
};
constexpr Transaction kWritePvRangeT[] = {{0, kPvRangeRequest, kPvRangeReply}};
// Two limits give four codes, 9 and 10 for the lower one, 11 and 12 for the upper one, and 13
// covers the pair. These are errors, while 14, a span too small, is typed as a warning.
constexpr ResponseCode kWritePvRangeRC[] = {
    {0, SUCCESS, kNoSpecificError},
    {2, DATA_ENTRY_ERROR, kInvalidSelection},
    {5, DATA_ENTRY_ERROR, kTooFewDataBytes},
    {6, MISC_ERROR, kFieldDeviceSpecificError},
    {7, MODE_ERROR, kInWriteProtectMode},
    {9, DATA_ENTRY_ERROR, kLowerRangeTooHigh},
    {10, DATA_ENTRY_ERROR, kLowerRangeTooLow},
    {11, DATA_ENTRY_ERROR, kUpperRangeTooHigh},
    {12, DATA_ENTRY_ERROR, kUpperRangeTooLow},
    {13, DATA_ENTRY_ERROR, kRangeValuesOutOfLimits},
    {14, MISC_WARNING, kSpanTooSmall},
    {16, MODE_ERROR, kAccessRestricted},
    {32, MODE_ERROR, kBusy},
};
const Command item::write_pv_range_values{35, OPERATION_WRITE, kWritePvRangeT, kWritePvRangeRC};

// Mode, self-test and reset: nothing to send but the command itself, or the loop current.
constexpr Transaction kStatusOnlyT[] = {{0, {}, kStatusReply}};
// No code 5, too few data bytes, because the request is empty. The lists in this file follow that
// rule: code 5 is present where the command sends data and absent where it sends none.
constexpr ResponseCode kResetConfigurationChangeFlagRC[] = {
    {0, SUCCESS, kNoSpecificError},
    {6, MISC_ERROR, kFieldDeviceSpecificError},
    {7, MODE_ERROR, kInWriteProtectMode},
    {16, MODE_ERROR, kAccessRestricted},
};
const Command item::reset_configuration_change_flag{38, OPERATION_COMMAND, kStatusOnlyT, kResetConfigurationChangeFlagRC};

constexpr DataItem kLoopCurrentRequest[] = {Var("loopCurrent")};
constexpr DataItem kLoopCurrentReply[] = {Var("response_code"), Var("device_status"), Var("loopCurrent")};
// Commands 40, 45 and 46 each send a loop current and get it back, so they share this transaction
// and differ in number and response codes.
constexpr Transaction kLoopCurrentT[] = {{0, kLoopCurrentRequest, kLoopCurrentReply}};
// Codes 3 and 4 refuse the current that was sent, codes 7 and 11 the state the device is in; the
// type, DATA_ENTRY_ERROR or MODE_ERROR, keeps the two apart.
constexpr ResponseCode kFixedCurrentRC[] = {
    {0, SUCCESS, kNoSpecificError},
    {3, DATA_ENTRY_ERROR, kValueTooHigh},
    {4, DATA_ENTRY_ERROR, kValueTooLow},
    {5, DATA_ENTRY_ERROR, kTooFewDataBytes},
    {6, MISC_ERROR, kFieldDeviceSpecificError},
    {7, MODE_ERROR, kInWriteProtectMode},
    {11, MODE_ERROR, kInMultidropMode},
    {16, MODE_ERROR, kAccessRestricted},
    {32, MODE_ERROR, kBusy},
};
const Command item::enter_exit_fixed_pv_current_mode{40, OPERATION_COMMAND, kLoopCurrentT, kFixedCurrentRC};

// Compared with command 38, write protection (7) is not listed and busy (32) is.
constexpr ResponseCode kSelfTestResetRC[] = {
    {0, SUCCESS, kNoSpecificError},
    {6, MISC_ERROR, kFieldDeviceSpecificError},
    {16, MODE_ERROR, kAccessRestricted},
    {32, MODE_ERROR, kBusy},
};
// Commands 41 and 42 differ only in their number. A code that applies to just one of them needs a
// list of its own.
const Command item::perform_self_test{41, OPERATION_COMMAND, kStatusOnlyT, kSelfTestResetRC};
const Command item::perform_device_reset{42, OPERATION_COMMAND, kStatusOnlyT, kSelfTestResetRC};

// Command 44 sends the units alone; command 35 sends the same member together with the range
// values.
constexpr DataItem kPvUnitsRequest[] = {
    Runtime(kDeviceVariables, "primary_variable_code", "DIGITAL_UNITS", Cmn(1771, 52)),
};
constexpr DataItem kPvUnitsReply[] = {
    Var("response_code"),
    Var("device_status"),
    Runtime(kDeviceVariables, "primary_variable_code", "DIGITAL_UNITS", Cmn(1775, 82)),
};
constexpr Transaction kWritePvUnitsT[] = {{0, kPvUnitsRequest, kPvUnitsReply}};
// The code list is shared with commands 51 and 56, so a code added for units would show up there
// too.
const Command item::write_pv_units{44, OPERATION_WRITE, kWritePvUnitsT, kWriteSelectionRC};

// Output trim: only allowed while the loop current is fixed.
constexpr ResponseCode kDacTrimRC[] = {
    {0, SUCCESS, kNoSpecificError},
    {3, DATA_ENTRY_ERROR, kValueTooHigh},
    {4, DATA_ENTRY_ERROR, kValueTooLow},
    {5, DATA_ENTRY_ERROR, kTooFewDataBytes},
    {6, MISC_ERROR, kFieldDeviceSpecificError},
    {7, MODE_ERROR, kInWriteProtectMode},
    {9, MODE_ERROR, kNotInFixedCurrentMode},
    {11, MODE_ERROR, kInMultidropMode},
    {16, MODE_ERROR, kAccessRestricted},
    {32, MODE_ERROR, kBusy},
};
// Command 40 comes first, since it puts the device into fixed current mode; code 9 is the answer
// when that mode is not active. The zero and gain trims send the same data, so only the command
// number tells them apart.
const Command item::trim_pv_current_dac_zero{45, OPERATION_COMMAND, kLoopCurrentT, kDacTrimRC};
const Command item::trim_pv_current_dac_gain{46, OPERATION_COMMAND, kLoopCurrentT, kDacTrimRC};

// Five device-specific variables, 0 to 4, follow the common pair. The list is written out, not
// derived from a count, so a further one needs its own entry.
constexpr DataItem kAdditionalStatusReply[] = {
    Var("response_code"),
    Var("device_status"),
    Var("device_specific_status_0"),
    Var("device_specific_status_1"),
    Var("device_specific_status_2"),
    Var("device_specific_status_3"),
    Var("device_specific_status_4"),
};
// The empty braces are the request: this command sends no data.
constexpr Transaction kReadAdditionalStatusT[] = {{0, {}, kAdditionalStatusReply}};
constexpr ResponseCode kReadAdditionalStatusRC[] = {
    {0, SUCCESS, kNoSpecificError},
    {6, MISC_ERROR, kFieldDeviceSpecificError},
    {8, DATA_ENTRY_WARNING, kUpdateInProgress},
    {16, MODE_ERROR, kAccessRestricted},
};
const Command item::read_additional_device_status{48, OPERATION_READ, kReadAdditionalStatusT, kReadAdditionalStatusRC};

// Command 56 writes the same member, but for a device variable chosen by a code in its request;
// here the mapping chooses it.
constexpr DataItem kPvSerialRequest[] = {
    Runtime(kDeviceVariables, "primary_variable_code", "SENSOR_SERIAL_NUMBER", Cmn(1825, 52)),
};
constexpr DataItem kPvSerialReply[] = {
    Var("response_code"),
    Var("device_status"),
    Runtime(kDeviceVariables, "primary_variable_code", "SENSOR_SERIAL_NUMBER", Cmn(1829, 82)),
};
constexpr Transaction kWritePvSerialT[] = {{0, kPvSerialRequest, kPvSerialReply}};
// No code 2, invalid selection, since the request holds a serial number and nothing to select.
// Command 56, whose request also carries a device variable code, uses the list that has it.
constexpr ResponseCode kWriteRC[] = {
    {0, SUCCESS, kNoSpecificError},
    {5, DATA_ENTRY_ERROR, kTooFewDataBytes},
    {6, MISC_ERROR, kFieldDeviceSpecificError},
    {7, MODE_ERROR, kInWriteProtectMode},
    {16, MODE_ERROR, kAccessRestricted},
    {32, MODE_ERROR, kBusy},
};
const Command item::write_pv_sensor_serial_number{49, OPERATION_WRITE, kWritePvSerialT, kWriteRC};

// The mapping of device variables to the four dynamic variables.
constexpr DataItem kAssignmentData[] = {
    Var("primary_variable_code"),
    Var("secondary_variable_code"),
    Var("tertiary_variable_code"),
    Var("quaternary_variable_code"),
};
// Shared by commands 50 and 51, so a read and a write return the mapping in the same four
// variables. The order runs from primary to quaternary as in the request; two entries exchanged
// would compile and swap their roles.
constexpr DataItem kAssignmentReply[] = {
    Var("response_code"),          Var("device_status"),          Var("primary_variable_code"),
    Var("secondary_variable_code"), Var("tertiary_variable_code"), Var("quaternary_variable_code"),
};
constexpr Transaction kReadAssignmentsT[] = {{0, {}, kAssignmentReply}};
constexpr Transaction kWriteAssignmentsT[] = {{0, kAssignmentData, kAssignmentReply}};
constexpr ResponseCode kReadAssignmentsRC[] = {
    {0, SUCCESS, kNoSpecificError},
    {6, MISC_ERROR, kFieldDeviceSpecificError},
    {16, MODE_ERROR, kAccessRestricted},
};
const Command item::read_device_variable_assignments{50, OPERATION_READ, kReadAssignmentsT, kReadAssignmentsRC};
// A change of mapping changes what other commands refer to. When primary_variable_code goes from 0
// to 2, the damping value of command 34 is no longer that of element 0 but that of element 2.
// Commands 35, 44, 49 and 110 follow the mapping in the same way.
const Command item::write_device_variable_assignments{51, OPERATION_WRITE, kWriteAssignmentsT, kWriteSelectionRC};

// Commands 53 to 56 address one device variable by the code the request carries.
constexpr DataItem kDvUnitsRequest[] = {
    Info("device_variable_code", true),
    Runtime(kDeviceVariables, "device_variable_code", "DIGITAL_UNITS", Cmn(1947, 51)),
};
// The reply carries the code again, so the units arrive together with the variable they belong to.
constexpr DataItem kDvUnitsReply[] = {
    Var("response_code"),
    Var("device_status"),
    Info("device_variable_code", true),
    Runtime(kDeviceVariables, "device_variable_code", "DIGITAL_UNITS", Cmn(1952, 51)),
};
constexpr Transaction kWriteDvUnitsT[] = {{0, kDvUnitsRequest, kDvUnitsReply}};
// The request holds two choices, a variable and a unit. Codes 11 and 12 tell which one was
// refused, where a single code 2 would not.
constexpr ResponseCode kWriteDvUnitsRC[] = {
    {0, SUCCESS, kNoSpecificError},
    {5, DATA_ENTRY_ERROR, kTooFewDataBytes},
    {6, MISC_ERROR, kFieldDeviceSpecificError},
    {7, MODE_ERROR, kInWriteProtectMode},
    {11, DATA_ENTRY_ERROR, kInvalidDeviceVariableCode},
    {12, DATA_ENTRY_ERROR, kInvalidUnit},
    {16, MODE_ERROR, kAccessRestricted},
    {32, MODE_ERROR, kBusy},
};
const Command item::write_device_variable_units{53, OPERATION_WRITE, kWriteDvUnitsT, kWriteDvUnitsRC};

// The code alone is enough for command 54, since what is read comes back in the reply.
constexpr DataItem kDvCodeRequest[] = {Info("device_variable_code", true)};
constexpr DataItem kDvInformationReply[] = {
    Var("response_code"),
    Var("device_status"),
    Info("device_variable_code", true),
    Runtime(kDeviceVariables, "device_variable_code", "SENSOR_SERIAL_NUMBER", Cmn(1981, 51)),
    Runtime(kDeviceVariables, "device_variable_code", "DIGITAL_UNITS", Cmn(1982, 51)),
    Runtime(kDeviceVariables, "device_variable_code", "UPPER_SENSOR_LIMIT", Cmn(1983, 51)),
    Runtime(kDeviceVariables, "device_variable_code", "LOWER_SENSOR_LIMIT", Cmn(1984, 51)),
    Runtime(kDeviceVariables, "device_variable_code", "DAMPING_VALUE", Cmn(1985, 51)),
    Runtime(kDeviceVariables, "device_variable_code", "MINIMUM_SPAN", Cmn(1986, 51)),
};
constexpr Transaction kReadDvInformationT[] = {{0, kDvCodeRequest, kDvInformationReply}};
// Unlike the writes of commands 53, 55 and 56, this read does not list write protection, code 7.
constexpr ResponseCode kReadDvInformationRC[] = {
    {0, SUCCESS, kNoSpecificError},
    {2, DATA_ENTRY_ERROR, kInvalidSelection},
    {5, DATA_ENTRY_ERROR, kTooFewDataBytes},
    {6, MISC_ERROR, kFieldDeviceSpecificError},
    {16, MODE_ERROR, kAccessRestricted},
    {32, MODE_ERROR, kBusy},
};
const Command item::read_device_variable_information{54, OPERATION_READ, kReadDvInformationT, kReadDvInformationRC};

// The member is the one command 34 writes, but the index comes from the code sent in front of it,
// so it reaches device variables that are not mapped as primary.
constexpr DataItem kDvDampingRequest[] = {
    Info("device_variable_code", true),
    Runtime(kDeviceVariables, "device_variable_code", "DAMPING_VALUE", Cmn(2009, 51)),
};
constexpr DataItem kDvDampingReply[] = {
    Var("response_code"),
    Var("device_status"),
    Info("device_variable_code", true),
    Runtime(kDeviceVariables, "device_variable_code", "DAMPING_VALUE", Cmn(2014, 51)),
};
constexpr Transaction kWriteDvDampingT[] = {{0, kDvDampingRequest, kDvDampingReply}};
// The device's own code 2 stands first, as the device description lists it.
constexpr ResponseCode kWriteDvDampingRC[] = {
    {2, DATA_ENTRY_ERROR, "Calculated Outputs not available in single sensor mode"},
    {0, SUCCESS, kNoSpecificError},
    {3, DATA_ENTRY_ERROR, kValueTooHigh},
    {4, DATA_ENTRY_ERROR, kValueTooLow},
    {5, DATA_ENTRY_ERROR, kTooFewDataBytes},
    {6, MISC_ERROR, kFieldDeviceSpecificError},
    {7, MODE_ERROR, kInWriteProtectMode},
    {8, MISC_WARNING, kSetToNearestValue},
    {16, MODE_ERROR, kAccessRestricted},
    {32, MODE_ERROR, kBusy},
};
// The list of command 34 cannot serve here: the codes are the same except for the device's own
// code 2 at the front.
const Command item::write_device_variable_damping_value{55, OPERATION_WRITE, kWriteDvDampingT, kWriteDvDampingRC};

constexpr DataItem kDvSerialRequest[] = {
    Info("device_variable_code", true),
    Runtime(kDeviceVariables, "device_variable_code", "SENSOR_SERIAL_NUMBER", Cmn(2041, 51)),
};
constexpr DataItem kDvSerialReply[] = {
    Var("response_code"),
    Var("device_status"),
    Info("device_variable_code", true),
    Runtime(kDeviceVariables, "device_variable_code", "SENSOR_SERIAL_NUMBER", Cmn(2046, 51)),
};
// The code stands in the request and the reply, as in commands 53 and 55, and both serial number
// references take it as their index.
constexpr Transaction kWriteDvSerialT[] = {{0, kDvSerialRequest, kDvSerialReply}};
const Command item::write_device_variable_sensor_serial_number{56, OPERATION_WRITE, kWriteDvSerialT, kWriteSelectionRC};

// Burst mode.
constexpr ResponseCode kBurstRC[] = {
    {0, SUCCESS, kNoSpecificError},
    {2, DATA_ENTRY_ERROR, kInvalidSelection},
    {5, DATA_ENTRY_ERROR, kTooFewDataBytes},
    {6, MISC_ERROR, kFieldDeviceSpecificError},
    {7, MODE_ERROR, kInWriteProtectMode},
    {16, MODE_ERROR, kAccessRestricted},
};

// The codes are themselves the data being written here. In command 33 such codes serve as the
// index for the units and values that follow them.
constexpr DataItem kBurstVariablesRequest[] = {
    Var("burst_variable_code_1"),
    Var("burst_variable_code_2"),
    Var("burst_variable_code_3"),
    Var("burst_variable_code_4"),
};
constexpr DataItem kBurstVariablesReply[] = {
    Var("response_code"),         Var("device_status"),         Var("burst_variable_code_1"),
    Var("burst_variable_code_2"), Var("burst_variable_code_3"), Var("burst_variable_code_4"),
};
constexpr Transaction kWriteBurstVariablesT[] = {{0, kBurstVariablesRequest, kBurstVariablesReply}};
// The three burst commands, 107 to 109, share kBurstRC. It matches kWriteSelectionRC except that
// it has no code 32, busy, so using the other list would add an answer these commands do not
// define.
const Command item::write_burst_device_variables{107, OPERATION_WRITE, kWriteBurstVariablesT, kBurstRC};

// The number is sent as plain data; nothing in this table ties it to one of the commands defined
// here.
constexpr DataItem kBurstCommandRequest[] = {Var("burst_command_number")};
constexpr DataItem kBurstCommandReply[] = {Var("response_code"), Var("device_status"), Var("burst_command_number")};
constexpr Transaction kWriteBurstCommandT[] = {{0, kBurstCommandRequest, kBurstCommandReply}};
const Command item::write_burst_command_number{108, OPERATION_WRITE, kWriteBurstCommandT, kBurstRC};

constexpr DataItem kBurstModeRequest[] = {Var("burst_mode_select")};
constexpr DataItem kBurstModeReply[] = {Var("response_code"), Var("device_status"), Var("burst_mode_select")};
constexpr Transaction kBurstModeT[] = {{0, kBurstModeRequest, kBurstModeReply}};
// Its kind is OPERATION_WRITE, as for the other two burst commands, and not OPERATION_COMMAND as
// for commands 40 to 42.
const Command item::burst_mode_control{109, OPERATION_WRITE, kBurstModeT, kBurstRC};

// Command 110: units and value of the four dynamic variables, after the current mapping.
constexpr DataItem kAllDynamicReply[] = {
    Var("response_code"),
    Var("device_status"),
    Runtime(kDeviceVariables, "primary_variable_code", "DIGITAL_UNITS", CmnStem(3146, 52)),
    Runtime(kDeviceVariables, "primary_variable_code", "DIGITAL_VALUE", CmnStem(3146, 106)),
    Runtime(kDeviceVariables, "secondary_variable_code", "DIGITAL_UNITS", CmnStem(3147, 54)),
    Runtime(kDeviceVariables, "secondary_variable_code", "DIGITAL_VALUE", CmnStem(3147, 110)),
    Runtime(kDeviceVariables, "tertiary_variable_code", "DIGITAL_UNITS", CmnStem(3148, 53)),
    Runtime(kDeviceVariables, "tertiary_variable_code", "DIGITAL_VALUE", CmnStem(3148, 108)),
    Runtime(kDeviceVariables, "quaternary_variable_code", "DIGITAL_UNITS", CmnStem(3149, 55)),
    Runtime(kDeviceVariables, "quaternary_variable_code", "DIGITAL_VALUE", CmnStem(3149, 112)),
};
// Nothing is sent, and the reply does not say which device variables it describes. Its eight
// references, units and value for each of four mapping variables, take their index from the
// mapping already held. Command 33 differs in that its own codes choose the variables.
constexpr Transaction kReadAllDynamicT[] = {{0, {}, kAllDynamicReply}};
// Write protection, code 7, is listed although this is a read, and code 8 is a warning about a
// failed update, as in command 33. With no data sent there is no code 5.
constexpr ResponseCode kReadAllDynamicRC[] = {
    {0, SUCCESS, kNoSpecificError},
    {6, MISC_ERROR, kFieldDeviceSpecificError},
    {7, MODE_ERROR, kInWriteProtectMode},
    {8, DATA_ENTRY_WARNING, kUpdateFail},
    {16, MODE_ERROR, kAccessRestricted},
};
const Command item::read_all_dynamic_variables{110, OPERATION_READ, kReadAllDynamicT, kReadAllDynamicRC};

}  // namespace items::cmds
