// The seven device variables: their 49 variables as the host holds them, over the sensor types
// that steer the units; their collections and the two arrays over them; references that reach
// them through the arrays; and requests failed at each of their calls.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>

#include "tests/support/call_blocks.h"
#include "tests/support/command_fixture.h"
#include "tests/support/device_texts.h"
#include "tests/support/lines.h"
#include "tests/support/transcript.h"
#include "tests/support/variable_flags.h"

namespace device_variables_test {

using testing_support::TrueClasses;

using host::ItemKind;
using platform::Variant;
using testing_support::ClassCalls;
using testing_support::EditActionsOf;
using testing_support::EntryDescriptionsOf;
using testing_support::Handling;
using testing_support::HandlingOf;
using testing_support::Join;
using testing_support::kFloatTypeCalls;
using testing_support::kRead;
using testing_support::kReadCalls;
using testing_support::kReadWrite;
using testing_support::kReadWriteCalls;
using testing_support::kSensor1MillivoltUnitCalls;
using testing_support::kUnitsHelp;
using testing_support::kUnitTexts;
using testing_support::Lines;
using testing_support::RefText;
using Entry = testing_support::EntryDescription;

// The helps the families share, as the device description writes them.
const std::string kValueHelp =
    "Field Device Variable Value- Digital value that changes magnitude with respect to time with no user "
    "intervention."
    "|fr|Valeur de variable d'instrument- Valeur num?rique qui varie dans le temps sans l'intervention de "
    "l'utilisateur."
    "|de|Wert Variable Feldger?t- digitaler Wert, der sich ohne Zutun des Anwenders zeitweise ver?ndert."
    "|kt|fwi-rudodebaisu bariaburu - dezitarutiha zikannni ookikukannkeisi yu-za-no kannsyouniha "
    "eikyousaremasenn.";
// Parts are split by marks such as |fr| and |de|, and the first part has no mark. The tests
// compare the whole string, so a changed space or mark fails them.
const std::string kUpperHelp =
    "Upper Sensor Limit Value- Defines the maximum usable value for the Upper Range Value."
    "|fr|Maxi de gamme de capteur- Valeur maximum qu'on peut donner ? la valeur haute de l'?chelle."
    "|de|Wert obere Me?bereichsgrenze- bestimmt den max.nutzbaren Wert f?r das Me?ende."
    "|kt|.b.USL.e.ti (altupa- sennsa- rimiltutoti) - .b.Upper .e.rennzitide siyoudekiru saikouno ataiwo "
    "simesiteimasu.";
const std::string kLowerHelp =
    "Lower Sensor Limit Value- Defines the minimum usable value for the Lower Range Value."
    "|fr|Mini de gamme de capteur- Valeur maximum qu'on peut donner ? la valeur basse de l'?chelle."
    "|de|Wert untere Me?bereichsgrenze- bestimmt den min.nutzbaren Wert f?r den Me?anfang."
    "|kt|.b.LSL.e.ti (roua- sennsa- rimiltutoti) - .b.Lower .e.rennzitide siyoudekiru saisyouno ataiwo "
    "simesiteimasu.";
// Expected from the minimum-span variables except the placeholder, whose help is "NA", and from
// the minimum-span member of all seven collections.
const std::string kSpanHelp =
    "Minimum Span Value- Defines the smallest allowable difference between the Upper Range Value and the "
    "Lower Range Value."
    "|fr|Etendue de mesure r?gl?e minimum- Ecart minimum admissible entre les valeurs haute et basse de "
    "l'?chelle."
    "|de|Wert min.Me?spanne- bestimmt die kleinste zul?ssige Differenz zwischen Me?anfang und Me?ende."
    "|kt|saisyou supann - .b.Lower .e.rennzitikara .b.Upper .e.rennzitimadeno siyoudekiru saisyouhabawo "
    "simesiteimasu.";
// Two of the seven damping variables, those of sensors 1 and 2, carry this text; the other five
// have helps of their own. The damping member of each collection still uses it, so a change here
// touches both the variable and the collection tests.
const std::string kDampingHelp =
    "Damping Value- Damping time constant applied to both the Digital Value representation and Analog "
    "Value of the respective Analog Output. The units of this variable are always in seconds."
    "|fr|Amortissement- Constante de temps d'amortissement appliqu?e ? la repr?sentation num?rique et ? "
    "la valeur analogique de la sortie analogique correspondante. Cette variable est toujours exprim?e en "
    "secondes."
    "|de|D?mpfungswert- D?mpfungszeit, die auf den digitalen Ausgangswert als auch auf den entsprechenden "
    "analogen Ausgang wirkt. Die Angabe erfolgt immer in Sekunden."
    "|kt|dannpinngu - dannpinngu taimuha dezitaruhyouzito anarogusyuturyokunikannkeisuru anarogubaryu-no "
    "ryouhouni sayousimasu. tannihatuneni byoude arawasimasu.";
// Unlike the other shared helps this one has no |kt| part, and the comparison is exact, so none
// may be added here alone.
const std::string kSerialHelp =
    "Sensor Serial Number- Uniquely identifies the sensor from which the Digital Value representation or "
    "Field Device variable is primarily derived."
    "|fr|Num?ro de s?rie de capteur- Identifie de fa?on unique le capteur pour lequel la repr?sentation "
    "num?rique ou la variable d'instrument sont d?finies."
    "|de|Sensor Seriennummer- bestimmt eindeutig den Sensor von dem der digitale Wert oder die Variable "
    "des Feldger?tes haupts?chlich erlangt wird.";
// Used for one collection, ambient_temperature, and for none of the variables, whose temperature
// texts are different.
const std::string kTerminalHelp =
    "Electronics Temperature- Temperature of the electronics that is responsible for the process "
    "measurements, and the HART communications."
    "|fr|Temp?rature de l'?lectronique- Temp?rature du module ?lectronique."
    "|de|Elektroniktemperatur- Die Temperatur der Elektronikbauteile f?r die Proze?messung und die HART "
    "Kommunikation."
    "|kt|erekutoronikusu onndo - erekutoronikusuno onndode purosesu sokuteioyobi "
    ".b.HART.e.komyunike-syonnnitaisite zyuuyouna yakuwariga arimasu.";

// The unit variables copy their entries' texts from the engineering-unit table.
std::vector<Entry> Copied(std::initializer_list<int> codes) {
  // Keeps the order of the codes given, since the tests compare entry lists position by position.
  // The text is looked up with at(), so a code the table lacks stops the test instead of yielding
  // an entry with an empty text.
  std::vector<Entry> out;
  for (int c : codes) out.push_back({c, kUnitTexts.at(c)});
  return out;
}

// Shared by all tests here. A test sets the sensor types where they matter, makes one request
// through Var, then checks both the object it returns and the calls recorded for that request,
// through Count or a transcript.
class DeviceVariables : public testing_support::CommandTest {
 protected:
  // Makes one request and returns the attributes it filled. A bad status is recorded without
  // ending the test, and the object is returned anyway. The tests finish with one returned
  // reference before they make the next request, and counts taken afterwards concern the latest
  // request alone.
  const refhost::VarAttrs& Var(std::string_view name) {
    EXPECT_EQ(AskAlone(ItemKind::VARIABLE, name).status, platform::S_OK) << name;
    return Obj<refhost::VarAttrs>();
  }
  // Counts recorded lines that contain the piece, not occurrences: a line holding it twice adds
  // one. A piece cut off before its closing bracket, such as Init("sensor_2_type", matches
  // whatever argument follows.
  std::size_t Count(std::string_view piece) const {
    std::size_t n = 0;
    for (const auto& line : host->Rec().Lines()) n += line.find(piece) != std::string::npos;
    return n;
  }
  // Returns void because ASSERT_TRUE needs to return from the function it stands in. A failure
  // therefore leaves this helper, and the calling test still runs on.
  void SensorTypes(Variant one, Variant two) {
    ASSERT_TRUE(host->SetValue("sensor_1_type", one));
    ASSERT_TRUE(host->SetValue("sensor_2_type", two));
  }
};

// --- Units ---------------------------------------------------------------------------------------

TEST_F(DeviceVariables, SensorUnitsFollowTheirOwnSensorType) {
  // Both lists share 32 to 35 and differ in the last entry: resistance thermometers add 37, the
  // ohm unit, and thermocouples add 36, the millivolt unit.
  const std::vector<Entry> rtd = Copied({32, 33, 34, 35, 37});
  const std::vector<Entry> tc = Copied({32, 33, 34, 35, 36});
  // The type is tested for 0, then 128, then 250, then for being at most 16, and is read afresh
  // for each test. So 128 costs two reads. The last test has no lower bound: -1 and the unassigned
  // 9 get the resistance list, while 17 fails it and gets the thermocouple list, both after four
  // reads.
  const struct {
    const char* what;
    Variant type;
    std::vector<Entry> entries;
    std::size_t reads;  // one per test made, the first that holds ending them
  } cases[] = {
      {"ohm input", Variant::I2(0), Copied({37}), 1},
      {"millivolt input", Variant::I2(128), Copied({36}), 2},
      {"not used", Variant::I2(250), Copied({32, 33, 34, 35, 36, 37, 250, 251}), 3},
      {"first resistance thermometer", Variant::I2(1), rtd, 4},
      {"Callendar-Van Dusen", Variant::I2(8), rtd, 4},
      {"last resistance thermometer", Variant::I2(16), rtd, 4},
      {"no type between", Variant::I2(9), rtd, 4},
      {"negative", Variant::I2(-1), rtd, 4},
      {"just above", Variant::I2(17), tc, 4},
      {"first thermocouple", Variant::I2(129), tc, 4},
      {"last thermocouple", Variant::I2(143), tc, 4},
      {"empty counts as 0", Variant(), Copied({37}), 1},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    // Each variable follows its own sensor alone: the other sensor has a type of another list.
    SensorTypes(c.type, Variant::I2(128));
    const auto& one = Var("sensor1_digital_units");
    EXPECT_EQ(EntryDescriptionsOf(one), c.entries);
    // The largest value stays 251 whatever the type is, although among these lists just the one
    // for type 250 has an entry 251. It is not worked out from the entries copied.
    EXPECT_EQ(one.Type().LargestEnumValue(), 251);
    EXPECT_EQ(Count("Init(\"sensor_1_type\", 0)"), c.reads);
    // In the millivolt row both sensors have type 128 and would give equal lists, so there it is
    // this zero count that proves sensor 2 was not consulted.
    EXPECT_EQ(Count("Init(\"sensor_2_type\""), 0u);
    EXPECT_EQ(Count("Init(\"units_code\", 0)"), c.entries.size()) << "one resolution per copied entry";

    // The roles swap: sensor 1 now has type 0, whose list is 37 alone. In the rows where sensor 2
    // also counts as 0 the lists agree, and the zero count of sensor 1 reads below has to tell
    // them apart.
    SensorTypes(Variant::I2(0), c.type);
    const auto& two = Var("sensor2_digital_units");
    EXPECT_EQ(EntryDescriptionsOf(two), c.entries);
    EXPECT_EQ(Count("Init(\"sensor_2_type\", 0)"), c.reads);
    EXPECT_EQ(Count("Init(\"sensor_1_type\""), 0u);
  }
}

TEST_F(DeviceVariables, UnitVariablesAsTheHostHoldsThem) {
  // An ohm sensor 1 and a millivolt sensor 2: the derived units offer every unit of both.
  SensorTypes(Variant::I2(0), Variant::I2(128));
  // Expected edit action, written as name and item kind. The two sensor units and the three
  // derived units have it; the terminal temperature's unit and the placeholder have none.
  const Lines changeUnits{"METHOD_change_sensor_units:METHOD"};
  const struct {
    const char* name;
    std::string label, help;
    // For the terminal temperature and the derived units this equals the highest entry, 35 or 37.
    // For the two sensor units it is 251 even though the types set here leave them with the single
    // entry 37 or 36.
    int largest;
    std::vector<Entry> entries;
    Handling handling;
    Lines editActions;
  } cases[] = {
      {"sensor1_digital_units", "Sensor 1 Units", kUnitsHelp, 251, Copied({37}), kReadWrite, changeUnits},
      {"sensor2_digital_units", "Sensor 2 Units", kUnitsHelp, 251, Copied({36}), kReadWrite, changeUnits},
      {"electronics_temperature_digital_units", "Terminal Temp Units", kUnitsHelp, 35, Copied({32, 33, 34, 35}),
       kReadWrite, {}},
      {"differential_digital_units", "|en|Units",
       "Differential Units- Choose units that are compatible between snsr1 and snsr2.(mV-mV, Ohms-Ohms, Deg-Deg)", 37,
       Copied({32, 33, 34, 35, 36, 37}), kReadWrite, changeUnits},
      {"average_digital_units", "|en|Units",
       "Averaging Units- Choose units that are compatible between snsr1 and snsr2.  (mV-mV, Ohms-Ohms, Deg-Deg)", 37,
       Copied({32, 33, 34, 35, 36, 37}), kReadWrite, changeUnits},
      {"first_good_digital_units", "|en|Units",
       "First Good Units- Choose units that are compatible between snsr1 and snsr2.  (mV-mV, Ohms-Ohms, Deg-Deg)", 37,
       Copied({32, 33, 34, 35, 36, 37}), kReadWrite, changeUnits},
      // Texts of its own, unlike entry 250 of the unit table; read-only.
      {"not_used_measurement_digital_units", "|en|numdu", "NA", 251,
       {{250, "Not used|fr|Non utilis?|de|Nicht verwendet|kt|siyousinai"}, {251, "None|fr|N?ant|de|Kein|kt|nasi"}},
       kRead, {}},
  };
  // The table holds what differs between the unit variables; the body holds what they share,
  // namely type code 4, size 1, classes 2 and 11, no constant unit and no validity. A new unit
  // variable that breaks one of these needs a column, not just a row.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const auto& v = Var(c.name);
    EXPECT_EQ(v.LabelText().Str(), c.label);
    EXPECT_EQ(v.HelpText().Str(), c.help);
    EXPECT_EQ(v.Type().TypeCode(), 4);
    EXPECT_EQ(v.Type().Size(), 1);
    EXPECT_EQ(v.Type().LargestEnumValue(), c.largest);
    EXPECT_EQ(EntryDescriptionsOf(v), c.entries);
    EXPECT_EQ(TrueClasses(v), (std::vector<int>{2, 11}));
    EXPECT_EQ(HandlingOf(v), c.handling);
    EXPECT_EQ(EditActionsOf(v), c.editActions);
    EXPECT_TRUE(v.Type().DisplayFormat().IsNull()) << "no numeric defaults on an enumeration";
    EXPECT_TRUE(v.ConstantUnit().IsNull());
    EXPECT_FALSE(v.Validity().has_value());
    EXPECT_TRUE(host->Log().Messages().empty());
  }
  // The placeholder copies nothing and resolves nothing.
  (void)Var("not_used_measurement_digital_units");
  // The request just above makes this count independent of which row the table ends with. Zero is
  // possible because the placeholder's two entries carry their own texts and its list depends on
  // no sensor type.
  EXPECT_EQ(Count("Kernel"), 0u);
}

