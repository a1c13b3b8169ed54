// The 25 code tables: each table's figures, the texts that must pass unchanged, the variables
// that copy from them, and a failure in the middle of a long table.
#include <gtest/gtest.h>

#include <map>
#include <set>

#include "tests/support/server_fixture.h"
#include "tests/support/variable_flags.h"

namespace code_tables_test {

using Text = testing_support::EntryText;
using testing_support::EntryTextsOf;

// Each test starts with the variables registered and a host that fills an item only when it is
// asked for. The arrays are not registered here; the one test that also needs them calls
// InitArrays itself.
class CodeTables : public testing_support::ServerTest {
 protected:
  // A fatal failure in SetUp makes gtest skip the test body, so no test goes on to read variables
  // from a model that failed to register them.
  void SetUp() override {
    ASSERT_EQ(model->InitVariables(host->Model(), nullptr, nullptr), platform::S_OK);
    host->FillOnDemand(model.Get());
  }
};


// One string holds several languages: the text before the first mark carries no mark, and a mark
// such as |fr| or |kt| opens the next text. Comparisons are exact, so the question marks in these
// literals count as part of the expected text.
const std::string kSpcl = "Spcl|fr|Sp?cial|de|Sonder|kt|supesyaru";
const std::string kReserved = "Reserved|fr|r?serv?|de|reserviert";
const std::string kNotUsed = "Not used|fr|Non utilis?|de|Nicht verwendet|kt|siyousinai";

// Runs the same checks over a list of expected figures. The first and last entries are compared in
// full; the entries between them are held only by the count, by unique values and, outside
// units_code, by rising order.
TEST_F(CodeTables, EachTablesFigures) {
  struct Case {
    std::string name;
    // size and largest are compared with what the type reports. Only company_identification_code
    // has size 2, because its largest value, 24633, does not fit in eight bits.
    int size, largest;
    std::size_t count;
    // First and last in stored order, not by value: units_code begins with 250.
    Text first, last;
  };
  // A count below the span of values shows a gap. physical_signaling_codes runs from 0 to 6 with 6
  // entries, so one of the seven possible values is left out. device_family_status has a single
  // entry, which is why its first and last are the same.
  const Case cases[] = {
      {"units_code", 1, 253, 174, {250, "|en|Not Used", ""}, {253, kSpcl, ""}},
      {"transfer_function_code", 1, 253, 14, {0, "Linear|fr|Lin?aire|de|Linear|kt|rinia", "Linear|fr|Lin?aire|kt|rinia"},
       {253, kSpcl, ""}},
      {"material_code", 1, 253, 47,
       {0, "Carbon Steel|fr|Acier carbone|de|Stahl|kt|ka-bonn suti-ru", "Carbon Steel|de|Stahl|kt|ka-bonn suti-ru"},
       {253, kSpcl, ""}},
      {"alarm_selection_code", 1, 253, 7, {0, "Hi|fr|Haut|de|Hoch", "High|fr|Haut|de|Hoch|kt|hai"}, {253, kSpcl, ""}},
      {"write_protect_code", 1, 253, 6,
       {0, "No|fr|Non|de|Nein|kt|.b.No.e.",
        "Not Write Protected|fr|Non prot?g? en ?criture|de|Nicht schreibgesch.|kt|kakikomikinnsini naltuteimasenn"},
       {253, kSpcl, ""}},
      {"company_identification_code", 2, 24633, 288, {0, "Standard|fr|Standard|de|Standard|kt|sutannda-do", ""},
       {24633, "Fluidwell", ""}},
      {"burst_mode_control_code", 1, 253, 8, {0, "Off|fr|Arr?t|de|Aus|kt|.b.Off.e.", ""}, {253, kReserved, ""}},
      {"physical_signaling_codes", 1, 6, 6,
       {0, "Bell 202 current|fr|Courant Bell 202|de|Bell 202 Strom|kt|.b.Bell 202 .e.dennryuu", ""}, {6, kSpcl, ""}},
      {"flag_assignment", 1, 128, 6,
       {1, "Multisnsr dev|fr|App multicapteur|de|Mehrsensorenger?t|kt|marutisennsa- debaisu",
        "Multi Sensor Field Device|fr|Instrument multicapteur|de|Mehrfachsensor Feldger?t|kt|marutisennsa- "
        "fwi-rudodebaisu"},
       {128, "PSK w/ Loop current disabled", ""}},
      {"operating_mode_code", 1, 253, 5, {0, kReserved, ""}, {253, kReserved, ""}},
      {"analog_output_numbers_code", 1, 4, 5, {0, "Primary", "Primary Analog Channel"},
       {4, "Quinary", "Quinary Analog Channel"}},
      {"loop_current_mode_codes", 1, 1, 2, {0, "Disabled", ""}, {1, "Enabled", ""}},
      {"extended_device_status_codes", 1, 4, 3, {1, "Maintenance required", ""}, {4, "Critical Power Failure", ""}},
      {"write_device_variable_codes", 1, 1, 2, {0, "Normal", ""}, {1, "Fixed value", ""}},
      {"device_variable_family_codes", 1, 250, 12, {4, "Temperature", ""}, {250, kNotUsed, ""}},
      {"device_variable_classification_codes", 1, 96, 34,
       {0, "Device variable not classified|de|Ger?tevariable nicht klassifiziert", ""}, {96, "Acceleration", ""}},
      {"trim_point_codes", 1, 3, 4, {0, "Trim not supported", ""}, {3, "Lower and Upper trim point supported", ""}},
      {"capture_mode_codes", 1, 2, 3, {0, "Disabled", ""}, {2, "Enabled - Capture from burst messages", ""}},
      {"physical_layer_type_codes", 1, 1, 2, {0, "Asynchronous (FSK)", ""}, {1, "Synchronous (PSK)", ""}},
      {"lock_device_status_codes", 1, 16, 5, {1, "Device is locked", ""}, {16, "Locked by gateway", ""}},
      {"analog_channel_flags", 1, 1, 2, {0, "Analog Input Channel", ""}, {1, "Analog Output Channel", ""}},
      {"process_data_status", 1, 3, 4, {0, "Bad", ""}, {3, "Good", ""}},
      {"limit_status", 1, 3, 4, {0, "Not limited", ""}, {3, "Constant", ""}},
      {"device_family_status", 1, 8, 1, {8, "More device family status available", ""},
       {8, "More device family status available", ""}},
      {"standardized_status_0_codes", 1, 64, 7,
       {1, "Simulation active",
        "The device is in simulation mode and the level output is not representative of the process."},
       {64, "Electronic failure", "A hardware problem not related to the sensor has been detected."}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const auto& v = Var(c.name);
    // Label and help of the table itself must be null, which is a different check from the empty
    // help strings of single entries.
    EXPECT_TRUE(v.LabelText().IsNull());
    EXPECT_TRUE(v.HelpText().IsNull());
    EXPECT_FALSE(v.Handling()[0] || v.Handling()[1]);
    // Of the 13 class flags, exactly the one at index 12 is set.
    for (std::size_t i = 0; i < 13; ++i) EXPECT_EQ(v.Classes().Entries()[i], i == 12) << "class " << i;
    EXPECT_EQ(v.Type().TypeCode(), 4);
    EXPECT_EQ(v.Type().Size(), c.size);
    EXPECT_EQ(v.Type().LargestEnumValue(), c.largest);
    const auto entries = EntryTextsOf(v);
    // A fatal check, since front() and back() below may not be called on an empty list. It ends
    // the whole test, so the tables after a wrong count are not examined.
    ASSERT_EQ(entries.size(), c.count);
    EXPECT_EQ(entries.front(), c.first);
    EXPECT_EQ(entries.back(), c.last);
    std::set<int> values;
    int greatest = -1;
    for (std::size_t i = 0; i < entries.size(); ++i) {
      // insert() reports false in second when the value is already in the set, which is how a
      // duplicate shows up.
      EXPECT_TRUE(values.insert(entries[i].value).second) << "value twice: " << entries[i].value;
      // units_code is exempt because its stored order begins 250, 37, 32.
      if (c.name != "units_code" && i > 0) {
        EXPECT_LT(entries[i - 1].value, entries[i].value);
      }
      greatest = std::max(greatest, entries[i].value);
    }
    // The greatest value is worked out from the entries themselves, so the figure the type reports
    // is checked against its content and not just against the expected number.
    EXPECT_EQ(greatest, c.largest);
    // A code table is filled without a single lookup of another item.
    for (const auto& call : host->Rec().Calls()) EXPECT_NE(call.op, "ResolveVariable");
  }
}

// Pins both ends of the stored order and then, regardless of order, the exact set of values.
TEST_F(CodeTables, UnitsAreStoredInTheirOwnOrderWithGaps) {
  const auto entries = EntryTextsOf(Var("units_code"));
  std::vector<int> head;
  for (std::size_t i = 0; i < 9; ++i) head.push_back(entries[i].value);
  EXPECT_EQ(head, (std::vector<int>{250, 37, 32, 33, 34, 35, 1, 2, 3}));
  std::vector<int> tail;
  // 162 to 168 are absent from this tail although they belong to the table; they are stored
  // further up, as 250 is stored first.
  for (std::size_t i = entries.size() - 6; i < entries.size(); ++i) tail.push_back(entries[i].value);
  EXPECT_EQ(tail, (std::vector<int>{160, 161, 169, 251, 252, 253}));

  // The four ranges give 155 + 10 + 5 + 4 = 174 values, the same number as the count expected for
  // units_code above. 156 to 159, 170 to 234 and 240 to 249 are the gaps.
  std::set<int> expected;
  for (int v = 1; v <= 155; ++v) expected.insert(v);
  for (int v = 160; v <= 169; ++v) expected.insert(v);
  for (int v = 235; v <= 239; ++v) expected.insert(v);
  for (int v = 250; v <= 253; ++v) expected.insert(v);
  std::set<int> stored;
  for (const auto& e : entries) stored.insert(e.value);
  EXPECT_EQ(stored, expected);
}

TEST_F(CodeTables, TextsPassExactlyAsStored) {
  // Returns the entry with the given value, or a marker entry with value -1. The gap checks below
  // depend on that marker, and the tables searched here hold no negative value.
  auto find = [](const std::vector<Text>& entries, int value) {
    for (const auto& e : entries) {
      if (e.value == value) return e;
    }
    return Text{-1, "missing", ""};
  };
  const auto units = EntryTextsOf(Var("units_code"));
  // These entries differ in shape: 145 has no language marks, 1 has no German description, 151 and
  // 251 have no help, and 57 has a percent sign as its text. Whole entries are compared, help
  // included.
  const Text unitCases[] = {
      {32, "degC|fr|°C|de|°C|kt|.b.degC.e.", "Degrees Celsius|fr|Degr?s Celsius|de|Grad Celsius|kt|.b.Deg .e.serusiusu"},
      {37, "Ohms|fr|Ohms|de|Ohm|kt|o-mu", "Ohms|fr|Ohms|de|Ohm|kt|o-mu"},
      {1, "inH2O|fr|inH20|kt|.b.inH2O.e.",
       "Inches of Water at 68 Degrees Fahrenheit|fr|Pouces d'eau ? 20°C (68°F)|de|Inch Wassers?ule bei 20°C "
       "(68°F)|kt|innti suityuu .b.at 68 deg .e.fwa-rennhaito"},
      {145, "inH2O @60DegF", "Inches of Water at 60 Degrees Fahrenheit"},
      {114, "in/s", "Inches per Second- Unit for speed.|fr|Pouces par seconde|de|Inch pro Sekunde"},
      {151, "ft.in16|fr|ft.en16|kt|.b.ft.in16.e.", ""},
      {57, "%|kt|%", "Percent|fr|Pour-cent|de|Prozent|kt|pa-sennto"},
      {251, "None|fr|N?ant|de|Kein|kt|nasi", ""},
  };
  for (const auto& c : unitCases) EXPECT_EQ(find(units, c.value), c) << "units_code";
  // For these three only the description is compared.
  EXPECT_EQ(find(units, 56).description, "uMho|fr|µS|de|uS|kt|.b.uMho.e.");
  EXPECT_EQ(find(units, 36).description, "mV|kt|.b.mV.e.");
  EXPECT_EQ(find(units, 239).description, "mmH2O @4DegC|fr|mmH20 (4°C)|de|mmH2O (4°C)|kt|.b.mmH2O @4DegC.e.");
  // The helps this table writes itself name the unit in four languages.
  for (const auto& e : units) {
    if (e.help.empty()) continue;
    const auto fr = e.help.find("|fr|");
    const auto de = e.help.find("|de|");
    const auto kt = e.help.find("|kt|");
    const bool allFour = fr != std::string::npos && de != std::string::npos && kt != std::string::npos;
    // A help that lacks one of the marks is passed over, such as that of 114, which has no |kt|.
    // Where the three are present they must come in the order fr, de, kt.
    if (allFour) {
      EXPECT_LT(fr, de) << e.value;
      EXPECT_LT(de, kt) << e.value;
      // A position above 0 means there is unmarked text before the first mark.
      EXPECT_GT(fr, 0u) << e.value;
      // A mark is four characters long, so this demands at least one character of text after the
      // last one.
      EXPECT_LT(kt + 4, e.help.size()) << e.value;
    }
  }

  const auto companies = EntryTextsOf(Var("company_identification_code"));
  EXPECT_EQ(find(companies, 124), (Text{124, "Brenmoor|kt|burennmu-a", ""}));
  EXPECT_EQ(find(companies, 1), (Text{1, "Acromag", ""}));
  EXPECT_EQ(find(companies, 22), (Text{22, "ABB - Hartmann & Braun", ""}));
  EXPECT_EQ(find(companies, 224), (Text{224, "Manufacturer Expansion", ""}));
  EXPECT_EQ(find(companies, 249), (Text{249, "HART Communication Foundation", ""}));
  EXPECT_EQ(find(companies, 24576).value, 24576);
  // The gaps are probed at their edges: 224 and 249 are stored while 225 and 248 are not, and
  // 24575 is missing just below the stored 24576.
  for (int gap : {225, 248, 254, 24575}) EXPECT_EQ(find(companies, gap).value, -1) << gap;

  const auto materials = EntryTextsOf(Var("material_code"));
  EXPECT_EQ(find(materials, 10).help, "PTFE(Teflon)|fr|PTFE(t?flon)|kt|.b.PTFE(.e.tehuronn)");
  EXPECT_EQ(find(materials, 19).description, "316L SST|fr|Acier fin 316L 1.4404|de|Edelstahl 316L 1.4404|kt|316.b.L SST.e.");
  EXPECT_EQ(find(materials, 237).description, "gold plated SST|de|Vergoldeter Edelstahl");
  for (int gap : {29, 238}) EXPECT_EQ(find(materials, gap).value, -1) << gap;
  // For these values only the presence of a help is checked, not its wording.
  for (int v : {3, 9, 13, 15, 19, 25, 30, 32, 33, 34, 35, 36, 37, 235, 237}) {
    EXPECT_FALSE(find(materials, v).help.empty()) << v;
  }
}

// The variables that copy their entry texts from the tables, with the tables' own builders.
TEST_F(CodeTables, CopyingVariablesTakeTheTablesTexts) {
  ASSERT_EQ(model->InitArrays(host->Model(), nullptr, nullptr), platform::S_OK);
  struct Case {
    std::string variable;
    std::string table;
    bool bits;
    // The expected values in stored order; bits selects whether they are read as bit entries or as
    // enumeration entries.
    std::vector<int> values;
  };
  // A variable may take just part of its table: operatingMode has only 0 out of five entries. The
  // order is its own too, as device_flags rises from 1 to 128 while standardized_status_0 falls
  // from 64 to 1.
  const Case cases[] = {
      {"physical_signaling_code", "physical_signaling_codes", false, {0, 1, 2, 3, 4, 6}},
      {"operatingMode", "operating_mode_code", false, {0}},
      {"loop_current_mode", "loop_current_mode_codes", false, {0, 1}},
      {"transfer_function", "transfer_function_code", false, {0, 1}},
      {"extended_fld_device_status", "extended_device_status_codes", true, {4, 2, 1}},
      {"device_flags", "flag_assignment", true, {1, 2, 4, 8, 64, 128}},
      {"standardized_status_0", "standardized_status_0_codes", true, {64, 32, 16, 8, 4, 2, 1}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.variable);
    std::map<int, std::string> table;
    // Maps value to description. Looking up a value the table lacks yields an empty string, which
    // then differs from a copied text.
    for (const auto& e : EntryTextsOf(Var(c.table))) table[e.value] = e.description;
    const auto& v = Var(c.variable);
    std::vector<int> values;
    if (c.bits) {
      for (const auto& k : v.Type().BitEntries()) {
        const auto* b = refhost::Impl<refhost::BitEnumEntry>(k.object.Get());
        EXPECT_EQ(b->Description(), table[k.key]);
        // Descriptions are copied but helps are not: value 1 of flag_assignment has a help, yet
        // the same bit in device_flags must have an empty one.
        EXPECT_TRUE(b->HelpText().Identical(platform::Bstr("")));
        values.push_back(k.key);
      }
    } else {
      for (const auto& e : EntryTextsOf(v)) {
        EXPECT_EQ(e.description, table[e.value]);
        EXPECT_EQ(e.help, "");
        values.push_back(e.value);
      }
    }
    EXPECT_EQ(values, c.values);
  }
  const auto transfer = EntryTextsOf(Var("transfer_function"));
  // One text is written out in full, so that the check does not rest only on variable and table
  // agreeing with each other.
  EXPECT_EQ(transfer[1].description, "Sq root|fr|Racine carr?e|de|Radiziert|kt|sukuwhea ru-to");
}

// The table has 174 entries, so the hundredth SetEnumEntry call falls well inside it. The request
// must return the injected status and no result, while the attributes object passed in keeps the
// 99 entries set before.
TEST_F(CodeTables, AFailureInTheMiddleOfALongTableKeepsTheEntriesBefore) {
  constexpr platform::HRESULT kStatus = platform::Status(0x80041234);
  auto obj = host->FreshAttrs(host::ItemKind::VARIABLE, "units_code");
  host->Rec().FailNth(100, kStatus, "SetEnumEntry");
  const auto out = host->Compute(model.Get(), host::ItemKind::VARIABLE, "units_code", obj);
  EXPECT_EQ(out.status, kStatus);
  EXPECT_EQ(out.result.Get(), nullptr);
  const auto* v = refhost::Impl<refhost::VarAttrs>(obj.Get());
  EXPECT_EQ(v->Type().EnumEntries().size(), 99u);
  // Filling stops at the failing call: no call of another kind may follow it.
  EXPECT_EQ(host->Rec().Calls().back().op, "SetEnumEntry");
}

}  // namespace code_tables_test
