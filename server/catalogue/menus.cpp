// The 66 menus, in device-description order.
#include "server/catalogue.h"

namespace server {

namespace {

using Entry = CatalogueEntry<host::IMenuAttrs>;
constexpr auto unbuilt = &Unbuilt<host::IMenuAttrs>;

constexpr Entry kMenus[] = {
    {"overview_k7q_both_sensors_configured", unbuilt},
    {"configure_k7q", unbuilt},
    {"diagnostics_k7q", unbuilt},
    {"device_alerts_menu", unbuilt},
    {"device_alerts_menu_h", unbuilt},
    {"device_status_k7q", unbuilt},
    {"device_information_k7q", unbuilt},
    {"identification_k7q", unbuilt},
    {"revision_k7q", unbuilt},
    {"alarm_type_and_security_k7q", unbuilt},
    {"guided_setup_k7q", unbuilt},
    {"gr_diagnostic_suite_k7q", unbuilt},
    {"manual_setup_k7q", unbuilt},
    {"security_k7q", unbuilt},
    {"grp_loi_k7q", unbuilt},
    {"sensor_1_k7q_two_wire_on_k7q", unbuilt},
    {"sensor1_limit_group", unbuilt},
    {"CVD_1_k7q", unbuilt},
    {"sensor_2_k7q_two_wire_on_k7q", unbuilt},
    {"sensor2_limit_group", unbuilt},
    {"CVD_2_k7q", unbuilt},
    {"calculated_output_k7q", unbuilt},
    {"differential_k7q", unbuilt},
    {"first_good_k7q", unbuilt},
    {"average_k7q", unbuilt},
    {"diagnostics_manual_k7q", unbuilt},
    {"hot_backup_k7q", unbuilt},
    {"sensor_drift_k7q", unbuilt},
    {"sensor_process_diagnostics_k7q", unbuilt},
    {"analog_output_k7q", unbuilt},
    {"primary_variable_config_k7q", unbuilt},
    {"alarm_k7q", unbuilt},
    {"display_k7q", unbuilt},
    {"device_k7q", unbuilt},
    {"device_information_manual_k7q", unbuilt},
    {"noise_rejection_k7q", unbuilt},
    {"HART_k7q", unbuilt},
    {"grp_burst_mode_configuration_k7q", unbuilt},
    {"grp_variable_mapping_k7q", unbuilt},
    {"variable_k7q", unbuilt},
    {"primary_variable_k7q", unbuilt},
    {"secondary_variable_k7q", unbuilt},
    {"third_variable_k7q", unbuilt},
    {"fourth_variable_k7q", unbuilt},
    {"analog_output_grp_k7q", unbuilt},
    {"maintenance_k7q", unbuilt},
    {"device1_k7q", unbuilt},
    {"analog_calibration_k7q", unbuilt},
    {"tab_min_max_tracking_k7q", unbuilt},
    {"grp_min_max_parameter1_k7q", unbuilt},
    {"grp_min_max_parameter2_k7q", unbuilt},
    {"grp_min_max_parameter3_k7q", unbuilt},
    {"grp_min_max_parameter4_k7q", unbuilt},
    {"tab_thermocouple_diag_sensor1_k7q", unbuilt},
    {"tab_thermocouple_diag_sensor2_k7q", unbuilt},
    {"tc_diag_config_1", unbuilt},
    {"tc_diag_config_2", unbuilt},
    {"sensor_calibration_k7q", unbuilt},
    {"simulate_win_k7q", unbuilt},
    {"window_sensor_information_s1_k7q", unbuilt},
    {"window_sensor_information_s2_k7q", unbuilt},
    {"window_sensor_information_s1_s2_k7q", unbuilt},
    {"window_terminal_information_k7q", unbuilt},
    // The entry menus the host starts from
    {"root_menu", unbuilt},
    {"hot_key", unbuilt},
    {"upload_variables", unbuilt},
};

}  // namespace

std::span<const Entry> Menus() { return kMenus; }

}  // namespace server
