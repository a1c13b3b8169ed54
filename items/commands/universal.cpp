/*
 * Defines the HART universal commands 0 to 3, 6 and 11 to 19 as constant tables tied to their
 * catalogue entries. Each has a single transaction, numbered 0, and the plain reads send an empty
 * request. Values that belong to a device variable are reached through the code of the dynamic
 * variable mapped to it, while loop and identification data are ordinary variables. Read and write
 * commands for the same data share one reply list, and response code tables are reused where the
 * possible answers agree, so check the other users before editing a shared table.
 */
#include "items/catalogue/commands.h"

#include "items/commands/texts.h"

namespace items::cmds {

using enum CmdOperation;
using enum ResponseCodeType;
using namespace texts;

constexpr SourcePos Univ(std::int32_t line, std::int32_t column) { return {kUniversalSource, line, column}; }

// Identity: commands 0 and 11 answer with the same thirteen items.
constexpr DataItem kIdentityReply[] = {
    Var("response_code"),
    Var("device_status"),
    Const(254),
    Var("manufacturer_id"),
    Var("device_type"),
    Var("request_preambles"),
    Var("universal_revision"),
    Var("transmitter_revision"),
    Var("software_revision"),
    Var("hardware_revision", 0xF8),
    Var("physical_signaling_code", 0x07),
    Var("device_flags"),
    Var("device_id"),
};
// The two masked items of the reply share one byte: 0xF8 covers the upper five bits and 0x07 the
// lower three. A byte of 0x2A thus gives hardware_revision 5 and physical_signaling_code 2. The
// masks must stay complementary and the items adjacent, or the items after them would shift.
constexpr Transaction kReadUniqueIdentifierT[] = {{0, {}, kIdentityReply}};
constexpr ResponseCode kReadUniqueIdentifierRC[] = {
    {0, SUCCESS, kNoSpecificError},
    {6, MISC_ERROR, kFieldDeviceSpecificError},
    {16, MODE_ERROR, kAccessRestricted},
};
const Command item::read_unique_identifier{0, OPERATION_READ, kReadUniqueIdentifierT, kReadUniqueIdentifierRC};

constexpr DataItem kTagRequest[] = {Var("tag")};
constexpr Transaction kReadUniqueIdentifierWithTagT[] = {{0, kTagRequest, kIdentityReply}};
// Lists no failures because a HART device answers this command only if the tag matches its own;
// otherwise it stays silent. A missing reply therefore has to be handled as a timeout, not as a
// response code.
constexpr ResponseCode kOnlySuccess[] = {{0, SUCCESS, kNoSpecificError}};
const Command item::read_unique_identifier_with_tag{11, OPERATION_COMMAND, kReadUniqueIdentifierWithTagT, kOnlySuccess};

// Dynamic variables: the units and values follow the current mapping of the device variables.
constexpr ResponseCode kDynamicRC[] = {
    {0, SUCCESS, kNoSpecificError},
    {6, MISC_ERROR, kFieldDeviceSpecificError},
    {8, DATA_ENTRY_WARNING, kUpdateFail},
    {16, MODE_ERROR, kAccessRestricted},
};

// The value of primary_variable_code picks the element of deviceVariables. If it is 2, both items
// refer to element 2, one to its units and one to its value. The code must be known before the
// reply can be placed.
constexpr DataItem kReadPvReply[] = {
    Var("response_code"),
    Var("device_status"),
    Runtime("deviceVariables", "primary_variable_code", "DIGITAL_UNITS", Univ(369, 52)),
    Runtime("deviceVariables", "primary_variable_code", "DIGITAL_VALUE", Univ(369, 106)),
};
constexpr Transaction kReadPvT[] = {{0, {}, kReadPvReply}};
const Command item::read_pv{1, OPERATION_READ, kReadPvT, kDynamicRC};

// The loop current and percent of range are plain variables, so this reply does not depend on the
// mapping.
constexpr DataItem kCurrentAndPercentReply[] = {
    Var("response_code"), Var("device_status"), Var("loopCurrent"), Var("percentRange")};
constexpr Transaction kCurrentAndPercentT[] = {{0, {}, kCurrentAndPercentReply}};
const Command item::read_pv_current_and_percent_range{2, OPERATION_READ, kCurrentAndPercentT, kDynamicRC};

// After the loop current come four pairs, units before value, each with its own mapping code. If
// two codes hold the same number, both pairs refer to the same element, and the units and value of
// one are also those of the other.
constexpr DataItem kDynamicVariablesReply[] = {
    Var("response_code"),
    Var("device_status"),
    Var("loopCurrent"),
    Runtime("deviceVariables", "primary_variable_code", "DIGITAL_UNITS", Univ(415, 52)),
    Runtime("deviceVariables", "primary_variable_code", "DIGITAL_VALUE", Univ(415, 106)),
    Runtime("deviceVariables", "secondary_variable_code", "DIGITAL_UNITS", Univ(416, 54)),
    Runtime("deviceVariables", "secondary_variable_code", "DIGITAL_VALUE", Univ(416, 110)),
    Runtime("deviceVariables", "tertiary_variable_code", "DIGITAL_UNITS", Univ(417, 53)),
    Runtime("deviceVariables", "tertiary_variable_code", "DIGITAL_VALUE", Univ(417, 108)),
    Runtime("deviceVariables", "quaternary_variable_code", "DIGITAL_UNITS", Univ(418, 55)),
    Runtime("deviceVariables", "quaternary_variable_code", "DIGITAL_VALUE", Univ(418, 112)),
};
constexpr Transaction kDynamicVariablesT[] = {{0, {}, kDynamicVariablesReply}};
const Command item::read_dynamic_variables_and_pv_current{3, OPERATION_READ, kDynamicVariablesT, kDynamicRC};

// Sensor and output information of the device variable mapped to the primary variable.
constexpr ResponseCode kReadRC[] = {
    {0, SUCCESS, kNoSpecificError},
    {16, MODE_ERROR, kAccessRestricted},
    {32, MODE_ERROR, kBusy},
};

// The limits and the minimum span are members of the same element that command 1 refers to.
// DIGITAL_UNITS is also the same member, not a separate unit for the limits.
constexpr DataItem kSensorInfoReply[] = {
    Var("response_code"),
    Var("device_status"),
    Runtime("deviceVariables", "primary_variable_code", "SENSOR_SERIAL_NUMBER", Univ(506, 52)),
    Runtime("deviceVariables", "primary_variable_code", "DIGITAL_UNITS", Univ(507, 52)),
    Runtime("deviceVariables", "primary_variable_code", "UPPER_SENSOR_LIMIT", Univ(508, 52)),
    Runtime("deviceVariables", "primary_variable_code", "LOWER_SENSOR_LIMIT", Univ(509, 52)),
    Runtime("deviceVariables", "primary_variable_code", "MINIMUM_SPAN", Univ(510, 52)),
};
constexpr Transaction kSensorInfoT[] = {{0, {}, kSensorInfoReply}};
const Command item::read_pv_sensor_info{14, OPERATION_READ, kSensorInfoT, kReadRC};

// Mixes two kinds of item: units and damping follow the primary variable mapping, but the range
// values, alarm code and transfer function are fixed variables that do not move when the mapping
// changes.
constexpr DataItem kOutputInfoReply[] = {
    Var("response_code"),
    Var("device_status"),
    Var("loop_alarm_code"),
    Var("transfer_function"),
    Runtime("deviceVariables", "primary_variable_code", "DIGITAL_UNITS", Univ(533, 52)),
    Var("upperRange_value"),
    Var("lowerRange_value"),
    Runtime("deviceVariables", "primary_variable_code", "DAMPING_VALUE", Univ(536, 52)),
    Var("write_protect"),
    Var("private_label_distributor"),
};
constexpr Transaction kOutputInfoT[] = {{0, {}, kOutputInfoReply}};
const Command item::read_pv_output_info{15, OPERATION_READ, kOutputInfoT, kReadRC};

// Polling address and the identification data the user keeps in the device.
constexpr DataItem kPollingAddressRequest[] = {Var("polling_address")};
constexpr DataItem kPollingAddressReply[] = {Var("response_code"), Var("device_status"), Var("polling_address")};
constexpr Transaction kWritePollingAddressT[] = {{0, kPollingAddressRequest, kPollingAddressReply}};
// Kept apart from kWriteRC because it adds codes 2 and 12 for a rejected address or mode and has
// no busy code.
constexpr ResponseCode kWritePollingAddressRC[] = {
    {0, SUCCESS, kNoSpecificError},
    {2, DATA_ENTRY_ERROR, kInvalidPollAddress},
    {5, DATA_ENTRY_ERROR, kTooFewDataBytes},
    {6, MISC_ERROR, kFieldDeviceSpecificError},
    {7, MODE_ERROR, kInWriteProtectMode},
    {12, MODE_ERROR, kInvalidModeSelection},
    {16, MODE_ERROR, kAccessRestricted},
};
const Command item::write_polling_address{6, OPERATION_WRITE, kWritePollingAddressT, kWritePollingAddressRC};

// Shared by the message and final assembly number writes. Command 18 needs its own table only for
// the additional date error, code 9.
constexpr ResponseCode kWriteRC[] = {
    {0, SUCCESS, kNoSpecificError},
    {5, DATA_ENTRY_ERROR, kTooFewDataBytes},
    {6, MISC_ERROR, kFieldDeviceSpecificError},
    {7, MODE_ERROR, kInWriteProtectMode},
    {16, MODE_ERROR, kAccessRestricted},
    {32, MODE_ERROR, kBusy},
};

constexpr DataItem kMessageData[] = {Var("message")};
constexpr DataItem kMessageReply[] = {Var("response_code"), Var("device_status"), Var("message")};
// The read sends nothing and the write sends the message, yet both replies list the same items, so
// either command brings the message variable back from the device.
constexpr Transaction kReadMessageT[] = {{0, {}, kMessageReply}};
constexpr Transaction kWriteMessageT[] = {{0, kMessageData, kMessageReply}};
const Command item::read_message{12, OPERATION_READ, kReadMessageT, kReadRC};
const Command item::write_message{17, OPERATION_WRITE, kWriteMessageT, kWriteRC};

// The three fields can only be written together. To change just the date, first read the others
// with command 13, or the write sends whatever tag and descriptor currently hold.
constexpr DataItem kTagDescriptorDateData[] = {Var("tag"), Var("descriptor"), Var("date")};
constexpr DataItem kTagDescriptorDateReply[] = {Var("response_code"), Var("device_status"), Var("tag"),
                                                Var("descriptor"), Var("date")};
constexpr Transaction kReadTagDescriptorDateT[] = {{0, {}, kTagDescriptorDateReply}};
constexpr Transaction kWriteTagDescriptorDateT[] = {{0, kTagDescriptorDateData, kTagDescriptorDateReply}};
constexpr ResponseCode kWriteTagDescriptorDateRC[] = {
    {0, SUCCESS, kNoSpecificError},
    {5, DATA_ENTRY_ERROR, kTooFewDataBytes},
    {6, MISC_ERROR, kFieldDeviceSpecificError},
    {7, MODE_ERROR, kInWriteProtectMode},
    {9, DATA_ENTRY_ERROR, kInvalidDateCode},
    {16, MODE_ERROR, kAccessRestricted},
    {32, MODE_ERROR, kBusy},
};
const Command item::read_tag_descriptor_date{13, OPERATION_READ, kReadTagDescriptorDateT, kReadRC};
const Command item::write_tag_descriptor_date{18, OPERATION_WRITE, kWriteTagDescriptorDateT, kWriteTagDescriptorDateRC};

// Follows the message pattern: the request list serves the write alone, and the reply list below
// serves both directions.
constexpr DataItem kFinalAssemblyData[] = {Var("final_assembly_number")};
constexpr DataItem kFinalAssemblyReply[] = {Var("response_code"), Var("device_status"), Var("final_assembly_number")};
constexpr Transaction kReadFinalAssemblyNumberT[] = {{0, {}, kFinalAssemblyReply}};
constexpr Transaction kWriteFinalAssemblyNumberT[] = {{0, kFinalAssemblyData, kFinalAssemblyReply}};
const Command item::read_final_assembly_number{16, OPERATION_READ, kReadFinalAssemblyNumberT, kReadRC};
const Command item::write_final_assembly_number{19, OPERATION_WRITE, kWriteFinalAssemblyNumberT, kWriteRC};

}  // namespace items::cmds
