// The 77 commands, in device-description order (not in number order); the HART number each
// builder sets stands beside it.
#include "server/catalogue.h"

#include "items/commands/common_practice.h"
#include "items/commands/universal.h"

namespace server {

namespace {

using Entry = CatalogueEntry<host::ICmdAttrs>;
constexpr auto unbuilt = &Unbuilt<host::ICmdAttrs>;

constexpr Entry kCommands[] = {
    // HART universal commands
    {"read_unique_identifier", &items::cmds::CmdAttrs_read_unique_identifier},  // 0
    {"read_unique_identifier_with_tag", &items::cmds::CmdAttrs_read_unique_identifier_with_tag},  // 11
    {"read_pv", &items::cmds::CmdAttrs_read_pv},  // 1
    {"read_pv_current_and_percent_range", &items::cmds::CmdAttrs_read_pv_current_and_percent_range},  // 2
    {"read_dynamic_variables_and_pv_current", &items::cmds::CmdAttrs_read_dynamic_variables_and_pv_current},  // 3
    {"write_polling_address", &items::cmds::CmdAttrs_write_polling_address},  // 6
    {"read_pv_sensor_info", &items::cmds::CmdAttrs_read_pv_sensor_info},  // 14
    {"read_pv_output_info", &items::cmds::CmdAttrs_read_pv_output_info},  // 15
    {"read_message", &items::cmds::CmdAttrs_read_message},  // 12
    {"write_message", &items::cmds::CmdAttrs_write_message},  // 17
    {"read_tag_descriptor_date", &items::cmds::CmdAttrs_read_tag_descriptor_date},  // 13
    {"write_tag_descriptor_date", &items::cmds::CmdAttrs_write_tag_descriptor_date},  // 18
    {"read_final_assembly_number", &items::cmds::CmdAttrs_read_final_assembly_number},  // 16
    {"write_final_assembly_number", &items::cmds::CmdAttrs_write_final_assembly_number},  // 19
    // HART common-practice commands
    {"read_device_variables", &items::cmds::CmdAttrs_read_device_variables},  // 33
    {"write_pv_damping_value", &items::cmds::CmdAttrs_write_pv_damping_value},  // 34
    {"write_pv_range_values", &items::cmds::CmdAttrs_write_pv_range_values},  // 35
    {"reset_configuration_change_flag", &items::cmds::CmdAttrs_reset_configuration_change_flag},  // 38
    {"enter_exit_fixed_pv_current_mode", &items::cmds::CmdAttrs_enter_exit_fixed_pv_current_mode},  // 40
    {"perform_self_test", &items::cmds::CmdAttrs_perform_self_test},  // 41
    {"perform_device_reset", &items::cmds::CmdAttrs_perform_device_reset},  // 42
    {"write_pv_units", &items::cmds::CmdAttrs_write_pv_units},  // 44
    {"trim_pv_current_dac_zero", &items::cmds::CmdAttrs_trim_pv_current_dac_zero},  // 45
    {"trim_pv_current_dac_gain", &items::cmds::CmdAttrs_trim_pv_current_dac_gain},  // 46
    {"read_additional_device_status", &items::cmds::CmdAttrs_read_additional_device_status},  // 48
    {"write_pv_sensor_serial_number", &items::cmds::CmdAttrs_write_pv_sensor_serial_number},  // 49
    {"read_device_variable_assignments", &items::cmds::CmdAttrs_read_device_variable_assignments},  // 50
    {"write_device_variable_assignments", &items::cmds::CmdAttrs_write_device_variable_assignments},  // 51
    {"write_device_variable_units", &items::cmds::CmdAttrs_write_device_variable_units},  // 53
    {"read_device_variable_information", &items::cmds::CmdAttrs_read_device_variable_information},  // 54
    {"write_device_variable_damping_value", &items::cmds::CmdAttrs_write_device_variable_damping_value},  // 55
    {"write_device_variable_sensor_serial_number", &items::cmds::CmdAttrs_write_device_variable_sensor_serial_number},  // 56
    {"write_burst_device_variables", &items::cmds::CmdAttrs_write_burst_device_variables},  // 107
    {"write_burst_command_number", &items::cmds::CmdAttrs_write_burst_command_number},  // 108
    {"burst_mode_control", &items::cmds::CmdAttrs_burst_mode_control},  // 109
    {"read_all_dynamic_variables", &items::cmds::CmdAttrs_read_all_dynamic_variables},  // 110
    // Device-specific commands
    {"read_2_wire_ohms_lead_correction", unbuilt},  // 136
    {"write_2_wire_ohms_lead_correction", unbuilt},  // 137
    {"read_max_number_device_sensors", unbuilt},  // 139
    {"read_static_data_configuration", unbuilt},  // 140
    {"write_static_data_configuration", unbuilt},  // 141
    {"read_static_data_trim", unbuilt},  // 142
    {"write_user_trim_upper", unbuilt},  // 143
    {"write_user_trim_lower", unbuilt},  // 144
    {"write_calibration_mode", unbuilt},  // 145
    {"read_trim_units", unbuilt},  // 146
    {"read_a_to_d_conversion_info", unbuilt},  // 150
    {"write_a_to_d_conversion_info", unbuilt},  // 151
    {"read_meter_configuration", unbuilt},  // 152
    {"write_meter_configuration", unbuilt},  // 153
    {"write_alarm_levels", unbuilt},  // 155
    {"read_suspend_non_pv_alarm_mode", unbuilt},  // 160
    {"write_suspend_non_pv_alarm_mode", unbuilt},  // 161
    {"read_special_sensor_coeff", unbuilt},  // 174
    {"write_special_sensor_coeff", unbuilt},  // 175
    {"read_open_sensor_holdoff_mode", unbuilt},  // 176
    {"write_open_sensor_holdoff_mode", unbuilt},  // 177
    {"read_logged_status", unbuilt},  // 178
    {"clear_logged_status", unbuilt},  // 179
    {"read_calibrator_mode", unbuilt},  // 180
    {"write_calibrator_mode", unbuilt},  // 181
    {"read_output_response_mode", unbuilt},  // 186
    {"write_output_response_mode", unbuilt},  // 187
    {"write_output_response_threshold", unbuilt},  // 188
    {"read_alarm_levels", unbuilt},  // 189
    {"write_transmitter_security_mode", unbuilt},  // 195
    {"read_drift_alert_options", unbuilt},  // 196
    {"write_drift_alert_options", unbuilt},  // 198
    {"write_min_max_configuration", unbuilt},  // 201
    {"read_min_max_configuration", unbuilt},  // 202
    {"read_min_max_values", unbuilt},  // 203
    {"clear_min_max_values", unbuilt},  // 204
    {"write_tc_resistance_configuration", unbuilt},  // 205
    {"read_tc_resistance_information", unbuilt},  // 206
    {"read_tc_resistance_value_status", unbuilt},  // 207
    {"rebaseline_tc_resistance", unbuilt},  // 208
    {"write_loi_password", unbuilt},  // 211
};

}  // namespace

std::span<const Entry> Commands() { return kCommands; }

}  // namespace server
