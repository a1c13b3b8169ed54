#include "items/menus/menus.h"

namespace items::menus {

namespace {

constexpr MenuOp kCalculatedOutputItems[] = {
    Submenu("differential_k7q"),
    Submenu("first_good_k7q"),
    Submenu("average_k7q"),
};
constexpr Menu kCalculatedOutputK7q = Fixed("|en|Calculated Output", kCalculatedOutputItems);

constexpr MenuOp kDifferentialItems[] = {
    Variable("differential_digital_value", DISPLAY_VALUE | READ_ONLY),
    Variable("differential_digital_units", DISPLAY_VALUE),
    Variable("differential_damping_value", DISPLAY_VALUE),
};
constexpr Menu kDifferentialK7q = Fixed("|en|Differential Temperature", kDifferentialItems);

constexpr MenuOp kFirstGoodItems[] = {
    Variable("first_good_digital_value", DISPLAY_VALUE | READ_ONLY),
    Variable("first_good_digital_units", DISPLAY_VALUE),
    Variable("first_good_damping_value", DISPLAY_VALUE),
};
constexpr Menu kFirstGoodK7q = Fixed("|en|First Good Temperature", kFirstGoodItems);

constexpr MenuOp kAverageItems[] = {
    Variable("average_digital_value", DISPLAY_VALUE | READ_ONLY),
    Variable("average_digital_units", DISPLAY_VALUE),
    Variable("average_damping_value", DISPLAY_VALUE),
};
constexpr Menu kAverageK7q = Fixed("|en|Average Temperature", kAverageItems);

constexpr MenuOp kDiagnosticsManualItems[] = {
    Submenu("hot_backup_k7q"),
    Submenu("sensor_drift_k7q"),
    Submenu("sensor_process_diagnostics_k7q"),
};
constexpr Menu kDiagnosticsManualK7q = Fixed("|en|Diagnostics", kDiagnosticsManualItems);

constexpr MenuOp kHotBackupItems[] = {
    Variable("suspend_non_pv_alarm_mode", DISPLAY_VALUE | READ_ONLY),
    Variable("primary_variable_code", DISPLAY_VALUE | READ_ONLY),
    Method("METHOD_configure_hot_backup_new"),
    Method("METHOD_reset_hot_backup"),
};
constexpr Menu kHotBackupK7q = Fixed("|en|Hot Backup", kHotBackupItems);

constexpr MenuOp kSensorDriftItems[] = {
    Variable("drift_alert_option_code", DISPLAY_VALUE | READ_ONLY),
    Variable("drift_limit", DISPLAY_VALUE),
    Variable("drift_damping_value", DISPLAY_VALUE),
    Variable("drift_limit_units", DISPLAY_VALUE),
    Method("sensor_drift_alert"),
};
constexpr Menu kSensorDriftK7q = Fixed("|en|Sensor Drift Alert", kSensorDriftItems);

constexpr MenuOp kSensorProcessDiagnosticsItems[] = {
    Variable("tc_resistance_mode_code_1", DISPLAY_VALUE | READ_ONLY),
    Variable("tc_resistance_mode_code_2", DISPLAY_VALUE | READ_ONLY),
    Variable("min_max_tracking_mode", DISPLAY_VALUE | READ_ONLY),
    Method("METHOD_configure_thermocouple"),
    Method("METHOD_configure_min_max"),
};
constexpr Menu kSensorProcessDiagnosticsK7q =
    Fixed("|en|Sensor and Process Diagnostics", kSensorProcessDiagnosticsItems);

// The indexed value and span follow the device variable mapped to the PV at each request.
constexpr MenuOp kAnalogOutputItems[] = {
    Variable("loopCurrent", DISPLAY_VALUE | READ_ONLY),
    Variable("percentRange", DISPLAY_VALUE | READ_ONLY),
    Variable("primary_variable_code", DISPLAY_VALUE | READ_ONLY),
    Indexed("deviceVariables", "primary_variable_code", "DIGITAL_VALUE", SourcePos{kMenusSource, 637, 48},
            DISPLAY_VALUE | READ_ONLY),
    Submenu("primary_variable_config_k7q"),
    Submenu("alarm_k7q"),
};
constexpr Menu kAnalogOutputK7q = Fixed("|en|Analog Output", kAnalogOutputItems);

constexpr MenuOp kPrimaryVariableConfigItems[] = {
    Variable("primary_variable_code", DISPLAY_VALUE | READ_ONLY),
    Variable("upperRange_value", DISPLAY_VALUE),
    Variable("lowerRange_value", DISPLAY_VALUE),
    Indexed("deviceVariables", "primary_variable_code", "MINIMUM_SPAN", SourcePos{kMenusSource, 651, 48},
            DISPLAY_VALUE | READ_ONLY),
};
constexpr Menu kPrimaryVariableConfigK7q = Fixed("PV Configuration", kPrimaryVariableConfigItems);

constexpr MenuOp kAlarmItems[] = {
    Variable("loop_alarm_code", DISPLAY_VALUE | READ_ONLY),
    Variable("high_alarm_level", DISPLAY_VALUE | READ_ONLY),
    Variable("high_saturation_level", DISPLAY_VALUE | READ_ONLY),
    Variable("low_saturation_level", DISPLAY_VALUE | READ_ONLY),
    Variable("low_alarm_level_n", DISPLAY_VALUE | READ_ONLY),
    Method("configure_alarm_and_saturation_method"),
};
constexpr Menu kAlarmK7q = Fixed("Alarm/Sat Levels", kAlarmItems);

// The bar graph can be changed only on a local operator interface (display type 1).
constexpr CondNode kLoi[] = {Is("meter_display_type", Cmp::EQ, 1)};
constexpr MenuOp kLoiBarGraph[] = {Variable("meter_bar_graph", DISPLAY_VALUE)};
constexpr MenuOp kOtherBarGraph[] = {Variable("meter_bar_graph", DISPLAY_VALUE | READ_ONLY)};
constexpr MenuOp kDisplayItems[] = {
    Variable("meter_option_n", DISPLAY_VALUE),
    Variable("meter_option_2", DISPLAY_VALUE),
    Variable("meter_decimal_point", DISPLAY_VALUE),
    If(kLoi, kLoiBarGraph, kOtherBarGraph),
};
constexpr Menu kDisplayK7q = Fixed("|en|Display", kDisplayItems);

constexpr MenuOp kDeviceItems[] = {
    Submenu("device_information_manual_k7q"),
    Variable("write_protect", DISPLAY_VALUE),
    Variable("electronics_temperature_digital_units", DISPLAY_VALUE),
    Variable("open_sensor_holdoff_mode", DISPLAY_VALUE),
    Submenu("noise_rejection_k7q"),
};
constexpr Menu kDeviceK7q = Fixed("|en|Device", kDeviceItems);

constexpr MenuOp kDeviceInformationManualItems[] = {
    Variable("tag", DISPLAY_VALUE),
    Variable("date", DISPLAY_VALUE),
    Variable("message", DISPLAY_VALUE),
    Variable("descriptor", DISPLAY_VALUE),
    Variable("final_assembly_number", DISPLAY_VALUE),
};
constexpr Menu kDeviceInformationManualK7q = Fixed("|en|Device Information", kDeviceInformationManualItems);

constexpr MenuOp kNoiseRejectionItems[] = {
    Variable("a_to_d_conversion_info", DISPLAY_VALUE),
    Variable("output_response_threshold", DISPLAY_VALUE),
};
constexpr Menu kNoiseRejectionK7q = Fixed("|en|Noise Rejection", kNoiseRejectionItems);

constexpr MenuOp kHARTItems[] = {
    Variable("polling_address", DISPLAY_VALUE),
    Variable("universal_revision", DISPLAY_VALUE | READ_ONLY),
    Method("METHOD_change_hart_rev_basic"),
    Submenu("grp_burst_mode_configuration_k7q"),
    Submenu("grp_variable_mapping_k7q"),
};
constexpr Menu kHARTK7q = Fixed("|en|HART", kHARTItems);

constexpr MenuOp kBurstModeConfigurationItems[] = {
    Variable("burst_mode_select", DISPLAY_VALUE),
    Variable("burst_command_number", DISPLAY_VALUE),
    Variable("burst_variable_code_1", DISPLAY_VALUE),
    Variable("burst_variable_code_2", DISPLAY_VALUE),
    Variable("burst_variable_code_3", DISPLAY_VALUE),
    Variable("burst_variable_code_4", DISPLAY_VALUE),
};
constexpr Menu kGrpBurstModeConfigurationK7q = Fixed("Burst Mode Config", kBurstModeConfigurationItems);

// The mapping is changed only through the re-mapping method.
constexpr MenuOp kVariableMappingItems[] = {
    Variable("primary_variable_code", DISPLAY_VALUE | READ_ONLY),
    Variable("secondary_variable_code", DISPLAY_VALUE | READ_ONLY),
    Variable("tertiary_variable_code", DISPLAY_VALUE | READ_ONLY),
    Variable("quaternary_variable_code", DISPLAY_VALUE | READ_ONLY),
    Method("METHOD_variable_remapping"),
};
constexpr Menu kGrpVariableMappingK7q = Fixed("|en|Variable Mapping", kVariableMappingItems);

}  // namespace

using Kernel = host::IKernel;
using Model = host::IComponentModel;
using Attrs = plat::ComPtr<host::IMenuAttrs>;

Attrs MenuAttrs_calculated_output_k7q(Kernel* k, Model* m, Attrs& obj) { return Build(kCalculatedOutputK7q, k, m, obj); }
Attrs MenuAttrs_differential_k7q(Kernel* k, Model* m, Attrs& obj) { return Build(kDifferentialK7q, k, m, obj); }
Attrs MenuAttrs_first_good_k7q(Kernel* k, Model* m, Attrs& obj) { return Build(kFirstGoodK7q, k, m, obj); }
Attrs MenuAttrs_average_k7q(Kernel* k, Model* m, Attrs& obj) { return Build(kAverageK7q, k, m, obj); }
Attrs MenuAttrs_diagnostics_manual_k7q(Kernel* k, Model* m, Attrs& obj) { return Build(kDiagnosticsManualK7q, k, m, obj); }
Attrs MenuAttrs_hot_backup_k7q(Kernel* k, Model* m, Attrs& obj) { return Build(kHotBackupK7q, k, m, obj); }
Attrs MenuAttrs_sensor_drift_k7q(Kernel* k, Model* m, Attrs& obj) { return Build(kSensorDriftK7q, k, m, obj); }
Attrs MenuAttrs_sensor_process_diagnostics_k7q(Kernel* k, Model* m, Attrs& obj) { return Build(kSensorProcessDiagnosticsK7q, k, m, obj); }
Attrs MenuAttrs_analog_output_k7q(Kernel* k, Model* m, Attrs& obj) { return Build(kAnalogOutputK7q, k, m, obj); }
Attrs MenuAttrs_primary_variable_config_k7q(Kernel* k, Model* m, Attrs& obj) { return Build(kPrimaryVariableConfigK7q, k, m, obj); }
Attrs MenuAttrs_alarm_k7q(Kernel* k, Model* m, Attrs& obj) { return Build(kAlarmK7q, k, m, obj); }
Attrs MenuAttrs_display_k7q(Kernel* k, Model* m, Attrs& obj) { return Build(kDisplayK7q, k, m, obj); }
Attrs MenuAttrs_device_k7q(Kernel* k, Model* m, Attrs& obj) { return Build(kDeviceK7q, k, m, obj); }
Attrs MenuAttrs_device_information_manual_k7q(Kernel* k, Model* m, Attrs& obj) { return Build(kDeviceInformationManualK7q, k, m, obj); }
Attrs MenuAttrs_noise_rejection_k7q(Kernel* k, Model* m, Attrs& obj) { return Build(kNoiseRejectionK7q, k, m, obj); }
Attrs MenuAttrs_HART_k7q(Kernel* k, Model* m, Attrs& obj) { return Build(kHARTK7q, k, m, obj); }
Attrs MenuAttrs_grp_burst_mode_configuration_k7q(Kernel* k, Model* m, Attrs& obj) { return Build(kGrpBurstModeConfigurationK7q, k, m, obj); }
Attrs MenuAttrs_grp_variable_mapping_k7q(Kernel* k, Model* m, Attrs& obj) { return Build(kGrpVariableMappingK7q, k, m, obj); }

}  // namespace items::menus
