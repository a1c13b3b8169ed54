// A host with every item registered, the server filling items on demand (the device variables'
// array, collections and variables among them), and fixtures for the code tables.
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
    ASSERT_EQ(host->RegisterAll(model.Get()), platform::S_OK);
    host->FillOnDemand(model.Get());
    FixCodeTables();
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
