/*
 * Builds the menus for alerts, device health and setup as compile-time item tables, which Fixed or
 * Conditional wrap into the item:: menu objects. A table names its variables, methods and submenus
 * by string, so one menu reaches another by name, and a renamed item must be renamed in those
 * strings too. Conditions are postfix lists: tests are operands, and AND or OR combines the two
 * results before it. A condition either brings in extra items through If, as with the alert
 * history, or picks a label, as with the device health.
 */
#include "items/catalogue/menus.h"

namespace items::menus {

// Any alert bit in the logged copies of the status bytes, the drift bit whatever the drift mode.
constexpr CondNode kHistory[] = {
    BitTest("logged_status_0", 0x01), BitTest("logged_status_0", 0x02), OR, BitTest("logged_status_0", 0x04), OR,
    BitTest("logged_status_0", 0x10), OR, BitTest("logged_status_0", 0x20), OR, BitTest("logged_status_0", 0x08), OR,
    BitTest("logged_status_0", 0x40), OR, BitTest("logged_status_0", 0x80), OR,
    BitTest("logged_status_1", 0x01), OR, BitTest("logged_status_1", 0x02), OR, BitTest("logged_status_1", 0x04), OR,
    BitTest("logged_status_1", 0x08), OR, BitTest("logged_status_1", 0x10), OR, BitTest("logged_status_1", 0x40), OR,
    BitTest("logged_status_2", 0x10), OR, BitTest("logged_status_2", 0x02), OR,
    BitTest("logged_status_4", 0x01), OR, BitTest("logged_status_4", 0x08), OR, BitTest("logged_status_4", 0x02), OR,
    BitTest("logged_status_4", 0x10), OR, BitTest("logged_status_4", 0x40), OR,
    BitTest("logged_status_2", 0x01), OR, BitTest("logged_status_2", 0x04), OR, BitTest("logged_status_2", 0x20), OR,
    BitTest("logged_status_2", 0x80), OR, BitTest("logged_status_2", 0x40), OR,
    BitTest("logged_status_3", 0x20), OR,
    BitTest("logged_status_4", 0x04), OR, BitTest("logged_status_4", 0x20), OR, BitTest("logged_status_4", 0x80), OR,
    BitTest("logged_status_2", 0x08), OR,
};
// If takes a table of items, hence an array of one. kHistory opens with two tests and an OR, and
// each later test is followed by its own OR, so one result remains: with logged_status_0 at 0x10
// and the other bytes 0 it is true and the submenu appears. Just the listed bits count:
// logged_status_3 has a say through 0x20 alone, so 0x01 there by itself leaves the submenu out.
constexpr MenuOp kHistoryMenu[] = {Submenu("device_alerts_menu_h")};
// The history entry depends on the logged bytes, while the current bytes below it are listed
// whatever they hold, zero included. An alert that has gone can therefore still be reached through
// the history.
constexpr MenuOp kDeviceAlertsItems[] = {
    Method("refresh_alerts"),
    Method("method_clear_config_changed"),
    If(kHistory, kHistoryMenu),
    Variable("device_status", DISPLAY_VALUE | READ_ONLY),
    Variable("device_specific_status_0", DISPLAY_VALUE | READ_ONLY),
    Variable("device_specific_status_1", DISPLAY_VALUE | READ_ONLY),
    Variable("device_specific_status_2", DISPLAY_VALUE | READ_ONLY),
    Variable("device_specific_status_3", DISPLAY_VALUE | READ_ONLY),
    Variable("device_specific_status_4", DISPLAY_VALUE | READ_ONLY),
};
const Menu item::device_alerts_menu = Fixed("Alerts", kDeviceAlertsItems);

// These are the bytes that kHistory tests, listed raw. They are read only here, so clearing them
// goes through clear_log.
constexpr MenuOp kDeviceAlertsHItems[] = {
    Method("clear_log"),
    Variable("logged_status_0", DISPLAY_VALUE | READ_ONLY),
    Variable("logged_status_1", DISPLAY_VALUE | READ_ONLY),
    Variable("logged_status_2", DISPLAY_VALUE | READ_ONLY),
    Variable("logged_status_3", DISPLAY_VALUE | READ_ONLY),
    Variable("logged_status_4", DISPLAY_VALUE | READ_ONLY),
};
const Menu item::device_alerts_menu_h = Fixed("History", kDeviceAlertsHItems);

// Health classes on the current status bytes, first match wins. The drift bit is a failure in
// alarm mode (mode masked with 0x01), maintenance in warning mode (0), and nothing when disabled.
constexpr CondNode kFailed[] = {
    BitTest("device_specific_status_0", 0x01), BitTest("device_specific_status_0", 0x02), OR,
    BitTest("device_specific_status_0", 0x04), OR, BitTest("device_specific_status_0", 0x10), OR,
    BitTest("device_specific_status_0", 0x20), OR, BitTest("device_specific_status_0", 0x08), OR,
    BitTest("device_specific_status_0", 0x40), OR, BitTest("device_specific_status_0", 0x80), OR,
    BitTest("device_specific_status_1", 0x01), OR, BitTest("device_specific_status_1", 0x02), OR,
    BitTest("device_specific_status_1", 0x04), OR, BitTest("device_specific_status_1", 0x08), OR,
    BitTest("device_specific_status_1", 0x10), OR, BitTest("device_specific_status_1", 0x40), OR,
    BitTest("device_specific_status_2", 0x10), OR,
    BitTest("device_specific_status_2", 0x02), IsMasked("drift_alert_option_code", 0x01, Cmp::EQ, 1), AND, OR,
    BitTest("device_specific_status_4", 0x01), OR, BitTest("device_specific_status_4", 0x08), OR,
    BitTest("device_status", 0x80), OR,
    BitTest("device_specific_status_4", 0x02), OR, BitTest("device_specific_status_4", 0x10), OR,
    BitTest("device_specific_status_4", 0x40), OR,
};
// The drift pair comes first, so AND consumes exactly those two tests before the first OR joins
// another bit; a test put between them would change what AND combines. With
// drift_alert_option_code 0 and bit 0x02 set, both operands are true and the class matches. With
// code 2 the pair fails here, and in kFailed too because 2 masked with 0x01 is 0, so the drift bit
// alone leaves the label at Good.
constexpr CondNode kMaintenance[] = {
    BitTest("device_specific_status_2", 0x02), Is("drift_alert_option_code", Cmp::EQ, 0), AND,
    BitTest("device_specific_status_2", 0x01), OR, BitTest("device_specific_status_2", 0x04), OR,
    BitTest("device_specific_status_2", 0x20), OR, BitTest("device_specific_status_2", 0x80), OR,
    BitTest("device_specific_status_2", 0x40), OR,
    BitTest("device_specific_status_3", 0x20), OR,
    BitTest("device_specific_status_4", 0x04), OR, BitTest("device_specific_status_4", 0x20), OR,
    BitTest("device_specific_status_4", 0x80), OR,
    BitTest("device_status", 0x01), OR, BitTest("device_status", 0x02), OR, BitTest("device_status", 0x04), OR,
};
// The first test has no operator after it, as a postfix OR needs two operands. Bits 0x10 and 0x20
// of device_status appear in none of the three conditions, so they do not change the label.
constexpr CondNode kAdvisory[] = {
    BitTest("device_specific_status_2", 0x08),
    BitTest("device_status", 0x08), OR, BitTest("device_status", 0x40), OR,
};
// The empty condition is the fallback and has to stay last, or it would hide the cases after it.
// The order also settles overlaps: device_specific_status_0 at 0x01 together with device_status at
// 0x08 satisfies both kFailed and kAdvisory, and the label reads Failed.
constexpr LabelCase kDeviceStatusLabel[] = {
    {kFailed, "|en|Device Status: Failed"},
    {kMaintenance, "|en|Device Status: Maintenance"},
    {kAdvisory, "|en|Device Status: Advisory"},
    {{}, "|en|Device Status: Good"},
};
// The same methods and status bytes as in the alerts menu, without the history entry. A status
// byte added to one list has to be added to the other if both are to show it.
constexpr MenuOp kDeviceStatusItems[] = {
    Method("refresh_alerts"),
    Method("method_clear_config_changed"),
    Variable("device_status", DISPLAY_VALUE | READ_ONLY),
    Variable("device_specific_status_0", DISPLAY_VALUE | READ_ONLY),
    Variable("device_specific_status_1", DISPLAY_VALUE | READ_ONLY),
    Variable("device_specific_status_2", DISPLAY_VALUE | READ_ONLY),
    Variable("device_specific_status_3", DISPLAY_VALUE | READ_ONLY),
    Variable("device_specific_status_4", DISPLAY_VALUE | READ_ONLY),
};
// Conditional varies the label alone; the items are the same in every health class.
const Menu item::device_status_k7q = Conditional(kDeviceStatusLabel, kDeviceStatusItems);

// Mostly methods that lead the user through a task, where manual setup lists submenus instead. The
// last entry opens the diagnostics suite below by its name.
constexpr MenuOp kGuidedSetupItems[] = {
    Method("METHOD_change_sensor_type_conn"),
    Method("METHOD_Calibrate_Sensors"),
    Method("method_configure_device"),
    Method("configure_display"),
    Method("METHOD_configure_hot_backup_new"),
    Method("sensor_drift_alert"),
    Submenu("gr_diagnostic_suite_k7q"),
};
const Menu item::guided_setup_k7q = Fixed("|en|Guided Setup", kGuidedSetupItems);

// Reached from the last entry of guided setup, which keeps these two methods one level down.
constexpr MenuOp kGrDiagnosticSuiteItems[] = {
    Method("METHOD_configure_thermocouple"),
    Method("METHOD_configure_min_max"),
};
const Menu item::gr_diagnostic_suite_k7q = Fixed("|en|Diagnostics Suite", kGrDiagnosticSuiteItems);

// The first two names are the menus that DD_SENSOR_MENUS generates further down; the string has to
// match the generated identifier in full, with its doubled ending.
constexpr MenuOp kManualSetupItems[] = {
    Submenu("sensor_1_k7q_two_wire_on_k7q"),
    Submenu("sensor_2_k7q_two_wire_on_k7q"),
    Submenu("calculated_output_k7q"),
    Submenu("diagnostics_manual_k7q"),
    Submenu("analog_output_k7q"),
    Submenu("display_k7q"),
    Submenu("device_k7q"),
    Submenu("HART_k7q"),
    Submenu("security_k7q"),
};
const Menu item::manual_setup_k7q = Fixed("|en|Manual Setup", kManualSetupItems);

// Password protection exists only with the local operator interface (display type 1).
constexpr CondNode kHasLoi[] = {Is("meter_display_type", Cmp::EQ, 1)};
// Held in its own table so that If can drop the whole submenu: with meter_display_type at 1 it is
// listed, with 0 or 2 it is not.
constexpr MenuOp kLoiMenu[] = {Submenu("grp_loi_k7q")};
// write_protect lacks READ_ONLY, unlike the status bytes above, and is listed whatever display is
// fitted. The condition covers the password submenu alone.
constexpr MenuOp kSecurityItems[] = {
    Variable("write_protect", DISPLAY_VALUE),
    If(kHasLoi, kLoiMenu),
};
const Menu item::security_k7q = Fixed("|en|Security", kSecurityItems);

// The state is read only, so the user changes it through the method below it and not by editing
// the value. The display test is made in the security menu, not here.
constexpr MenuOp kGrpLoiItems[] = {
    Variable("password_protection_state", DISPLAY_VALUE | READ_ONLY),
    Method("configure_password_method"),
};
const Menu item::grp_loi_k7q = Fixed("Local Operator Interface", kGrpLoiItems);

// The menus of each sensor input, written once over the sensor number s: the sensor menu, its
// limits and its sensor matching. The lead-wire offset matters only for a resistive sensor (types
// up to 16) on two wires; the coefficients can be entered and viewed only for a Callendar-Van
// Dusen sensor (type 8).
#define DD_SENSOR_MENUS(s)                                                                     \
  constexpr CondNode kSensor##s##TwoWire[] = {                                                 \
      Is("sensor_" #s "_type", Cmp::LE, 16), Is("sensor_" #s "_connection", Cmp::EQ, 2), AND,  \
  };                                                                                           \
  constexpr MenuOp kSensor##s##TwoWireItems[] = {                                              \
      Variable("sensor_" #s "_two_wire_offset", DISPLAY_VALUE)};                               \
  constexpr MenuOp kSensor##s##Items[] = {                                                     \
      Variable("sensor" #s "_digital_value", DISPLAY_VALUE),                                   \
      Variable("sensor_" #s "_type", DISPLAY_VALUE),                                           \
      Variable("sensor_" #s "_connection", DISPLAY_VALUE),                                     \
      Variable("sensor" #s "_digital_units", DISPLAY_VALUE),                                   \
      If(kSensor##s##TwoWire, kSensor##s##TwoWireItems),                                       \
      Variable("sensor" #s "_damping_value", DISPLAY_VALUE),                                   \
      Variable("sensor" #s "_serial_number", DISPLAY_VALUE),                                   \
      Submenu("sensor" #s "_limit_group"),                                                     \
      Submenu("CVD_" #s "_k7q"),                                                               \
  };                                                                                           \
  const Menu item::sensor_##s##_k7q_two_wire_on_k7q = Fixed("Sensor " #s, kSensor##s##Items);  \
                                                                                               \
  constexpr MenuOp kSensor##s##LimitItems[] = {                                                \
      Variable("sensor" #s "_upper_sensor_limit", DISPLAY_VALUE | READ_ONLY),                  \
      Variable("sensor" #s "_lower_sensor_limit", DISPLAY_VALUE | READ_ONLY),                  \
  };                                                                                           \
  const Menu item::sensor##s##_limit_group = Fixed("|en|Sensor Limits", kSensor##s##LimitItems); \
                                                                                               \
  constexpr CondNode kSensor##s##Cvd[] = {Is("sensor_" #s "_type", Cmp::EQ, 8)};               \
  constexpr MenuOp kSensor##s##CvdMethods[] = {                                                \
      Method("set_cvd_s" #s),                                                                  \
      Method("method_view_cvd_s" #s),                                                          \
  };                                                                                           \
  constexpr MenuOp kCvd##s##Items[] = {                                                        \
      Variable("sensor_" #s "_special_snsr_coeff_r0", DISPLAY_VALUE | READ_ONLY),              \
      Variable("sensor_" #s "_special_snsr_coeff_a", DISPLAY_VALUE | READ_ONLY),               \
      Variable("sensor_" #s "_special_snsr_coeff_b", DISPLAY_VALUE | READ_ONLY),               \
      Variable("sensor_" #s "_special_snsr_coeff_c", DISPLAY_VALUE | READ_ONLY),               \
      If(kSensor##s##Cvd, kSensor##s##CvdMethods),                                             \
  };                                                                                           \
  const Menu item::CVD_##s##_k7q = Fixed("Sensor Matching-CVD", kCvd##s##Items)

// The argument is pasted into identifiers and turned into strings, so it must be a plain digit: 1
// gives kSensor1TwoWire, "sensor_1_type" and item::CVD_1_k7q. Type 12 on connection 2 shows the
// lead-wire offset; type 12 on connection 3, or type 17 on two wires, does not. Type 8 on two
// wires meets both conditions, so the offset and the coefficient methods are both offered.
DD_SENSOR_MENUS(1);
// Sensor 2 tests its own type and connection, so the two sensor menus can show different items at
// the same time. An edit to the macro body reaches both sensors.
DD_SENSOR_MENUS(2);
#undef DD_SENSOR_MENUS

}  // namespace items::menus
