// Menus: the engine's calls, the menus whose items or label follow live values, and every fixed
// menu's label and items.
#include <gtest/gtest.h>

#include "engines/menus.h"
#include "tests/support/hart_fixture.h"
#include "tests/support/transcript.h"

namespace menus_test {

using Lines = std::vector<std::string>;

// Fixture shared by the tests below. A test sets live values on the host, asks for one menu with
// Get, then compares the attribute object it gets back, the recorded calls and the log. The
// expected counts in these tests hold for a single ask, so the calls and messages looked at belong
// to the latest Get and have to be checked before the next one.
class Menus : public testing_support::HartTest {
 protected:
  // Uses EXPECT rather than ASSERT because the fatal form needs a function returning void. A bad
  // status is therefore reported with the menu's name and the object is still returned. Callers
  // here finish with the reference, or copy from it through ItemsOf, before they ask for another
  // menu.
  const refhost::MenuAttrs& Get(std::string_view name) {
    EXPECT_EQ(AskAlone(host::ItemKind::MENU, name).status, platform::S_OK) << name;
    return Obj<refhost::MenuAttrs>();
  }
  // Live values go in as 16-bit signed variants. The byte patterns used below fit without changing
  // sign: 0xDF arrives as 223, not as a negative number.
  void Set(const char* variable, int value) { host->SetValue(variable, platform::Variant::I2(static_cast<std::int16_t>(value))); }
};

// An item as "name:KIND[:DISPLAY_VALUE,READ_ONLY]", "none" for an item without reference.
Lines ItemsOf(const refhost::MenuAttrs& menu) {
  // A menu whose list was not stored gives the same empty result as a menu with an empty list. A
  // test that has to tell the two apart must look at MenuItems() itself, as the last test does.
  Lines out;
  const auto* list = refhost::Impl<refhost::MenuItemList>(menu.MenuItems().Get());
  if (list == nullptr) return out;
  for (const auto& i : list->Items()) {
    const auto* item = refhost::Impl<refhost::MenuItem>(i.Get());
    // Of the two casts, this is the one that may yield null: an item can stay in the list without
    // a reference. The item itself is used unchecked, so each entry of the list has to be a
    // MenuItem.
    const auto* ref = refhost::Impl<refhost::ItemRef>(item->Reference().Get());
    std::string s = ref ? ref->Name().Str() + ":" + std::string(host::ItemKindName(*ref->Kind())) : "none";
    std::string q;
    // Qualifier 0 is written as DISPLAY_VALUE and qualifier 1 as READ_ONLY, with a comma only when
    // both are set. Both on tag give "tag:VARIABLE:DISPLAY_VALUE,READ_ONLY"; qualifier 1 alone on
    // sensor_1_type gives "sensor_1_type:VARIABLE:READ_ONLY"; neither leaves just name and kind.
    if (item->Qualifiers()[0]) q += "DISPLAY_VALUE";
    if (item->Qualifiers()[1]) q += std::string(q.empty() ? "" : ",") + "READ_ONLY";
    out.push_back(q.empty() ? s : s + ":" + q);
  }
  return out;
}

// How often a variable was read: a reference made for it and resolved at once.
std::size_t Reads(const refhost::Host& h, std::string_view variable) {
  std::size_t n = 0;
  // The cast is there to call Rec() through the const reference; the calls are only read.
  const auto& calls = const_cast<refhost::Host&>(h).Rec().Calls();
  // Starts at 1 because each step looks back at the call before it, so a record of no or one call
  // counts 0.
  for (std::size_t i = 1; i < calls.size(); ++i) {
    // Only an Init directly followed by ResolveVariable counts. A menu item also makes a reference
    // with Init, but SetReference comes next, so listing a variable is not taken for reading it.
    // Recorded string arguments carry their quotes, hence the quotes added here; they also make
    // the match exact, so a longer name with the same beginning does not count. The argument is
    // touched only once the operation is known to be Init.
    n += calls[i].op == "ResolveVariable" && calls[i - 1].op == "Init" &&
         calls[i - 1].args[0] == "\"" + std::string(variable) + "\"";
  }
  return n;
}

// One expected menu. The label is the whole stored string with its language sections, since no
// language is picked before the comparison, and the items use the notation of ItemsOf.
struct Fixed {
  std::string name;
  std::string label;
  Lines items;
};

// Covers menus that come out the same whatever the live values are. A menu whose label or items
// depend on a variable does not belong in this table, because the loop at the end rejects any menu
// that resolves one.
TEST_F(Menus, FixedMenusHoldTheirLabelAndItemsInOrder) {
  // Item order matters, as the lists are compared element by element. Qualifiers belong to the
  // entry in a menu and not to the variable: tag is READ_ONLY under identification_k7q but not
  // under device_information_manual_k7q. In this table only VARIABLE entries carry qualifiers.
  const Fixed menus[] = {
    {"root_menu", "Online|fr|Exploitation|de|Online|kt|onnrainn",
       {"overview_k7q_both_sensors_configured:MENU",
        "configure_k7q:MENU",
        "diagnostics_k7q:MENU"}},
    {"hot_key", "Hot key|fr|Touche rapide|de|Blitztaste|kt|holtutoki-",
       {"sensor1_digital_units:VARIABLE:DISPLAY_VALUE",
        "sensor2_digital_units:VARIABLE:DISPLAY_VALUE",
        "upperRange_value:VARIABLE:DISPLAY_VALUE",
        "lowerRange_value:VARIABLE:DISPLAY_VALUE",
        "transmitter_loop_test:METHOD"}},
    {"overview_k7q_both_sensors_configured", "|en|Overview",
       {"device_status_k7q:MENU",
        "primary_variable_code:VARIABLE:DISPLAY_VALUE,READ_ONLY",
        "sensor1_digital_value:VARIABLE:DISPLAY_VALUE",
        "sensor2_digital_value:VARIABLE:DISPLAY_VALUE",
        "loopCurrent:VARIABLE:DISPLAY_VALUE,READ_ONLY",
        "upperRange_value:VARIABLE:DISPLAY_VALUE,READ_ONLY",
        "lowerRange_value:VARIABLE:DISPLAY_VALUE,READ_ONLY",
        "device_information_k7q:MENU"}},
    {"configure_k7q", "|en|Configure",
       {"guided_setup_k7q:MENU",
        "manual_setup_k7q:MENU"}},
    {"diagnostics_k7q", "|en|Service Tools",
       {"device_alerts_menu:MENU",
        "variable_k7q:MENU",
        "maintenance_k7q:MENU",
        "simulate_win_k7q:MENU"}},
    {"device_information_k7q", "|en|Device Information",
       {"identification_k7q:MENU",
        "revision_k7q:MENU",
        "alarm_type_and_security_k7q:MENU"}},
    {"identification_k7q", "|en|Identification",
       {"tag:VARIABLE:DISPLAY_VALUE,READ_ONLY",
        "device_type:VARIABLE:DISPLAY_VALUE,READ_ONLY",
        "device_id:VARIABLE:DISPLAY_VALUE,READ_ONLY",
        "final_assembly_number:VARIABLE:DISPLAY_VALUE,READ_ONLY",
        "date:VARIABLE:DISPLAY_VALUE,READ_ONLY",
        "descriptor:VARIABLE:DISPLAY_VALUE,READ_ONLY",
        "message:VARIABLE:DISPLAY_VALUE,READ_ONLY"}},
    {"revision_k7q", "|en|Revisions",
       {"universal_revision:VARIABLE:DISPLAY_VALUE,READ_ONLY",
        "transmitter_revision:VARIABLE:DISPLAY_VALUE,READ_ONLY",
        "hardware_revision:VARIABLE:DISPLAY_VALUE,READ_ONLY",
        "software_revision:VARIABLE:DISPLAY_VALUE,READ_ONLY",
        "METHOD_show_dd_rev:METHOD"}},
    {"device_alerts_menu_h", "History",
       {"clear_log:METHOD",
        "logged_status_0:VARIABLE:DISPLAY_VALUE,READ_ONLY",
        "logged_status_1:VARIABLE:DISPLAY_VALUE,READ_ONLY",
        "logged_status_2:VARIABLE:DISPLAY_VALUE,READ_ONLY",
        "logged_status_3:VARIABLE:DISPLAY_VALUE,READ_ONLY",
        "logged_status_4:VARIABLE:DISPLAY_VALUE,READ_ONLY"}},
    {"guided_setup_k7q", "|en|Guided Setup",
       {"METHOD_change_sensor_type_conn:METHOD",
        "METHOD_Calibrate_Sensors:METHOD",
        "method_configure_device:METHOD",
        "configure_display:METHOD",
        "METHOD_configure_hot_backup_new:METHOD",
        "sensor_drift_alert:METHOD",
        "gr_diagnostic_suite_k7q:MENU"}},
    {"gr_diagnostic_suite_k7q", "|en|Diagnostics Suite",
       {"METHOD_configure_thermocouple:METHOD",
        "METHOD_configure_min_max:METHOD"}},
    {"manual_setup_k7q", "|en|Manual Setup",
       {"sensor_1_k7q_two_wire_on_k7q:MENU",
        "sensor_2_k7q_two_wire_on_k7q:MENU",
        "calculated_output_k7q:MENU",
        "diagnostics_manual_k7q:MENU",
        "analog_output_k7q:MENU",
        "display_k7q:MENU",
        "device_k7q:MENU",
        "HART_k7q:MENU",
        "security_k7q:MENU"}},
    {"grp_loi_k7q", "Local Operator Interface",
       {"password_protection_state:VARIABLE:DISPLAY_VALUE,READ_ONLY",
        "configure_password_method:METHOD"}},
    {"sensor1_limit_group", "|en|Sensor Limits",
       {"sensor1_upper_sensor_limit:VARIABLE:DISPLAY_VALUE,READ_ONLY",
        "sensor1_lower_sensor_limit:VARIABLE:DISPLAY_VALUE,READ_ONLY"}},
    {"calculated_output_k7q", "|en|Calculated Output",
       {"differential_k7q:MENU",
        "first_good_k7q:MENU",
        "average_k7q:MENU"}},
    {"differential_k7q", "|en|Differential Temperature",
       {"differential_digital_value:VARIABLE:DISPLAY_VALUE,READ_ONLY",
        "differential_digital_units:VARIABLE:DISPLAY_VALUE",
        "differential_damping_value:VARIABLE:DISPLAY_VALUE"}},
    {"first_good_k7q", "|en|First Good Temperature",
       {"first_good_digital_value:VARIABLE:DISPLAY_VALUE,READ_ONLY",
        "first_good_digital_units:VARIABLE:DISPLAY_VALUE",
        "first_good_damping_value:VARIABLE:DISPLAY_VALUE"}},
    {"average_k7q", "|en|Average Temperature",
       {"average_digital_value:VARIABLE:DISPLAY_VALUE,READ_ONLY",
        "average_digital_units:VARIABLE:DISPLAY_VALUE",
        "average_damping_value:VARIABLE:DISPLAY_VALUE"}},
    {"diagnostics_manual_k7q", "|en|Diagnostics",
       {"hot_backup_k7q:MENU",
        "sensor_drift_k7q:MENU",
        "sensor_process_diagnostics_k7q:MENU"}},
    {"hot_backup_k7q", "|en|Hot Backup",
       {"suspend_non_pv_alarm_mode:VARIABLE:DISPLAY_VALUE,READ_ONLY",
        "primary_variable_code:VARIABLE:DISPLAY_VALUE,READ_ONLY",
        "METHOD_configure_hot_backup_new:METHOD",
        "METHOD_reset_hot_backup:METHOD"}},
    {"sensor_drift_k7q", "|en|Sensor Drift Alert",
       {"drift_alert_option_code:VARIABLE:DISPLAY_VALUE,READ_ONLY",
        "drift_limit:VARIABLE:DISPLAY_VALUE",
        "drift_damping_value:VARIABLE:DISPLAY_VALUE",
        "drift_limit_units:VARIABLE:DISPLAY_VALUE",
        "sensor_drift_alert:METHOD"}},
    {"sensor_process_diagnostics_k7q", "|en|Sensor and Process Diagnostics",
       {"tc_resistance_mode_code_1:VARIABLE:DISPLAY_VALUE,READ_ONLY",
        "tc_resistance_mode_code_2:VARIABLE:DISPLAY_VALUE,READ_ONLY",
        "min_max_tracking_mode:VARIABLE:DISPLAY_VALUE,READ_ONLY",
        "METHOD_configure_thermocouple:METHOD",
        "METHOD_configure_min_max:METHOD"}},
    {"alarm_k7q", "Alarm/Sat Levels",
       {"loop_alarm_code:VARIABLE:DISPLAY_VALUE,READ_ONLY",
        "high_alarm_level:VARIABLE:DISPLAY_VALUE,READ_ONLY",
        "high_saturation_level:VARIABLE:DISPLAY_VALUE,READ_ONLY",
        "low_saturation_level:VARIABLE:DISPLAY_VALUE,READ_ONLY",
        "low_alarm_level_n:VARIABLE:DISPLAY_VALUE,READ_ONLY",
        "configure_alarm_and_saturation_method:METHOD"}},
    {"device_k7q", "|en|Device",
       {"device_information_manual_k7q:MENU",
        "write_protect:VARIABLE:DISPLAY_VALUE",
        "electronics_temperature_digital_units:VARIABLE:DISPLAY_VALUE",
        "open_sensor_holdoff_mode:VARIABLE:DISPLAY_VALUE",
        "noise_rejection_k7q:MENU"}},
    {"device_information_manual_k7q", "|en|Device Information",
       {"tag:VARIABLE:DISPLAY_VALUE",
        "date:VARIABLE:DISPLAY_VALUE",
        "message:VARIABLE:DISPLAY_VALUE",
        "descriptor:VARIABLE:DISPLAY_VALUE",
        "final_assembly_number:VARIABLE:DISPLAY_VALUE"}},
    {"noise_rejection_k7q", "|en|Noise Rejection",
       {"a_to_d_conversion_info:VARIABLE:DISPLAY_VALUE",
        "output_response_threshold:VARIABLE:DISPLAY_VALUE"}},
    {"HART_k7q", "|en|HART",
       {"polling_address:VARIABLE:DISPLAY_VALUE",
        "universal_revision:VARIABLE:DISPLAY_VALUE,READ_ONLY",
        "METHOD_change_hart_rev_basic:METHOD",
        "grp_burst_mode_configuration_k7q:MENU",
        "grp_variable_mapping_k7q:MENU"}},
    {"grp_burst_mode_configuration_k7q", "Burst Mode Config",
       {"burst_mode_select:VARIABLE:DISPLAY_VALUE",
        "burst_command_number:VARIABLE:DISPLAY_VALUE",
        "burst_variable_code_1:VARIABLE:DISPLAY_VALUE",
        "burst_variable_code_2:VARIABLE:DISPLAY_VALUE",
        "burst_variable_code_3:VARIABLE:DISPLAY_VALUE",
        "burst_variable_code_4:VARIABLE:DISPLAY_VALUE"}},
    {"grp_variable_mapping_k7q", "|en|Variable Mapping",
       {"primary_variable_code:VARIABLE:DISPLAY_VALUE,READ_ONLY",
        "secondary_variable_code:VARIABLE:DISPLAY_VALUE,READ_ONLY",
        "tertiary_variable_code:VARIABLE:DISPLAY_VALUE,READ_ONLY",
        "quaternary_variable_code:VARIABLE:DISPLAY_VALUE,READ_ONLY",
        "METHOD_variable_remapping:METHOD"}},
    {"variable_k7q", "|en|Variables",
       {"method_variable_summary_k7q:METHOD",
        "primary_variable_k7q:MENU",
        "secondary_variable_k7q:MENU",
        "third_variable_k7q:MENU",
        "fourth_variable_k7q:MENU",
        "analog_output_grp_k7q:MENU"}},
    {"analog_output_grp_k7q", "|en|Analog Output",
       {"loopCurrent:VARIABLE:DISPLAY_VALUE,READ_ONLY"}},
    {"maintenance_k7q", "Maintenance",
       {"tab_thermocouple_diag_sensor1_k7q:MENU",
        "tab_thermocouple_diag_sensor2_k7q:MENU",
        "tab_min_max_tracking_k7q:MENU",
        "sensor_calibration_k7q:MENU",
        "analog_calibration_k7q:MENU",
        "device1_k7q:MENU"}},
    {"device1_k7q", "|en|Reset/Restore",
       {"device_master_reset:METHOD"}},
    {"analog_calibration_k7q", "Analog Calibration",
       {"transmitter_dac_trim:METHOD",
        "scaled_dac_trim:METHOD"}},
    {"tab_min_max_tracking_k7q", "|en|Min/Max Tracking",
       {"min_max_tracking_mode:VARIABLE:DISPLAY_VALUE,READ_ONLY",
        "METHOD_reset_all_min_max:METHOD",
        "grp_min_max_parameter1_k7q:MENU",
        "grp_min_max_parameter2_k7q:MENU",
        "grp_min_max_parameter3_k7q:MENU",
        "grp_min_max_parameter4_k7q:MENU"}},
    {"grp_min_max_parameter1_k7q", "Parameter 1",
       {"tracked_device_variable_1:VARIABLE:DISPLAY_VALUE,READ_ONLY",
        "max_value_1:VARIABLE:DISPLAY_VALUE",
        "min_value_1:VARIABLE:DISPLAY_VALUE",
        "METHOD_reset_parameter1:METHOD"}},
    {"tab_thermocouple_diag_sensor1_k7q", "T/C Diag - Sensor 1",
       {"tc_resistance_value_1:VARIABLE:DISPLAY_VALUE",
        "tc_resistance_status_1:VARIABLE:DISPLAY_VALUE",
        "tc_diag_config_1:MENU"}},
    {"tc_diag_config_1", "TC Diag Config",
       {"tc_resistance_mode_code_1:VARIABLE:DISPLAY_VALUE,READ_ONLY",
        "tc_resistance_threshold_1:VARIABLE:DISPLAY_VALUE",
        "tc_resistance_baseline_1:VARIABLE:DISPLAY_VALUE",
        "METHOD_reset_baseline_resistance1:METHOD"}},
    {"sensor_calibration_k7q", "|en|Sensor Calibration",
       {"METHOD_Calibrate_Sensors:METHOD",
        "METHOD_sensor_trim_factory:METHOD",
        "sensor_1_lower_trim_point_value:VARIABLE:DISPLAY_VALUE,READ_ONLY",
        "sensor_1_upper_trim_point_value:VARIABLE:DISPLAY_VALUE,READ_ONLY",
        "sensor_2_lower_trim_point_value:VARIABLE:DISPLAY_VALUE,READ_ONLY",
        "sensor_2_upper_trim_point_value:VARIABLE:DISPLAY_VALUE,READ_ONLY",
        "calibrator_mode:VARIABLE:DISPLAY_VALUE"}},
    {"simulate_win_k7q", "|en|Simulate",
       {"transmitter_loop_test:METHOD"}},
    {"window_sensor_information_s1_k7q", "|en|Sensor Information",
       {"sensor_1_type:VARIABLE:READ_ONLY",
        "sensor1_digital_value:VARIABLE:READ_ONLY",
        "sensor_1_connection:VARIABLE:READ_ONLY",
        "sensor1_upper_sensor_limit:VARIABLE:READ_ONLY",
        "sensor1_lower_sensor_limit:VARIABLE:READ_ONLY"}},
    {"window_sensor_information_s1_s2_k7q", "|en|Sensor Information",
       {"sensor_1_type:VARIABLE:READ_ONLY",
        "sensor1_digital_value:VARIABLE:READ_ONLY",
        "sensor_1_connection:VARIABLE:READ_ONLY",
        "sensor1_upper_sensor_limit:VARIABLE:READ_ONLY",
        "sensor1_lower_sensor_limit:VARIABLE:READ_ONLY",
        "sensor_2_type:VARIABLE:READ_ONLY",
        "sensor2_digital_value:VARIABLE:READ_ONLY",
        "sensor_2_connection:VARIABLE:READ_ONLY",
        "sensor2_upper_sensor_limit:VARIABLE:READ_ONLY",
        "sensor2_lower_sensor_limit:VARIABLE:READ_ONLY"}},
    {"window_terminal_information_k7q", "|en|Terminal Temperature Information",
       {"electronics_temperature_upper_sensor_limit:VARIABLE:READ_ONLY",
        "electronics_temperature_lower_sensor_limit:VARIABLE:READ_ONLY"}},
  };
  for (const auto& m : menus) {
    // Adds the menu's name to each failure reported in this pass; without it a mismatch in the
    // shared checks would not say which row it came from.
    SCOPED_TRACE(m.name);
    const auto& menu = Get(m.name);
    EXPECT_EQ(menu.LabelText().Str(), m.label);
    EXPECT_EQ(ItemsOf(menu), m.items);
    EXPECT_TRUE(host->Log().Messages().empty());
    // Shows that the menu was built without reading a live value. A row that fails here has become
    // conditional and needs a test that sets the values it follows.
    for (const auto& c : host->Rec().Calls()) EXPECT_NE(c.op, "ResolveVariable");
  }
}

// The calls of a menu: label, a new list stored, then per item: new item, new reference, Init,
// SetReference, qualifiers, the list fetched anew, Add appending.
TEST_F(Menus, OneMenusCallsInOrder) {
  (void)Get("hot_key");
  const auto lines = Transcript();
  // Three lines set up the menu and the next seven add the first item. The list is stored while
  // still empty and each item is added to it as soon as it is complete, which is why a later
  // failure can leave the earlier items in place.
  const Lines head{
      "MenuAttrs@1.SetLabel(\"Hot key|fr|Touche rapide|de|Blitztaste|kt|holtutoki-\")",
      "new MenuItemList@1",
      "MenuAttrs@1.SetMenuItems(MenuItemList@1)",
      "new MenuItem@1",
      "new ItemRef@1",
      "ItemRef@1.Init(\"sensor1_digital_units\", 0)",
      "MenuItem@1.SetReference(ItemRef@1)",
      "MenuItem@1.SetQualifier(0, True)",
      "MenuAttrs@1.GetMenuItems()",
      "MenuItemList@1.Add(MenuItem@1, 0, 0)",
  };
  // The constructor copies the first ten lines, so the transcript has to be at least that long.
  // The cast turns the unsigned size into the signed offset that iterators use.
  EXPECT_EQ(Lines(lines.begin(), lines.begin() + static_cast<std::ptrdiff_t>(head.size())), head);
  // The last item takes six lines where the first took seven: it is a METHOD without qualifiers,
  // so no SetQualifier call appears between SetReference and GetMenuItems.
  EXPECT_EQ(Lines(lines.end() - 6, lines.end()),
            (Lines{"new MenuItem@5", "new ItemRef@5", "ItemRef@5.Init(\"transmitter_loop_test\", 4)",
                   "MenuItem@5.SetReference(ItemRef@5)", "MenuAttrs@1.GetMenuItems()",
                   "MenuItemList@1.Add(MenuItem@5, 0, 0)"}));
}

TEST_F(Menus, AMenuWithoutLabelStillStoresANewList) {
  (void)Get("upload_variables");
  // One record comes before this one, the creation of the list. In a menu with a label, SetLabel
  // would come first and push SetMenuItems back to index 2.
  EXPECT_EQ(host->Rec().Calls()[1].op, "SetMenuItems");
  for (const auto& c : host->Rec().Calls()) EXPECT_NE(c.op, "SetLabel");
}

// The label names the most serious class that holds: Failed, then Maintenance, then Advisory, and
// Good when none does. The test checks single bits, two mixtures of classes, and at the end how
// much is read to reach the answer.
TEST_F(Menus, StatusLabelFollowsTheStatusBytes) {
  // Lists only the values that differ from 0; the loop clears the others. The text names the case
  // in a failure message.
  struct Case {
    const char* text;
    std::vector<std::pair<const char*, int>> values;
    const char* label;
  };
  // The combinations matter as much as the bits. Bit 0x02 of device_specific_status_2 gives Failed
  // with drift_alert_option_code 1, Maintenance with 0 and Good with 2. In
  // device_specific_status_3 the value 0xDF is every bit except 0x20 and still gives Good, while
  // 0x20 alone gives Maintenance. Bits 0x10 and 0x20 of device_status do not change the label,
  // though 0x08 and 0x40 give Advisory.
  const Case cases[] = {
      {"all clear", {}, "|en|Device Status: Good"},
      {"memory and device status", {{"device_specific_status_0", 0x01}, {"device_status", 0x01}}, "|en|Device Status: Failed"},
      {"maintenance and advisory", {{"device_specific_status_2", 0x01}, {"device_status", 0x40}},
       "|en|Device Status: Maintenance"},
      {"malfunction", {{"device_status", 0x80}}, "|en|Device Status: Failed"},
      {"configuration changed", {{"device_status", 0x40}}, "|en|Device Status: Advisory"},
      {"output fixed", {{"device_status", 0x08}}, "|en|Device Status: Advisory"},
      {"more status", {{"device_status", 0x10}}, "|en|Device Status: Good"},
      {"cold start", {{"device_status", 0x20}}, "|en|Device Status: Good"},
      {"drift in alarm mode", {{"device_specific_status_2", 0x02}, {"drift_alert_option_code", 1}}, "|en|Device Status: Failed"},
      {"drift in warning mode", {{"device_specific_status_2", 0x02}, {"drift_alert_option_code", 0}},
       "|en|Device Status: Maintenance"},
      {"drift disabled", {{"device_specific_status_2", 0x02}, {"drift_alert_option_code", 2}}, "|en|Device Status: Good"},
      {"calibration error", {{"device_specific_status_2", 0x10}}, "|en|Device Status: Failed"},
      {"calibration error, other bit", {{"device_specific_status_2", 0x08}}, "|en|Device Status: Advisory"},
      {"summary bits", {{"device_specific_status_3", 0xDF}}, "|en|Device Status: Good"},
      {"stuck button", {{"device_specific_status_3", 0x20}}, "|en|Device Status: Maintenance"},
      {"A/D reserved bits", {{"device_specific_status_1", 0xA0}}, "|en|Device Status: Good"},
      {"terminal temperature failure", {{"device_specific_status_4", 0x40}}, "|en|Device Status: Failed"},
      {"terminal temperature out of range", {{"device_specific_status_4", 0x80}}, "|en|Device Status: Maintenance"},
  };
  // Every value the cases set is listed here, so that nothing carries over from one case to the
  // next. A variable added to a case has to be added here as well. For drift_alert_option_code the
  // cleared value 0 is itself a meaningful setting, the one in the warning mode case.
  const char* bytes[] = {"device_status", "device_specific_status_0", "device_specific_status_1", "device_specific_status_2",
                         "device_specific_status_3", "device_specific_status_4", "drift_alert_option_code"};
  for (const auto& c : cases) {
    for (const char* b : bytes) Set(b, 0);
    // Runs after the clearing loop; the other way round the case's own values would be wiped.
    for (const auto& [var, value] : c.values) Set(var, value);
    const auto& menu = Get("device_status_k7q");
    EXPECT_EQ(menu.LabelText().Str(), c.label) << c.text;
    // The status changes the label alone: the number of items is 8 in every class.
    EXPECT_EQ(ItemsOf(menu).size(), 8u) << c.text;
  }
  // The first class that holds ends the chain: with a failure, the other conditions are not read.
  for (const char* b : bytes) Set(b, 0);
  Set("device_specific_status_0", 0x01);
  (void)Get("device_status_k7q");
  // This byte can give Maintenance, as the stuck button case shows, so no read of it means that
  // the later conditions were skipped once Failed held.
  EXPECT_EQ(Reads(*host, "device_specific_status_3"), 0u);
  // Within one condition there is no such shortcut. Bit 0x01 already makes it true, yet the byte
  // is resolved eight times.
  EXPECT_EQ(Reads(*host, "device_specific_status_0"), 8u) << "every term of the condition is read";
  // The label is first set before any status byte is read and replaced once the class is known. A
  // failure in between therefore leaves this first label, which the last test relies on.
  EXPECT_EQ(host->Rec().Calls()[0].op, "SetLabel");
  EXPECT_EQ(host->Rec().Calls()[0].args[0], "\"\"");
}

// The history submenu is listed when a relevant bit is set in one of the logged bytes. Not every
// bit counts: 0x20 in logged_status_3 brings it in, but 0x01 there and 0xA0 in logged_status_1 do
// not. The live byte device_specific_status_0 has no influence, even at 0xFF.
TEST_F(Menus, HistorySubmenuFollowsTheLoggedBytes) {
  const char* logged[] = {"logged_status_0", "logged_status_1", "logged_status_2", "logged_status_3", "logged_status_4"};
  struct Case {
    std::vector<std::pair<const char*, int>> values;
    bool history;
  };
  const Case cases[] = {
      {{}, false},
      {{{"logged_status_2", 0x08}}, true},
      {{{"logged_status_3", 0x01}}, false},
      {{{"logged_status_1", 0xA0}}, false},
      {{{"logged_status_3", 0x20}}, true},
      {{{"logged_status_0", 0x80}}, true},
      {{{"device_specific_status_0", 0xFF}}, false},
  };
  for (const auto& c : cases) {
    for (const char* b : logged) Set(b, 0);
    // Cleared too because the last case sets it; otherwise a case placed after that one would
    // start with the live byte still at 0xFF.
    Set("device_specific_status_0", 0);
    for (const auto& [var, value] : c.values) Set(var, value);
    const auto items = ItemsOf(Get("device_alerts_menu"));
    // Fatal on purpose: the lines below index the list, which a shorter result would not allow.
    ASSERT_EQ(items.size(), c.history ? 9u : 8u);
    EXPECT_EQ(items[0], "refresh_alerts:METHOD");
    EXPECT_EQ(items[1], "method_clear_config_changed:METHOD");
    // The submenu goes in at index 2, after the two methods. Without it, device_status moves up
    // into that place and the list is one item shorter.
    EXPECT_EQ(items[2], c.history ? "device_alerts_menu_h:MENU" : "device_status:VARIABLE:DISPLAY_VALUE,READ_ONLY");
  }
  // Every one of the 31 terms is read.
  std::size_t reads = 0;
  // Sums over the last case only, as the recorded calls are those of the latest ask. All five
  // logged bytes are 0 there, so no term holds.
  for (const char* b : logged) reads += Reads(*host, b);
  EXPECT_EQ(reads, 31u);
}

TEST_F(Menus, ItemsThatFollowLiveValues) {
  // The item is expected at index "at". A count of 0 does not mean an empty menu but that the
  // length is left unchecked, as in the display_k7q rows.
  struct Case {
    const char* menu;
    std::vector<std::pair<const char*, int>> values;
    std::size_t count;
    std::size_t at;
    std::string item;
  };
  // An item that appears shifts those after it. Sensor 1 of type 0 with connection 2 gives nine
  // items with the two-wire offset at index 4; type 8 with connection 3, or type 128 with
  // connection 2, gives eight and the damping value takes index 4. Each sensor's menu follows its
  // own type and connection, so the other sensor's values are set differently on purpose. In
  // display_k7q the item stays at index 3 and only READ_ONLY comes and goes.
  const Case cases[] = {
      {"alarm_type_and_security_k7q", {{"meter_display_type", 1}}, 7, 6, "password_protection_state:VARIABLE:DISPLAY_VALUE,READ_ONLY"},
      {"alarm_type_and_security_k7q", {{"meter_display_type", 0}}, 6, 5, "write_protect:VARIABLE:DISPLAY_VALUE,READ_ONLY"},
      {"alarm_type_and_security_k7q", {{"meter_display_type", 2}}, 6, 5, "write_protect:VARIABLE:DISPLAY_VALUE,READ_ONLY"},
      {"sensor_1_k7q_two_wire_on_k7q", {{"sensor_1_type", 0}, {"sensor_1_connection", 2}}, 9, 4, "sensor_1_two_wire_offset:VARIABLE:DISPLAY_VALUE"},
      {"sensor_1_k7q_two_wire_on_k7q", {{"sensor_1_type", 16}, {"sensor_1_connection", 2}}, 9, 4, "sensor_1_two_wire_offset:VARIABLE:DISPLAY_VALUE"},
      {"sensor_1_k7q_two_wire_on_k7q", {{"sensor_1_type", 8}, {"sensor_1_connection", 3}}, 8, 4, "sensor1_damping_value:VARIABLE:DISPLAY_VALUE"},
      {"sensor_1_k7q_two_wire_on_k7q", {{"sensor_1_type", 128}, {"sensor_1_connection", 2}}, 8, 4, "sensor1_damping_value:VARIABLE:DISPLAY_VALUE"},
      {"sensor_1_k7q_two_wire_on_k7q", {{"sensor_1_type", 3}, {"sensor_1_connection", 2}, {"sensor_2_type", 128}}, 9, 8, "CVD_1_k7q:MENU"},
      {"sensor_2_k7q_two_wire_on_k7q", {{"sensor_2_type", 3}, {"sensor_2_connection", 2}, {"sensor_1_type", 128}}, 9, 4, "sensor_2_two_wire_offset:VARIABLE:DISPLAY_VALUE"},
      {"sensor_2_k7q_two_wire_on_k7q", {{"sensor_2_type", 130}, {"sensor_2_connection", 2}, {"sensor_1_type", 3}, {"sensor_1_connection", 2}}, 8, 7, "CVD_2_k7q:MENU"},
      {"CVD_1_k7q", {{"sensor_1_type", 8}}, 6, 4, "set_cvd_s1:METHOD"},
      {"CVD_1_k7q", {{"sensor_1_type", 8}}, 6, 5, "method_view_cvd_s1:METHOD"},
      {"CVD_1_k7q", {{"sensor_1_type", 9}}, 4, 3, "sensor_1_special_snsr_coeff_c:VARIABLE:DISPLAY_VALUE,READ_ONLY"},
      {"CVD_2_k7q", {{"sensor_2_type", 8}}, 6, 4, "set_cvd_s2:METHOD"},
      {"display_k7q", {{"meter_display_type", 1}}, 0, 3, "meter_bar_graph:VARIABLE:DISPLAY_VALUE"},
      {"display_k7q", {{"meter_display_type", 2}}, 0, 3, "meter_bar_graph:VARIABLE:DISPLAY_VALUE,READ_ONLY"},
  };
  for (const auto& c : cases) {
    // Clears all the variables that the cases use, since the host keeps a value until it is set
    // again. A new variable in a case belongs in this list too.
    for (const char* v : {"meter_display_type", "sensor_1_type", "sensor_1_connection", "sensor_2_type", "sensor_2_connection"}) Set(v, 0);
    for (const auto& [var, value] : c.values) Set(var, value);
    const auto items = ItemsOf(Get(c.menu));
    if (c.count != 0) {
      EXPECT_EQ(items.size(), c.count) << c.menu;
    }
    // Guards the index below; when the count is left unchecked, nothing else does.
    ASSERT_LT(c.at, items.size()) << c.menu;
    EXPECT_EQ(items[c.at], c.item) << c.menu;
  }
}

TEST_F(Menus, AConditionReadsEachOfItsVariablesAnew) {
  Set("sensor_1_type", 0);
  Set("sensor_1_connection", 2);
  (void)Get("sensor_1_k7q_two_wire_on_k7q");
  // The variable occurs twice in this menu, as a term of the condition and as an item. The item
  // makes a reference but does not resolve it, so one read is left for the condition.
  EXPECT_EQ(Reads(*host, "sensor_1_type"), 1u) << "read for the condition although it is an item too";
  EXPECT_EQ(Reads(*host, "sensor_1_connection"), 1u);
  Set("sensor_1_type", 8);
  (void)Get("CVD_1_k7q");
  // One again and not two, because the count starts afresh with each ask.
  EXPECT_EQ(Reads(*host, "sensor_1_type"), 1u);
  Set("meter_display_type", 0);
  (void)Get("alarm_type_and_security_k7q");
  EXPECT_EQ(Reads(*host, "meter_display_type"), 1u);
}

// Two items of upload_variables, at index 5 and 8, are looked up through primary_variable_code: 3
// leads to the sensor 2 variables and 0 to the differential ones. The length stays 26 whichever is
// chosen, even when the lookup finds nothing.
TEST_F(Menus, IndexedItemsFollowTheMapping) {
  Set("primary_variable_code", 3);
  auto items = ItemsOf(Get("upload_variables"));
  ASSERT_EQ(items.size(), 26u);
  EXPECT_EQ(items[5], "sensor2_digital_units:VARIABLE");
  EXPECT_EQ(items[8], "sensor2_damping_value:VARIABLE");
  Set("primary_variable_code", 0);
  items = ItemsOf(Get("upload_variables"));
  EXPECT_EQ(items[5], "differential_digital_units:VARIABLE");

  // No element: both items stay, without reference, after two messages each.
  Set("primary_variable_code", 77);
  items = ItemsOf(Get("upload_variables"));
  ASSERT_EQ(items.size(), 26u);
  EXPECT_EQ(items[5], "none");
  EXPECT_EQ(items[8], "none");
  // In a raw string both backslashes are literal, so the expected path contains two.
  const std::string main = R"(7C3D0801\\7C3D0801main.ddl)";
  // The first pair of messages belongs to the item at index 5 and the second to the one at index
  // 8, each with its own source position. Get also expects S_OK here, so a missing element is
  // logged without failing the menu.
  EXPECT_EQ(host->Log().Messages(),
            (Lines{main + ":1162, 48: reference evaluates to Nothing", main + ":1162, 48: reference evaluates to Nothing",
                   main + ":1165, 48: reference evaluates to Nothing", main + ":1165, 48: reference evaluates to Nothing"}));
}

TEST_F(Menus, AnIndexedItemAcceptsVariablesMenusEditDisplaysAndMethods) {
  // Code 2 leads to the collection sensor1_measurement, whose members are replaced for each case
  // below.
  Set("primary_variable_code", 2);
  struct Case {
    const char* item;
    host::ItemKind kind;
    bool accepted;
  };
  const Case cases[] = {{"sensor1_digital_units", host::ItemKind::VARIABLE, true},
                        {"root_menu", host::ItemKind::MENU, true},
                        {"return_to_normal", host::ItemKind::METHOD, true},
                        {"sensor1_measurement", host::ItemKind::COLLECTION, false},
                        {"deviceVariables", host::ItemKind::ITEM_ARRAY, false}};
  for (const auto& c : cases) {
    // Only the units member changes. The damping member remains a valid variable, so a rejected
    // case logs a message for the item at index 5 alone.
    ASSERT_TRUE(host->FixCollection("sensor1_measurement",
                                    {{"DIGITAL_UNITS", c.item, c.kind}, {"DAMPING_VALUE", "sensor1_damping_value", host::ItemKind::VARIABLE}}));
    const auto items = ItemsOf(Get("upload_variables"));
    std::size_t kinds = 0;
    for (const auto& call : host->Rec().Calls()) kinds += call.op == "GetKind";
    // The count is 8 for accepted kinds as well, so the comparisons do not stop at the first
    // match.
    EXPECT_EQ(kinds, 8u) << "four comparisons, each asking anew, for each of the two items";
    if (c.accepted) {
      EXPECT_TRUE(host->Log().Messages().empty());
    } else {
      EXPECT_EQ(items[5], "none");
      // A wrong kind gives one message, where a missing element gives two. The blank at the end of
      // the text is part of the message.
      EXPECT_EQ(host->Log().Messages(),
                (Lines{std::string(R"(7C3D0801\\7C3D0801main.ddl)") +
                       ":1162, 48: reference must evaluate to variables, menus, edit displays, or methods "}));
    }
  }
}

// Calls Compute directly, because Get expects success and these cases need to look at the object
// after a failure.
TEST_F(Menus, AFailureInAConditionalMenuKeepsWhatWasAdded) {
  Set("meter_display_type", 1);
  auto obj = host->FreshAttrs(host::ItemKind::MENU, "alarm_type_and_security_k7q");
  host->Rec().FailNth(1, platform::E_FAIL, "GetValue");
  const auto out = host->Compute(model.Get(), host::ItemKind::MENU, "alarm_type_and_security_k7q", obj);
  EXPECT_EQ(out.status, platform::E_FAIL);
  // With meter_display_type 1 the full menu has seven items. The six that do not depend on it were
  // added before the value was read, and they remain when that read fails.
  EXPECT_EQ(ItemsOf(*refhost::Impl<refhost::MenuAttrs>(obj.Get())).size(), 6u);

  // The status label fails before the item list is made.
  auto status = host->FreshAttrs(host::ItemKind::MENU, "device_status_k7q");
  // The third read falls inside the first status condition, which resolves one byte eight times,
  // so no class has been decided yet.
  host->Rec().FailNth(3, platform::E_FAIL, "ResolveVariable");
  const auto failed = host->Compute(model.Get(), host::ItemKind::MENU, "device_status_k7q", status);
  EXPECT_EQ(failed.status, platform::E_FAIL);
  const auto* menu = refhost::Impl<refhost::MenuAttrs>(status.Get());
  EXPECT_TRUE(menu->LabelText().Identical(platform::Bstr("")));
  // Asks for the list itself, since ItemsOf would return an empty result for a missing list and an
  // empty one alike.
  EXPECT_FALSE(menu->MenuItems());
}

}  // namespace menus_test
