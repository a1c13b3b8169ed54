#include "items/catalogue/menus.h"

namespace items::menus {

constexpr MenuOp kVariableItems[] = {
    Method("method_variable_summary_k7q"),
    Submenu("primary_variable_k7q"),
    Submenu("secondary_variable_k7q"),
    Submenu("third_variable_k7q"),
    Submenu("fourth_variable_k7q"),
    Submenu("analog_output_grp_k7q"),
};
const Menu item::variable_k7q = Fixed("|en|Variables", kVariableItems);

// Each dynamic variable shows its code and the value of the device variable that the code
// selects now; the index is read again for the second item.
constexpr MenuOp kPrimaryVariableItems[] = {
    Variable("primary_variable_code", DISPLAY_VALUE | READ_ONLY),
    Indexed("deviceVariables", "primary_variable_code", "DIGITAL_VALUE", SourcePos{kMenusSource, 787, 48},
            DISPLAY_VALUE | READ_ONLY),
};
const Menu item::primary_variable_k7q = Fixed("|en|Primary Variable", kPrimaryVariableItems);

constexpr MenuOp kSecondaryVariableItems[] = {
    Variable("secondary_variable_code", DISPLAY_VALUE | READ_ONLY),
    Indexed("deviceVariables", "secondary_variable_code", "DIGITAL_VALUE", SourcePos{kMenusSource, 797, 50},
            DISPLAY_VALUE | READ_ONLY),
};
const Menu item::secondary_variable_k7q = Fixed("|en|Second Variable", kSecondaryVariableItems);

constexpr MenuOp kThirdVariableItems[] = {
    Variable("tertiary_variable_code", DISPLAY_VALUE | READ_ONLY),
    Indexed("deviceVariables", "tertiary_variable_code", "DIGITAL_VALUE", SourcePos{kMenusSource, 807, 49},
            DISPLAY_VALUE | READ_ONLY),
};
const Menu item::third_variable_k7q = Fixed("|en|Third Variable", kThirdVariableItems);

constexpr MenuOp kFourthVariableItems[] = {
    Variable("quaternary_variable_code", DISPLAY_VALUE | READ_ONLY),
    Indexed("deviceVariables", "quaternary_variable_code", "DIGITAL_VALUE", SourcePos{kMenusSource, 817, 51},
            DISPLAY_VALUE | READ_ONLY),
};
const Menu item::fourth_variable_k7q = Fixed("|en|Fourth Variable", kFourthVariableItems);

constexpr MenuOp kAnalogOutputGrpItems[] = {
    Variable("loopCurrent", DISPLAY_VALUE | READ_ONLY),
};
const Menu item::analog_output_grp_k7q = Fixed("|en|Analog Output", kAnalogOutputGrpItems);

constexpr MenuOp kMaintenanceItems[] = {
    Submenu("tab_thermocouple_diag_sensor1_k7q"),
    Submenu("tab_thermocouple_diag_sensor2_k7q"),
    Submenu("tab_min_max_tracking_k7q"),
    Submenu("sensor_calibration_k7q"),
    Submenu("analog_calibration_k7q"),
    Submenu("device1_k7q"),
};
const Menu item::maintenance_k7q = Fixed("Maintenance", kMaintenanceItems);

constexpr MenuOp kDevice1Items[] = {
    Method("device_master_reset"),
};
const Menu item::device1_k7q = Fixed("|en|Reset/Restore", kDevice1Items);

constexpr MenuOp kAnalogCalibrationItems[] = {
    Method("transmitter_dac_trim"),
    Method("scaled_dac_trim"),
};
const Menu item::analog_calibration_k7q = Fixed("Analog Calibration", kAnalogCalibrationItems);

constexpr MenuOp kMinMaxTrackingItems[] = {
    Variable("min_max_tracking_mode", DISPLAY_VALUE | READ_ONLY),
    Method("METHOD_reset_all_min_max"),
    Submenu("grp_min_max_parameter1_k7q"),
    Submenu("grp_min_max_parameter2_k7q"),
    Submenu("grp_min_max_parameter3_k7q"),
    Submenu("grp_min_max_parameter4_k7q"),
};
const Menu item::tab_min_max_tracking_k7q = Fixed("|en|Min/Max Tracking", kMinMaxTrackingItems);

// One group per tracking slot, each with its own reset.
constexpr MenuOp kMinMaxParameter1Items[] = {
    Variable("tracked_device_variable_1", DISPLAY_VALUE | READ_ONLY),
    Variable("max_value_1", DISPLAY_VALUE),
    Variable("min_value_1", DISPLAY_VALUE),
    Method("METHOD_reset_parameter1"),
};
const Menu item::grp_min_max_parameter1_k7q = Fixed("Parameter 1", kMinMaxParameter1Items);

constexpr MenuOp kMinMaxParameter2Items[] = {
    Variable("tracked_device_variable_2", DISPLAY_VALUE | READ_ONLY),
    Variable("max_value_2", DISPLAY_VALUE),
    Variable("min_value_2", DISPLAY_VALUE),
    Method("METHOD_reset_parameter2"),
};
const Menu item::grp_min_max_parameter2_k7q = Fixed("Parameter 2", kMinMaxParameter2Items);

constexpr MenuOp kMinMaxParameter3Items[] = {
    Variable("tracked_device_variable_3", DISPLAY_VALUE | READ_ONLY),
    Variable("max_value_3", DISPLAY_VALUE),
    Variable("min_value_3", DISPLAY_VALUE),
    Method("METHOD_reset_parameter3"),
};
const Menu item::grp_min_max_parameter3_k7q = Fixed("Parameter 3", kMinMaxParameter3Items);

constexpr MenuOp kMinMaxParameter4Items[] = {
    Variable("tracked_device_variable_4", DISPLAY_VALUE | READ_ONLY),
    Variable("max_value_4", DISPLAY_VALUE),
    Variable("min_value_4", DISPLAY_VALUE),
    Method("METHOD_reset_parameter4"),
};
const Menu item::grp_min_max_parameter4_k7q = Fixed("Parameter 4", kMinMaxParameter4Items);

constexpr MenuOp kThermocoupleDiagSensor1Items[] = {
    Variable("tc_resistance_value_1", DISPLAY_VALUE),
    Variable("tc_resistance_status_1", DISPLAY_VALUE),
    Submenu("tc_diag_config_1"),
};
const Menu item::tab_thermocouple_diag_sensor1_k7q = Fixed("T/C Diag - Sensor 1", kThermocoupleDiagSensor1Items);

constexpr MenuOp kThermocoupleDiagSensor2Items[] = {
    Variable("tc_resistance_value_2", DISPLAY_VALUE),
    Variable("tc_resistance_status_2", DISPLAY_VALUE),
    Submenu("tc_diag_config_2"),
};
const Menu item::tab_thermocouple_diag_sensor2_k7q = Fixed("T/C Diag - Sensor 2", kThermocoupleDiagSensor2Items);

// Both sensors' configuration menus carry the same label.
constexpr MenuOp kTcDiagConfig1Items[] = {
    Variable("tc_resistance_mode_code_1", DISPLAY_VALUE | READ_ONLY),
    Variable("tc_resistance_threshold_1", DISPLAY_VALUE),
    Variable("tc_resistance_baseline_1", DISPLAY_VALUE),
    Method("METHOD_reset_baseline_resistance1"),
};
const Menu item::tc_diag_config_1 = Fixed("TC Diag Config", kTcDiagConfig1Items);

constexpr MenuOp kTcDiagConfig2Items[] = {
    Variable("tc_resistance_mode_code_2", DISPLAY_VALUE | READ_ONLY),
    Variable("tc_resistance_threshold_2", DISPLAY_VALUE),
    Variable("tc_resistance_baseline_2", DISPLAY_VALUE),
    Method("METHOD_reset_baseline_resistance2"),
};
const Menu item::tc_diag_config_2 = Fixed("TC Diag Config", kTcDiagConfig2Items);

constexpr MenuOp kSensorCalibrationItems[] = {
    Method("METHOD_Calibrate_Sensors"),
    Method("METHOD_sensor_trim_factory"),
    Variable("sensor_1_lower_trim_point_value", DISPLAY_VALUE | READ_ONLY),
    Variable("sensor_1_upper_trim_point_value", DISPLAY_VALUE | READ_ONLY),
    Variable("sensor_2_lower_trim_point_value", DISPLAY_VALUE | READ_ONLY),
    Variable("sensor_2_upper_trim_point_value", DISPLAY_VALUE | READ_ONLY),
    Variable("calibrator_mode", DISPLAY_VALUE),
};
const Menu item::sensor_calibration_k7q = Fixed("|en|Sensor Calibration", kSensorCalibrationItems);

constexpr MenuOp kSimulateWinItems[] = {
    Method("transmitter_loop_test"),
};
const Menu item::simulate_win_k7q = Fixed("|en|Simulate", kSimulateWinItems);

// The information windows are listed by no menu; the host opens them by name. Their items
// are read-only without DISPLAY_VALUE.
constexpr MenuOp kSensorInformationS1Items[] = {
    Variable("sensor_1_type", READ_ONLY),
    Variable("sensor1_digital_value", READ_ONLY),
    Variable("sensor_1_connection", READ_ONLY),
    Variable("sensor1_upper_sensor_limit", READ_ONLY),
    Variable("sensor1_lower_sensor_limit", READ_ONLY),
};
const Menu item::window_sensor_information_s1_k7q = Fixed("|en|Sensor Information", kSensorInformationS1Items);

constexpr MenuOp kSensorInformationS2Items[] = {
    Variable("sensor_2_type", READ_ONLY),
    Variable("sensor2_digital_value", READ_ONLY),
    Variable("sensor_2_connection", READ_ONLY),
    Variable("sensor2_upper_sensor_limit", READ_ONLY),
    Variable("sensor2_lower_sensor_limit", READ_ONLY),
};
const Menu item::window_sensor_information_s2_k7q = Fixed("|en|Sensor Information", kSensorInformationS2Items);

constexpr MenuOp kSensorInformationS1S2Items[] = {
    Variable("sensor_1_type", READ_ONLY),
    Variable("sensor1_digital_value", READ_ONLY),
    Variable("sensor_1_connection", READ_ONLY),
    Variable("sensor1_upper_sensor_limit", READ_ONLY),
    Variable("sensor1_lower_sensor_limit", READ_ONLY),
    Variable("sensor_2_type", READ_ONLY),
    Variable("sensor2_digital_value", READ_ONLY),
    Variable("sensor_2_connection", READ_ONLY),
    Variable("sensor2_upper_sensor_limit", READ_ONLY),
    Variable("sensor2_lower_sensor_limit", READ_ONLY),
};
const Menu item::window_sensor_information_s1_s2_k7q = Fixed("|en|Sensor Information", kSensorInformationS1S2Items);

constexpr MenuOp kTerminalInformationItems[] = {
    Variable("electronics_temperature_upper_sensor_limit", READ_ONLY),
    Variable("electronics_temperature_lower_sensor_limit", READ_ONLY),
};
const Menu item::window_terminal_information_k7q = Fixed("|en|Terminal Temperature Information", kTerminalInformationItems);

}  // namespace items::menus
