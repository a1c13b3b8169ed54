// The configuration variables of the two sensor inputs, their working copies and collections:
// what the host holds after each request over the live values that steer it, and the call order
// where the order is the point.
#include <gtest/gtest.h>

#include <algorithm>
#include <optional>

#include "tests/support/call_blocks.h"
#include "tests/support/device_texts.h"
#include "tests/support/hart_fixture.h"
#include "tests/support/lines.h"
#include "tests/support/transcript.h"
#include "tests/support/variable_flags.h"

namespace sensor_inputs_test {

using testing_support::TrueClasses;

using platform::Variant;
using testing_support::ClassCalls;
using testing_support::EditActionsOf;
using testing_support::EntryTextsOf;
using testing_support::Join;
using testing_support::kFloatTypeCalls;
using testing_support::kRead;
using testing_support::kReadWrite;
using testing_support::kReadWriteCalls;
using testing_support::kSensor1MillivoltUnitCalls;
using testing_support::kUnitTexts;
using testing_support::Lines;
using Entry = testing_support::EntryText;

const std::string kConnectionHelp =
    "Sensor Connection- Technique used to connect the sensor to the Field Device.(Number of wires or Connections).";

// Adds to the shared fixture a setter for live host values and a counter of variable lookups. Most
// tests follow one pattern: Set the steering variables, call Var or Ask for one item, then check
// the attributes it returned and the recorded calls.
class SensorInputs : public testing_support::HartTest {
 protected:
  // ASSERT_TRUE leaves only the function it stands in, so a refused value marks the test as failed
  // but the caller still runs on with the old value in the host.
  void Set(std::string_view variable, Variant value) { ASSERT_TRUE(host->SetValue(variable, std::move(value))); }
  // How often the last request resolved a variable.
  long Reads(std::string_view variable) const {
    const std::string init = "Init(\"" + std::string(variable) + "\", 0)";
    const auto lines = host->Rec().Lines();
    return std::count_if(lines.begin(), lines.end(), [&](const std::string& l) { return l.ends_with(init); });
  }
};

// Returns the two handling flags as a pair that compares directly with kRead and kReadWrite.
std::optional<std::pair<bool, bool>> HandlingOf(const refhost::VarAttrs& v) {
  const auto& h = v.Handling();
  // An empty optional equals no pair, so a flag that was never written makes the comparison fail
  // instead of passing for False.
  if (!h[0] || !h[1]) return std::nullopt;  // a flag never reset
  return std::make_pair(*h[0], *h[1]);
}
// Keeps a text that was never set (null, gives nullopt) apart from one set to the empty string
// (gives ""). The tables below rely on this: sensor_bothsame_type must have the label "", while
// sensor_bothsame_digital_units must have no label at all.
std::optional<std::string> Text(const platform::Bstr& s) {
  if (s.IsNull()) return std::nullopt;
  return s.Str();
}

// --- Sensor types -------------------------------------------------------------------------------

const std::vector<Entry> kSensorTypes = {
    {14, "|en|PT50, a=391", ""},
    {1, "PT100, a=385|fr|Pt100, a=385|de|Pt100, a=385|kt|.b.PT100, a=385.e.", ""},
    {15, "|en|PT100, a=391", ""},
    {2, "|en|PT100, a=3916", ""},
    {3, "PT200, a=385|fr|Pt200, a=385|de|Pt200, a=385|kt|.b.PT200, a=385.e.", ""},
    {16, "|en|PT200, a=3916", ""},
    {4, "PT500, a=385|fr|Pt500, a=385|de|Pt500, a=385|kt|.b.PT500, a=385.e.", ""},
    {5, "Ni120|de|Ni120|kt|.b.Ni120.e.", ""},
    {6, "|en|Cu 10", ""},
    {10, "|en|Cu 50, a=426", ""},
    {11, "|en|Cu 50, a=428", ""},
    {12, "|en|Cu 100, a=426", ""},
    {13, "|en|Cu 100, a=428", ""},
    {7, "|en|PT1000, a=385", ""},
    {8, "|en|Cal VanDusen", ""},
    {0, "Ohms|fr|Ohms|de|Ohm|kt|o-mu", ""},
    {128, "Millivolts|fr|Millivolts|de|Millivolt|kt|miriboruto", ""},
    {129, "|en|T/C type B", ""},
    {130, "|en|T/C type E", ""},
    {131, "|en|T/C type J", ""},
    {132, "|en|T/C type K", ""},
    {133, "|en|T/C type N", ""},
    {134, "|en|T/C type R", ""},
    {135, "|en|T/C type S", ""},
    {136, "|en|T/C type T", ""},
    {137, "|en|T/C type DIN L", ""},
    {140, "|en|T/C type DIN U", ""},
    {141, "|en|T/C type W5Re26", ""},
    {143, "|en|T/C type GOST L", ""},
};

// Entries are compared as a vector, so their order counts as well as their content. The list is
// not sorted by value: 14 comes before 1, and 0 stands between 8 and 128.
TEST_F(SensorInputs, SensorTypesOfferTheSameFixedListWhateverTheDeviceHolds) {
  // The two sensors' own types offer the common list plus 250 at the end. The shared working copy
  // stops at 143, which is why its largest value differs too.
  auto withNotUsed = kSensorTypes;
  withNotUsed.push_back({250, "|en|Not Used", ""});
  struct Case {
    const char* name;
    std::string label;
    int largest;
    // A reference, so withNotUsed has to outlive the table; both are locals of the same test.
    const std::vector<Entry>& entries;
    std::vector<int> classes;
    Lines editActions;
  };
  const Case cases[] = {
      {"sensor_1_type", "Sensor 1 Type", 250, withNotUsed, {8, 11}, {"METHOD_change_min_max_type:METHOD"}},
      {"sensor_2_type", "Sensor 2 Type", 250, withNotUsed, {8, 11}, {"METHOD_change_min_max_type:METHOD"}},
      {"sensor_bothsame_type", "", 143, kSensorTypes, {12}, {}},
  };
  // 0 and 143 are the lowest and highest values of the common list. All three variables are set to
  // the same value, so a list that depended on one of them would differ between the two rounds.
  for (const std::int16_t held : {0, 143}) {
    for (const char* var : {"sensor_1_type", "sensor_2_type", "sensor_bothsame_type"}) Set(var, Variant::I2(held));
    for (const auto& c : cases) {
      SCOPED_TRACE(c.name);
      const auto& v = Var(c.name);
      EXPECT_EQ(Text(v.HelpText()), "|en|Sensor Type- Kind of sensor connected at this time.");
      EXPECT_EQ(Text(v.LabelText()), c.label);
      EXPECT_EQ(v.Type().TypeCode(), 4);
      EXPECT_EQ(v.Type().Size(), 1);
      EXPECT_EQ(v.Type().LargestEnumValue(), c.largest);
      EXPECT_EQ(EntryTextsOf(v), c.entries);
      EXPECT_EQ(TrueClasses(v), c.classes);
      EXPECT_EQ(HandlingOf(v), kReadWrite);
      EXPECT_EQ(EditActionsOf(v), c.editActions);
      // No type variable may be looked up during the request, not even the requested one. This
      // shows the list is fixed more firmly than two sample values can.
      EXPECT_EQ(Reads("sensor_1_type") + Reads("sensor_2_type") + Reads("sensor_bothsame_type"), 0);
    }
  }
}

// --- Connections ----------------------------------------------------------------------------------

TEST_F(SensorInputs, OnlySensor1OffersFourWiresAndOnlyWhileSensor2IsNotUsed) {
  // Connection value to expected entry. The variables below name only the values, and at() throws
  // if a value is not in this map, so a slip in the table cannot go unnoticed.
  const std::map<int, Entry> wires = {
      {2, {2, "2 Wire|fr|2 fils|de|Zwei-Leiter|kt|2sennsiki", ""}},
      {3, {3, "3 Wire|fr|3 fils|de|Drei-Leiter|kt|3sennsiki", ""}},
      {4, {4, "4 Wire|fr|4 fils|de|Vier-Leiter|kt|4sennsiki", ""}},
      {250, {250, "|en|Not Used", ""}},
  };
  // One row per connection variable, with the entry values expected while sensor 2 holds 250 and
  // those expected otherwise. readsSensor2 says whether the request has to look up sensor_2_type.
  struct Variable {
    const char* name;
    const char* label;
    int largest;
    std::vector<int> whileSensor2NotUsed, otherwise;
    std::vector<int> classes;
    Lines editActions;
    bool readsSensor2;
  };
  // Only the two held connections carry this edit action; the proxies and the shared copy have
  // none.
  const Lines connectionMethod = {"METHOD_change_min_max_connection:METHOD"};
  // The two lists differ only in the sensor 1 rows, where 4 drops out. The largest value does not
  // follow the list: with sensor_2_type at 128, sensor_1_connection_proxy offers 2 and 3 but still
  // reports 4.
  const Variable variables[] = {
      {"sensor_1_connection", "Sensor 1 Connection", 250, {2, 3, 4, 250}, {2, 3, 250}, {0, 11}, connectionMethod, true},
      {"sensor_2_connection", "Sensor 2 Connection", 250, {2, 3, 250}, {2, 3, 250}, {0, 11}, connectionMethod, false},
      {"sensor_1_connection_proxy", "Sensor 1 Connection", 4, {2, 3, 4}, {2, 3}, {12}, {}, true},
      {"sensor_2_connection_proxy", "Sensor 2 Connection", 3, {2, 3}, {2, 3}, {12}, {}, false},
      {"sensor_bothsame_connection", "", 3, {2, 3}, {2, 3}, {12}, {}, false},
  };
  // 250 first: a later request must not keep the 4 of an earlier one.
  const std::optional<std::int16_t> sensor2Types[] = {250, 0, 16, 128, 143, std::nullopt};
  for (const auto type : sensor2Types) {
    // The empty Variant stands for a sensor 2 type that holds no value. It must act like any type
    // other than 250, so four wires are not offered.
    Set("sensor_2_type", type ? Variant::I2(*type) : Variant());
    // A sensor's own type never changes its connections.
    Set("sensor_1_type", Variant::I2(250));
    for (const auto& var : variables) {
      SCOPED_TRACE(std::string(var.name) + " with sensor_2_type " + (type ? std::to_string(*type) : "empty"));
      const auto& v = Var(var.name);
      std::vector<Entry> expected;
      // Comparing an empty optional with 250 gives false, so the empty case takes the second list
      // without a check of its own.
      for (int value : type == 250 ? var.whileSensor2NotUsed : var.otherwise) expected.push_back(wires.at(value));
      EXPECT_EQ(EntryTextsOf(v), expected);
      EXPECT_EQ(Text(v.HelpText()), kConnectionHelp);
      EXPECT_EQ(Text(v.LabelText()), var.label);
      EXPECT_EQ(v.Type().LargestEnumValue(), var.largest);
      EXPECT_EQ(TrueClasses(v), var.classes);
      EXPECT_EQ(HandlingOf(v), kReadWrite);
      EXPECT_EQ(EditActionsOf(v), var.editActions);
      // One lookup for the sensor 1 variables and none for the rest. The sensor 2 and shared lists
      // therefore cannot vary with this type, even where the entries alone would look right.
      EXPECT_EQ(Reads("sensor_2_type"), var.readsSensor2 ? 1 : 0);
      EXPECT_EQ(Reads("sensor_1_type"), 0);
    }
  }
}

// --- Units by sensor type -------------------------------------------------------------------------

TEST_F(SensorInputs, UnitsFollowTheirOwnSensorsTypeReadAnewForEachTest) {
  // Pairs a unit variable with the type variable that steers it. Help and label are optional
  // because the shared copy sets neither, which differs from setting them to "".
  struct Variable {
    const char* name;
    const char* type;
    std::optional<std::string> help, label;
    std::vector<int> classes;
    Lines editActions;
  };
  const Variable variables[] = {
      {"sensor_1_upper_lower_trim_units", "sensor_1_type", "Units associated with the Upper and Lower sensor trim points.",
       "|en|Snsr 1 trim units", {2, 11}, {}},
      {"sensor_2_upper_lower_trim_units", "sensor_2_type", "Use calibration constants obtained in trim method.",
       "|en|Snsr 2 trim units", {2, 11}, {}},
      {"sensor_bothsame_digital_units", "sensor_bothsame_type", std::nullopt, std::nullopt, {12},
       {"METHOD_change_sensor_units:METHOD"}},
  };
  // units holds the expected unit values in order, and reads the number of times the steering type
  // is looked up before the list is settled.
  struct Case {
    std::optional<std::int16_t> type;  // nullopt: Empty
    std::vector<int> units;
    long reads;
  };
  // The type is compared in steps, with a fresh lookup for each: first 0, then 128, then 250, and
  // last whether it is at most 16. Type 0 thus costs one read and 250 three. The last step has no
  // lower bound and does not ask whether the type exists, so -1 and 9 get the same list as 1,
  // while 17 gets the one with 36. An empty type matches 0 at the first step.
  const Case cases[] = {
      {0, {37}, 1},
      {128, {36}, 2},
      {250, {32, 33, 34, 35, 36, 37, 250, 251}, 3},
      {1, {32, 33, 34, 35, 37}, 4},
      {16, {32, 33, 34, 35, 37}, 4},
      {9, {32, 33, 34, 35, 37}, 4},
      {-1, {32, 33, 34, 35, 37}, 4},
      {17, {32, 33, 34, 35, 36}, 4},
      {129, {32, 33, 34, 35, 36}, 4},
      {143, {32, 33, 34, 35, 36}, 4},
      {std::nullopt, {37}, 1},
  };
  for (const auto& c : cases) {
    for (const auto& var : variables) {
      SCOPED_TRACE(std::string(var.name) + " with type " + (c.type ? std::to_string(*c.type) : "empty"));
      // The other sensors' types hold what would give another list.
      for (const char* type : {"sensor_1_type", "sensor_2_type", "sensor_bothsame_type"}) {
        // For type 16 the others hold 128, which would give only unit 36; for type 128 they hold
        // 0, which would give only 37. A request that read the wrong sensor would show the wrong
        // list.
        Set(type, Variant::I2(c.type == 128 ? 0 : 128));
      }
      // Has to come after the loop, which also overwrites the steering variable itself.
      Set(var.type, c.type ? Variant::I2(*c.type) : Variant());
      const auto& v = Var(var.name);
      std::vector<Entry> expected;
      // The entry keeps the value and the text of the unit but has an empty help.
      for (int unit : c.units) expected.push_back({unit, kUnitTexts.at(unit), ""});
      EXPECT_EQ(EntryTextsOf(v), expected);
      // Fixed at 251 even when the list is a single entry, as for type 0.
      EXPECT_EQ(v.Type().LargestEnumValue(), 251);
      // The count shows that the type is not kept between the steps: a value cached after the
      // first lookup would give 1 throughout.
      EXPECT_EQ(Reads(var.type), c.reads);
      // Each entry is copied with its own lookup of units_code, so type 250 with its eight units
      // makes eight.
      EXPECT_EQ(Reads("units_code"), static_cast<long>(c.units.size())) << "units_code resolved once per entry";
      EXPECT_EQ(Text(v.HelpText()), var.help);
      EXPECT_EQ(Text(v.LabelText()), var.label);
      EXPECT_EQ(TrueClasses(v), var.classes);
      EXPECT_EQ(HandlingOf(v), kReadWrite);
      EXPECT_EQ(EditActionsOf(v), var.editActions);
    }
  }
}

// The one entry is value 251 of units_code, so this request also depends on units_code containing
// it; the next test takes it away.
TEST_F(SensorInputs, TrimUnitLocalCopiesNone) {
  const auto& v = Var("trim_unit_local");
  EXPECT_EQ(EntryTextsOf(v), (std::vector<Entry>{{251, "None|fr|N?ant|de|Kein|kt|nasi", ""}}));
  EXPECT_EQ(Text(v.HelpText()), "Units associated with the Upper and Lower sensor trim points.");
  EXPECT_EQ(Text(v.LabelText()), "|en|Snsr 1 trim units");
  EXPECT_EQ(v.Type().LargestEnumValue(), 251);
  EXPECT_EQ(TrueClasses(v), std::vector<int>{12});
  EXPECT_EQ(HandlingOf(v), kReadWrite);
}

// Replaces the content of units_code with only 32 and 33, so a request fails at the first unit it
// cannot find. The attributes set up to that point stay on the object, though no result is
// returned.
TEST_F(SensorInputs, AUnitMissingFromUnitsCodeEndsTheRequestAfterTheEntriesBeforeIt) {
  // units_code as the host holds it, before anything asked for its own entries.
  ASSERT_TRUE(host->FixEnumeration("units_code", {{32, "C", "h"}, {33, "F", "h"}}));
  // This variable needs 251 alone, so its first copy already fails.
  EXPECT_NE(Ask(host::ItemKind::VARIABLE, "trim_unit_local").status, platform::S_OK);
  EXPECT_EQ(last_.result.Get(), nullptr);
  // Type 1 asks for 32, 33, 34, 35 and 37 in that order: two copies succeed and the third, for 34,
  // ends the request.
  Set("sensor_1_type", Variant::I2(1));
  EXPECT_NE(Ask(host::ItemKind::VARIABLE, "sensor_1_upper_lower_trim_units").status, platform::S_OK);
  // On failure the result is null, but the object that was being filled is still held in last_.obj
  // and can be inspected.
  const auto& partial = *refhost::Impl<refhost::VarAttrs>(last_.obj.Get());
  // The source entries have the help "h" while the copies have "", which shows that value and text
  // are taken over but the help is not.
  EXPECT_EQ(EntryTextsOf(partial), (std::vector<Entry>{{32, "C", ""}, {33, "F", ""}}));
  // The largest value is already there although the list is incomplete, so it is set before the
  // first failing copy.
  EXPECT_EQ(partial.Type().LargestEnumValue(), 251);
  // Classes are set after the entries, so a request that stops among the entries never gets to
  // them.
  EXPECT_FALSE(partial.Classes().Entries()[0].has_value()) << "no class block";
  // The failure is reported through the status alone; nothing is written to the host's log.
  EXPECT_TRUE(host->Log().Messages().empty());
}

TEST_F(SensorInputs, CalibrationModesAreFixed) {
  // Unlike the copied units, these entries carry a help text of their own as the third field.
  const std::vector<Entry> modes = {{0, "|en|Factory Trim", "Use Factory default calibration constants only."},
                                    {1, "|en|User Trim", "Use calibration constants obtained in trim method."}};
  for (const char* name : {"sensor_1_calibration_mode", "sensor_2_calibration_mode"}) {
    SCOPED_TRACE(name);
    const auto& v = Var(name);
    // Index 7 is the sensor digit: "sensor_" takes up indexes 0 to 6.
    EXPECT_EQ(Text(v.LabelText()), name[7] == '1' ? "|en|Snsr 1 Cal Mode" : "|en|Snsr 2 Cal Mode");
    EXPECT_EQ(Text(v.HelpText()),
              "Calibration or Trim Type- Factory default, or User defined calibration constants to be used in sensor "
              "computation.");
    EXPECT_EQ(v.Type().LargestEnumValue(), 1);
    EXPECT_EQ(EntryTextsOf(v), modes);
    EXPECT_EQ(TrueClasses(v), (std::vector<int>{2, 11}));
    EXPECT_EQ(HandlingOf(v), kReadWrite);
    // The sum is 42 calls. One variable read would add four lines (new ItemRef, Init,
    // ResolveVariable, GetValue), so an exact count rules it out. Any change to the calls made for
    // this variable has to be reflected here.
    EXPECT_EQ(Transcript().size(), 2u + 6 + 2 * 6 + 1 + 13 + 4 + 4) << "no variable read";
  }
}

// --- Two-wire offset ------------------------------------------------------------------------------

TEST_F(SensorInputs, TwoWireOffsetIsWritableOnlyForAnOhmOrRtdInputOnTwoWires) {
  using Value = std::optional<std::int16_t>;  // nullopt: Empty
  // Covers both edges of the range 0 to 16: -1 and 17 lie just outside it. With the five
  // connections this makes 50 combinations per sensor.
  const Value types[] = {0, 1, 16, 17, -1, 128, 129, 143, 250, std::nullopt};
  const Value connections[] = {2, 3, 4, 250, std::nullopt};
  const auto variant = [](Value v) { return v ? Variant::I2(*v) : Variant(); };
  for (const char sensor : {'1', '2'}) {
    const std::string own = std::string("sensor_") + sensor;
    const std::string other = std::string("sensor_") + (sensor == '1' ? '2' : '1');
    for (const Value type : types) {
      for (const Value connection : connections) {
        SCOPED_TRACE(own + " type " + (type ? std::to_string(*type) : "empty") + ", connection " +
                     (connection ? std::to_string(*connection) : "empty"));
        // An empty type counts as 0 and so is in range, but an empty connection is not 2. Empty
        // type with connection 2 is writable; type 16 with connection 3, or type 17 with
        // connection 2, is not. Here -1 is out of range, although the trim units treat it like
        // type 1.
        const bool writable = type.value_or(0) >= 0 && type.value_or(0) <= 16 && connection == 2;
        Set(own + "_type", variant(type));
        Set(own + "_connection", variant(connection));
        // The other sensor holds the opposite case.
        Set(other + "_type", Variant::I2(writable ? 128 : 0));
        // Together with the type set just before, the other sensor would give the opposite
        // handling: 128 with 3 is read-only, 0 with 2 is writable. Reading the wrong sensor would
        // therefore change the result.
        Set(other + "_connection", Variant::I2(writable ? 3 : 2));
        const auto& v = Var(own + "_two_wire_offset");
        EXPECT_EQ(HandlingOf(v), writable ? kReadWrite : kRead);
        EXPECT_EQ(Text(v.ConstantUnit()), "|en|Ohms");
        // The counts are the same for each combination, so the condition is evaluated in full:
        // with type 128 the type is still read four times and the connection once, although the
        // outcome is already settled.
        EXPECT_EQ(Reads(own + "_type"), 4);
        EXPECT_EQ(Reads(own + "_connection"), 1);
        EXPECT_EQ(Reads(other + "_type") + Reads(other + "_connection"), 0);
      }
    }
  }
  // Type 1 on three wires is a read-only case. The transcript checked below is that of this
  // request, with a single flag set after the reads.
  Set("sensor_1_type", Variant::I2(1));
  Set("sensor_1_connection", Variant::I2(3));
  const auto& v = Var("sensor_1_two_wire_offset");
  EXPECT_EQ(Text(v.LabelText()), "|en|2-Wire Offset");
  EXPECT_EQ(Text(v.HelpText()),
            "Amount of resistance in Ohms, to Subtract from the reading to account for lead resistance effects. Only "
            "valid for 2-wire RTD sensor connection.");
  EXPECT_EQ(TrueClasses(v), (std::vector<int>{0, 11}));
  EXPECT_EQ(v.Type().DisplayFormat(), "4.3f");
  EXPECT_EQ(v.Type().EditFormat(), "6.3f");
  // The reads come after the flags are reset; the flags are set after the reads, the unit last.
  const auto lines = Transcript();
  // Finds where the flags have been reset. What comes before is left out of the comparison, so
  // this part of the test depends only on the calls that follow.
  const auto reset = std::find(lines.begin(), lines.end(), "VarAttrs@1.SetHandling(1, False)");
  // Must stop the test here: if the line is not found, reset + 1 below would step past the end of
  // the vector.
  ASSERT_NE(reset, lines.end());
  // Each read creates a new ItemRef, numbered 1 to 5, but the four type lookups lead to the same
  // VarAttrs@2; the connection is VarAttrs@3. VarAttrs@1 is the requested variable.
  EXPECT_EQ(Lines(reset + 1, lines.end()),
            (Lines{
                "new ItemRef@1", "ItemRef@1.Init(\"sensor_1_type\", 0)", "Kernel@1.ResolveVariable(ItemRef@1)",
                "VarAttrs@2.GetValue()",
                "new ItemRef@2", "ItemRef@2.Init(\"sensor_1_type\", 0)", "Kernel@1.ResolveVariable(ItemRef@2)",
                "VarAttrs@2.GetValue()",
                "new ItemRef@3", "ItemRef@3.Init(\"sensor_1_type\", 0)", "Kernel@1.ResolveVariable(ItemRef@3)",
                "VarAttrs@2.GetValue()",
                "new ItemRef@4", "ItemRef@4.Init(\"sensor_1_type\", 0)", "Kernel@1.ResolveVariable(ItemRef@4)",
                "VarAttrs@2.GetValue()",
                "new ItemRef@5", "ItemRef@5.Init(\"sensor_1_connection\", 0)", "Kernel@1.ResolveVariable(ItemRef@5)",
                "VarAttrs@3.GetValue()",
                "VarAttrs@1.SetHandling(1, True)",
                "VarAttrs@1.SetConstantUnit(\"|en|Ohms\")",
            }));
}

// --- Thermocouple degradation ---------------------------------------------------------------------

TEST_F(SensorInputs, ThermocoupleVariablesAreValidForMillivoltsAndThermocouplesOnly) {
  // 127 and 144 lie just outside the valid range, 128 and 143 on its edges. 138 and 142 are not
  // among the offered sensor types and are still valid, so the check is on the range, not on the
  // list.
  const std::optional<std::int16_t> types[] = {127, 128, 129, 138, 142, 143, 144, 250, 0, 16, std::nullopt};
  const char* kinds[] = {"tc_degra_mode", "tc_degra_thresh", "tc_resistance"};
  for (const char sensor : {'1', '2'}) {
    const std::string own = std::string("sensor_") + sensor;
    const std::string other = std::string("sensor_") + (sensor == '1' ? '2' : '1');
    for (const auto type : types) {
      // An empty type is not valid here, in line with its reading as 0 elsewhere in these tests.
      const bool valid = type && *type >= 128 && *type <= 143;
      Set(own + "_type", type ? Variant::I2(*type) : Variant());
      // The other sensor is given a type with the opposite validity, 1 against 129.
      Set(other + "_type", Variant::I2(valid ? 1 : 129));
      for (const char* kind : kinds) {
        SCOPED_TRACE(own + "_" + kind + " with type " + (type ? std::to_string(*type) : "empty"));
        const auto& v = Var(own + "_" + kind);
        EXPECT_EQ(v.Validity(), valid);
        // Both bounds are tested with a lookup each, even when the first already fails: type 0 is
        // also read twice.
        EXPECT_EQ(Reads(own + "_type"), 2);
        EXPECT_EQ(Reads(other + "_type"), 0);
        const auto lines = Transcript();
        EXPECT_EQ(lines.front(), "VarAttrs@1.SetValidity(True)");
        EXPECT_EQ(lines[9], valid ? "VarAttrs@1.SetValidity(True)" : "VarAttrs@1.SetValidity(False)");
        EXPECT_TRUE(lines[10].starts_with("VarAttrs@1.SetHelp(")) << "help comes next";
      }
    }
  }
}

// Checks the parts that do not depend on the sensor type. Both sensors share texts, formats and
// classes; only the help of the mode entries differs.
TEST_F(SensorInputs, ThermocoupleVariablesAttributes) {
  const std::vector<Entry> mode1 = {{0, "Disable|fr|Invalidation|de|Sperren|kt|mukou", "Disable T/C Degradation Mode"},
                                    {1, "|en|Enable Warning", "Enable T/C Degradation Warning"},
                                    {2, "|en|Enable Alarm", "Enable T/C Degradation Alarm"}};
  std::vector<Entry> mode2 = mode1;
  for (auto& e : mode2) e.help = "";  // sensor 2's entries have the empty help
  for (const char sensor : {'1', '2'}) {
    const std::string own = std::string("sensor_") + sensor;
    {
      const auto& v = Var(own + "_tc_degra_mode");
      EXPECT_EQ(Text(v.LabelText()), "|en|T/C Degra Mode");
      EXPECT_EQ(Text(v.HelpText()),
                "T/C Degradation Mode may be Disabled, or configured to generate an alarm or a warning when the "
                "resistance of a T/C exceeds the user selectable threshold.");
      EXPECT_EQ(v.Type().LargestEnumValue(), 2);
      EXPECT_EQ(EntryTextsOf(v), sensor == '1' ? mode1 : mode2);
      EXPECT_EQ(TrueClasses(v), (std::vector<int>{8, 11}));
      EXPECT_EQ(HandlingOf(v), kReadWrite);
    }
    // The two numeric variables share type, formats, range, unit and classes, so a row holds only
    // the texts and the handling.
    struct Number {
      const char* kind;
      const char* label;
      const char* help;
      std::pair<bool, bool> handling;
    };
    // The threshold can be written, while the measured resistance can only be read.
    const Number numbers[] = {
        {"_tc_degra_thresh", "|en|T/C Degra Thresh",
         "T/C Degradation Threshold - Amount of resistance in Ohms, to trigger the T/C degradation option. Refer to "
         "manual.",
         kReadWrite},
        {"_tc_resistance", "|en|T/C Resistance", "T/C Resistance  - Device's last measured junction resistance.", kRead},
    };
    for (const auto& n : numbers) {
      SCOPED_TRACE(own + n.kind);
      const auto& v = Var(own + n.kind);
      EXPECT_EQ(Text(v.LabelText()), n.label);
      EXPECT_EQ(Text(v.HelpText()), n.help);
      EXPECT_EQ(v.Type().TypeCode(), 0);
      EXPECT_EQ(v.Type().DisplayFormat(), "3.0f");
      EXPECT_EQ(v.Type().EditFormat(), "7.0f");
      EXPECT_EQ(v.Type().MinValues(), (std::map<std::int32_t, Variant>{{0, Variant::I2(0)}}));
      // 999999 is beyond the 32767 a 16-bit value can hold, so the maximum is an I4 while the
      // minimum is an I2. Both maps have one limit, under key 0.
      EXPECT_EQ(v.Type().MaxValues(), (std::map<std::int32_t, Variant>{{0, Variant::I4(999999)}}));
      EXPECT_EQ(Text(v.ConstantUnit()), "|en|Ohms");
      EXPECT_EQ(Transcript().back(), "VarAttrs@1.SetConstantUnit(\"|en|Ohms\")") << "unit last";
      EXPECT_EQ(TrueClasses(v), (std::vector<int>{8, 11}));
      EXPECT_EQ(HandlingOf(v), n.handling);
    }
  }
}

// --- Floating-point variables ---------------------------------------------------------------------

TEST_F(SensorInputs, FloatingPointVariables) {
  // Label, help and unit are optional so that a row can tell "set to empty" from "never set".
  struct Case {
    std::string name;
    std::optional<std::string> label, help;
    std::string display, edit;
    std::vector<int> classes;
    std::pair<bool, bool> handling;
    std::optional<std::string> unit;
  };
  const std::string upperValueHelp =
      "Upper Trim Point Value- Value used to carry out the Upper Trim. This variable only applies to User Trim "
      "calibration mode.";
  const std::string lowerValueHelp =
      "Lower Trim Point Value- Value used to carry out the Lower Trim. This variable only applies to User Trim "
      "calibration mode.";
  // Texts are compared character by character, so the spelling here has to stay the same as in the
  // text the variable sets.
  const std::string upperLimitHelp = "Upper Limit assocaited with the Upper Trim Point Value.";
  const std::string lowerLimitHelp = "Lower Limit assocaited with the Lower Trim Point Value.";
  // One string holds the default text and its translations, each introduced by a marker such as
  // |fr|. The question marks are ordinary characters that must match as they stand.
  const std::string damping =
      "Damping Value- Damping time constant applied to both the Digital Value representation and Analog Value of the "
      "respective Analog Output. The units of this variable are always in seconds."
      "|fr|Amortissement- Constante de temps d'amortissement appliqu?e ? la repr?sentation num?rique et ? la valeur "
      "analogique de la sortie analogique correspondante. Cette variable est toujours exprim?e en secondes."
      "|de|D?mpfungswert- D?mpfungszeit, die auf den digitalen Ausgangswert als auch auf den entsprechenden analogen "
      "Ausgang wirkt. Die Angabe erfolgt immer in Sekunden."
      "|kt|dannpinngu - dannpinngu taimuha dezitaruhyouzito anarogusyuturyokunikannkeisuru anarogubaryu-no ryouhouni "
      "sayousimasu. tannihatuneni byoude arawasimasu.";
  // Classes of the variables that belong to one sensor, except alpha, beta and delta, which have
  // the local set like the shared copies.
  const std::vector<int> held = {0, 11};
  const std::vector<int> local = {12};
  // Eleven rows for each sensor, seven shared coefficients and two further shared values give 31
  // cases.
  std::vector<Case> cases;
  for (const std::string s : {"1", "2"}) {
    const std::string p = "sensor_" + s + "_";
    // The two limits are the only read-only rows and the only ones that keep the default edit
    // format "%G".
    cases.push_back({p + "upper_trim_point_limit", "|en|Upper Calibration Limit", upperLimitHelp, "3.2f", "%G", held, kRead, {}});
    cases.push_back({p + "lower_trim_point_limit", "|en|Lower Calibration Limit", lowerLimitHelp, "3.2f", "%G", held, kRead, {}});
    cases.push_back({p + "upper_trim_point_value", "Sensor " + s + " Upper Cal", upperValueHelp, "3.2f", "10.4f", held, kReadWrite, {}});
    cases.push_back({p + "lower_trim_point_value", "Sensor " + s + " Lower Cal", lowerValueHelp, "3.2f", "10.4f", held, kReadWrite, {}});
    cases.push_back({p + "special_snsr_coeff_r0", "|en|R0 Value", "R0 Resistance in Ohms at zero degrees C.", "6.3f", "8.4f", held, kReadWrite, {}});
    cases.push_back({p + "special_snsr_coeff_a", "|en|A Value", "A value - xmtr storage format. Set in snsr conn Method.", ".8E", "16.9E", held, kReadWrite, {}});
    cases.push_back({p + "special_snsr_coeff_b", "|en|B Value", "B value - xmtr storage format. Set in snsr conn Method.", ".8E", "16.9E", held, kReadWrite, {}});
    cases.push_back({p + "special_snsr_coeff_c", "|en|C Value", "C value - xmtr storage format. Set in snsr conn Method.", ".8E", "16.9E", held, kReadWrite, {}});
    // The help is set to the empty string here, not left unset as in the shared copies below.
    cases.push_back({p + "special_snsr_coeff_alpha", "|en|Alpha Value", "", ".8E", "16.9E", local, kReadWrite, {}});
    cases.push_back({p + "special_snsr_coeff_beta", "|en|Beta Value", "", ".8E", "16.9E", local, kReadWrite, {}});
    cases.push_back({p + "special_snsr_coeff_delta", "|en|Delta Value", "", ".8E", "16.9E", local, kReadWrite, {}});
  }
  const std::string copy = "sensor_bothsame_special_snsr_coeff_";
  // {} for label and help means nullopt: the request must not set them at all.
  cases.push_back({copy + "r0", {}, {}, "6.3f", "8.4f", local, kReadWrite, {}});
  for (const char* c : {"a", "b", "c", "alpha", "beta", "delta"}) {
    cases.push_back({copy + c, {}, {}, ".8E", "16.9E", local, kReadWrite, {}});
  }
  // These two differ from the shared coefficients in having a unit and a label that is set, though
  // empty. Only the damping value has a help text.
  cases.push_back({"sensor_bothsame_damping_value", "", damping, "3.1f", "4.1f", local, kReadWrite, "|en|sec"});
  cases.push_back({"sensor_bothsame_two_wire_offset", "", {}, "4.3f", "6.3f", local, kReadWrite, "|en|Ohms"});

  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const auto& v = Var(c.name);
    const auto& t = v.Type();
    EXPECT_EQ(Text(v.LabelText()), c.label);
    EXPECT_EQ(Text(v.HelpText()), c.help);
    EXPECT_EQ(t.TypeCode(), 0);
    // A floating-point type never gets a size, whereas the sensor type lists have size 1.
    EXPECT_EQ(t.Size(), std::nullopt);
    EXPECT_EQ(t.ScalingFactor(), Variant::I2(1));
    EXPECT_EQ(t.Reserved(), 0);
    EXPECT_EQ(t.DisplayFormat(), c.display);
    EXPECT_EQ(t.EditFormat(), c.edit);
    EXPECT_TRUE(t.MinValues().empty() && t.MaxValues().empty());
    EXPECT_EQ(TrueClasses(v), c.classes);
    EXPECT_EQ(HandlingOf(v), c.handling);
    EXPECT_EQ(Text(v.ConstantUnit()), c.unit);
    // Validity is not set at all here, in contrast to the thermocouple variables, which set it to
    // True before deciding.
    EXPECT_EQ(v.Validity(), std::nullopt);
    EXPECT_EQ(v.EditActions().Get(), nullptr);
    // "%G" first, then the variable's own formats: two display formats, and two edit formats
    // where the variable has its own.
    const auto lines = Transcript();
    // Counts recorded lines containing the given text. The leading dot and the open bracket in the
    // arguments keep a match to the whole method name.
    const auto count = [&](const char* op) {
      return std::count_if(lines.begin(), lines.end(), [&](const std::string& l) { return l.find(op) != std::string::npos; });
    };
    EXPECT_EQ(count(".SetDisplayFormat("), 2);
    // An edit format of "10.4f" is a second call after the default, while "%G" is the default
    // itself and makes only one.
    EXPECT_EQ(count(".SetEditFormat("), c.edit == "%G" ? 1 : 2);
    EXPECT_EQ(count("Kernel@"), 0) << "no variable read";
    // The own formats go onto the type object that already has the defaults; no second type is
    // created for them.
    EXPECT_EQ(count("new VarType"), 1);
  }
}

