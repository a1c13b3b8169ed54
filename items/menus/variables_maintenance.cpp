/*
 * Builds the menus that show the measured variables and those for maintenance, together with the
 * information windows. Constant item tables are wrapped by Fixed into item:: menu objects, and
 * they link to submenus, methods and variables by string name. The dynamic variables go through a
 * code: the code selects an element of deviceVariables, and that element's value is shown. Menus
 * that repeat per sensor or per tracking slot come from macros that paste the number into both
 * identifiers and strings, so each macro has to be expanded once for every number the parent menus
 * name.
 */
#include "items/catalogue/menus.h"

namespace items::menus {

// The method gives a summary in one notice, while the submenus show one variable each. The names
// after it must match the item:: members defined below.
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

// The second item follows the code: with secondary_variable_code at 3 it shows DIGITAL_VALUE of
// the deviceVariables element with index 3. Both items are read only, so the assignment cannot be
// changed from this menu.
constexpr MenuOp kSecondaryVariableItems[] = {
    Variable("secondary_variable_code", DISPLAY_VALUE | READ_ONLY),
    Indexed("deviceVariables", "secondary_variable_code", "DIGITAL_VALUE", SourcePos{kMenusSource, 797, 50},
            DISPLAY_VALUE | READ_ONLY),
};
const Menu item::secondary_variable_k7q = Fixed("|en|Second Variable", kSecondaryVariableItems);

// The menu is called third but its code variable is tertiary_variable_code; the string in Variable
// and the index in Indexed must name the same code, or the value shown would not belong to the
// code above it.
constexpr MenuOp kThirdVariableItems[] = {
    Variable("tertiary_variable_code", DISPLAY_VALUE | READ_ONLY),
    Indexed("deviceVariables", "tertiary_variable_code", "DIGITAL_VALUE", SourcePos{kMenusSource, 807, 49},
            DISPLAY_VALUE | READ_ONLY),
};
const Menu item::third_variable_k7q = Fixed("|en|Third Variable", kThirdVariableItems);

// As with the third variable, the names differ: the menu says fourth and the code quaternary. Each
// Indexed entry also carries a SourcePos of its own, so a copied entry needs its own numbers.
constexpr MenuOp kFourthVariableItems[] = {
    Variable("quaternary_variable_code", DISPLAY_VALUE | READ_ONLY),
    Indexed("deviceVariables", "quaternary_variable_code", "DIGITAL_VALUE", SourcePos{kMenusSource, 817, 51},
            DISPLAY_VALUE | READ_ONLY),
};
const Menu item::fourth_variable_k7q = Fixed("|en|Fourth Variable", kFourthVariableItems);

// The loop current is a plain variable, so no code has to be looked up as for the four dynamic
// variables.
constexpr MenuOp kAnalogOutputGrpItems[] = {
    Variable("loopCurrent", DISPLAY_VALUE | READ_ONLY),
};
const Menu item::analog_output_grp_k7q = Fixed("|en|Analog Output", kAnalogOutputGrpItems);

// The two diagnostic tabs and the tracking tab come first, then the calibrations and the reset.
// The diagnostic tabs are generated by DD_THERMOCOUPLE_DIAG, one for each sensor.
constexpr MenuOp kMaintenanceItems[] = {
    Submenu("tab_thermocouple_diag_sensor1_k7q"),
    Submenu("tab_thermocouple_diag_sensor2_k7q"),
    Submenu("tab_min_max_tracking_k7q"),
    Submenu("sensor_calibration_k7q"),
    Submenu("analog_calibration_k7q"),
    Submenu("device1_k7q"),
};
const Menu item::maintenance_k7q = Fixed("Maintenance", kMaintenanceItems);

// The reset sits in a submenu of its own, one step away from the calibration entries.
constexpr MenuOp kDevice1Items[] = {
    Method("device_master_reset"),
};
const Menu item::device1_k7q = Fixed("|en|Reset/Restore", kDevice1Items);

// Two trims of the analog output are offered, the second one scaled; both are methods, so no value
// is edited directly here.
constexpr MenuOp kAnalogCalibrationItems[] = {
    Method("transmitter_dac_trim"),
    Method("scaled_dac_trim"),
};
const Menu item::analog_calibration_k7q = Fixed("Analog Calibration", kAnalogCalibrationItems);

// The reset here covers all slots at once, while each parameter group has a reset for its own
// slot. Four groups are listed, so the slot macro below must be expanded for 1 to 4.
constexpr MenuOp kMinMaxTrackingItems[] = {
    Variable("min_max_tracking_mode", DISPLAY_VALUE | READ_ONLY),
    Method("METHOD_reset_all_min_max"),
    Submenu("grp_min_max_parameter1_k7q"),
    Submenu("grp_min_max_parameter2_k7q"),
    Submenu("grp_min_max_parameter3_k7q"),
    Submenu("grp_min_max_parameter4_k7q"),
};
const Menu item::tab_min_max_tracking_k7q = Fixed("|en|Min/Max Tracking", kMinMaxTrackingItems);

// One group per tracking slot k, each with its own reset.
#define DD_MIN_MAX_PARAMETER(k)                                                            \
  constexpr MenuOp kMinMaxParameter##k##Items[] = {                                        \
      Variable("tracked_device_variable_" #k, DISPLAY_VALUE | READ_ONLY),                  \
      Variable("max_value_" #k, DISPLAY_VALUE),                                            \
      Variable("min_value_" #k, DISPLAY_VALUE),                                            \
      Method("METHOD_reset_parameter" #k),                                                 \
  };                                                                                       \
  const Menu item::grp_min_max_parameter##k##_k7q = Fixed("Parameter " #k, kMinMaxParameter##k##Items)

// Slot 1 pastes into kMinMaxParameter1Items, "max_value_1" and "METHOD_reset_parameter1". The
// tracked variable is read only, while the maximum and minimum are listed without that flag.
DD_MIN_MAX_PARAMETER(1);
DD_MIN_MAX_PARAMETER(2);
DD_MIN_MAX_PARAMETER(3);
// A fifth slot would need an expansion here, an entry in kMinMaxTrackingItems, and variables and a
// reset method with the matching number.
DD_MIN_MAX_PARAMETER(4);
#undef DD_MIN_MAX_PARAMETER

// The thermocouple diagnostic of sensor s and its configuration; both sensors' configuration
// menus carry the same label.
#define DD_THERMOCOUPLE_DIAG(s)                                                            \
  constexpr MenuOp kThermocoupleDiagSensor##s##Items[] = {                                 \
      Variable("tc_resistance_value_" #s, DISPLAY_VALUE),                                  \
      Variable("tc_resistance_status_" #s, DISPLAY_VALUE),                                 \
      Submenu("tc_diag_config_" #s),                                                       \
  };                                                                                       \
  const Menu item::tab_thermocouple_diag_sensor##s##_k7q =                                 \
      Fixed("T/C Diag - Sensor " #s, kThermocoupleDiagSensor##s##Items);                   \
                                                                                           \
  constexpr MenuOp kTcDiagConfig##s##Items[] = {                                           \
      Variable("tc_resistance_mode_code_" #s, DISPLAY_VALUE | READ_ONLY),                  \
      Variable("tc_resistance_threshold_" #s, DISPLAY_VALUE),                              \
      Variable("tc_resistance_baseline_" #s, DISPLAY_VALUE),                               \
      Method("METHOD_reset_baseline_resistance" #s),                                       \
  };                                                                                       \
  const Menu item::tc_diag_config_##s = Fixed("TC Diag Config", kTcDiagConfig##s##Items)

// The macro makes two menus per sensor: the tab, which shows the resistance and its status, and
// tc_diag_config_1, which the tab opens. The configuration name has no _k7q ending, and the
// Submenu string relies on that. The mode is read only there, whereas threshold and baseline are
// not.
DD_THERMOCOUPLE_DIAG(1);
DD_THERMOCOUPLE_DIAG(2);
#undef DD_THERMOCOUPLE_DIAG

// The trim points of both sensors are read only and show the result of calibration; the methods
// above them do the work. calibrator_mode is the one variable here without READ_ONLY.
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
// are read-only without DISPLAY_VALUE. The window of both sensors lists sensor 1's, then
// sensor 2's.
#define DD_SENSOR_INFORMATION(s)                          \
  Variable("sensor_" #s "_type", READ_ONLY),              \
  Variable("sensor" #s "_digital_value", READ_ONLY),      \
  Variable("sensor_" #s "_connection", READ_ONLY),        \
  Variable("sensor" #s "_upper_sensor_limit", READ_ONLY), \
  Variable("sensor" #s "_lower_sensor_limit", READ_ONLY)

// The macro yields bare items with commas between them and none at the end, so it has to stand
// inside braces like these.
constexpr MenuOp kSensorInformationS1Items[] = {DD_SENSOR_INFORMATION(1)};
const Menu item::window_sensor_information_s1_k7q = Fixed("|en|Sensor Information", kSensorInformationS1Items);

constexpr MenuOp kSensorInformationS2Items[] = {DD_SENSOR_INFORMATION(2)};
const Menu item::window_sensor_information_s2_k7q = Fixed("|en|Sensor Information", kSensorInformationS2Items);

// The comma between the expansions joins them into one table of ten items, five for each sensor.
// An item added to the macro appears in all three windows.
constexpr MenuOp kSensorInformationS1S2Items[] = {DD_SENSOR_INFORMATION(1), DD_SENSOR_INFORMATION(2)};
const Menu item::window_sensor_information_s1_s2_k7q = Fixed("|en|Sensor Information", kSensorInformationS1S2Items);
#undef DD_SENSOR_INFORMATION

// Limits alone are listed here, without a measured value as in the sensor windows.
constexpr MenuOp kTerminalInformationItems[] = {
    Variable("electronics_temperature_upper_sensor_limit", READ_ONLY),
    Variable("electronics_temperature_lower_sensor_limit", READ_ONLY),
};
const Menu item::window_terminal_information_k7q = Fixed("|en|Terminal Temperature Information", kTerminalInformationItems);

}  // namespace items::menus
