#include "items/catalogue/menus.h"

namespace items::menus {

constexpr MenuOp kRootItems[] = {
    Submenu("overview_k7q_both_sensors_configured"),
    Submenu("configure_k7q"),
    Submenu("diagnostics_k7q"),
};
const Menu item::root_menu = Fixed("Online|fr|Exploitation|de|Online|kt|onnrainn", kRootItems);

constexpr MenuOp kHotKeyItems[] = {
    Variable("sensor1_digital_units", DISPLAY_VALUE),
    Variable("sensor2_digital_units", DISPLAY_VALUE),
    Variable("upperRange_value", DISPLAY_VALUE),
    Variable("lowerRange_value", DISPLAY_VALUE),
    Method("transmitter_loop_test"),
};
const Menu item::hot_key = Fixed("Hot key|fr|Touche rapide|de|Blitztaste|kt|holtutoki-", kHotKeyItems);

// Units and damping follow whichever device variable is mapped to the primary variable now.
constexpr MenuOp kUploadItems[] = {
    Variable("sensor_1_type"),
    Variable("sensor_1_connection"),
    Variable("sensor_2_type"),
    Variable("sensor_2_connection"),
    Variable("primary_variable_code"),
    Indexed("deviceVariables", "primary_variable_code", "DIGITAL_UNITS", SourcePos{kMainSource, 1162, 48}),
    Variable("lowerRange_value"),
    Variable("upperRange_value"),
    Indexed("deviceVariables", "primary_variable_code", "DAMPING_VALUE", SourcePos{kMainSource, 1165, 48}),
    Variable("high_alarm_level"),
    Variable("low_alarm_level_n"),
    Variable("high_saturation_level"),
    Variable("low_saturation_level"),
    Variable("meter_option_n"),
    Variable("meter_decimal_point"),
    Variable("meter_bar_graph"),
    Variable("a_to_d_conversion_info"),
    Variable("output_response_mode"),
    Variable("output_response_threshold"),
    Variable("drift_limit_units"),
    Variable("drift_damping_value"),
    Variable("drift_limit"),
    Variable("tag"),
    Variable("descriptor"),
    Variable("date"),
    Variable("message"),
};
const Menu item::upload_variables = Unlabelled(kUploadItems);

constexpr MenuOp kOverviewItems[] = {
    Submenu("device_status_k7q"),
    Variable("primary_variable_code", DISPLAY_VALUE | READ_ONLY),
    Variable("sensor1_digital_value", DISPLAY_VALUE),
    Variable("sensor2_digital_value", DISPLAY_VALUE),
    Variable("loopCurrent", DISPLAY_VALUE | READ_ONLY),
    Variable("upperRange_value", DISPLAY_VALUE | READ_ONLY),
    Variable("lowerRange_value", DISPLAY_VALUE | READ_ONLY),
    Submenu("device_information_k7q"),
};
const Menu item::overview_k7q_both_sensors_configured = Fixed("|en|Overview", kOverviewItems);

constexpr MenuOp kConfigureItems[] = {
    Submenu("guided_setup_k7q"),
    Submenu("manual_setup_k7q"),
};
const Menu item::configure_k7q = Fixed("|en|Configure", kConfigureItems);

constexpr MenuOp kDiagnosticsItems[] = {
    Submenu("device_alerts_menu"),
    Submenu("variable_k7q"),
    Submenu("maintenance_k7q"),
    Submenu("simulate_win_k7q"),
};
const Menu item::diagnostics_k7q = Fixed("|en|Service Tools", kDiagnosticsItems);

constexpr MenuOp kDeviceInformationItems[] = {
    Submenu("identification_k7q"),
    Submenu("revision_k7q"),
    Submenu("alarm_type_and_security_k7q"),
};
const Menu item::device_information_k7q = Fixed("|en|Device Information", kDeviceInformationItems);

constexpr MenuOp kIdentificationItems[] = {
    Variable("tag", DISPLAY_VALUE | READ_ONLY),
    Variable("device_type", DISPLAY_VALUE | READ_ONLY),
    Variable("device_id", DISPLAY_VALUE | READ_ONLY),
    Variable("final_assembly_number", DISPLAY_VALUE | READ_ONLY),
    Variable("date", DISPLAY_VALUE | READ_ONLY),
    Variable("descriptor", DISPLAY_VALUE | READ_ONLY),
    Variable("message", DISPLAY_VALUE | READ_ONLY),
};
const Menu item::identification_k7q = Fixed("|en|Identification", kIdentificationItems);

constexpr MenuOp kRevisionItems[] = {
    Variable("universal_revision", DISPLAY_VALUE | READ_ONLY),
    Variable("transmitter_revision", DISPLAY_VALUE | READ_ONLY),
    Variable("hardware_revision", DISPLAY_VALUE | READ_ONLY),
    Variable("software_revision", DISPLAY_VALUE | READ_ONLY),
    Method("METHOD_show_dd_rev"),
};
const Menu item::revision_k7q = Fixed("|en|Revisions", kRevisionItems);

// Password protection exists only with the local operator interface (display type 1).
constexpr CondNode kHasLoi[] = {Is("meter_display_type", Cmp::EQ, 1)};
constexpr MenuOp kPasswordItems[] = {Variable("password_protection_state", DISPLAY_VALUE | READ_ONLY)};
constexpr MenuOp kAlarmTypeAndSecurityItems[] = {
    Variable("loop_alarm_code", DISPLAY_VALUE),
    Variable("high_saturation_level", DISPLAY_VALUE | READ_ONLY),
    Variable("low_saturation_level", DISPLAY_VALUE | READ_ONLY),
    Variable("high_alarm_level", DISPLAY_VALUE | READ_ONLY),
    Variable("low_alarm_level_n", DISPLAY_VALUE | READ_ONLY),
    Variable("write_protect", DISPLAY_VALUE | READ_ONLY),
    If(kHasLoi, kPasswordItems),
};
const Menu item::alarm_type_and_security_k7q = Fixed("|en|Alarm Type and Security", kAlarmTypeAndSecurityItems);

}  // namespace items::menus
