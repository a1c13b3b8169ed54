// The 78 methods, in device-description order: attribute builder and body of each.
#include "server/catalogue.h"

#include "items/methods/methods.h"

namespace server {

namespace {

constexpr auto unbuilt = &Unbuilt<host::IMethodAttrs>;

constexpr MethodEntry kMethods[] = {
    {"return_to_normal", &items::methods::MethodAttrs_return_to_normal, &items::methods::Body<&items::methods::return_to_normal>},
    {"warning_message", &items::methods::MethodAttrs_warning_message, &items::methods::Body<&items::methods::warning_message>},
    {"device_master_reset", &items::methods::MethodAttrs_device_master_reset, &items::methods::Body<&items::methods::device_master_reset>},
    {"transmitter_loop_test", &items::methods::MethodAttrs_transmitter_loop_test, &items::methods::Body<&items::methods::transmitter_loop_test>},
    {"leave_fixed_current_mode", &items::methods::MethodAttrs_leave_fixed_current_mode, &items::methods::Body<&items::methods::leave_fixed_current_mode>},
    {"transmitter_dac_trim", &items::methods::MethodAttrs_transmitter_dac_trim, &items::methods::Body<&items::methods::transmitter_dac_trim>},
    {"METHOD_change_hart_rev_basic", unbuilt, &NoBody},
    {"METHOD_show_dd_rev", unbuilt, &NoBody},
    {"METHOD_reset_all_min_max", unbuilt, &NoBody},
    {"METHOD_reset_parameter1", unbuilt, &NoBody},
    {"METHOD_reset_parameter2", unbuilt, &NoBody},
    {"METHOD_reset_parameter3", unbuilt, &NoBody},
    {"METHOD_reset_parameter4", unbuilt, &NoBody},
    {"METHOD_reset_baseline_resistance1", unbuilt, &NoBody},
    {"METHOD_reset_baseline_resistance2", unbuilt, &NoBody},
    {"METHOD_configure_thermocouple", unbuilt, &NoBody},
    {"METHOD_configure_min_max", unbuilt, &NoBody},
    {"AM_re_read_mapping", unbuilt, &NoBody},
    {"scaled_dac_trim", unbuilt, &NoBody},
    {"auto_loop_msg", unbuilt, &NoBody},
    {"set_cvd_s1", unbuilt, &NoBody},
    {"method_view_cvd_s1", unbuilt, &NoBody},
    {"set_cvd_s2", unbuilt, &NoBody},
    {"method_view_cvd_s2", unbuilt, &NoBody},
    {"METHOD_configure_hot_backup_new", unbuilt, &NoBody},
    {"sensor_drift_alert", unbuilt, &NoBody},
    {"method_configure_device", unbuilt, &NoBody},
    {"configure_display", unbuilt, &NoBody},
    {"METHOD_reset_hot_backup", unbuilt, &NoBody},
    {"Abort_turn_off_calibrator_method", unbuilt, &NoBody},
    {"METHOD_variable_remapping", unbuilt, &NoBody},
    {"METHOD_abort_sensor_1_trim_factory", unbuilt, &NoBody},
    {"METHOD_abort_sensor_2_trim_factory", unbuilt, &NoBody},
    {"METHOD_sensor_trim_factory", unbuilt, &NoBody},
    {"configure_password_method", unbuilt, &NoBody},
    {"METHOD_change_min_max_type", unbuilt, &NoBody},
    {"METHOD_change_min_max_connection", unbuilt, &NoBody},
    {"METHOD_Calibrate_Sensors", unbuilt, &NoBody},
    {"METHOD_change_sensor_type_conn", unbuilt, &NoBody},
    {"method_no_active_alerts_k7q", unbuilt, &NoBody},
    {"method_refresh_alert_k7q", unbuilt, &NoBody},
    {"invalid_configuration_s1_k7q", unbuilt, &NoBody},
    {"invalid_configuration_s2_k7q", unbuilt, &NoBody},
    {"electronics_failure_k7q", unbuilt, &NoBody},
    {"calibration_error_failed", unbuilt, &NoBody},
    {"sensor_drift_alert_failed", unbuilt, &NoBody},
    {"sensor_drift_alert_warn", unbuilt, &NoBody},
    {"sensor1_open", unbuilt, &NoBody},
    {"sensor2_open", unbuilt, &NoBody},
    {"sensor1_short", unbuilt, &NoBody},
    {"sensor2_short", unbuilt, &NoBody},
    {"terminal_failure_k7q", unbuilt, &NoBody},
    {"grp_device_malfunction_k7q", unbuilt, &NoBody},
    {"calibration_error_k7q", unbuilt, &NoBody},
    {"hot_backup_active_k7q", unbuilt, &NoBody},
    {"sensor_drift_alert_warn_k7q", unbuilt, &NoBody},
    {"sensor_degraded_k7q", unbuilt, &NoBody},
    {"excess_emf_s1_k7q", unbuilt, &NoBody},
    {"loi_stuck_button_k7q", unbuilt, &NoBody},
    {"excess_emf_s2_k7q", unbuilt, &NoBody},
    {"sensor1_out_of_operating_range_k7q", unbuilt, &NoBody},
    {"sensor2_out_of_operating_range_k7q", unbuilt, &NoBody},
    {"terminal_temperature_out_of_operating_range_k7q", unbuilt, &NoBody},
    {"primary_variable_out_of_limits_s1_k7q", unbuilt, &NoBody},
    {"analog_output_saturated_k7q", unbuilt, &NoBody},
    {"analog_output_fixed_k7q", unbuilt, &NoBody},
    {"config_changed_k7q", unbuilt, &NoBody},
    {"non_pv_out_of_limits_k7q", unbuilt, &NoBody},
    {"method_clear_config_changed", unbuilt, &NoBody},
    {"method_variable_summary_k7q", unbuilt, &NoBody},
    {"METHOD_sensor_input_trim", unbuilt, &NoBody},
    {"METHOD_abort_turn_off_calibrator", unbuilt, &NoBody},
    {"refresh_alerts", unbuilt, &NoBody},
    {"configure_alarm_and_saturation_method", unbuilt, &NoBody},
    {"return_to_auto", unbuilt, &NoBody},
    {"METHOD_change_sensor_units", unbuilt, &NoBody},
    {"clear_log", unbuilt, &NoBody},
    {"method_complete", unbuilt, &NoBody},
};

}  // namespace

std::span<const MethodEntry> Methods() { return kMethods; }

}  // namespace server
