// The configuration variables of each sensor input under fixed member names. Every member names
// its variable directly; nothing is resolved.
#include "items/catalogue/groups.h"

namespace items::groups {

// The two collections differ only in the sensor number s. Delta before beta, as the device
// description lists them.
#define DD_SENSOR_VARIABLES(s)                                                                          \
  constexpr Member kSensor##s##Variables[] = {                                                          \
      {"SENSOR_TYPE", Item("sensor_" #s "_type")},                                                      \
      {"SENSOR_CONN", Item("sensor_" #s "_connection")},                                                \
      {"SENSOR_CALIB", Item("sensor_" #s "_calibration_mode")},                                         \
      {"TRIM_UNITS", Item("sensor_" #s "_upper_lower_trim_units")},                                     \
      {"UPPER_TRIM_LIMIT", Item("sensor_" #s "_upper_trim_point_limit")},                               \
      {"LOWER_TRIM_LIMIT", Item("sensor_" #s "_lower_trim_point_limit")},                               \
      {"UPPER_TRIM_VALUE", Item("sensor_" #s "_upper_trim_point_value")},                               \
      {"LOWER_TRIM_VALUE", Item("sensor_" #s "_lower_trim_point_value")},                               \
      {"TWO_WIRE_OFFSET", Item("sensor_" #s "_two_wire_offset")},                                       \
      {"TC_DEGRA_MODE", Item("sensor_" #s "_tc_degra_mode")},                                           \
      {"TC_DEGRA_THRESHOLD", Item("sensor_" #s "_tc_degra_thresh")},                                    \
      {"TC_RESISTANCE", Item("sensor_" #s "_tc_resistance")},                                           \
      {"SPECIAL_SENSOR_COEFF_R0", Item("sensor_" #s "_special_snsr_coeff_r0")},                         \
      {"SPECIAL_SENSOR_COEFF_A", Item("sensor_" #s "_special_snsr_coeff_a")},                           \
      {"SPECIAL_SENSOR_COEFF_B", Item("sensor_" #s "_special_snsr_coeff_b")},                           \
      {"SPECIAL_SENSOR_COEFF_C", Item("sensor_" #s "_special_snsr_coeff_c")},                           \
      {"SPECIAL_SENSOR_COEFF_ALPHA", Item("sensor_" #s "_special_snsr_coeff_alpha")},                   \
      {"SPECIAL_SENSOR_COEFF_DELTA", Item("sensor_" #s "_special_snsr_coeff_delta")},                   \
      {"SPECIAL_SENSOR_COEFF_BETA", Item("sensor_" #s "_special_snsr_coeff_beta")},                     \
  };                                                                                                    \
  const Collection item::sensor_##s##_variables {                                                       \
    {.label = "|en|Sensor " #s " Collection", .help = "Collection of Sensor " #s " Variables",          \
     .helpFirst = true},                                                                                \
        kSensor##s##Variables                                                                           \
  }

DD_SENSOR_VARIABLES(1);
DD_SENSOR_VARIABLES(2);
#undef DD_SENSOR_VARIABLES

}  // namespace items::groups
