#include "items/catalogue/menus.h"

namespace items::menus {

constexpr MenuOp kCalculatedOutputItems[] = {
    Submenu("differential_k7q"),
    Submenu("first_good_k7q"),
    Submenu("average_k7q"),
};
const Menu item::calculated_output_k7q = Fixed("|en|Calculated Output", kCalculatedOutputItems);

constexpr MenuOp kDifferentialItems[] = {
    Variable("differential_digital_value", DISPLAY_VALUE | READ_ONLY),
    Variable("differential_digital_units", DISPLAY_VALUE),
    Variable("differential_damping_value", DISPLAY_VALUE),
};
const Menu item::differential_k7q = Fixed("|en|Differential Temperature", kDifferentialItems);

constexpr MenuOp kFirstGoodItems[] = {
    Variable("first_good_digital_value", DISPLAY_VALUE | READ_ONLY),
    Variable("first_good_digital_units", DISPLAY_VALUE),
    Variable("first_good_damping_value", DISPLAY_VALUE),
};
const Menu item::first_good_k7q = Fixed("|en|First Good Temperature", kFirstGoodItems);

constexpr MenuOp kAverageItems[] = {
    Variable("average_digital_value", DISPLAY_VALUE | READ_ONLY),
    Variable("average_digital_units", DISPLAY_VALUE),
    Variable("average_damping_value", DISPLAY_VALUE),
};
const Menu item::average_k7q = Fixed("|en|Average Temperature", kAverageItems);

constexpr MenuOp kDiagnosticsManualItems[] = {
    Submenu("hot_backup_k7q"),
    Submenu("sensor_drift_k7q"),
    Submenu("sensor_process_diagnostics_k7q"),
};
const Menu item::diagnostics_manual_k7q = Fixed("|en|Diagnostics", kDiagnosticsManualItems);

constexpr MenuOp kHotBackupItems[] = {
    Variable("suspend_non_pv_alarm_mode", DISPLAY_VALUE | READ_ONLY),
    Variable("primary_variable_code", DISPLAY_VALUE | READ_ONLY),
    Method("METHOD_configure_hot_backup_new"),
    Method("METHOD_reset_hot_backup"),
};
const Menu item::hot_backup_k7q = Fixed("|en|Hot Backup", kHotBackupItems);

constexpr MenuOp kSensorDriftItems[] = {
    Variable("drift_alert_option_code", DISPLAY_VALUE | READ_ONLY),
    Variable("drift_limit", DISPLAY_VALUE),
    Variable("drift_damping_value", DISPLAY_VALUE),
    Variable("drift_limit_units", DISPLAY_VALUE),
    Method("sensor_drift_alert"),
};
const Menu item::sensor_drift_k7q = Fixed("|en|Sensor Drift Alert", kSensorDriftItems);

constexpr MenuOp kSensorProcessDiagnosticsItems[] = {
    Variable("tc_resistance_mode_code_1", DISPLAY_VALUE | READ_ONLY),
    Variable("tc_resistance_mode_code_2", DISPLAY_VALUE | READ_ONLY),
    Variable("min_max_tracking_mode", DISPLAY_VALUE | READ_ONLY),
    Method("METHOD_configure_thermocouple"),
    Method("METHOD_configure_min_max"),
};
const Menu item::sensor_process_diagnostics_k7q =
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
const Menu item::analog_output_k7q = Fixed("|en|Analog Output", kAnalogOutputItems);

constexpr MenuOp kPrimaryVariableConfigItems[] = {
    Variable("primary_variable_code", DISPLAY_VALUE | READ_ONLY),
    Variable("upperRange_value", DISPLAY_VALUE),
    Variable("lowerRange_value", DISPLAY_VALUE),
    Indexed("deviceVariables", "primary_variable_code", "MINIMUM_SPAN", SourcePos{kMenusSource, 651, 48},
            DISPLAY_VALUE | READ_ONLY),
};
const Menu item::primary_variable_config_k7q = Fixed("PV Configuration", kPrimaryVariableConfigItems);

constexpr MenuOp kAlarmItems[] = {
    Variable("loop_alarm_code", DISPLAY_VALUE | READ_ONLY),
    Variable("high_alarm_level", DISPLAY_VALUE | READ_ONLY),
    Variable("high_saturation_level", DISPLAY_VALUE | READ_ONLY),
    Variable("low_saturation_level", DISPLAY_VALUE | READ_ONLY),
    Variable("low_alarm_level_n", DISPLAY_VALUE | READ_ONLY),
    Method("configure_alarm_and_saturation_method"),
};
const Menu item::alarm_k7q = Fixed("Alarm/Sat Levels", kAlarmItems);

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
const Menu item::display_k7q = Fixed("|en|Display", kDisplayItems);

constexpr MenuOp kDeviceItems[] = {
    Submenu("device_information_manual_k7q"),
    Variable("write_protect", DISPLAY_VALUE),
    Variable("electronics_temperature_digital_units", DISPLAY_VALUE),
    Variable("open_sensor_holdoff_mode", DISPLAY_VALUE),
    Submenu("noise_rejection_k7q"),
};
const Menu item::device_k7q = Fixed("|en|Device", kDeviceItems);

constexpr MenuOp kDeviceInformationManualItems[] = {
    Variable("tag", DISPLAY_VALUE),
    Variable("date", DISPLAY_VALUE),
    Variable("message", DISPLAY_VALUE),
    Variable("descriptor", DISPLAY_VALUE),
    Variable("final_assembly_number", DISPLAY_VALUE),
};
const Menu item::device_information_manual_k7q = Fixed("|en|Device Information", kDeviceInformationManualItems);

constexpr MenuOp kNoiseRejectionItems[] = {
    Variable("a_to_d_conversion_info", DISPLAY_VALUE),
    Variable("output_response_threshold", DISPLAY_VALUE),
};
const Menu item::noise_rejection_k7q = Fixed("|en|Noise Rejection", kNoiseRejectionItems);

constexpr MenuOp kHARTItems[] = {
    Variable("polling_address", DISPLAY_VALUE),
    Variable("universal_revision", DISPLAY_VALUE | READ_ONLY),
    Method("METHOD_change_hart_rev_basic"),
    Submenu("grp_burst_mode_configuration_k7q"),
    Submenu("grp_variable_mapping_k7q"),
};
const Menu item::HART_k7q = Fixed("|en|HART", kHARTItems);

constexpr MenuOp kBurstModeConfigurationItems[] = {
    Variable("burst_mode_select", DISPLAY_VALUE),
    Variable("burst_command_number", DISPLAY_VALUE),
    Variable("burst_variable_code_1", DISPLAY_VALUE),
    Variable("burst_variable_code_2", DISPLAY_VALUE),
    Variable("burst_variable_code_3", DISPLAY_VALUE),
    Variable("burst_variable_code_4", DISPLAY_VALUE),
};
const Menu item::grp_burst_mode_configuration_k7q = Fixed("Burst Mode Config", kBurstModeConfigurationItems);

// The mapping is changed only through the re-mapping method.
constexpr MenuOp kVariableMappingItems[] = {
    Variable("primary_variable_code", DISPLAY_VALUE | READ_ONLY),
    Variable("secondary_variable_code", DISPLAY_VALUE | READ_ONLY),
    Variable("tertiary_variable_code", DISPLAY_VALUE | READ_ONLY),
    Variable("quaternary_variable_code", DISPLAY_VALUE | READ_ONLY),
    Method("METHOD_variable_remapping"),
};
const Menu item::grp_variable_mapping_k7q = Fixed("|en|Variable Mapping", kVariableMappingItems);

}  // namespace items::menus