// Fixes the whole sequence of calls for one unit variable: help, label, type and entries, classes,
// handling, edit actions. An added, dropped or moved call fails it even if the finished object
// would look the same.
TEST_F(DeviceVariables, ASensorUnitRequestMakesItsCallsInOrder) {
  SensorTypes(Variant::I2(128), Variant::I2(0));
  (void)Var("sensor1_digital_units");
  const auto lines = Transcript();
  // Guards the direct access to the first line and the range starting at the second one.
  ASSERT_GT(lines.size(), 2u);
  EXPECT_EQ(lines[0], "VarAttrs@1.SetHelp(\"" + kUnitsHelp + "\")");
  // Not 0, then 128: the millivolt list.
  EXPECT_EQ(Lines(lines.begin() + 1, lines.end()),
            Join({{"VarAttrs@1.SetLabel(\"Sensor 1 Units\")"}, kSensor1MillivoltUnitCalls, ClassCalls({2, 11}),
                  kReadWriteCalls,
                  {"new ItemRefList@1", "new ItemRef@4", "ItemRef@4.Init(\"METHOD_change_sensor_units\", 4)",
                   "ItemRefList@1.Add(ItemRef@4, 1, 0)", "VarAttrs@1.SetEditActions(ItemRefList@1)"}}));
}