// --- Call order -----------------------------------------------------------------------------------

// A float type with the defaults, then its own formats.
Lines FloatType(const char* display, const char* edit) {
  // The type is fetched again with GetVarType before each format, so the own formats add four
  // lines to the default calls.
  return Join({kFloatTypeCalls,
               {"VarAttrs@1.GetVarType()", std::string("VarType@1.SetDisplayFormat(\"") + display + "\")",
                "VarAttrs@1.GetVarType()", std::string("VarType@1.SetEditFormat(\"") + edit + "\")"}});
}

// The same attributes arrive in different orders. For the held A value: help, label, type,
// classes, handling. For alpha: classes, handling, help, label, type. A rewrite that merges the
// two paths would keep the attributes but fail here.
TEST_F(SensorInputs, CoefficientsOfTheHeldSetStartWithTheirTextsTheAlternativeSetWithItsClasses) {
  Var("sensor_1_special_snsr_coeff_a");
  EXPECT_EQ(Transcript(), Join({{"VarAttrs@1.SetHelp(\"A value - xmtr storage format. Set in snsr conn Method.\")",
                                 "VarAttrs@1.SetLabel(\"|en|A Value\")"},
                                FloatType(".8E", "16.9E"), ClassCalls({0, 11}), kReadWriteCalls}));
  Var("sensor_1_special_snsr_coeff_alpha");
  EXPECT_EQ(Transcript(), Join({ClassCalls({12}), kReadWriteCalls,
                                {"VarAttrs@1.SetHelp(\"\")", "VarAttrs@1.SetLabel(\"|en|Alpha Value\")"},
                                FloatType(".8E", "16.9E")}));
  // The working copies: no texts at all; alpha, beta and delta typed last.
  Var("sensor_bothsame_special_snsr_coeff_r0");
  // The shared r0 has its type set before classes and handling.
  EXPECT_EQ(Transcript(), Join({FloatType("6.3f", "8.4f"), ClassCalls({12}), kReadWriteCalls}));
  Var("sensor_bothsame_special_snsr_coeff_delta");
  EXPECT_EQ(Transcript(), Join({ClassCalls({12}), kReadWriteCalls, FloatType(".8E", "16.9E")}));
}

