// The configuration variables of each sensor input under fixed member names. Every member names
// its variable directly; nothing is resolved.
#include "items/catalogue/groups.h"

namespace items::groups {

// Delta before beta, as the device description lists them.
constexpr Member kSensor1Variables[] = {
    {"SENSOR_TYPE", Item("sensor_1_type")},
    {"SENSOR_CONN", Item("sensor_1_connection")},
    {"SENSOR_CALIB", Item("sensor_1_calibration_mode")},
    {"TRIM_UNITS", Item("sensor_1_upper_lower_trim_units")},
    {"UPPER_TRIM_LIMIT", Item("sensor_1_upper_trim_point_limit")},
    {"LOWER_TRIM_LIMIT", Item("sensor_1_lower_trim_point_limit")},
    {"UPPER_TRIM_VALUE", Item("sensor_1_upper_trim_point_value")},
    {"LOWER_TRIM_VALUE", Item("sensor_1_lower_trim_point_value")},
    {"TWO_WIRE_OFFSET", Item("sensor_1_two_wire_offset")},
    {"TC_DEGRA_MODE", Item("sensor_1_tc_degra_mode")},
    {"TC_DEGRA_THRESHOLD", Item("sensor_1_tc_degra_thresh")},
    {"TC_RESISTANCE", Item("sensor_1_tc_resistance")},
    {"SPECIAL_SENSOR_COEFF_R0", Item("sensor_1_special_snsr_coeff_r0")},
    {"SPECIAL_SENSOR_COEFF_A", Item("sensor_1_special_snsr_coeff_a")},
    {"SPECIAL_SENSOR_COEFF_B", Item("sensor_1_special_snsr_coeff_b")},
    {"SPECIAL_SENSOR_COEFF_C", Item("sensor_1_special_snsr_coeff_c")},
    {"SPECIAL_SENSOR_COEFF_ALPHA", Item("sensor_1_special_snsr_coeff_alpha")},
    {"SPECIAL_SENSOR_COEFF_DELTA", Item("sensor_1_special_snsr_coeff_delta")},
    {"SPECIAL_SENSOR_COEFF_BETA", Item("sensor_1_special_snsr_coeff_beta")},
};
const Collection item::sensor_1_variables{
    {.label = "|en|Sensor 1 Collection", .help = "Collection of Sensor 1 Variables", .helpFirst = true},
    kSensor1Variables};

constexpr Member kSensor2Variables[] = {
    {"SENSOR_TYPE", Item("sensor_2_type")},
    {"SENSOR_CONN", Item("sensor_2_connection")},
    {"SENSOR_CALIB", Item("sensor_2_calibration_mode")},
    {"TRIM_UNITS", Item("sensor_2_upper_lower_trim_units")},
    {"UPPER_TRIM_LIMIT", Item("sensor_2_upper_trim_point_limit")},
    {"LOWER_TRIM_LIMIT", Item("sensor_2_lower_trim_point_limit")},
    {"UPPER_TRIM_VALUE", Item("sensor_2_upper_trim_point_value")},
    {"LOWER_TRIM_VALUE", Item("sensor_2_lower_trim_point_value")},
    {"TWO_WIRE_OFFSET", Item("sensor_2_two_wire_offset")},
    {"TC_DEGRA_MODE", Item("sensor_2_tc_degra_mode")},
    {"TC_DEGRA_THRESHOLD", Item("sensor_2_tc_degra_thresh")},
    {"TC_RESISTANCE", Item("sensor_2_tc_resistance")},
    {"SPECIAL_SENSOR_COEFF_R0", Item("sensor_2_special_snsr_coeff_r0")},
    {"SPECIAL_SENSOR_COEFF_A", Item("sensor_2_special_snsr_coeff_a")},
    {"SPECIAL_SENSOR_COEFF_B", Item("sensor_2_special_snsr_coeff_b")},
    {"SPECIAL_SENSOR_COEFF_C", Item("sensor_2_special_snsr_coeff_c")},
    {"SPECIAL_SENSOR_COEFF_ALPHA", Item("sensor_2_special_snsr_coeff_alpha")},
    {"SPECIAL_SENSOR_COEFF_DELTA", Item("sensor_2_special_snsr_coeff_delta")},
    {"SPECIAL_SENSOR_COEFF_BETA", Item("sensor_2_special_snsr_coeff_beta")},
};
const Collection item::sensor_2_variables{
    {.label = "|en|Sensor 2 Collection", .help = "Collection of Sensor 2 Variables", .helpFirst = true},
    kSensor2Variables};

}  // namespace items::groups
