#include "items/variables/code_tables/code_tables.h"
#include "items/variables/code_tables/table.h"

namespace items::vars {

namespace {

constexpr auto kTransferFunctionCode = CodeTable(1, 0, {kNotUsed250});
constexpr auto kAlarmSelectionCode = CodeTable(1, 0, {kNotUsed250});
constexpr auto kWriteProtectCode = CodeTable(1, 0, {kNotUsed250});
constexpr auto kBurstModeControlCode = CodeTable(1, 0, {kNotUsed250});
constexpr auto kPhysicalSignalingCodes = CodeTable(1, 0, {kNotUsed250});
constexpr auto kFlagAssignment = CodeTable(1, 0, {kNotUsed250});
constexpr auto kOperatingModeCode = CodeTable(1, 0, {kNotUsed250});
constexpr auto kAnalogOutputNumbersCode = CodeTable(1, 0, {kNotUsed250});
constexpr auto kLoopCurrentModeCodes = CodeTable(1, 0, {kNotUsed250});
constexpr auto kExtendedDeviceStatusCodes = CodeTable(1, 0, {kNotUsed250});
constexpr auto kWriteDeviceVariableCodes = CodeTable(1, 0, {kNotUsed250});
constexpr auto kDeviceVariableFamilyCodes = CodeTable(1, 0, {kNotUsed250});
constexpr auto kDeviceVariableClassificationCodes = CodeTable(1, 0, {kNotUsed250});
constexpr auto kTrimPointCodes = CodeTable(1, 0, {kNotUsed250});
constexpr auto kCaptureModeCodes = CodeTable(1, 0, {kNotUsed250});
constexpr auto kPhysicalLayerTypeCodes = CodeTable(1, 0, {kNotUsed250});
constexpr auto kLockDeviceStatusCodes = CodeTable(1, 0, {kNotUsed250});
constexpr auto kAnalogChannelFlags = CodeTable(1, 0, {kNotUsed250});
constexpr auto kProcessDataStatus = CodeTable(1, 0, {kNotUsed250});
constexpr auto kLimitStatus = CodeTable(1, 0, {kNotUsed250});
constexpr auto kDeviceFamilyStatus = CodeTable(1, 0, {kNotUsed250});
constexpr auto kStandardizedStatus0Codes = CodeTable(1, 0, {kNotUsed250});

}  // namespace

Var VarAttrs_transfer_function_code(Kernel* k, Model* m, Var& obj) { return Build(kTransferFunctionCode, k, m, obj); }
Var VarAttrs_alarm_selection_code(Kernel* k, Model* m, Var& obj) { return Build(kAlarmSelectionCode, k, m, obj); }
Var VarAttrs_write_protect_code(Kernel* k, Model* m, Var& obj) { return Build(kWriteProtectCode, k, m, obj); }
Var VarAttrs_burst_mode_control_code(Kernel* k, Model* m, Var& obj) { return Build(kBurstModeControlCode, k, m, obj); }
Var VarAttrs_physical_signaling_codes(Kernel* k, Model* m, Var& obj) { return Build(kPhysicalSignalingCodes, k, m, obj); }
Var VarAttrs_flag_assignment(Kernel* k, Model* m, Var& obj) { return Build(kFlagAssignment, k, m, obj); }
Var VarAttrs_operating_mode_code(Kernel* k, Model* m, Var& obj) { return Build(kOperatingModeCode, k, m, obj); }
Var VarAttrs_analog_output_numbers_code(Kernel* k, Model* m, Var& obj) { return Build(kAnalogOutputNumbersCode, k, m, obj); }
Var VarAttrs_loop_current_mode_codes(Kernel* k, Model* m, Var& obj) { return Build(kLoopCurrentModeCodes, k, m, obj); }
Var VarAttrs_extended_device_status_codes(Kernel* k, Model* m, Var& obj) { return Build(kExtendedDeviceStatusCodes, k, m, obj); }
Var VarAttrs_write_device_variable_codes(Kernel* k, Model* m, Var& obj) { return Build(kWriteDeviceVariableCodes, k, m, obj); }
Var VarAttrs_device_variable_family_codes(Kernel* k, Model* m, Var& obj) { return Build(kDeviceVariableFamilyCodes, k, m, obj); }
Var VarAttrs_device_variable_classification_codes(Kernel* k, Model* m, Var& obj) { return Build(kDeviceVariableClassificationCodes, k, m, obj); }
Var VarAttrs_trim_point_codes(Kernel* k, Model* m, Var& obj) { return Build(kTrimPointCodes, k, m, obj); }
Var VarAttrs_capture_mode_codes(Kernel* k, Model* m, Var& obj) { return Build(kCaptureModeCodes, k, m, obj); }
Var VarAttrs_physical_layer_type_codes(Kernel* k, Model* m, Var& obj) { return Build(kPhysicalLayerTypeCodes, k, m, obj); }
Var VarAttrs_lock_device_status_codes(Kernel* k, Model* m, Var& obj) { return Build(kLockDeviceStatusCodes, k, m, obj); }
Var VarAttrs_analog_channel_flags(Kernel* k, Model* m, Var& obj) { return Build(kAnalogChannelFlags, k, m, obj); }
Var VarAttrs_process_data_status(Kernel* k, Model* m, Var& obj) { return Build(kProcessDataStatus, k, m, obj); }
Var VarAttrs_limit_status(Kernel* k, Model* m, Var& obj) { return Build(kLimitStatus, k, m, obj); }
Var VarAttrs_device_family_status(Kernel* k, Model* m, Var& obj) { return Build(kDeviceFamilyStatus, k, m, obj); }
Var VarAttrs_standardized_status_0_codes(Kernel* k, Model* m, Var& obj) { return Build(kStandardizedStatus0Codes, k, m, obj); }

}  // namespace items::vars