// Type 128 takes two reads of the type and copies one unit, 36. Those calls fall between the label
// and the classes, so the texts are set before anything is looked up.
TEST_F(SensorInputs, ACopiedUnitIsReadThroughUnitsCodeAtTheRequest) {
  Set("sensor_1_type", Variant::I2(128));
  Var("sensor_1_upper_lower_trim_units");
  EXPECT_EQ(Transcript(),
            Join({{"VarAttrs@1.SetHelp(\"Units associated with the Upper and Lower sensor trim points.\")",
                   "VarAttrs@1.SetLabel(\"|en|Snsr 1 trim units\")"},
                  kSensor1MillivoltUnitCalls, ClassCalls({2, 11}), kReadWriteCalls}));
}

// --- Failures ---------------------------------------------------------------------------------------

TEST_F(SensorInputs, AFailedCallEndsAConditionalRequestWithItsStatusAndLeaksNothing) {
  // The high bit marks the value as a failed HRESULT. An otherwise unused number shows that the
  // injected status itself is passed on and not replaced by another.
  constexpr platform::HRESULT kStatus = platform::Status(0x80041234);
  Set("sensor_1_type", Variant::I2(250));  // three reads and eight copies
  const std::string name = "sensor_1_upper_lower_trim_units";
  std::size_t total = 0;
  {
    // An undisturbed run gives the number of calls, so the loop below can fail each of them once
    // without a fixed count in the test.
    const auto clean = Ask(host::ItemKind::VARIABLE, name);
    ASSERT_EQ(clean.status, platform::S_OK);
    total = host->Rec().Calls().size();
    // Releases what the fixture still holds. Together with the end of this block it keeps the
    // clean run's objects out of the baseline taken next.
    last_ = {};
  }
  const long alive = platform::LiveObjects();
  std::size_t entriesBefore = 0;
  for (std::uint64_t n = 1; n <= total; ++n) {
    SCOPED_TRACE("call " + std::to_string(n));
    {
      auto obj = host->FreshAttrs(host::ItemKind::VARIABLE, name);
      // Drops the calls recorded while the object was created, so the record holds only what
      // Compute does.
      host->Rec().ClearCalls();
      host->Rec().FailNth(n, kStatus);
      const auto out = host->Compute(model.Get(), host::ItemKind::VARIABLE, name, obj);
      EXPECT_EQ(out.status, kStatus);
      EXPECT_EQ(out.result.Get(), nullptr);
      // What was set stays: the entries stored before the failure, never more than eight.
      const auto& v = *refhost::Impl<refhost::VarAttrs>(out.obj.Get());
      const std::size_t entries = v.Type().EnumEntries().size();
      // Failing one call later can never leave fewer entries than before, so the count may only
      // stay or grow from one round to the next.
      EXPECT_GE(entries, entriesBefore);
      EXPECT_LE(entries, 8u);
      entriesBefore = entries;
      // The help is the first thing set, so once the failure is past the first two calls it must
      // be on the object.
      if (n > 2) {
        EXPECT_FALSE(v.HelpText().IsNull());
      }
    }
    // Checked after the block has released obj and out: what is alive beyond the baseline was left
    // behind by the failed request.
    EXPECT_EQ(platform::LiveObjects(), alive) << "objects left alive";
  }
  // Calls after the last copy, such as those for the classes, fail with the full list of eight
  // already stored. This also proves that the loop got that far.
  EXPECT_EQ(entriesBefore, 8u);
}

