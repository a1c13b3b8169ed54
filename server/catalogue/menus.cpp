// The 66 menus, in device-description order.
#include "server/catalogue.h"

#include "items/menus/menus.h"

namespace server {

namespace {

using Entry = CatalogueEntry<host::IMenuAttrs>;
constexpr auto unbuilt = &Unbuilt<host::IMenuAttrs>;

constexpr Entry kMenus[] = {
    {"overview_k7q_both_sensors_configured", &items::menus::MenuAttrs_overview_k7q_both_sensors_configured},
    {"configure_k7q", &items::menus::MenuAttrs_configure_k7q},
    {"diagnostics_k7q", &items::menus::MenuAttrs_diagnostics_k7q},
    {"device_alerts_menu", &items::menus::MenuAttrs_device_alerts_menu},
    {"device_alerts_menu_h", &items::menus::MenuAttrs_device_alerts_menu_h},
    {"device_status_k7q", &items::menus::MenuAttrs_device_status_k7q},
    {"device_information_k7q", &items::menus::MenuAttrs_device_information_k7q},
    {"identification_k7q", &items::menus::MenuAttrs_identification_k7q},
    {"revision_k7q", &items::menus::MenuAttrs_revision_k7q},
    {"alarm_type_and_security_k7q", &items::menus::MenuAttrs_alarm_type_and_security_k7q},
    {"guided_setup_k7q", &items::menus::MenuAttrs_guided_setup_k7q},
    {"gr_diagnostic_suite_k7q", &items::menus::MenuAttrs_gr_diagnostic_suite_k7q},
    {"manual_setup_k7q", &items::menus::MenuAttrs_manual_setup_k7q},
    {"security_k7q", &items::menus::MenuAttrs_security_k7q},
    {"grp_loi_k7q", &items::menus::MenuAttrs_grp_loi_k7q},
    {"sensor_1_k7q_two_wire_on_k7q", &items::menus::MenuAttrs_sensor_1_k7q_two_wire_on_k7q},
    {"sensor1_limit_group", &items::menus::MenuAttrs_sensor1_limit_group},
    {"CVD_1_k7q", &items::menus::MenuAttrs_CVD_1_k7q},
    {"sensor_2_k7q_two_wire_on_k7q", &items::menus::MenuAttrs_sensor_2_k7q_two_wire_on_k7q},
    {"sensor2_limit_group", &items::menus::MenuAttrs_sensor2_limit_group},
    {"CVD_2_k7q", &items::menus::MenuAttrs_CVD_2_k7q},
    {"calculated_output_k7q", &items::menus::MenuAttrs_calculated_output_k7q},
    {"differential_k7q", &items::menus::MenuAttrs_differential_k7q},
    {"first_good_k7q", &items::menus::MenuAttrs_first_good_k7q},
    {"average_k7q", &items::menus::MenuAttrs_average_k7q},
    {"diagnostics_manual_k7q", &items::menus::MenuAttrs_diagnostics_manual_k7q},
    {"hot_backup_k7q", &items::menus::MenuAttrs_hot_backup_k7q},
    {"sensor_drift_k7q", &items::menus::MenuAttrs_sensor_drift_k7q},
    {"sensor_process_diagnostics_k7q", &items::menus::MenuAttrs_sensor_process_diagnostics_k7q},
    {"analog_output_k7q", &items::menus::MenuAttrs_analog_output_k7q},
    {"primary_variable_config_k7q", &items::menus::MenuAttrs_primary_variable_config_k7q},
    {"alarm_k7q", &items::menus::MenuAttrs_alarm_k7q},
    {"display_k7q", &items::menus::MenuAttrs_display_k7q},
    {"device_k7q", &items::menus::MenuAttrs_device_k7q},
    {"device_information_manual_k7q", &items::menus::MenuAttrs_device_information_manual_k7q},
    {"noise_rejection_k7q", &items::menus::MenuAttrs_noise_rejection_k7q},
    {"HART_k7q", &items::menus::MenuAttrs_HART_k7q},
    {"grp_burst_mode_configuration_k7q", &items::menus::MenuAttrs_grp_burst_mode_configuration_k7q},
    {"grp_variable_mapping_k7q", &items::menus::MenuAttrs_grp_variable_mapping_k7q},
    {"variable_k7q", &items::menus::MenuAttrs_variable_k7q},
    {"primary_variable_k7q", &items::menus::MenuAttrs_primary_variable_k7q},
    {"secondary_variable_k7q", &items::menus::MenuAttrs_secondary_variable_k7q},
    {"third_variable_k7q", &items::menus::MenuAttrs_third_variable_k7q},
    {"fourth_variable_k7q", &items::menus::MenuAttrs_fourth_variable_k7q},
    {"analog_output_grp_k7q", &items::menus::MenuAttrs_analog_output_grp_k7q},
    {"maintenance_k7q", &items::menus::MenuAttrs_maintenance_k7q},
    {"device1_k7q", &items::menus::MenuAttrs_device1_k7q},
    {"analog_calibration_k7q", &items::menus::MenuAttrs_analog_calibration_k7q},
    {"tab_min_max_tracking_k7q", &items::menus::MenuAttrs_tab_min_max_tracking_k7q},
    {"grp_min_max_parameter1_k7q", &items::menus::MenuAttrs_grp_min_max_parameter1_k7q},
    {"grp_min_max_parameter2_k7q", &items::menus::MenuAttrs_grp_min_max_parameter2_k7q},
    {"grp_min_max_parameter3_k7q", &items::menus::MenuAttrs_grp_min_max_parameter3_k7q},
    {"grp_min_max_parameter4_k7q", &items::menus::MenuAttrs_grp_min_max_parameter4_k7q},
    {"tab_thermocouple_diag_sensor1_k7q", &items::menus::MenuAttrs_tab_thermocouple_diag_sensor1_k7q},
    {"tab_thermocouple_diag_sensor2_k7q", &items::menus::MenuAttrs_tab_thermocouple_diag_sensor2_k7q},
    {"tc_diag_config_1", &items::menus::MenuAttrs_tc_diag_config_1},
    {"tc_diag_config_2", &items::menus::MenuAttrs_tc_diag_config_2},
    {"sensor_calibration_k7q", &items::menus::MenuAttrs_sensor_calibration_k7q},
    {"simulate_win_k7q", &items::menus::MenuAttrs_simulate_win_k7q},
    {"window_sensor_information_s1_k7q", &items::menus::MenuAttrs_window_sensor_information_s1_k7q},
    {"window_sensor_information_s2_k7q", &items::menus::MenuAttrs_window_sensor_information_s2_k7q},
    {"window_sensor_information_s1_s2_k7q", &items::menus::MenuAttrs_window_sensor_information_s1_s2_k7q},
    {"window_terminal_information_k7q", &items::menus::MenuAttrs_window_terminal_information_k7q},
    // The entry menus the host starts from
    {"root_menu", &items::menus::MenuAttrs_root_menu},
    {"hot_key", &items::menus::MenuAttrs_hot_key},
    {"upload_variables", &items::menus::MenuAttrs_upload_variables},
};

}  // namespace

std::span<const Entry> Menus() { return kMenus; }

}  // namespace server