TEST_F(DeviceVariables, TheDerivedUnitsSetHandlingBeforeClassesTheOthersAfter) {
  // The finished objects do not show in which order handling and classes were set, so this is
  // checked on the calls. The three derived units set handling first, the other four classes
  // first.
  const struct {
    const char* name;
    bool handlingFirst;
  } cases[] = {
      {"sensor1_digital_units", false},
      {"electronics_temperature_digital_units", false},
      {"differential_digital_units", true},
      {"average_digital_units", true},
      {"first_good_digital_units", true},
      {"not_used_measurement_digital_units", false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    (void)Var(c.name);
    const auto lines = Transcript();
    // Gives the position of the first line equal to the text, which matters for calls that are
    // made several times in one request. A line that does not occur gives the position past the
    // end.
    auto at = [&](const std::string& line) { return std::find(lines.begin(), lines.end(), line) - lines.begin(); };
    // Position of the last entry call, found from the back. The base of a reverse iterator points
    // one past its element, hence the 1 taken off: an entry at position 20 has base 21 and gives
    // 20.
    const auto lastEntry = std::find_if(lines.rbegin(), lines.rend(), [](const std::string& l) {
                             return l.find(".SetEnumEntry(") != std::string::npos;
                           }).base() - lines.begin() - 1;
    const auto handling = at("VarAttrs@1.SetHandling(0, False)");
    const auto classes = at("VarAttrs@1.GetClassSet()");
    // Taking the smaller of the two positions checks that the entries come before whichever of
    // handling and classes is set first.
    EXPECT_LT(lastEntry, std::min(handling, classes)) << "entries first";
    EXPECT_EQ(handling < classes, c.handlingFirst);
  }
}

// What the unit table lacks ends the request at that entry, keeping what was set before it; no
// report goes to the error log.
TEST_F(DeviceVariables, AUnitTableWithoutTheEntryEndsTheRequest) {
  const struct {
    const char* what;
    // Replaces the host's unit table for the case. The second table has 32, 33, 35, 36 and 37 but
    // no 34.
    std::vector<refhost::Host::FixedEntry> table;
    const char* name;
    // Codes expected to stay on the object. In the second case 32 and 33 are copied, 34 is missing
    // and ends the request, so 35 to 37 are not reached although the table has them.
    std::vector<int> kept;
  } cases[] = {
      {"no entries", {}, "sensor1_digital_units", {}},
      {"no 34", {{32, "C", "x"}, {33, "F", "x"}, {35, "K", "x"}, {36, "mV", "x"}, {37, "Ohm", "x"}},
       "differential_digital_units", {32, 33}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    // Type 250 makes sensor 1 ask for the long list that starts with 32. With an empty table the
    // very first copy fails, so nothing is kept.
    SensorTypes(Variant::I2(250), Variant::I2(250));
    ASSERT_TRUE(host->FixEnumeration("units_code", c.table));
    // Asked directly and not through Var, which expects success. The request returns no result
    // object, but the attributes it was filling can still be inspected, and the checks below do
    // that.
    const auto& out = AskAlone(ItemKind::VARIABLE, c.name);
    EXPECT_TRUE(platform::Failed(out.status));
    EXPECT_EQ(out.result.Get(), nullptr);
    const auto& v = Obj<refhost::VarAttrs>();
    EXPECT_FALSE(v.LabelText().IsNull());
    EXPECT_FALSE(v.HelpText().IsNull());
    EXPECT_EQ(v.Type().TypeCode(), 4);
    EXPECT_EQ(v.Type().Size(), 1);
    // Holds even when no entry was copied, so the largest value is set before the first look-up.
    // Anything moved behind the entries would be lost in this failure.
    EXPECT_TRUE(v.Type().LargestEnumValue().has_value());
    std::vector<int> kept;
    for (const auto& e : v.Type().EnumEntries()) kept.push_back(e.key);
    EXPECT_EQ(kept, c.kept);
    // Handling and classes are set after the entries, so a request that ends at an entry leaves
    // both untouched: no handling, and no class slot with a value, not even false.
    EXPECT_EQ(HandlingOf(v), std::nullopt);
    for (const auto& entry : v.Classes().Entries()) EXPECT_FALSE(entry.has_value());
    EXPECT_TRUE(host->Log().Messages().empty());
  }
}

// --- Digital values, limits, spans, damping values and serial numbers ----------------------------

struct Numeric {
  std::string name, label, help;
  std::vector<int> classes;
  Handling handling;
  // The rows fill this without inner braces, in the order type code, size, minimum, maximum,
  // display format, edit format, unit. Empty braces mean that none is expected. A serial number
  // reads 3, 3, none, 16777215, "1u", "8u", none. A field added in the middle would shift the
  // values of all rows.
  testing_support::NumericType type;
};

// Compares one numeric variable with its row. It also demands what no row can switch off: no
// enumeration entries, no validity and no edit actions. It makes no request itself, so the caller
// may still count the calls of the request that produced the object.
void ExpectHeld(const refhost::VarAttrs& v, const Numeric& c) {
  EXPECT_EQ(v.LabelText().Str(), c.label);
  EXPECT_EQ(v.HelpText().Str(), c.help);
  EXPECT_EQ(TrueClasses(v), c.classes);
  EXPECT_EQ(HandlingOf(v), c.handling);
  testing_support::ExpectNumericType(v, c.type);
  EXPECT_TRUE(v.Type().EnumEntries().empty());
  EXPECT_FALSE(v.Validity().has_value());
  EXPECT_FALSE(v.EditActions());
}

TEST_F(DeviceVariables, DigitalValuesAreDynamicAndReadOnly) {
  // Fixes what the digital values have in common: classes 2 and 9, read-only, type code 0 and no
  // limits or unit. Name, label, help and display format are left to the rows.
  auto value = [](const char* name, const char* label, const std::string& help, const char* display) {
    return Numeric{name, label, help, {2, 9}, kRead, 0, {}, {}, {}, display, "%G", {}};
  };
  const Numeric cases[] = {
      value("sensor1_digital_value", "Sensor 1 Temp", kValueHelp, ".2f"),
      value("sensor2_digital_value", "Sensor 2 Temp", kValueHelp, ".2f"),
      value("electronics_temperature_digital_value", "Terminal Temperature|en zz|Terminal Temp",
            "Terminal Temperature (or ambient temperature), is used for CJC and general temperature compensation.",
            "3.2f"),
      value("differential_digital_value", "|en|Differential Value",
            "The difference (snsr1 - snsr2).  It is up to the user to make sure that the units are compatible between "
            "the 2 sensors",
            ".2f"),
      value("average_digital_value", "|en|Average Value", kValueHelp, ".2f"),
      value("first_good_digital_value", "|en|First Good Value", kValueHelp, ".2f"),
      value("not_used_measurement_digital_value", "|en|Value", "NA", ".2f"),
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    ExpectHeld(Var(c.name), c);
    // One type object is created, and both display formats go to it, so the later call decides:
    // ".2f" or "3.2f" replaces the default.
    EXPECT_EQ(Count("new VarType"), 1u);
    EXPECT_EQ(Count(".SetDisplayFormat("), 2u) << "the default, then its own";
    EXPECT_EQ(Count("Kernel"), 0u);
  }
}

TEST_F(DeviceVariables, SensorLimitsAndMinimumSpansAreReadOnly) {
  // The variant's type counts as well as its number: the call is recorded as R8(0.01), so a limit
  // of another numeric type would show up differently.
  const Variant span = Variant::R8(0.01);
  // A sensor limit has class 0 alone and neither minimum nor maximum. Its edit format "%G" is the
  // default left in place, while "3.2f" is set over the default display format.
  auto limit = [](std::string name, std::string label, std::string help) {
    return Numeric{std::move(name), std::move(label), std::move(help), {0}, kRead, 0, {}, {}, {}, "3.2f", "%G", {}};
  };
  // Like a limit, but with the minimum 0.01 and with the classes passed in, since they are not the
  // same for all the spans.
  auto minimum = [&](std::string name, std::string label, std::string help, std::vector<int> classes) {
    return Numeric{std::move(name), std::move(label), std::move(help), std::move(classes), kRead, 0, {}, span, {},
                   "3.2f", "%G", {}};
  };
  std::vector<Numeric> cases;
  // The prefix is declared as a string so that the plain literals are converted and the + below
  // joins texts. The two sensors get a loop of their own because their limit labels lack the |en|
  // mark that the next four have.
  for (const std::string prefix : {"sensor1_", "sensor2_"}) {
    cases.push_back(limit(prefix + "upper_sensor_limit", "Upper Sensor Limit", kUpperHelp));
    cases.push_back(limit(prefix + "lower_sensor_limit", "Lower Sensor Limit", kLowerHelp));
    cases.push_back(minimum(prefix + "minimum_span", "|en|Minimum Span", kSpanHelp, {0, 11}));
  }
  for (const std::string prefix : {"electronics_temperature_", "differential_", "average_", "first_good_"}) {
    cases.push_back(limit(prefix + "upper_sensor_limit", "|en|Upper Sensor Limit", kUpperHelp));
    cases.push_back(limit(prefix + "lower_sensor_limit", "|en|Lower Sensor Limit", kLowerHelp));
    // The terminal temperature's span alone lacks class 11.
    cases.push_back(minimum(prefix + "minimum_span", "|en|Minimum Span", kSpanHelp,
                            prefix == "electronics_temperature_" ? std::vector<int>{0} : std::vector<int>{0, 11}));
  }
  // The placeholder has labels of its own and "NA" for help, so neither loop can produce its rows.
  // Its span still has class 11 like the sensor spans.
  cases.push_back(limit("not_used_measurement_upper_sensor_limit", "|en|numusl", "NA"));
  cases.push_back(limit("not_used_measurement_lower_sensor_limit", "|en|numlsl", "NA"));
  cases.push_back(minimum("not_used_measurement_minimum_span", "|en|numminsp", "NA", {0, 11}));
  // Two sensors and four further prefixes with three rows each make 18, and the placeholder adds
  // 3. The check stops the test if a loop loses or gains a row.
  ASSERT_EQ(cases.size(), 21u);
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    ExpectHeld(Var(c.name), c);
    EXPECT_EQ(Count("new VarType"), 1u);
  }
}

TEST_F(DeviceVariables, DampingValuesInSecondsAndSerialNumbersOfThreeBytes) {
  const Variant zero = Variant::I2(0);
  const Variant thirtyTwo = Variant::I2(32);
  // The largest number three bytes can hold, 256 * 256 * 256 - 1. It does not fit a 16-bit
  // variant, so it is an I4, whereas 0 and 32 are I2.
  const Variant largest = Variant::I4(16777215);
  const std::string sec = "|en|sec";
  // Starts with a space because it is joined to the end of a sentence. The average and first-good
  // rows use it; the differential row writes its help out in full, as its wording is not
  // identical.
  const std::string added = " This is after each sensor's value has had its individual damping already applied.";
  // Serial numbers share type code 3, size 3, classes 8 and 11 and read-write handling. The
  // terminal temperature's is not built here: it is read-only, has class 8 alone, no maximum, and
  // keeps the edit format "%G".
  auto serial = [&](std::string name, std::string label) {
    return Numeric{std::move(name), std::move(label), kSerialHelp, {8, 11}, kReadWrite, 3, 3, {}, largest, "1u",
                   "8u", {}};
  };
  // The damping limits differ by row. The sensors have none, the derived values and the
  // placeholder allow 0 to 32, and the terminal temperature has the minimum 0 alone and is
  // read-only. All seven carry the unit text for seconds.
  const Numeric cases[] = {
      {"sensor1_damping_value", "|en|Damping", kDampingHelp, {2, 11}, kReadWrite, 0, {}, {}, {}, "3.1f", "4.1f", sec},
      {"sensor2_damping_value", "|en|Damping", kDampingHelp, {2, 11}, kReadWrite, 0, {}, {}, {}, "3.1f", "4.1f", sec},
      {"electronics_temperature_damping_value", "|en|Terminal Damping",
       "Terminal temperature damping is fixed at 0.0 seconds.  It can not be changed.", {2}, kRead, 0, {}, zero, {},
       "3.1f", "%G", sec},
      {"differential_damping_value", "|en|Damping",
       "Additional Damping applied to the Result of (S1-S2). This is after each sensor's value has had it's "
       "individual damping already applied.",
       {2, 11}, kReadWrite, 0, {}, zero, thirtyTwo, "3.1f", "4.1f", sec},
      {"average_damping_value", "|en|Damping", "Additional Damping applied to the Average of sensor 1 and sensor 2." + added,
       {2, 11}, kReadWrite, 0, {}, zero, thirtyTwo, "3.1f", "4.1f", sec},
      {"first_good_damping_value", "|en|Damping", "Additional Damping applied to the First Good sensor value." + added,
       {2, 11}, kReadWrite, 0, {}, zero, thirtyTwo, "3.1f", "4.1f", sec},
      {"not_used_measurement_damping_value", "|en|numdamping", "NA", {2, 11}, kReadWrite, 0, {}, zero, thirtyTwo,
       "3.1f", "4.1f", sec},
      serial("sensor1_serial_number", "|en|Serial Number"),
      serial("sensor2_serial_number", "|en|Serial Number"),
      {"electronics_temperature_serial_number", "|en|TermT S/N  NA", kSerialHelp, {8}, kRead, 3, 3, {}, {}, "1u", "%G",
       {}},
      serial("differential_serial_number", "|en|Diff S/N  NA"),
      serial("average_serial_number", "|en|Ave S/N  NA"),
      serial("first_good_serial_number", "|en|1st Good S/N  NA"),
      serial("not_used_measurement_serial_number", "|en|nusn"),
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    ExpectHeld(Var(c.name), c);
    // A damping value gets a type object of its own; a serial number keeps the host's.
    EXPECT_EQ(Count("new VarType"), c.type.typeCode == 0 ? 1u : 0u);
  }
}

// The calls of the most telling member, in order.
TEST_F(DeviceVariables, AMinimumSpanRequestMakesItsCallsInOrder) {
  (void)Var("sensor1_minimum_span");
  const auto lines = Transcript();
  // The type object is put in place first, then fetched again before each later setting. The
  // member's own display format and its minimum therefore land on the new object, and classes and
  // handling follow once the type is complete.
  EXPECT_EQ(lines, Join({{"VarAttrs@1.SetHelp(\"" + kSpanHelp + "\")", "VarAttrs@1.SetLabel(\"|en|Minimum Span\")"},
                         kFloatTypeCalls,
                         {"VarAttrs@1.GetVarType()", "VarType@1.SetDisplayFormat(\"3.2f\")", "VarAttrs@1.GetVarType()",
                          "VarType@1.SetMinValue(0, R8(0.01))"},
                         ClassCalls({0, 11}), kReadCalls}));
}

// Where the damping and serial-number builders place their limits and their unit.
TEST_F(DeviceVariables, LimitsBeforeClassesAndTheUnitLast) {
  (void)Var("differential_damping_value");
  auto lines = Transcript();
  // Captures the transcript by reference, so after lines is assigned again further down it
  // searches the second request without being rebuilt.
  auto at = [&](const std::string& line) { return std::find(lines.begin(), lines.end(), line) - lines.begin(); };
  // These three comparisons form a chain: edit format, minimum, maximum, classes. A missing line
  // counts as the position past the end, so if one of the first three calls vanished, the
  // comparison with it on the left would fail.
  EXPECT_LT(at("VarType@1.SetEditFormat(\"4.1f\")"), at("VarType@1.SetMinValue(0, I2(0))"));
  EXPECT_LT(at("VarType@1.SetMinValue(0, I2(0))"), at("VarType@1.SetMaxValue(0, I2(32))"));
  EXPECT_LT(at("VarType@1.SetMaxValue(0, I2(32))"), at("VarAttrs@1.GetClassSet()"));
  // The unit comes after handling, as the very last call. A request ended by an earlier failure
  // would therefore leave the variable without its unit.
  EXPECT_EQ(lines.back(), "VarAttrs@1.SetConstantUnit(\"|en|sec\")");
  EXPECT_EQ(lines[lines.size() - 2], "VarAttrs@1.SetHandling(0, True)");

  (void)Var("sensor1_serial_number");
  lines = Transcript();
  // Positions 0 and 1 are help and label, so the range from 2 up to but not including 6 holds the
  // four calls that set type code and size.
  EXPECT_EQ(Lines(lines.begin() + 2, lines.begin() + 6),
            (Lines{"VarAttrs@1.GetVarType()", "VarType@1.SetTypeCode(3)", "VarAttrs@1.GetVarType()",
                   "VarType@1.SetSize(3)"}));
  EXPECT_LT(at("VarType@1.SetEditFormat(\"8u\")"), at("VarType@1.SetMaxValue(0, I4(16777215))"));
  EXPECT_EQ(lines.back(), "VarAttrs@1.SetHandling(0, True)");
}

// --- Collections and arrays ----------------------------------------------------------------------

TEST_F(DeviceVariables, EachDeviceVariableIsACollectionOfItsSevenVariables) {
  const struct {
    const char* name;
    std::string label, help;
    // Start of the seven variables' names. It cannot be derived from the collection's name:
    // ambient_temperature gathers the variables that start with electronics_temperature_, and
    // sensor_avg_measurement those that start with average_.
    std::string prefix;
    // Description of the digital-value member. It is empty for six collections; the placeholder
    // alone has "Value".
    std::string valueDescription;
  } cases[] = {
      {"sensor1_measurement", "Snsr1|fr|Capteur 1|de|Me?wert Sensor 1|kt|sennsa-1",
       "Sensor 1 Measurement- Measurement input that receives some analog information.", "sensor1_", ""},
      {"sensor2_measurement", "Snsr2|fr|Capteur 2|de|Me?wert Sensor 2|kt|sennsa-2",
       "Sensor 2 Measurement- Measurement input that receives some analog information.", "sensor2_", ""},
      {"ambient_temperature", "|en|Term Temp", kTerminalHelp, "electronics_temperature_", ""},
      {"differential_measurement", "Diff|fr|Diff|de|Differenzmessung|kt|.b.Diff.e.",
       "Differential Measurement is derived by computing the difference between snsr 1 and snsr 2 (s1-s2).Both "
       "sensors should be configured.",
       "differential_", ""},
      {"sensor_avg_measurement", "|en|Snsr Avg",
       "Sensor Averaging computes the average of the two sensors.Make sure both sensors are configured.", "average_", ""},
      {"sensor_fg_measurement", "|en|1st Good", "First Good.", "first_good_", ""},
      {"not_used_measurement", "|en|NUM", "Used for re-mapping PV, SV, TV and QV if they are not used.",
       "not_used_measurement_", "Value"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    ASSERT_EQ(AskAlone(ItemKind::COLLECTION, c.name).status, platform::S_OK);
    const auto& collection = Obj<refhost::CollectionAttrs>();
    EXPECT_EQ(collection.LabelText().Str(), c.label);
    EXPECT_EQ(collection.HelpText().Str(), c.help);
    // Member texts belong to the collection and need not match the variable referred to. The
    // damping member is described as "PV Damping" where the variables say "Damping" or the like,
    // and the placeholder's members carry the full helps although its variables have "NA".
    const struct {
      std::string name, suffix, description, help;
    } members[] = {
        {"DIGITAL_UNITS", "digital_units", "Unit|fr|Unit? phys|de|Phys.Einheit|kt|tanni", kUnitsHelp},
        {"DIGITAL_VALUE", "digital_value", c.valueDescription, kValueHelp},
        {"UPPER_SENSOR_LIMIT", "upper_sensor_limit", "|en|Upper Sensor Limit", kUpperHelp},
        {"LOWER_SENSOR_LIMIT", "lower_sensor_limit", "|en|Lower Sensor Limit", kLowerHelp},
        {"MINIMUM_SPAN", "minimum_span", "|en|Minimum Span", kSpanHelp},
        {"DAMPING_VALUE", "damping_value", "|en|PV Damping", kDampingHelp},
        {"SENSOR_SERIAL_NUMBER", "serial_number", "Snsr s/n|fr|N° s?rie capt|de|Sensor Seriennr.|kt|sennsa- .b.S/N.e.",
         kSerialHelp},
    };
    const auto& list = refhost::Impl<refhost::CollectionMemberList>(collection.MemberList().Get())->Members();
    // Has to end the test on a mismatch, because the loop below uses one index for both lists.
    ASSERT_EQ(list.size(), std::size(members));
    for (std::size_t i = 0; i < list.size(); ++i) {
      const auto& m = *refhost::Impl<refhost::CollectionMember>(list[i].Get());
      EXPECT_EQ(m.Name().Str(), members[i].name);
      EXPECT_EQ(RefText(m.Reference()), c.prefix + members[i].suffix + ":VARIABLE");
      // An empty description is still set.
      EXPECT_TRUE(m.Description().Identical(platform::Bstr(members[i].description))) << members[i].name;
      EXPECT_EQ(m.HelpText().Str(), members[i].help) << members[i].name;
    }
    // Help, label, then the new list; the kernel is not asked, nothing is reported.
    const auto lines = Transcript();
    EXPECT_EQ(lines.at(0), "CollectionAttrs@1.SetHelp(\"" + c.help + "\")");
    EXPECT_EQ(lines.at(1), "CollectionAttrs@1.SetLabel(\"" + c.label + "\")");
    EXPECT_EQ(Lines(lines.begin() + 2, lines.begin() + 8),
              (Lines{"new CollectionMemberList@1", "CollectionAttrs@1.SetMembers(CollectionMemberList@1)",
                     "new CollectionMember@1", "CollectionMember@1.SetName(\"DIGITAL_UNITS\")", "new ItemRef@1",
                     "ItemRef@1.Init(\"" + c.prefix + "digital_units\", 0)"}));
    // Help, label, the new list and its attachment are 4 calls, and the seven members take 9 each,
    // which makes 67. Just the start of the first member is spelled out above, so this total is
    // what catches a surplus call later on.
    EXPECT_EQ(lines.size(), 4u + 7u * 9u);
    EXPECT_EQ(Count("Kernel"), 0u);
    EXPECT_TRUE(host->Log().Messages().empty());
  }
}

TEST_F(DeviceVariables, BothArraysMapEachCodeToItsCollectionInTheirOwnOrder) {
  // One line per element: index, target with its kind, description, help. The order is that of
  // insertion, 2, 3, 1, 0, 4, 5, 250, not that of the index. Both arrays are compared with this
  // same list.
  const Lines elements{
      "2 sensor1_measurement:COLLECTION \"Sensor 1 Temperature\" \"Sensor 1 Measurement- Measurement associated with "
      "Sensor 1 connection.\"",
      "3 sensor2_measurement:COLLECTION \"Sensor 2 Temperature\" \"Sensor 2 Measurement- Measurement associated with "
      "Sensor 2 connection.\"",
      "1 ambient_temperature:COLLECTION \"Terminal Temperature\" \"Terminal Temperature -Temperature associated with "
      "the terminal electronics that are responsible for the process measurement.\"",
      "0 differential_measurement:COLLECTION \"Differential Temperature\" \"Differential Measurement- Measurement "
      "derived by computing the difference between snsr 1 and snsr 2 (s1-s2).\"",
      "4 sensor_avg_measurement:COLLECTION \"Average Temperature\" \"Sensor Averaging - Average of the measurements "
      "received from sensor 1 and sensor 2.\"",
      "5 sensor_fg_measurement:COLLECTION \"First Good Temperature\" \"First Good - First Good Measurement.\"",
      "250 not_used_measurement:COLLECTION \"|en|Not Used\" \"\"",
  };
  const std::string help =
      "Maxium Number of Device Variables- This indicates the last Device Variable code that a host application "
      "should expect to be found in the field device (e.g., when identifying the Device Variables using Command 54).";
  for (const char* name : {"deviceVariables", "burst_deviceVariables"}) {
    SCOPED_TRACE(name);
    // Twice on the same object: the second request starts a list of its own.
    auto obj = host->FreshAttrs(ItemKind::ITEM_ARRAY, name);
    ASSERT_EQ(host->Compute(model.Get(), ItemKind::ITEM_ARRAY, name, obj).status, platform::S_OK);
    // Drops the first request's calls, so the transcript below describes the second one and
    // numbers its objects from 1 again.
    host->Rec().ClearCalls();
    ASSERT_EQ(host->Compute(model.Get(), ItemKind::ITEM_ARRAY, name, obj).status, platform::S_OK);
    const auto& array = *refhost::Impl<refhost::ArrayAttrs>(obj.Get());
    EXPECT_EQ(array.LabelText().Str(), "Max dev vars");
    EXPECT_EQ(array.HelpText().Str(), help);
    Lines held;
    // Seven elements are expected after two requests on one object. A request that added to the
    // list already there would leave fourteen.
    for (const auto& e : refhost::Impl<refhost::ArrayElementList>(array.Elements().Get())->Items()) {
      const auto* element = refhost::Impl<refhost::ArrayElement>(e.Get());
      EXPECT_FALSE(element->HelpText().IsNull()) << "the empty help is set too";
      held.push_back(std::to_string(*element->Index()) + " " + RefText(element->Target()) + " \"" +
                     element->Description().Str() + "\" \"" + element->HelpText().Str() + "\"");
    }
    EXPECT_EQ(held, elements);
    const auto lines = Transcript();
    // The first 13 lines cover the 4 opening calls and the 9 of the first element. The list is
    // attached before it is filled, and an element is added after its index, reference and texts
    // are set.
    EXPECT_EQ(Lines(lines.begin(), lines.begin() + 13),
              (Lines{"ArrayAttrs@1.SetHelp(\"" + help + "\")", "ArrayAttrs@1.SetLabel(\"Max dev vars\")",
                     "new ArrayElementList@1", "ArrayAttrs@1.SetElements(ArrayElementList@1)", "new ArrayElement@1",
                     "ArrayElement@1.SetIndex(2)", "new ItemRef@1", "ItemRef@1.Init(\"sensor1_measurement\", 9)",
                     "ArrayElement@1.SetReference(ItemRef@1)", "ArrayElement@1.SetDescription(\"Sensor 1 Temperature\")",
                     "ArrayElement@1.SetHelp(\"Sensor 1 Measurement- Measurement associated with Sensor 1 connection.\")",
                     "ArrayAttrs@1.GetElements()", "ArrayElementList@1.Add(ArrayElement@1, 0, 0)"}));
    EXPECT_EQ(lines.size(), 4u + 7u * 9u);
    EXPECT_EQ(Count("Kernel"), 0u);
  }
}

// A universal command's reply reaches the variables through the array, element by index, then
// the collection's member by name.
TEST_F(DeviceVariables, ACommandReachesTheMappedDeviceVariableThroughTheArray) {
  const struct {
    std::int16_t code;
    std::string prefix;
  } cases[] = {{1, "electronics_temperature_"}, {5, "first_good_"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.code);
    // The code selects an element by its index, not by its place. Code 1 leads to
    // ambient_temperature, the third element added, and from there its members lead to the
    // electronics_temperature_ variables; code 5 leads to the first_good_ ones.
    Set("primary_variable_code", c.code);
    EXPECT_EQ(Lists("read_pv_sensor_info").second,
              (Lines{"response_code", "device_status", c.prefix + "serial_number", c.prefix + "digital_units",
                     c.prefix + "upper_sensor_limit", c.prefix + "lower_sensor_limit", c.prefix + "minimum_span"}));
    EXPECT_TRUE(host->Log().Messages().empty());
  }
}

// --- Failures ------------------------------------------------------------------------------------

class DeviceVariableFailures : public DeviceVariables {
 protected:
  // Fails each call of the request in turn: the status comes back with no object, no call
  // follows the failing one, what was set before it stays on the object, and nothing is left
  // alive.
  void Sweep(ItemKind kind, std::string_view name,
             const std::function<void(const platform::ComPtr<platform::IUnknown>&, const Lines& before)>& kept) {
    // The top bit marks it as a failure. It is compared exactly below, so the request has to pass
    // on the status it was given and not one of its own.
    constexpr platform::HRESULT kStatus = platform::Status(0x80041234);
    // A run without failures supplies the list of calls to fail. Its lines are copied, because the
    // record is cleared again in each round.
    auto clean = host->FreshAttrs(kind, name);
    host->Rec().ClearCalls();
    ASSERT_EQ(host->Compute(model.Get(), kind, name, clean).status, platform::S_OK);
    const auto calls = host->Rec().Lines();
    // Counts from 1, as FailNth does: failing call n leaves the n - 1 calls before it as done, so
    // n = 1 must leave an untouched object.
    for (std::size_t n = 1; n <= calls.size(); ++n) {
      SCOPED_TRACE("call " + std::to_string(n) + ": " + calls[n - 1]);
      // Taken before the round's object exists and compared after the inner block has released
      // both that object and the outcome. The object of the clean run is alive at both moments and
      // so cancels out.
      const long live = platform::LiveObjects();
      {
        auto obj = host->FreshAttrs(kind, name);
        // The fresh object is made before the record is cleared, so preparing it cannot shift the
        // number of the call that is to fail.
        host->Rec().ClearCalls();
        host->Rec().FailNth(n, kStatus);
        const auto out = host->Compute(model.Get(), kind, name, obj);
        EXPECT_EQ(out.status, kStatus);
        EXPECT_EQ(out.result.Get(), nullptr);
        // The failing call is recorded too, so exactly n lines mean that it was reached and that
        // nothing was called after it.
        EXPECT_EQ(host->Rec().Lines().size(), n);
        // Hands over the calls that succeeded, taken from the clean run. The callback derives from
        // them what the object must hold, so no expectation per call has to be written down.
        kept(obj, Lines(calls.begin(), calls.begin() + static_cast<std::ptrdiff_t>(n - 1)));
      }
      EXPECT_EQ(platform::LiveObjects(), live);
    }
  }
};

// The counterpart of the fixture's Count for a given list of lines, needed because the sweep looks
// at part of a run and not at the host's whole record.
std::size_t CountIn(const Lines& lines, std::string_view piece) {
  return static_cast<std::size_t>(
      std::count_if(lines.begin(), lines.end(), [&](const std::string& l) { return l.find(piece) != std::string::npos; }));
}

TEST_F(DeviceVariableFailures, AnArrayRequestKeepsWhatItSetBeforeTheFailingCall) {
  Sweep(ItemKind::ITEM_ARRAY, "deviceVariables", [](const platform::ComPtr<platform::IUnknown>& obj, const Lines& before) {
    const auto& array = *refhost::Impl<refhost::ArrayAttrs>(obj.Get());
    // A text must be present exactly when its call is among those before the failure. When SetHelp
    // itself fails it is not among them, and the help has to be null.
    EXPECT_EQ(!array.HelpText().IsNull(), CountIn(before, ".SetHelp(") > 0);
    EXPECT_EQ(!array.LabelText().IsNull(), CountIn(before, ".SetLabel(") > 0);
    EXPECT_EQ(static_cast<bool>(array.Elements()), CountIn(before, ".SetElements(") > 0);
    // The list is attached while still empty, so a half-filled one can be seen. If the first Add
    // fails it holds nothing; if the call after that Add fails it holds one element.
    if (array.Elements()) {
      EXPECT_EQ(refhost::Impl<refhost::ArrayElementList>(array.Elements().Get())->Items().size(),
                CountIn(before, ".Add("));
    }
  });
}

TEST_F(DeviceVariableFailures, ACopiedUnitRequestKeepsWhatItSetBeforeTheFailingCall) {
  SensorTypes(Variant::I2(250), Variant::I2(0));  // all eight entries copied
  Sweep(ItemKind::VARIABLE, "sensor1_digital_units", [](const platform::ComPtr<platform::IUnknown>& obj, const Lines& before) {
    const auto& v = *refhost::Impl<refhost::VarAttrs>(obj.Get());
    // Entries reach the object one by one, so a failure between the third and the fourth leaves
    // three. With type 250 the sweep passes through each count from 0 to 8.
    EXPECT_EQ(v.Type().EnumEntries().size(), CountIn(before, ".SetEnumEntry("));
    // Class 0 is not among this variable's true classes, 2 and 11, but it is set to false
    // explicitly. Its slot therefore gains a value once that call has succeeded.
    EXPECT_EQ(v.Classes().Entries()[0].has_value(), CountIn(before, ".SetClass(0, False)") > 0);
    // Attaching the edit actions is the last call of a unit request. Whichever call fails, that
    // one included, the attachment has not succeeded, so the object must have none in every round.
    EXPECT_EQ(static_cast<bool>(v.EditActions()), false);
  });
}

}  // namespace device_variables_test