// --- Collections ------------------------------------------------------------------------------------

TEST_F(SensorInputs, EachInputsCollectionNamesItsNineteenVariables) {
  // Member name and the variable's name without its sensor prefix. The order is part of the check;
  // DELTA comes before BETA here.
  const std::pair<const char*, const char*> members[] = {
      {"SENSOR_TYPE", "type"},
      {"SENSOR_CONN", "connection"},
      {"SENSOR_CALIB", "calibration_mode"},
      {"TRIM_UNITS", "upper_lower_trim_units"},
      {"UPPER_TRIM_LIMIT", "upper_trim_point_limit"},
      {"LOWER_TRIM_LIMIT", "lower_trim_point_limit"},
      {"UPPER_TRIM_VALUE", "upper_trim_point_value"},
      {"LOWER_TRIM_VALUE", "lower_trim_point_value"},
      {"TWO_WIRE_OFFSET", "two_wire_offset"},
      {"TC_DEGRA_MODE", "tc_degra_mode"},
      {"TC_DEGRA_THRESHOLD", "tc_degra_thresh"},
      {"TC_RESISTANCE", "tc_resistance"},
      {"SPECIAL_SENSOR_COEFF_R0", "special_snsr_coeff_r0"},
      {"SPECIAL_SENSOR_COEFF_A", "special_snsr_coeff_a"},
      {"SPECIAL_SENSOR_COEFF_B", "special_snsr_coeff_b"},
      {"SPECIAL_SENSOR_COEFF_C", "special_snsr_coeff_c"},
      {"SPECIAL_SENSOR_COEFF_ALPHA", "special_snsr_coeff_alpha"},
      {"SPECIAL_SENSOR_COEFF_DELTA", "special_snsr_coeff_delta"},
      {"SPECIAL_SENSOR_COEFF_BETA", "special_snsr_coeff_beta"},
  };
  // Whatever the inputs hold: the thermocouple members stay while they are not valid.
  Set("sensor_1_type", Variant::I2(1));
  // Neither 1 nor 250 lies in 128 to 143, so the thermocouple variables are not valid for either
  // sensor.
  Set("sensor_2_type", Variant::I2(250));
  for (const char sensor : {'1', '2'}) {
    const std::string name = std::string("sensor_") + sensor + "_variables";
    SCOPED_TRACE(name);
    ASSERT_EQ(Ask(host::ItemKind::COLLECTION, name).status, platform::S_OK);
    const auto& c = *refhost::Impl<refhost::CollectionAttrs>(last_.obj.Get());
    EXPECT_EQ(Text(c.HelpText()), std::string("Collection of Sensor ") + sensor + " Variables");
    EXPECT_EQ(Text(c.LabelText()), std::string("|en|Sensor ") + sensor + " Collection");
    const auto lines = Transcript();
    ASSERT_GE(lines.size(), 2u);
    EXPECT_TRUE(lines[0].starts_with("CollectionAttrs@1.SetHelp(")) << "help first";
    EXPECT_TRUE(lines[1].starts_with("CollectionAttrs@1.SetLabel("));
    // The members refer to variables by name and kind only; building the collection resolves none
    // of them.
    EXPECT_EQ(std::count_if(lines.begin(), lines.end(), [](auto& l) { return l.starts_with("Kernel@"); }), 0);

    Lines expected;
    for (const auto& [member, variable] : members) {
      // Each member becomes one line, such as "SENSOR_TYPE -> sensor_1_type:VARIABLE", so a
      // mismatch in name, target, kind, order or number shows up in a single comparison.
      expected.push_back(std::string(member) + " -> sensor_" + sensor + "_" + variable + ":VARIABLE");
    }
    Lines actual;
    const auto* list = refhost::Impl<refhost::CollectionMemberList>(c.MemberList().Get());
    // Stops the test before the loop would go through a null list.
    ASSERT_NE(list, nullptr);
    for (const auto& m : list->Members()) {
      const auto& member = *refhost::Impl<refhost::CollectionMember>(m.Get());
      const auto* ref = refhost::Impl<refhost::ItemRef>(member.Reference().Get());
      ASSERT_NE(ref, nullptr);
      actual.push_back(member.Name().Str() + " -> " + ref->Name().Str() + ":" +
                       std::string(host::ItemKindName(*ref->Kind())));
      EXPECT_TRUE(member.Description().Identical(platform::Bstr("")));
      EXPECT_TRUE(member.HelpText().Identical(platform::Bstr("")));
    }
    EXPECT_EQ(actual, expected);
  }
  EXPECT_TRUE(host->Log().Messages().empty());
}

}  // namespace sensor_inputs_test
