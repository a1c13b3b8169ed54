// The device's configuration commands, 136 to 195 and 211: sensor setup and trim, the A/D filter and
// the local display, alarm levels, sensor coefficients, operating modes, the status log and
// protection. Every item is a fixed variable or a constant, so each request gives the same
// description. A per-sensor command addresses sensor 1 in transaction 0 and sensor 2 in
// transaction 1, and carries the transaction number as its first request item and again behind the
// reply's status.
#include "items/catalogue/commands.h"

#include "items/commands/texts.h"

namespace items::cmds {

using enum CmdOperation;
using enum ResponseCodeType;
using namespace texts;

// Response-code lists that several commands share.
constexpr ResponseCode kReadRC[] = {
    {0, SUCCESS, kNoSpecificError},
    {16, MODE_ERROR, kAccessRestricted},
    {32, MODE_ERROR, kBusy},
};
// Serves the reads whose request is nothing but a sensor selector: 136, 140, 146 and 174. A
// request with data can be too short (5) or name a wrong sensor (9), and kReadRC has no entry for
// either. The trim read 142 also sends a unit, so it has its own list.
constexpr ResponseCode kSensorReadRC[] = {
    {0, SUCCESS, kNoSpecificError},
    {5, MISC_ERROR, kTooFewDataBytes},
    {9, DATA_ENTRY_ERROR, kInvalidSensorNumber},
    {16, MODE_ERROR, kAccessRestricted},
    {32, MODE_ERROR, kBusy},
};
// The mode writes give "Invalid selection" as a MISC_ERROR, unlike the other device writes.
constexpr ResponseCode kModeWriteRC[] = {
    {0, SUCCESS, kNoSpecificError},
    {2, MISC_ERROR, kInvalidSelection},
    {5, MISC_ERROR, kTooFewDataBytes},
    {7, MODE_ERROR, kInWriteProtectMode},
    {16, MODE_ERROR, kAccessRestricted},
    {32, MODE_ERROR, kBusy},
};
// Shared by the upper and lower trim writes, 143 and 144. Codes 3 and 4 concern the trim value, 12
// the unit sent in front of it, and 10 the trim type, which belongs to the calibration mode that
// command 145 writes.
constexpr ResponseCode kUserTrimRC[] = {
    {0, SUCCESS, kNoSpecificError},
    {3, DATA_ENTRY_ERROR, kValueTooHigh},
    {4, DATA_ENTRY_ERROR, kValueTooLow},
    {5, MISC_ERROR, kTooFewDataBytes},
    {7, MODE_ERROR, kInWriteProtectMode},
    {9, DATA_ENTRY_ERROR, kInvalidSensorNumber},
    {10, MISC_ERROR, kTrimTypeNotSetToUser},
    {12, DATA_ENTRY_ERROR, kInvalidTrimPointUnitCode},
    {16, MODE_ERROR, kAccessRestricted},
    {32, MODE_ERROR, kBusy},
};

// The whole request of a read for sensor 1. The constant must stay equal to the number of the
// transaction that uses it, here 0, because the reply lists repeat the same constant behind the
// status.
constexpr DataItem kSensor1Selector[] = {Const(0)};
// The same for transaction 1. kOne further down has equal content but is no sensor number, so the
// two should not be merged.
constexpr DataItem kSensor2Selector[] = {Const(1)};

// Commands 136 and 137: the 2-wire lead-resistance offset.
constexpr DataItem kTwoWireOffset1Request[] = {Const(0), Var("sensor_1_two_wire_offset")};
// Differs from the sensor 1 request in both the constant and the variable. They have to change
// together, or a value would go out under the other sensor's number.
constexpr DataItem kTwoWireOffset2Request[] = {Const(1), Var("sensor_2_two_wire_offset")};
// Used by the read and the write alike: a write is answered with the same items as a read. As in
// every reply list here, response_code and device_status come first and the data follows.
constexpr DataItem kTwoWireOffset1Reply[] = {
    Var("response_code"), Var("device_status"), Const(0), Var("sensor_1_two_wire_offset")};
constexpr DataItem kTwoWireOffset2Reply[] = {
    Var("response_code"), Var("device_status"), Const(1), Var("sensor_2_two_wire_offset")};
// For sensor 2 the read picks transaction 1, sends the single item 1 and expects response_code,
// device_status, 1 and sensor_2_two_wire_offset, in that order.
constexpr Transaction kReadTwoWireOffsetT[] = {{0, kSensor1Selector, kTwoWireOffset1Reply},
                                               {1, kSensor2Selector, kTwoWireOffset2Reply}};
// Pairs the longer requests with the replies of the read, so a change to a reply list alters
// commands 136 and 137 together.
constexpr Transaction kWriteTwoWireOffsetT[] = {{0, kTwoWireOffset1Request, kTwoWireOffset1Reply},
                                                {1, kTwoWireOffset2Request, kTwoWireOffset2Reply}};
// Extends kSensorReadRC by the codes only a write can meet: 3 and 4 for an offset out of range,
// and 7 for write protection.
constexpr ResponseCode kWriteTwoWireOffsetRC[] = {
    {0, SUCCESS, kNoSpecificError},
    {3, DATA_ENTRY_ERROR, kValueTooHigh},
    {4, DATA_ENTRY_ERROR, kValueTooLow},
    {5, MISC_ERROR, kTooFewDataBytes},
    {7, MODE_ERROR, kInWriteProtectMode},
    {9, DATA_ENTRY_ERROR, kInvalidSensorNumber},
    {16, MODE_ERROR, kAccessRestricted},
    {32, MODE_ERROR, kBusy},
};
// The qualified name only compiles if an included header has already declared the member, so a new
// command needs a declaration there as well as a definition here. The tables it names must stand
// above it.
const Command item::read_2_wire_ohms_lead_correction{136, OPERATION_READ, kReadTwoWireOffsetT, kSensorReadRC};
const Command item::write_2_wire_ohms_lead_correction{137, OPERATION_WRITE, kWriteTwoWireOffsetT,
                                                      kWriteTwoWireOffsetRC};

// Command 139: how many sensors the device takes.
constexpr DataItem kMaxSensorsReply[] = {Var("response_code"), Var("device_status"), Var("max_sensors")};
// The empty braces are the request: nothing is sent. With no sensor to choose there is a single
// transaction, numbered 0, and kReadRC suffices.
constexpr Transaction kReadMaxSensorsT[] = {{0, {}, kMaxSensorsReply}};
const Command item::read_max_number_device_sensors{139, OPERATION_READ, kReadMaxSensorsT, kReadRC};

// Commands 140 and 141: sensor type and connection.
constexpr DataItem kSensorConfig1Request[] = {Const(0), Var("sensor_1_type"), Var("sensor_1_connection")};
// Type comes before connection in the requests and in the replies. The order is the layout of the
// data, so it cannot be changed on one side alone.
constexpr DataItem kSensorConfig2Request[] = {Const(1), Var("sensor_2_type"), Var("sensor_2_connection")};
constexpr DataItem kSensorConfig1Reply[] = {
    Var("response_code"), Var("device_status"), Const(0), Var("sensor_1_type"), Var("sensor_1_connection")};
constexpr DataItem kSensorConfig2Reply[] = {
    Var("response_code"), Var("device_status"), Const(1), Var("sensor_2_type"), Var("sensor_2_connection")};
// The read sends only the selector, while the write below sends selector, type and connection.
// Both expect the same five reply items.
constexpr Transaction kReadSensorConfigT[] = {{0, kSensor1Selector, kSensorConfig1Reply},
                                              {1, kSensor2Selector, kSensorConfig2Reply}};
constexpr Transaction kWriteSensorConfigT[] = {{0, kSensorConfig1Request, kSensorConfig1Reply},
                                               {1, kSensorConfig2Request, kSensorConfig2Reply}};
// Code 8 is a DATA_ENTRY_WARNING, the only warning in these lists; the other nonzero codes are
// errors. Numbers from 8 to 15 depend on the command: 11 here refuses setting a sensor to not
// used, but in kWriteMeterRC it means a bad decimal point option. Look a code up in the list of
// its own command.
constexpr ResponseCode kWriteSensorConfigRC[] = {
    {0, SUCCESS, kNoSpecificError},
    {5, MISC_ERROR, kTooFewDataBytes},
    {7, MODE_ERROR, kInWriteProtectMode},
    {8, DATA_ENTRY_WARNING, kUnitSetToNewSensorLimits},
    {9, DATA_ENTRY_ERROR, kInvalidSensorNumber},
    {11, DATA_ENTRY_ERROR, kCannotChangeSensorToNotUsed},
    {12, DATA_ENTRY_ERROR, kInvalidSensorConnectionCode},
    {13, MODE_ERROR, kDriftAlertOrHotBackupEnabled},
    {16, MODE_ERROR, kAccessRestricted},
    {32, MODE_ERROR, kBusy},
};
const Command item::read_static_data_configuration{140, OPERATION_READ, kReadSensorConfigT, kSensorReadRC};
const Command item::write_static_data_configuration{141, OPERATION_WRITE, kWriteSensorConfigT, kWriteSensorConfigRC};

// Commands 142 to 146: sensor trim. The trim read names the sensor's trim unit in its request and
// answers with the unit in trim_unit_local, the same variable for both sensors.
constexpr DataItem kTrimRead1Request[] = {Const(0), Var("sensor_1_upper_lower_trim_units")};
// The unit sent comes from the sensor's own units variable. The reply to this read does not carry
// that variable; the replies to 143, 144 and 146 do.
constexpr DataItem kTrimRead2Request[] = {Const(1), Var("sensor_2_upper_lower_trim_units")};
// Gathers what the other trim commands handle singly: 145 writes the calibration mode, 143 the
// upper point and 144 the lower point. The two limits appear in no request, so they are only ever
// read.
constexpr DataItem kTrimRead1Reply[] = {
    Var("response_code"),
    Var("device_status"),
    Const(0),
    Var("trim_unit_local"),
    Var("sensor_1_calibration_mode"),
    Var("sensor_1_upper_trim_point_limit"),
    Var("sensor_1_lower_trim_point_limit"),
    Var("sensor_1_upper_trim_point_value"),
    Var("sensor_1_lower_trim_point_value"),
};
// Same layout as for sensor 1. Because trim_unit_local is shared, it cannot tell which sensor its
// unit belongs to; the per-sensor units variables can.
constexpr DataItem kTrimRead2Reply[] = {
    Var("response_code"),
    Var("device_status"),
    Const(1),
    Var("trim_unit_local"),
    Var("sensor_2_calibration_mode"),
    Var("sensor_2_upper_trim_point_limit"),
    Var("sensor_2_lower_trim_point_limit"),
    Var("sensor_2_upper_trim_point_value"),
    Var("sensor_2_lower_trim_point_value"),
};
// Does not use the bare selectors as the other sensor reads do, since each request also has to
// name a unit.
constexpr Transaction kReadTrimT[] = {{0, kTrimRead1Request, kTrimRead1Reply}, {1, kTrimRead2Request, kTrimRead2Reply}};
// Equals kSensorReadRC plus code 12, which is possible here because the request contains a unit
// code.
constexpr ResponseCode kReadTrimRC[] = {
    {0, SUCCESS, kNoSpecificError},
    {5, MISC_ERROR, kTooFewDataBytes},
    {9, DATA_ENTRY_ERROR, kInvalidSensorNumber},
    {12, DATA_ENTRY_ERROR, kInvalidTrimPointUnitCode},
    {16, MODE_ERROR, kAccessRestricted},
    {32, MODE_ERROR, kBusy},
};

// The unit goes in front of the value it applies to. Upper and lower trim points share one units
// variable per sensor, so changing it affects the requests of 142, 143 and 144.
constexpr DataItem kTrimUpper1Request[] = {
    Const(0), Var("sensor_1_upper_lower_trim_units"), Var("sensor_1_upper_trim_point_value")};
constexpr DataItem kTrimUpper2Request[] = {
    Const(1), Var("sensor_2_upper_lower_trim_units"), Var("sensor_2_upper_trim_point_value")};
// Echoes the unit in the sensor's own variable, not in trim_unit_local as the trim read does.
constexpr DataItem kTrimUpper1Reply[] = {Var("response_code"), Var("device_status"), Const(0),
                                         Var("sensor_1_upper_lower_trim_units"),
                                         Var("sensor_1_upper_trim_point_value")};
constexpr DataItem kTrimUpper2Reply[] = {Var("response_code"), Var("device_status"), Const(1),
                                         Var("sensor_2_upper_lower_trim_units"),
                                         Var("sensor_2_upper_trim_point_value")};
// Transaction 0 sends 0, the unit and the upper point of sensor 1; transaction 1 sends 1 and the
// same pair for sensor 2. Each expects its own items back behind the status.
constexpr Transaction kTrimUpperT[] = {{0, kTrimUpper1Request, kTrimUpper1Reply},
                                       {1, kTrimUpper2Request, kTrimUpper2Reply}};

// Laid out exactly like the upper trim request. Nothing in the data tells upper from lower; only
// the command number, 143 or 144, does.
constexpr DataItem kTrimLower1Request[] = {
    Const(0), Var("sensor_1_upper_lower_trim_units"), Var("sensor_1_lower_trim_point_value")};
constexpr DataItem kTrimLower2Request[] = {
    Const(1), Var("sensor_2_upper_lower_trim_units"), Var("sensor_2_lower_trim_point_value")};
constexpr DataItem kTrimLower1Reply[] = {Var("response_code"), Var("device_status"), Const(0),
                                         Var("sensor_1_upper_lower_trim_units"),
                                         Var("sensor_1_lower_trim_point_value")};
constexpr DataItem kTrimLower2Reply[] = {Var("response_code"), Var("device_status"), Const(1),
                                         Var("sensor_2_upper_lower_trim_units"),
                                         Var("sensor_2_lower_trim_point_value")};
// The two trim points are written by separate commands, so setting both for one sensor takes one
// request of 143 and one of 144.
constexpr Transaction kTrimLowerT[] = {{0, kTrimLower1Request, kTrimLower1Reply},
                                       {1, kTrimLower2Request, kTrimLower2Reply}};

// Writes the variable that the trim read 142 reports as the fourth item behind the status pair's
// first two, that is, right after trim_unit_local.
constexpr DataItem kCalibrationMode1Request[] = {Const(0), Var("sensor_1_calibration_mode")};
constexpr DataItem kCalibrationMode2Request[] = {Const(1), Var("sensor_2_calibration_mode")};
constexpr DataItem kCalibrationMode1Reply[] = {
    Var("response_code"), Var("device_status"), Const(0), Var("sensor_1_calibration_mode")};
constexpr DataItem kCalibrationMode2Reply[] = {
    Var("response_code"), Var("device_status"), Const(1), Var("sensor_2_calibration_mode")};
constexpr Transaction kCalibrationModeT[] = {{0, kCalibrationMode1Request, kCalibrationMode1Reply},
                                             {1, kCalibrationMode2Request, kCalibrationMode2Reply}};
// Code 12 means an invalid calibration mode here, but an invalid unit code in kReadTrimRC and
// kUserTrimRC, so this list cannot be folded into either.
constexpr ResponseCode kCalibrationModeRC[] = {
    {0, SUCCESS, kNoSpecificError},
    {5, MISC_ERROR, kTooFewDataBytes},
    {7, MODE_ERROR, kInWriteProtectMode},
    {9, DATA_ENTRY_ERROR, kInvalidSensorNumber},
    {12, DATA_ENTRY_ERROR, kInvalidCalibrationMode},
    {16, MODE_ERROR, kAccessRestricted},
    {32, MODE_ERROR, kBusy},
};

// Returns the units variable that the requests of 142, 143 and 144 send, which makes command 146
// the plain way to fill it from the device.
constexpr DataItem kTrimUnits1Reply[] = {
    Var("response_code"), Var("device_status"), Const(0), Var("sensor_1_upper_lower_trim_units")};
constexpr DataItem kTrimUnits2Reply[] = {
    Var("response_code"), Var("device_status"), Const(1), Var("sensor_2_upper_lower_trim_units")};
constexpr Transaction kReadTrimUnitsT[] = {{0, kSensor1Selector, kTrimUnits1Reply},
                                           {1, kSensor2Selector, kTrimUnits2Reply}};
const Command item::read_static_data_trim{142, OPERATION_READ, kReadTrimT, kReadTrimRC};
const Command item::write_user_trim_upper{143, OPERATION_WRITE, kTrimUpperT, kUserTrimRC};
const Command item::write_user_trim_lower{144, OPERATION_WRITE, kTrimLowerT, kUserTrimRC};
// Marked OPERATION_COMMAND although its request carries a value like a write. Code that selects
// commands by OPERATION_WRITE will pass over it.
const Command item::write_calibration_mode{145, OPERATION_COMMAND, kCalibrationModeT, kCalibrationModeRC};
const Command item::read_trim_units{146, OPERATION_READ, kReadTrimUnitsT, kSensorReadRC};

// Commands 150 to 153: the A/D filter and the local display.
constexpr DataItem kAdConversionRequest[] = {Var("a_to_d_conversion_info")};
// Serves both the read and the write; the setting belongs to the device, so there is no sensor
// number in it.
constexpr DataItem kAdConversionReply[] = {Var("response_code"), Var("device_status"), Var("a_to_d_conversion_info")};
constexpr Transaction kReadAdConversionT[] = {{0, {}, kAdConversionReply}};
constexpr Transaction kWriteAdConversionT[] = {{0, kAdConversionRequest, kAdConversionReply}};
// Has the same numbers and texts as kModeWriteRC, but code 2 is a DATA_ENTRY_ERROR here and a
// MISC_ERROR there. Sharing one list would change the type reported for one of the commands.
constexpr ResponseCode kWriteAdConversionRC[] = {
    {0, SUCCESS, kNoSpecificError},
    {2, DATA_ENTRY_ERROR, kInvalidSelection},
    {5, MISC_ERROR, kTooFewDataBytes},
    {7, MODE_ERROR, kInWriteProtectMode},
    {16, MODE_ERROR, kAccessRestricted},
    {32, MODE_ERROR, kBusy},
};

constexpr DataItem kMeterRequest[] = {
    Var("meter_option_n"), Var("meter_decimal_point"), Var("meter_bar_graph"), Var("meter_option_2")};
// Longer than the write's reply by two items, meter_display_type and password_protection_state.
// Command 153 does not send them; the password state is written by command 211.
constexpr DataItem kReadMeterReply[] = {
    Var("response_code"),   Var("device_status"),  Var("meter_option_n"),     Var("meter_decimal_point"),
    Var("meter_bar_graph"), Var("meter_option_2"), Var("meter_display_type"), Var("password_protection_state"),
};
// Echoes just the four items of the request. The read's reply list would not fit, as it expects
// two more items at the end.
constexpr DataItem kWriteMeterReply[] = {Var("response_code"),       Var("device_status"),
                                         Var("meter_option_n"),      Var("meter_decimal_point"),
                                         Var("meter_bar_graph"),     Var("meter_option_2")};
constexpr Transaction kReadMeterT[] = {{0, {}, kReadMeterReply}};
constexpr Transaction kWriteMeterT[] = {{0, kMeterRequest, kWriteMeterReply}};
// Codes 11, 12 and 13 tell which kind of setting was refused: decimal point, bar graph or display
// code.
constexpr ResponseCode kWriteMeterRC[] = {
    {0, SUCCESS, kNoSpecificError},
    {5, MISC_ERROR, kTooFewDataBytes},
    {7, MODE_ERROR, kInWriteProtectMode},
    {11, DATA_ENTRY_ERROR, kInvalidDecimalPointOption},
    {12, DATA_ENTRY_ERROR, kInvalidBarGraphOption},
    {13, DATA_ENTRY_ERROR, kInvalidMeterDisplayCode},
    {16, MODE_ERROR, kAccessRestricted},
    {32, MODE_ERROR, kBusy},
};
const Command item::read_a_to_d_conversion_info{150, OPERATION_READ, kReadAdConversionT, kReadRC};
const Command item::write_a_to_d_conversion_info{151, OPERATION_WRITE, kWriteAdConversionT, kWriteAdConversionRC};
const Command item::read_meter_configuration{152, OPERATION_READ, kReadMeterT, kReadRC};
const Command item::write_meter_configuration{153, OPERATION_WRITE, kWriteMeterT, kWriteMeterRC};

// Commands 155, 160, 161 and 189: alarm and saturation levels, and the non-PV alarm suspension.
// The level codes run high alarm, high saturation, low alarm, low saturation.
constexpr DataItem kAlarmLevelsRequest[] = {Var("high_alarm_level"), Var("low_alarm_level_n"),
                                            Var("high_saturation_level"), Var("low_saturation_level")};
// The data runs high alarm, low alarm, high saturation, low saturation, which is not the order of
// the error codes.
constexpr DataItem kAlarmLevelsReply[] = {Var("response_code"),         Var("device_status"),
                                          Var("high_alarm_level"),      Var("low_alarm_level_n"),
                                          Var("high_saturation_level"), Var("low_saturation_level")};
constexpr Transaction kWriteAlarmLevelsT[] = {{0, kAlarmLevelsRequest, kAlarmLevelsReply}};
constexpr Transaction kReadAlarmLevelsT[] = {{0, {}, kAlarmLevelsReply}};
// Do not derive the code from an item's position. The second item sent, the low alarm level, is
// refused with 12, and the third, the high saturation level, with 11.
constexpr ResponseCode kWriteAlarmLevelsRC[] = {
    {0, SUCCESS, kNoSpecificError},
    {5, MISC_ERROR, kTooFewDataBytes},
    {7, MODE_ERROR, kInWriteProtectMode},
    {10, DATA_ENTRY_ERROR, kInvalidHighAlarmValue},
    {11, DATA_ENTRY_ERROR, kInvalidHighSaturationValue},
    {12, DATA_ENTRY_ERROR, kInvalidLowAlarmValue},
    {13, DATA_ENTRY_ERROR, kInvalidLowSaturationValue},
    {16, MODE_ERROR, kAccessRestricted},
    {32, MODE_ERROR, kBusy},
};

constexpr DataItem kSuspendRequest[] = {Var("suspend_non_pv_alarm_mode")};
// Answers both 160 and 161, so a write returns the mode in the same variable that the read fills.
constexpr DataItem kSuspendReply[] = {Var("response_code"), Var("device_status"), Var("suspend_non_pv_alarm_mode")};
constexpr Transaction kReadSuspendT[] = {{0, {}, kSuspendReply}};
constexpr Transaction kWriteSuspendT[] = {{0, kSuspendRequest, kSuspendReply}};
// The matching read is 189, not a neighbouring number; the two share kAlarmLevelsReply.
const Command item::write_alarm_levels{155, OPERATION_WRITE, kWriteAlarmLevelsT, kWriteAlarmLevelsRC};
const Command item::read_suspend_non_pv_alarm_mode{160, OPERATION_READ, kReadSuspendT, kReadRC};
const Command item::write_suspend_non_pv_alarm_mode{161, OPERATION_WRITE, kWriteSuspendT, kModeWriteRC};
const Command item::read_alarm_levels{189, OPERATION_READ, kReadAlarmLevelsT, kReadRC};

// Commands 174 and 175: the coefficients R0, A, B and C of a sensor, always in that order.
constexpr DataItem kCoeff1Request[] = {
    Const(0),
    Var("sensor_1_special_snsr_coeff_r0"),
    Var("sensor_1_special_snsr_coeff_a"),
    Var("sensor_1_special_snsr_coeff_b"),
    Var("sensor_1_special_snsr_coeff_c"),
};
// All four coefficients travel together, so changing a single one still means sending the other
// three, which should hold the sensor's current values first.
constexpr DataItem kCoeff2Request[] = {
    Const(1),
    Var("sensor_2_special_snsr_coeff_r0"),
    Var("sensor_2_special_snsr_coeff_a"),
    Var("sensor_2_special_snsr_coeff_b"),
    Var("sensor_2_special_snsr_coeff_c"),
};
constexpr DataItem kCoeff1Reply[] = {
    Var("response_code"),
    Var("device_status"),
    Const(0),
    Var("sensor_1_special_snsr_coeff_r0"),
    Var("sensor_1_special_snsr_coeff_a"),
    Var("sensor_1_special_snsr_coeff_b"),
    Var("sensor_1_special_snsr_coeff_c"),
};
constexpr DataItem kCoeff2Reply[] = {
    Var("response_code"),
    Var("device_status"),
    Const(1),
    Var("sensor_2_special_snsr_coeff_r0"),
    Var("sensor_2_special_snsr_coeff_a"),
    Var("sensor_2_special_snsr_coeff_b"),
    Var("sensor_2_special_snsr_coeff_c"),
};
// The read for sensor 1 sends one item, 0, and expects seven: the status pair, 0, and the four
// coefficients.
constexpr Transaction kReadCoeffT[] = {{0, kSensor1Selector, kCoeff1Reply}, {1, kSensor2Selector, kCoeff2Reply}};
constexpr Transaction kWriteCoeffT[] = {{0, kCoeff1Request, kCoeff1Reply}, {1, kCoeff2Request, kCoeff2Reply}};
// Matches kWriteTwoWireOffsetRC except that it has a "too high" code 3 and no "too low" code 4, so
// the two lists are not interchangeable.
constexpr ResponseCode kWriteCoeffRC[] = {
    {0, SUCCESS, kNoSpecificError},
    {3, DATA_ENTRY_ERROR, kValueTooHigh},
    {5, MISC_ERROR, kTooFewDataBytes},
    {7, MODE_ERROR, kInWriteProtectMode},
    {9, DATA_ENTRY_ERROR, kInvalidSensorNumber},
    {16, MODE_ERROR, kAccessRestricted},
    {32, MODE_ERROR, kBusy},
};
const Command item::read_special_sensor_coeff{174, OPERATION_READ, kReadCoeffT, kSensorReadRC};
const Command item::write_special_sensor_coeff{175, OPERATION_WRITE, kWriteCoeffT, kWriteCoeffRC};

// Commands 176 to 188: operating modes. The mode read 186 sends the constant 1 and gets the mode
// and its threshold; the threshold write 188 sends the constant 1 behind the threshold.
constexpr DataItem kHoldoffRequest[] = {Var("open_sensor_holdoff_mode")};
// Holdoff and calibrator mode follow one pattern: an empty read request, a write request with just
// the mode, and one reply list for both directions.
constexpr DataItem kHoldoffReply[] = {Var("response_code"), Var("device_status"), Var("open_sensor_holdoff_mode")};
constexpr Transaction kReadHoldoffT[] = {{0, {}, kHoldoffReply}};
constexpr Transaction kWriteHoldoffT[] = {{0, kHoldoffRequest, kHoldoffReply}};

constexpr DataItem kCalibratorRequest[] = {Var("calibrator_mode")};
constexpr DataItem kCalibratorReply[] = {Var("response_code"), Var("device_status"), Var("calibrator_mode")};
constexpr Transaction kReadCalibratorT[] = {{0, {}, kCalibratorReply}};
constexpr Transaction kWriteCalibratorT[] = {{0, kCalibratorRequest, kCalibratorReply}};

// A fixed item that the read 186 has to send. It is not a sensor selector: the transaction is
// numbered 0, and the reply does not repeat the constant.
constexpr DataItem kOne[] = {Const(1)};
constexpr DataItem kReadOutputResponseReply[] = {Var("response_code"), Var("device_status"),
                                                 Var("output_response_mode"), Var("output_response_threshold")};
constexpr Transaction kReadOutputResponseT[] = {{0, kOne, kReadOutputResponseReply}};
constexpr DataItem kOutputResponseModeRequest[] = {Var("output_response_mode")};
// Holds the mode alone. The threshold comes back from the read 186 or from its own write 188, so
// the read's reply list cannot be reused here.
constexpr DataItem kOutputResponseModeReply[] = {Var("response_code"), Var("device_status"),
                                                 Var("output_response_mode")};
constexpr Transaction kWriteOutputResponseModeT[] = {{0, kOutputResponseModeRequest, kOutputResponseModeReply}};
// The constant stands last here, unlike the sensor number of the per-sensor commands, which stands
// first. The reply returns the threshold without it.
constexpr DataItem kThresholdRequest[] = {Var("output_response_threshold"), Const(1)};
constexpr DataItem kThresholdReply[] = {Var("response_code"), Var("device_status"), Var("output_response_threshold")};
constexpr Transaction kWriteThresholdT[] = {{0, kThresholdRequest, kThresholdReply}};
// Adds the range codes 3 and 4 to the usual write codes, as the threshold is a value with limits.
// There is no code 9 because no sensor is addressed.
constexpr ResponseCode kWriteThresholdRC[] = {
    {0, SUCCESS, kNoSpecificError},
    {3, DATA_ENTRY_ERROR, kValueTooHigh},
    {4, DATA_ENTRY_ERROR, kValueTooLow},
    {5, MISC_ERROR, kTooFewDataBytes},
    {7, MODE_ERROR, kInWriteProtectMode},
    {16, MODE_ERROR, kAccessRestricted},
    {32, MODE_ERROR, kBusy},
};
const Command item::read_open_sensor_holdoff_mode{176, OPERATION_READ, kReadHoldoffT, kReadRC};
const Command item::write_open_sensor_holdoff_mode{177, OPERATION_WRITE, kWriteHoldoffT, kModeWriteRC};
const Command item::read_calibrator_mode{180, OPERATION_READ, kReadCalibratorT, kReadRC};
const Command item::write_calibrator_mode{181, OPERATION_WRITE, kWriteCalibratorT, kModeWriteRC};
// Uses kReadRC even though the request has an item in it, so codes 5 and 9 are not described for
// this command.
const Command item::read_output_response_mode{186, OPERATION_READ, kReadOutputResponseT, kReadRC};
const Command item::write_output_response_mode{187, OPERATION_WRITE, kWriteOutputResponseModeT, kModeWriteRC};
const Command item::write_output_response_threshold{188, OPERATION_WRITE, kWriteThresholdT, kWriteThresholdRC};

// Commands 178, 179, 195 and 211: the status log, write protection and the local display's
// password. Write protection travels behind three zero bytes both ways, and its code 16 is the
// LOI lock-out, with "Access restricted" under 11.
constexpr DataItem kLoggedStatusReply[] = {
    Var("response_code"),   Var("device_status"),   Var("logged_status_0"), Var("logged_status_1"),
    Var("logged_status_2"), Var("logged_status_3"), Var("logged_status_4"),
};
// One request with no data returns all five status items, logged_status_0 to logged_status_4, in
// rising order.
constexpr Transaction kReadLoggedStatusT[] = {{0, {}, kLoggedStatusReply}};

// A reply with no data of its own: the response code alone tells whether the clearing was
// accepted.
constexpr DataItem kStatusReply[] = {Var("response_code"), Var("device_status")};
constexpr Transaction kClearLoggedStatusT[] = {{0, {}, kStatusReply}};
// There is no code 5, since a request without data cannot be too short. Code 7 is listed, so write
// protection can refuse the clearing although no value is written.
constexpr ResponseCode kClearLoggedStatusRC[] = {
    {0, SUCCESS, kNoSpecificError},
    {7, MODE_ERROR, kInWriteProtectMode},
    {16, MODE_ERROR, kAccessRestricted},
    {32, MODE_ERROR, kBusy},
};

// The first zero is filler and not a sensor number, even though it equals the transaction number.
// write_protect is the fourth item of the request and, behind the status pair, the sixth of the
// reply.
constexpr DataItem kSecurityRequest[] = {Const(0), Const(0), Const(0), Var("write_protect")};
constexpr DataItem kSecurityReply[] = {Var("response_code"), Var("device_status"), Const(0), Const(0), Const(0),
                                       Var("write_protect")};
constexpr Transaction kSecurityT[] = {{0, kSecurityRequest, kSecurityReply}};
// Needs its own list because 16 has another meaning here: the text for 16 in the other lists would
// be wrong for this command. Codes 5 and 7 are not listed.
constexpr ResponseCode kSecurityRC[] = {
    {0, SUCCESS, kNoSpecificError},
    {2, DATA_ENTRY_ERROR, kInvalidSelection},
    {11, MODE_ERROR, kAccessRestricted},
    {16, MODE_ERROR, kCannotModifyWriteProtect},
    {32, MODE_ERROR, kBusy},
};

// The state goes first and the password second, and the reply keeps that order. The state is the
// same variable that the display read 152 returns as its last item.
constexpr DataItem kPasswordRequest[] = {Var("password_protection_state"), Var("password_protection")};
constexpr DataItem kPasswordReply[] = {Var("response_code"), Var("device_status"), Var("password_protection_state"),
                                       Var("password_protection")};
constexpr Transaction kPasswordT[] = {{0, kPasswordRequest, kPasswordReply}};
// Code 65 is the only one above 32 in these lists, so code that handles response codes must not
// take 32 as the highest.
constexpr ResponseCode kPasswordRC[] = {
    {0, SUCCESS, kNoSpecificError},
    {2, DATA_ENTRY_ERROR, kInvalidSelection},
    {5, MISC_ERROR, kTooFewDataBytes},
    {7, MODE_ERROR, kInWriteProtectMode},
    {16, MODE_ERROR, kAccessRestricted},
    {32, MODE_ERROR, kBusy},
    {65, MODE_ERROR, kInvalidPassword},
};
const Command item::read_logged_status{178, OPERATION_READ, kReadLoggedStatusT, kReadRC};
// Like 145 this is an OPERATION_COMMAND, but it sends no data at all and gets only the status pair
// back.
const Command item::clear_logged_status{179, OPERATION_COMMAND, kClearLoggedStatusT, kClearLoggedStatusRC};
const Command item::write_transmitter_security_mode{195, OPERATION_WRITE, kSecurityT, kSecurityRC};
const Command item::write_loi_password{211, OPERATION_WRITE, kPasswordT, kPasswordRC};

}  // namespace items::cmds
