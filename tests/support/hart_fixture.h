// A host with every item registered, the server filling items on demand, and fixtures for the
// code tables and the device-variable array whose own builders may not be in place.
#pragma once

#include "tests/support/server_fixture.h"

namespace testing_support {

// Descriptions the fixture code tables hold for the values the HART variables copy.
inline std::string FixtureText(std::string_view table, int value) {
  return std::string(table) + " " + std::to_string(value) + "|fr|texte";
}

class HartTest : public ServerTest {
 protected:
  void SetUp() override {
    ASSERT_EQ(host->RegisterAll(model.Get()), plat::S_OK);
    host->FillOnDemand(model.Get());
    FixCodeTables();
    FixDeviceVariables();
  }

  // The device variables: elements 2, 3, 1, 0, 4, 5, 250 standing for the seven measurement
  // collections, each with its seven variable members; the burst slots' array holds the same.
  void FixDeviceVariables() {
    struct Group {
      std::int16_t index;
      const char* collection;
      const char* prefix;
    };
    const Group groups[] = {
        {2, "sensor1_measurement", "sensor1_"},
        {3, "sensor2_measurement", "sensor2_"},
        {1, "ambient_temperature", "electronics_temperature_"},
        {0, "differential_measurement", "differential_"},
        {4, "sensor_avg_measurement", "average_"},
        {5, "sensor_fg_measurement", "first_good_"},
        {250, "not_used_measurement", "not_used_measurement_"},
    };
    const std::pair<const char*, const char*> members[] = {
        {"DIGITAL_UNITS", "digital_units"},     {"DIGITAL_VALUE", "digital_value"},
        {"UPPER_SENSOR_LIMIT", "upper_sensor_limit"}, {"LOWER_SENSOR_LIMIT", "lower_sensor_limit"},
        {"MINIMUM_SPAN", "minimum_span"},       {"DAMPING_VALUE", "damping_value"},
        {"SENSOR_SERIAL_NUMBER", "serial_number"},
    };
    std::vector<refhost::Host::FixedElement> elements;
    for (const auto& g : groups) {
      elements.push_back({g.index, g.collection, host::ItemKind::COLLECTION});
      std::vector<refhost::Host::FixedMember> list;
      for (const auto& [member, role] : members) {
        list.push_back({member, std::string(g.prefix) + role, host::ItemKind::VARIABLE});
      }
      ASSERT_TRUE(host->FixCollection(g.collection, list));
    }
    ASSERT_TRUE(host->FixArrayElements("deviceVariables", elements));
    ASSERT_TRUE(host->FixArrayElements("burst_deviceVariables", elements));
  }

  void FixCodeTables() {
    // The two tables whose texts are known here; the others get recognisable texts.
    ASSERT_TRUE(host->FixEnumeration(
        "physical_signaling_codes",
        {{0, "Bell 202 current|fr|Courant Bell 202|de|Bell 202 Strom|kt|.b.Bell 202 .e.dennryuu", ""},
         {1, "Bell 202 voltage|fr|Tension Bell 202|de|Bell 202 Spannung|kt|.b.Bell 202 .e.dennatu", ""},
         {2, "RS-485|fr|RS 485|kt|.b.RS-485.e.", ""},
         {3, "RS-232|fr|RS 232|de|RS-232|kt|.b.RS-232.e.",
          "Standards designation.|fr|D?signation standard.|de|Standard Schnittstelle.|kt|hyouzyunn meisyou"},
         {4, "Wireless", "WirelessHART Device"},
         {6, "Spcl|fr|Sp?cial|de|Sonder|kt|supesyaru", ""}}));
    ASSERT_TRUE(host->FixEnumeration("operating_mode_code", {{0, "Reserved|fr|r?serv?|de|reserviert", ""},
                                                             {250, "Reserved|fr|r?serv?|de|reserviert", ""}}));
    const std::pair<const char*, std::vector<int>> others[] = {
        {"loop_current_mode_codes", {0, 1}},
        {"transfer_function_code", {0, 1, 2, 3, 4, 5, 230, 231, 232, 233, 250, 251, 252, 253}},
        {"extended_device_status_codes", {1, 2, 4}},
        {"flag_assignment", {1, 2, 4, 8, 64, 128}},
        {"standardized_status_0_codes", {1, 2, 4, 8, 16, 32, 64}},
    };
    for (const auto& [table, values] : others) {
      std::vector<refhost::Host::FixedEntry> entries;
      for (int v : values) entries.push_back({v, FixtureText(table, v), "a help that is not copied"});
      ASSERT_TRUE(host->FixEnumeration(table, entries));
    }
  }

  // The attribute request of a variable on a fresh object; the object as the host then holds it.
  refhost::Outcome Request(std::string_view name) {
    host->Rec().ClearCalls();
    return host->Compute(model.Get(), host::ItemKind::VARIABLE, name);
  }
};

}  // namespace testing_support
