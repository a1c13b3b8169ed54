// The 37 HART universal variables: what the host holds after each request, and the call order
// where the order is the point.
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>


#include "tests/support/bits.h"
#include "tests/support/hart_fixture.h"
#include "tests/support/transcript.h"
#include "tests/support/variable_flags.h"

namespace hart_variables_test {

using testing_support::TrueClasses;
using testing_support::Bit;
using testing_support::ReadClasses;
using testing_support::Handling;
using testing_support::HandlingOf;
using testing_support::kRead;
using testing_support::kReadWrite;
using testing_support::kWrite;
using testing_support::EntryDescriptionsOf;
using Entry = testing_support::EntryDescription;

using testing_support::FixtureText;
using Lines = std::vector<std::string>;

using HartVariables = testing_support::HartTest;


// Turns a host string into a std::string, so that it can be compared with the literals of the
// tables and cut to length with substr.
std::string Text(const platform::Bstr& s) { return s.Str(); }


// Each row requests one variable through Var and compares what the host then holds. Type code 4
// and size 1 hold for all rows, so they stand in the loop and not in the table.
TEST_F(HartVariables, Enumerations) {
  struct Case {
    std::string name;
    std::string label;
    // A help text passes when it starts with these characters; what follows them is not compared.
    std::string helpStart;
    // Compared as a vector with the list that TrueClasses returns, so the order counts as well as
    // the content: {8, 10} does not match {10, 8}.
    std::vector<int> classes;
    // std::nullopt is expected for a variable whose request makes no SetHandling call at all,
    // which OrderWhereItMatters checks for loop_current_mode.
    Handling handling;
    // The largest value is neither the number of entries nor the value of the last one.
    // physical_signaling_code reaches 6 with the values 0 to 4 and 6, and burst_mode_select ends
    // with entry 0 but has 1 here.
    int largest;
    std::vector<Entry> entries;
  };
  const std::string psc = "physical_signaling_codes";
  // The entries are compared in order, as with burst_mode_select, where 1 comes before 0. Texts
  // taken with FixtureText belong to the named code table, so an entry copied from
  // loop_current_mode_codes or transfer_function_code is compared with its source and not with a
  // second copy kept here.
  const Case cases[] = {
      {"manufacturer_id", "Manufacturer|fr|Fabricant|de|Hersteller|kt|me-ka-",
       "Manufacturer Identification Code- References a specific manufacturer", {7}, kRead, 124,
       {{124, "Brenmoor|kt|burennmu-a"}}},
      {"private_label_distributor", "Distributor|fr|Distributeur|de|Vertreiber|kt|dhisutoribyu-ta-",
       "Private Label Distributor- References the company", {8}, kRead, 124, {{124, "Brenmoor|kt|burennmu-a"}}},
      {"device_type", "Model|fr|Type d'instrument|de|Ger?tetyp|kt|moderu", "Model- References the type of Field Device",
       {7}, kRead, 61, {{61, "|en|Kappel"}}},
      {"write_protect", "Software Write Protect", "Write Protect Mode- Indicates whether variables", {8}, kReadWrite, 1,
       {{0, "Off|fr|Arr?t|de|Aus|kt|.b.Off.e."}, {1, "On|fr|Marche|de|Ein|kt|.b.On.e."}}},
      {"physical_signaling_code", "Physicl signl code|fr|Code signal phys|de|Code phys.Sign.|kt|fwizikaru sigunaru ko-do",
       "Physical Signaling Code- The Physical Signaling Code describes", {8}, kRead, 6,
       {{0, "Bell 202 current|fr|Courant Bell 202|de|Bell 202 Strom|kt|.b.Bell 202 .e.dennryuu"},
        {1, "Bell 202 voltage|fr|Tension Bell 202|de|Bell 202 Spannung|kt|.b.Bell 202 .e.dennatu"},
        {2, "RS-485|fr|RS 485|kt|.b.RS-485.e."},
        {3, "RS-232|fr|RS 232|de|RS-232|kt|.b.RS-232.e."},
        {4, "Wireless"},
        {6, "Spcl|fr|Sp?cial|de|Sonder|kt|supesyaru"}}},
      {"operatingMode", "Operate mode 1|fr|Mode fonct 1|de|Betriebsart 1|kt|sousa mo-do1",
       "Field Device Specific Operating Mode 1- A possible mode", {8, 10}, kRead, 0,
       {{0, "Reserved|fr|r?serv?|de|reserviert"}}},
      {"loop_current_mode", "Loop current mode",
       "Loop Current Mode- Indicates whether the loop current is active or fixed (i.e., the device is in multi-drop)",
       {4}, std::nullopt, 1,
       {{0, FixtureText("loop_current_mode_codes", 0)}, {1, FixtureText("loop_current_mode_codes", 1)}}},
      {"burst_mode_select", "|en|Burst Message 1", "Burst Mode Select- Selects the mode", {7}, kWrite, 1,
       {{1, "|en|Enable"}, {0, "|en|Disable"}}},
      {"response_code", "Response code", "Command Specific Response Code- Data that is returned", {7, 10}, kRead, 64,
       {{0, "Success|fr|Succ?s|de|Erfolg|kt|seikou"},
        {2, "Invalid selection|fr|Mauvaise s?lection|de|Ung?ltige Wahl|kt|mukouna senntakudesu"},
        {3, "Value was too high|fr|Val trop haute|de|Wert war zu hoch|kt|suutiga takasugimasu"},
        {4, "Value was too low|fr|Val trop basse|de|Wert w.z.niedrig|kt|suutiga hikusugimasu"},
        {5, "Too few data bytes received|fr|Trop peu d'octets re?us|de|Zu wenig Datenbytes empfang|kt|tadasiku "
            "tuusinnsaremasenndesita"},
        {6, "Field device specific error|fr|Erreur sp?cifique instrument|de|Feldger?te-spez.Fehler|kt|fwi-rudodebaisu "
            "era-"},
        {7, "In write protect mode|fr|En mode protection d'?criture|de|Schreibschutz aktiv|kt|kakikomikinnsi mo-do"},
        {16, "Access restricted|fr|Acc?s limit?|de|Zugriff eingeschr|kt|siyouseigennsareteimasu"},
        {32, "Busy"},
        {33, "Delayed response initiated"},
        {34, "Delayed response running"},
        {35, "Delayed response dead"},
        {36, "Delayed response conflict"},
        {64, "Command not implemented"}}},
      {"loop_alarm_code", "|en|Alarm Direction", "Analog Output Alarm Type- Defines how the Analog Output", {4}, kRead, 1,
       {{0, "|en|High"}, {1, "|en|Low"}}},
      {"transfer_function", "Xfer fnctn|fr|Fonct tr|de|Uebertr.funkt.|kt|dennsou taipu",
       "Transfer Function- Defines the transformation function", {2}, kRead, 1,
       {{0, FixtureText("transfer_function_code", 0)}, {1, FixtureText("transfer_function_code", 1)}}},
  };
  for (const auto& c : cases) {
    // All rows share the checks below, so the trace adds the variable's name to a failure; without
    // it the message would not tell which row was wrong.
    SCOPED_TRACE(c.name);
    const auto& v = Var(c.name);
    EXPECT_EQ(Text(v.LabelText()), c.label);
    // Starting at position 0, substr cannot throw: a help text shorter than the expected start
    // comes back whole and then fails the comparison.
    EXPECT_EQ(Text(v.HelpText()).substr(0, c.helpStart.size()), c.helpStart);
    EXPECT_EQ(TrueClasses(v), c.classes);
    EXPECT_EQ(HandlingOf(v), c.handling);
    EXPECT_EQ(v.Type().TypeCode(), 4);
    EXPECT_EQ(v.Type().Size(), 1);
    EXPECT_EQ(v.Type().LargestEnumValue(), c.largest);
    EXPECT_EQ(EntryDescriptionsOf(v), c.entries);
    EXPECT_TRUE(v.Type().DisplayFormat().IsNull()) << "no numeric defaults on an enumeration";
  }
}

// The first five members play the same parts as in the table of enumerations. The last one gathers
// what is special to numbers, so that ExpectNumericType can check it in one call.
struct Numeric {
  std::string name;
  std::string label;
  std::string helpStart;
  std::vector<int> classes;
  Handling handling;
  // The rows give this member no braces of its own. By brace elision the values after the handling
  // fill its members in order: for final_assembly_number 3, 3, nothing, I4(16777215), "%G", "8u"
  // and nothing. Inserting or moving a member of NumericType therefore shifts the meaning of the
  // values in the rows.
  testing_support::NumericType type;
};

TEST_F(HartVariables, NumbersRevisionsAndRanges) {
  using platform::Variant;
  // An empty pair of braces expects a value that was not set, so polling_address has an upper
  // limit of 15 and no lower one. Limits are written with their variant kind: 16777215 is 2^24 -
  // 1, the largest unsigned number in three bytes, which does not fit the 16-bit I2 and is
  // expected as I4.
  const Numeric cases[] = {
      {"request_preambles", "|en|Requested Preambles", "Number of Request Preambles- Number of Preambles required", {7},
       kRead, 3, 1, {}, {}, "%G", "%G", {}},
      {"universal_revision", "Universal", "Universal Revision- Revision of the Universal", {7}, kRead, 3, 1,
       Variant::I2(5), {}, "%G", "%G", {}},
      {"transmitter_revision", "|en|Field Device", "Field Device Revision- Revision of the Field Device Specific", {7},
       kRead, 3, 1, Variant::I2(8), Variant::I2(253), "%G", "%G", {}},
      {"software_revision", "|en|Software", "Field Device Software Revision- This revision", {8}, kRead, 3, 1, {}, {},
       "%G", "%G", {}},
      {"hardware_revision", "|en|Hardware", "Hardware Revision- Revision that corresponds", {8}, kRead, 3, 1, {}, {},
       "%G", "%G", {}},
      {"device_id", "Electronics S/N",
       "|en|Electronics Serial Number- Uniquely identifies the Field Device when combined with the Manufacturer "
       "Identification and Device Type. Therefore, this variable cannot be modified by the Host user.",
       {8}, kRead, 3, 3, {}, {}, "%G", "%G", {}},
      {"response_preambles", "Num resp preams|fr|Nbre pr?amb req|de|Anz.Antw.Einl.|kt|puriannburusuu",
       "Number of Response Preambles- Number of Preambles to be sent", {7}, kRead, 3, 1, Variant::I2(5),
       Variant::I2(20), "%G", "%G", {}},
      {"final_assembly_number", "Final Assembly Num", "Final Assembly Number- Number that is used", {8}, std::nullopt,
       3, 3, {}, Variant::I4(16777215), "%G", "8u", {}},
      {"polling_address", "|en|Polling Address",
       "Polling Address- Address used by the Host to identify a Field Device, and changeable by the User to control: "
       "the Multidrop Mode for Analog Output 1), and the Analog Output Fixed Mode of Analog Output 1).|fr|Adresse- ",
       {7}, kWrite, 3, 1, {}, Variant::I2(15), "%G", "%G", {}},
      {"loopCurrent", "|en|Analog Output Value", "Loop Current- loop current value as perceived by the device.", {4, 9},
       kReadWrite, 0, {}, {}, {}, ".3f", "8.3f", "mA|kt|.b.mA.e."},
      {"percentRange", "|en|Percent of Range", "Percent of Range- Variable that tracks", {2, 9}, kRead, 0, {}, {}, {},
       ".3f", "%G", "%|kt|%"},
      {"upperRange_value", "|en|Upper Range Value", "Upper Range Value- Defines the operational endpoint", {2},
       std::nullopt, 0, {}, {}, {}, ".3f", "8.3f", {}},
      {"lowerRange_value", "|en|Lower Range Value", "Lower Range Value- Defines the operational endpoint", {2},
       std::nullopt, 0, {}, {}, {}, ".3f", "8.3f", {}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const auto& v = Var(c.name);
    EXPECT_EQ(Text(v.LabelText()), c.label);
    EXPECT_EQ(Text(v.HelpText()).substr(0, c.helpStart.size()), c.helpStart);
    EXPECT_EQ(TrueClasses(v), c.classes);
    EXPECT_EQ(HandlingOf(v), c.handling);
    testing_support::ExpectNumericType(v, c.type);
  }
}

// The four variables have class 8 alone, no handling, no scaling factor and no display format, so
// these are fixed in the loop and the table holds just what differs.
TEST_F(HartVariables, TextsAndDate) {
  struct Case {
    std::string name, label, helpStart;
    // The three texts share type code 8 and differ in size, from 8 to 32; the date has a type code
    // of its own, 11, and size 3.
    int typeCode, size;
  };
  const Case cases[] = {
      {"tag", "Tag|fr|R?f?rence|de|Instr.kennzeichen|kt|tagu", "Tag- Text that is associated with the Field Device installation", 8, 8},
      {"message", "|en|Message", "Message- Text that is associated with the Field Device.", 8, 32},
      {"descriptor", "|en|Description", "Descriptor- Text that is associated with the Field Device.", 8, 16},
      {"date", "|en|Date", "Date- Gregorian calendar date", 11, 3},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const auto& v = Var(c.name);
    EXPECT_EQ(Text(v.LabelText()), c.label);
    EXPECT_EQ(Text(v.HelpText()).substr(0, c.helpStart.size()), c.helpStart);
    EXPECT_EQ(TrueClasses(v), std::vector<int>{8});
    EXPECT_EQ(HandlingOf(v), std::nullopt);
    EXPECT_EQ(v.Type().TypeCode(), c.typeCode);
    EXPECT_EQ(v.Type().Size(), c.size);
    // Unset looks different for the two attributes: the scaling factor is a variant and is then
    // empty, the display format is a string and is then null.
    EXPECT_TRUE(v.Type().ScalingFactor().IsEmpty());
    EXPECT_TRUE(v.Type().DisplayFormat().IsNull());
  }
}

// Copies the host's bit entries into plain Bit values, so that a whole table of bits, with texts
// and classes, can be compared by one EXPECT_EQ.
std::vector<Bit> BitsOf(const refhost::VarAttrs& v) {
  std::vector<Bit> out;
  for (const auto& k : v.Type().BitEntries()) {
    const auto* e = refhost::Impl<refhost::BitEnumEntry>(k.object.Get());
    // The two class lists start empty and are filled below if the entry has a status. The last
    // value records that the status is null, which is what the rows of device_flags expect with
    // their final true.
    Bit b{k.key, e->Description().Str(), e->HelpText().Str(), {}, {}, !e->Status()};
    // A null status must still have been set: this tells an entry whose status was set to null
    // from one whose status was never touched, which the null flag in b alone cannot do.
    EXPECT_TRUE(e->StatusSet());
    // For an entry with a null status the block is skipped and both lists stay empty, as in
    // device_flags.
    if (const auto* s = refhost::Impl<refhost::BitEnumStatus>(e->Status().Get())) {
      EXPECT_TRUE(s->OutputClasses()) << "every status bit has an output-class list";
      ReadClasses(*s, b);
    }
    // The host's order is kept, since the tables expect 4, 2, 1 for extended_fld_device_status but
    // 1 up to 128 for device_status.
    out.push_back(b);
  }
  return out;
}

TEST_F(HartVariables, BitEnumerations) {
  const std::string ignore = "IGNORE_IN_TEMPORARY_MASTER";
  // Seven of the eight bits of device_status share this help text; bit 64 has a short one of its
  // own.
  const std::string fds =
      "Field Device Status- Data indicating that the Field Device has detected condition(s) in the Field Device "
      "relating to: its hardware / the validity of a variable / its operating status / an internal process.|fr|Etat "
      "d'instrument- Donn?es indiquant que l'instrument a d?tect?, ? son niveau, une ou plusieurs conditions relatives "
      "? son module ?lectronique / ? la validit? d'une variable / ? son ?tat de fonctionnement / ? un processus "
      "interne.|de|Status Feldger?t- Daten die anzeigen, da? das Feldger?t Zustandsver?nderungen festgestellt hat in "
      "Verbindung mit: seinen Bauteilen /die Zul?ssigkeit von Variablen /seiner Arbeitsweise /ein interner "
      "Proze?.|kt|fwi-rudodebaisu sute-tasu - fwi-rudodebaisuno ha-dowhea / bariaburuno zyoutai / opere-thinngu "
      "sute-tasu / naibusyorinitaisite kennsyutusareta konndhisyonnwo hyouzisimasu.";
  // These three lambdas take the value of a bit and fetch the text of that value from one code
  // table, so a row such as {4, ext(4), ...} checks that the bit carries the text of the same
  // value in the table.
  auto ext = [](int v) { return FixtureText("extended_device_status_codes", v); };
  auto flag = [](int v) { return FixtureText("flag_assignment", v); };
  auto std0 = [](int v) { return FixtureText("standardized_status_0_codes", v); };
  struct Case {
    std::string name, label, help;
    std::vector<int> classes;
    // This is the highest single bit and not the sum of the bits: comm_status has 2, 8, 16, 32 and
    // 64, which add up to 122, and expects 64.
    int largest;
    std::vector<Bit> bits;
  };
  const Case cases[] = {
      {"extended_fld_device_status", "Ext dev status",
       "Extended Field Device Status- This provides additional Device Status information", {7, 9, 10}, 4,
       {{4, ext(4), "", {"HARDWARE", ignore}, {}},
        {2, ext(2), "", {"SOFTWARE", ignore}, {}},
        {1, ext(1), "", {"HARDWARE", ignore}, {}}}},
      {"device_flags", "Dev flags|fr|Fanions instrument|de|Ger?tekennzeichen|kt|debaisu sirusi",
       "Field Device Flags- Describes special features of the Field Device that affect the Data Link Layer.|fr|Fanions "
       "d'instrument- D?crivent des particularit?s de l'instrument touchant ? la couche liaison de donn?es.|de|Ger?"
       "tekennzeichen- beschreibt spezielle Bauart des Feldger?tes, die die Daten?bertrag.schicht betrifft.",
       {8}, 128,
       {{1, flag(1), "", {}, {}, true}, {2, flag(2), "", {}, {}, true}, {4, flag(4), "", {}, {}, true},
        {8, flag(8), "", {}, {}, true}, {64, flag(64), "", {}, {}, true}, {128, flag(128), "", {}, {}, true}}},
      {"standardized_status_0", "Device Diagnostic Status 0", "", {7, 9, 10}, 64,
       {{64, std0(64), "", {"HARDWARE", ignore}, {}},
        {32, std0(32), "", {"MISC", ignore}, {}},
        {16, std0(16), "", {"HARDWARE", ignore}, {}},
        {8, std0(8), "", {"HARDWARE", ignore}, {}},
        {4, std0(4), "", {"HARDWARE", ignore}, {}},
        {2, std0(2), "", {"HARDWARE", ignore}, {}},
        {1, std0(1), "", {"MODE", ignore}, {}}}},
      {"comm_status", "Communication status",
       "Communications Error Summary- The Field Device has detected the following error condition", {7, 9, 10}, 64,
       {{2, "Buffer overflow|fr|D?bordement tampon|de|Puffer?berlauf|kt|baltufwa- o-ba-huro-", "",
         {"HARDWARE", "CORRECTABLE"}, {}},
        {8, "Longitudinal parity error|fr|Erreur parit? longitudinale|de|L?ngsparit?tsfehler", "",
         {"HARDWARE", "CORRECTABLE"}, {}},
        {16, "Framing error|fr|Erreur trame|de|Formfehler|kt|hure-mu era-", "", {"HARDWARE", "CORRECTABLE"}, {}},
        {32, "Overrun error|fr|Erreur cadence|de|Ueberlauffehler|kt|o-ba-rann era-", "", {"HARDWARE", "CORRECTABLE"},
         {}},
        {64, "Vertical parity error|fr|Erreur parit? verticale|de|Vertikalparit?tsfehl", "",
         {"HARDWARE", "CORRECTABLE"}, {}}}},
      {"device_status", "Device Status", "", {7, 9, 10}, 128,
       {{1, "Primary Variable Out of Limits", fds, {}, {"DV manual=0 bad=1"}},
        {2, "Non-Primary Variable Out of Limits", fds, {}, {"DV manual=0 bad=1"}},
        {4, "Analog Output Saturated", fds, {}, {"AO manual=0 bad=1"}},
        {8, "Analog Output Fixed", fds, {}, {"AO manual=1 bad=0"}},
        {16, "More Status Available", fds, {"MORE", ignore}, {}},
        {32, "Cold Start", fds, {"MISC", ignore}, {}},
        {64, "Configuration Changed", "Configuration Changed", {"MISC"}, {}},
        {128, "Field Device Malfunction", fds, {"MORE"}, {}}}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const auto& v = Var(c.name);
    EXPECT_EQ(Text(v.LabelText()), c.label);
    // A start of zero characters would match any help text, so a row without help is compared as a
    // whole instead.
    if (c.help.empty()) {
      EXPECT_TRUE(v.HelpText().Identical(platform::Bstr("")));
    } else {
      EXPECT_EQ(Text(v.HelpText()).substr(0, c.help.size()), c.help);
    }
    EXPECT_EQ(TrueClasses(v), c.classes);
    EXPECT_EQ(HandlingOf(v), kRead);
    EXPECT_EQ(v.Type().TypeCode(), 5);
    EXPECT_EQ(v.Type().Size(), 1);
    EXPECT_EQ(v.Type().LargestBitValue(), c.largest);
    EXPECT_EQ(BitsOf(v), c.bits);
  }
}

// These four variables are indexes into an array, so the checks are about the array's name and the
// list of valid indexes. Label and help are expected to be null, not merely without text.
TEST_F(HartVariables, DeviceVariableCodesIndexTheDeviceVariables) {
  for (const char* name : {"device_variable_code_1", "device_variable_code_2", "device_variable_code_3",
                           "device_variable_code_4"}) {
    SCOPED_TRACE(name);
    const auto& v = Var(name);
    EXPECT_TRUE(v.LabelText().IsNull());
    EXPECT_TRUE(v.HelpText().IsNull());
    EXPECT_EQ(TrueClasses(v), std::vector<int>{12});
    EXPECT_EQ(HandlingOf(v), std::nullopt);
    EXPECT_EQ(v.Type().TypeCode(), 6);
    EXPECT_EQ(v.Type().Size(), 1);
    EXPECT_EQ(v.Type().Dump()["IndexedArray"], "deviceVariables");
    std::vector<platform::Variant> expected;
    // The order 2, 3, 1, 0, 4, 5, 250 is part of what is checked, because the values are compared
    // as a vector. The cast is needed since the loop runs over int while I2 holds 16 bits.
    for (int i : {2, 3, 1, 0, 4, 5, 250}) expected.push_back(platform::Variant::I2(static_cast<std::int16_t>(i)));
    EXPECT_EQ(refhost::Impl<refhost::ValueList>(v.Type().ValidIndexes().Get())->Values(), expected);
  }
}

// The calls of a request, reduced to the operation names.
Lines Ops(const refhost::Host& h) {
  Lines out;
  // Calls() is reached through a const_cast because the host comes in as const; the calls are read
  // here and not changed.
  for (const auto& c : const_cast<refhost::Host&>(h).Rec().Calls()) {
    std::string line = c.op;
    // At most two arguments are kept, which gives lines such as SetValue(0) or SetHandling(0,
    // True). A third argument would not show, so an expected line must not contain one.
    if (!c.args.empty()) line += "(" + c.args[0] + (c.args.size() > 1 ? ", " + c.args[1] : "") + ")";
    out.push_back(line);
  }
  return out;
}

// Gives the position of the first equal line, or -1 if there is none. The result is signed so that
// -1 sorts before all positions.
std::ptrdiff_t IndexOf(const Lines& lines, const std::string& line) {
  auto it = std::find(lines.begin(), lines.end(), line);
  return it == lines.end() ? -1 : it - lines.begin();
}

// Each block makes a request and then reads the recorded calls again. The positions are those of
// the latest request: a SetHandling(0, True) left over from burst_mode_select would otherwise come
// before the calls of write_protect.
TEST_F(HartVariables, OrderWhereItMatters) {
  (void)Var("burst_mode_select");
  auto ops = Ops(*host);
  // The entries of burst_mode_select arrive as 1 and then 0, so the call that sets value 0 belongs
  // to the last entry.
  const auto lastEntry = IndexOf(ops, "SetValue(0)");
  EXPECT_GT(IndexOf(ops, "SetHandling(0, True)"), lastEntry);
  // Handling comes after the entries and is also the final call of the request.
  EXPECT_EQ(ops.back(), "SetHandling(0, True)");

  (void)Var("write_protect");
  ops = Ops(*host);
  EXPECT_LT(IndexOf(ops, "SetHandling(1, True)"), IndexOf(ops, "SetHandling(0, True)"));

  (void)Var("final_assembly_number");
  ops = Ops(*host);
  // String arguments are recorded with their quotes, so the expected line has to contain them too.
  EXPECT_EQ(ops.back(), "SetEditFormat(\"8u\")");
  // Counting from the end, the upper limit is the third last call: one other call stands between
  // it and the edit format.
  EXPECT_EQ(ops[ops.size() - 3], "SetMaxValue(0, I4(16777215))");

  (void)Var("polling_address");
  ops = Ops(*host);
  // For polling_address the same handling is first set to False, after the limit, and to True by
  // the last call. The later call decides, which agrees with kWrite in the table of numbers.
  EXPECT_GT(IndexOf(ops, "SetHandling(0, False)"), IndexOf(ops, "SetMaxValue(0, I2(15))"));
  EXPECT_EQ(ops.back(), "SetHandling(0, True)");

  for (const char* name : {"loop_current_mode", "tag", "upperRange_value", "device_variable_code_1"}) {
    (void)Var(name);
    // Searching for the bare name finds the call whatever its arguments are. These four variables
    // expect std::nullopt as handling in the tests above.
    for (const auto& op : Ops(*host)) EXPECT_EQ(op.find("SetHandling"), std::string::npos) << name;
  }

  // Six entries, six resolutions of the code table.
  (void)Var("physical_signaling_code");
  std::size_t resolutions = 0;
  // The comparison adds 1 for a matching call and 0 for any other.
  for (const auto& c : host->Rec().Calls()) resolutions += c.op == "ResolveVariable";
  EXPECT_EQ(resolutions, 6u);
}

// Both halves request physical_signaling_code, whose entries take their texts from
// physical_signaling_codes, and look at what is left on the object when one of these copies fails.
TEST_F(HartVariables, ACopyFromAMissingTableOrValueFailsAndKeepsEarlierEntries) {
  // A table holding no entries, as before the code tables are filled by their builders.
  FreshHost();
  ASSERT_EQ(host->RegisterAll(model.Get()), platform::S_OK);
  // The table now counts as filled although it holds nothing, so the copy of the first entry,
  // value 0, already fails.
  ASSERT_TRUE(host->MarkFilled("physical_signaling_codes", host::ItemKind::VARIABLE));
  auto out = Request("physical_signaling_code");
  EXPECT_EQ(out.status, platform::E_POINTER);
  EXPECT_EQ(out.result.Get(), nullptr);
  // A failed request returns a null result, so the attributes set before the failure are read from
  // the object it was working on.
  auto* v = refhost::Impl<refhost::VarAttrs>(out.obj.Get());
  EXPECT_TRUE(v->Type().EnumEntries().empty());
  // The largest value is there although no entry is, so it is set before the first copy.
  EXPECT_EQ(v->Type().LargestEnumValue(), 6);

  // A table lacking value 3: entries 0 to 2 stay.
  ASSERT_TRUE(host->FixEnumeration("physical_signaling_codes", {{0, "a", ""}, {1, "b", ""}, {2, "c", ""}, {4, "e", ""}}));
  out = Request("physical_signaling_code");
  EXPECT_EQ(out.status, platform::E_POINTER);
  v = refhost::Impl<refhost::VarAttrs>(out.obj.Get());
  // Value 4 is in the table but does not arrive, because the request stops at the missing value 3.
  // The size is asserted, since the next line reads index 2.
  ASSERT_EQ(v->Type().EnumEntries().size(), 3u);
  EXPECT_EQ(v->Type().EnumEntries()[2].key, 2);
  // The failures are reported by the status alone; neither of them leaves a message in the host's
  // log.
  EXPECT_TRUE(host->Log().Messages().empty());
}

}  // namespace hart_variables_test
