// The output alarm, display and mode variables: what the host holds after each request, on an
// object that held other flags and texts before; the order of their blocks; the unit copies; and
// a walk over every registered variable.
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <optional>

#include "items/catalogue.h"
#include "tests/support/call_blocks.h"
#include "tests/support/hart_fixture.h"
#include "tests/support/lines.h"
#include "tests/support/transcript.h"
#include "tests/support/variable_flags.h"

namespace output_alarm_display_test {

using testing_support::ClassCalls;
using testing_support::Join;
using testing_support::kReadWriteCalls;
using testing_support::TrueClasses;

using platform::Bstr;
using platform::ComPtr;
using platform::Variant;
using Lines = std::vector<std::string>;

// Only AttributesAreConstant walks this list. The other tests carry their own rows, so a name
// added here is not checked for texts, classes, entries or block order until it gets a row there
// as well.
constexpr const char* kOurs[] = {
    "max_sensors",          "a_to_d_conversion_info",      "meter_option_n",
    "meter_option_2",       "meter_decimal_point",         "meter_bar_graph",
    "meter_display_type",   "high_alarm_level",            "high_alarm_level_local",
    "low_alarm_level_n",    "low_alarm_level_local",       "high_saturation_level",
    "high_saturation_level_local", "low_saturation_level", "low_saturation_level_local",
    "suspend_non_pv_alarm_mode", "open_sensor_holdoff_mode", "calibrator_mode",
    "output_response_mode", "output_response_threshold",   "current_upper_limit",
    "alarm_saturation_type_ext_local", "password_protection_state", "password_protection",
    "low_local",            "high_local",                  "sensor_digital_units_local",
};

using Handling = std::pair<bool, bool>;  // WRITE, READ
using testing_support::kRead;
using testing_support::kReadWrite;
// What the object holds before the request: every class, WRITE alone, and texts of its own.
constexpr Handling kHeld{true, false};
// These texts tell three outcomes apart. A request that sets no label leaves "held label", one
// that sets an empty label leaves an empty string, and one that sets its own text shows that text.
// On an untouched object the first two would be harder to separate.
const std::string kHeldLabel = "held label";
const std::string kHeldHelp = "held help";

// Tests call Get and read the object through the reference it returns. That object is reached
// through last_, which the next Get overwrites, so a result needed across two requests has to be
// copied first, as the tests do with Dump() and EntryTextsOf.
class OutputAlarmDisplay : public testing_support::HartTest {
 protected:
  // The request on an object that already holds a label, a help, every class and WRITE alone.
  refhost::VarAttrs& Get(std::string_view name) {
    // The object is prepared through its interface before the request, and the same object is then
    // passed to Compute, so whatever the request does not set still shows the prepared state
    // afterwards.
    auto obj = host->FreshAttrs(host::ItemKind::VARIABLE, name).TryAs<host::IVarAttrs>();
    EXPECT_EQ(obj->SetLabel(Bstr(kHeldLabel)), platform::S_OK);
    EXPECT_EQ(obj->SetHelp(Bstr(kHeldHelp)), platform::S_OK);
    ComPtr<host::IClassSet> set;
    EXPECT_EQ(obj->GetClassSet(set.Put()), platform::S_OK);
    // With all classes switched on beforehand, an expected list such as {8, 11} holds only if the
    // request turns the other classes off. A request that merely added its own classes would fail
    // the comparison.
    for (std::int32_t i = 0; i < host::kVarClassCount; ++i) EXPECT_EQ(set->SetClass(i, platform::VARIANT_TRUE), platform::S_OK);
    // Index 0 is WRITE, the first half of Handling. READ is left unset, so an item that makes no
    // handling call ends as kHeld, which is {true, false}.
    std::int32_t write = 0;
    EXPECT_EQ(obj->SetHandling(write, platform::VARIANT_TRUE), platform::S_OK);
    // The setup above also goes through SetLabel, SetHelp, SetClass and SetHandling. Clearing the
    // record here leaves only the request's own calls for Blocks and for the lookup count in
    // AttributesAreConstant.
    host->Rec().ClearCalls();
    last_ = host->Compute(model.Get(), host::ItemKind::VARIABLE, name, obj);
    // A failed status is reported but does not stop the test, so the checks after it still run on
    // the object as the request left it.
    EXPECT_EQ(last_.status, platform::S_OK) << name;
    return *refhost::Impl<refhost::VarAttrs>(last_.obj.Get());
  }
};

// A flag that was not set counts as false here, so this cannot tell "set to false" from "not set".
// The check after a broken-off unit copy looks at the optionals themselves for that reason.
Handling HandlingOf(const refhost::VarAttrs& v) {
  return {v.Handling()[0].value_or(false), v.Handling()[1].value_or(false)};
}

using Entry = testing_support::EntryText;
using testing_support::EntryTextsOf;

// A null string becomes nullopt and an empty one stays "". Rows that expect "" therefore demand
// that the text was really set to empty, while a missing unit must be null.
std::optional<std::string> Text(const Bstr& s) { return s.IsNull() ? std::nullopt : std::optional(s.Str()); }

// One row describes one enumerated variable, and the loop checks what the rows have in common:
// type code 4, size 1, no number formats, no limits and no constant unit.
TEST_F(OutputAlarmDisplay, Enumerations) {
  struct Case {
    std::string name;
    // The two kinds of absence differ. sensor_digital_units_local has nullopt for both texts and
    // must keep the held ones, while alarm_saturation_type_ext_local has "" as its help and must
    // have replaced "held help" with an empty text.
    std::optional<std::string> label, help;  // nullopt: not set, the held text stays
    std::vector<int> classes;
    Handling handling;
    int largest;
    std::vector<Entry> entries;
  };
  // Entries are compared as a sequence, so their order in a row counts: calibrator_mode lists 1
  // before 0. The keys need not be contiguous either, as in suspend_non_pv_alarm_mode with 0 and
  // 2, or the units that jump from 37 to 250.
  const Case cases[] = {
      {"max_sensors", "|en|Number of Sensors",
       "The maximum number of external sensor inputs possible for this device.", {8, 11}, kRead, 2,
       {{1, "1", "Only 1 external sensor will work with this transmitter"},
        {2, "2", "Up to 2 external sensors will work with this transmitter"}}},
      {"a_to_d_conversion_info", "|en|AC Power Filter",
       "Selects A/D Power Line Frequency Noise Rejection and Update Rate.", {0, 11}, kReadWrite, 1,
       {{0, "|en|60 Hz", "Normal update rate; noise rejection calculated for 60 Hz line power"},
        {1, "|en|50 Hz", "Normal update rate; noise rejection calculated for 50 Hz line power"}}},
      {"meter_decimal_point", "|en|Decimal Places",
       "Defines numerical precision, or how many digits to display to the right of the decimal point on the LCD "
       "meter.",
       {3, 11}, kReadWrite, 4,
       {{0, "|en|Floating", "Decimal point moves automatically, to show the maximum number of digits on the display."},
        {1, "|en|One", "Display 1 digit to the right of the decimal point."},
        {2, "|en|Two", "Display 2 digit to the right of the decimal point."},
        {3, "|en|Three", "Display 3 digit to the right of the decimal point."},
        {4, "|en|Four", "Display 4 digit to the right of the decimal point."}}},
      {"meter_bar_graph", "|en|Bar Graph", "Meter Bar Graph - Enable/Disable LCD meter Bar Graph Operation.", {3, 11},
       kReadWrite, 1, {{0, "|en|Off", ""}, {1, "|en|On", ""}}},
      {"meter_display_type", "Display Type", "Display Type", {3, 11}, kRead, 2,
       {{0, "|en|None", ""}, {1, "|en|LOI", ""}, {2, "|en|LCD", ""}}},
      {"suspend_non_pv_alarm_mode", "|en|Mode", "Whether or not Suspend Non-PV Alarm Mode is enabled for this device",
       {8, 11}, kReadWrite, 2,
       {{0, "|en|Disabled", "Suspend Non-PV Alarm Mode disabled."},
        {2, "|en|Enabled", "Suspend Non-PV Alarm Mode enabled."}}},
      {"open_sensor_holdoff_mode", "Open Sensor Hold Off",
       "Open Sensor Hold Off Mode - allows the user to trade off quickness of reacting to open sensors with "
       "possibilities of false detection of open sensors in environments containing excessive electrical "
       "interference.",
       {8, 11}, kReadWrite, 1, {{0, "|en|Normal", ""}, {1, "|en|Fast", ""}}},
      {"calibrator_mode", "Active Calibrator",
       "Calibrator Mode allows user to suspend sensor current switching when using active calibration sources "
       "(instead of an actual snsr).This is a volatile setting and will be turned off on power-up or after a Master "
       "Reset.",
       {8, 11}, kReadWrite, 1,
       {{1, "|en|Off (Normal)", "Normal operation mode."},
        {0, "On|fr|Marche|de|Ein|kt|.b.On.e.", "For use with an Active RTD or T/C simulator.  Not for normal use."}}},
      {"output_response_mode", "|en|Intermit Detect",
       "Provides 'cleaner' detection of Intermittent Sensor errors vs. process output response.  It is recommended "
       "to leave this ON.",
       {8, 11}, kReadWrite, 1,
       {{0, "|en|Disable", "This is the default setting.  Better immunity to Intermittent Sensor errors."},
        {1, "|en|Enable (default)", "Not Recommended under normal circumstances. Read Manual before choosing."}}},
      {"alarm_saturation_type_ext_local", "Alarm/Saturation Type", "", {12}, kHeld, 3,
       {{0, "NAMUR", ""}, {1, "BRENMOOR", ""}, {2, "OTHER", ""}, {3, "EXIT", ""}}},
      {"password_protection_state", "Password Protection", "Password Protection", {8}, kReadWrite, 1,
       {{0, "|en|Disabled", ""}, {1, "|en|Enabled", ""}}},
      {"sensor_digital_units_local", std::nullopt, std::nullopt, {12}, kReadWrite, 251,
       {{32, "degC|fr|°C|de|°C|kt|.b.degC.e.", ""},
        {33, "degF|fr|°F|de|°F|kt|.b.degF.e.", ""},
        {34, "degR|fr|°R|de|°R|kt|.b.degR.e.", ""},
        {35, "Kelvin|de|Kelvin|kt|.b.Kelvin.e.", ""},
        {36, "mV|kt|.b.mV.e.", ""},
        {37, "Ohms|fr|Ohms|de|Ohm|kt|o-mu", ""},
        {250, "|en|Not Used", ""},
        {251, "None|fr|N?ant|de|Kein|kt|nasi", ""}}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const auto& v = Get(c.name);
    EXPECT_EQ(Text(v.LabelText()), c.label.value_or(kHeldLabel));
    EXPECT_EQ(Text(v.HelpText()), c.help.value_or(kHeldHelp));
    EXPECT_EQ(TrueClasses(v), c.classes);
    // For alarm_saturation_type_ext_local the expected value is kHeld, the state Get prepared.
    // This matches its row in BlocksComeInEachItemsOrder, which has no handling block.
    EXPECT_EQ(HandlingOf(v), c.handling);
    const auto& t = v.Type();
    EXPECT_EQ(t.TypeCode(), 4);
    EXPECT_EQ(t.Size(), 1);
    EXPECT_EQ(t.LargestEnumValue(), c.largest);
    EXPECT_EQ(EntryTextsOf(v), c.entries);
    EXPECT_TRUE(t.DisplayFormat().IsNull()) << "no numeric defaults";
    EXPECT_TRUE(t.MinValues().empty() && t.MaxValues().empty());
    EXPECT_TRUE(v.ConstantUnit().IsNull());
  }
}

// The meter options: plain bits whose help repeats the description, and the device's own largest
// bit values, above the highest bit.
TEST_F(OutputAlarmDisplay, MeterOptions) {
  const std::string help =
      "Meter Type - Display options for the LCD Meter.\r\nNote - A meter does NOT have to be present to be "
      "configured. PV will display the xmtr variable that is mapped to it.";
  struct Case {
    std::string name;
    // This value is compared as it stands and cannot be computed from the bits: 152 lies between
    // the highest bit, 128, and the sum of the eight bits, 255; 17 lies between 16 and the sum 31.
    int largest;
    std::vector<std::pair<int, std::string>> bits;
  };
  const Case cases[] = {
      {"meter_option_n", 152,
       {{1, "|en|Sensor 1"},
        {2, "|en|Terminal Temperature"},
        {4, "|en|Sensor 2"},
        {8, "|en|Differential Temperature"},
        {16, "|en|Average Temperature"},
        {32, "|en|Primary Variable Temperature"},
        {64, "|en|Percent of Range"},
        {128, "|en|Analog Output"}}},
      {"meter_option_2", 17,
       {{1, "|en|First Good Temperature"},
        {2, "|en|Min and Max Pair 1"},
        {4, "|en|Min and Max Pair 2"},
        {8, "|en|Min and Max Pair 3"},
        {16, "|en|Min and Max Pair 4"}}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const auto& v = Get(c.name);
    EXPECT_EQ(Text(v.LabelText()), "|en|Variables Displayed");
    EXPECT_EQ(Text(v.HelpText()), help);
    EXPECT_EQ(TrueClasses(v), (std::vector<int>{3, 11}));
    EXPECT_EQ(HandlingOf(v), kReadWrite);
    // Bit enumerations carry type code 5, where the plain enumerations above carry 4, and their
    // entries are kept apart in BitEntries.
    EXPECT_EQ(v.Type().TypeCode(), 5);
    EXPECT_EQ(v.Type().Size(), 1);
    EXPECT_EQ(v.Type().LargestBitValue(), c.largest);
    std::vector<std::pair<int, std::string>> bits;
    for (const auto& k : v.Type().BitEntries()) {
      const auto* b = refhost::Impl<refhost::BitEnumEntry>(k.object.Get());
      bits.emplace_back(k.key, b->Description().Str());
      EXPECT_EQ(b->HelpText(), b->Description()) << k.key;
      // Status() alone would be false for an untouched entry too. The two checks together require
      // that the status was set explicitly, and set to false.
      EXPECT_TRUE(b->StatusSet()) << k.key;
      EXPECT_FALSE(b->Status()) << k.key;
      // A key has to be present in the dump and null, which separates a member set to null from
      // one that was not set. Testing contains first also keeps at() from throwing on an absent
      // key.
      const auto dump = b->Dump();
      for (const char* key : {"Action", "ClassSet"}) {
        EXPECT_TRUE(dump.contains(key) && dump.at(key).is_null()) << key << " of " << k.key << " set to null";
      }
    }
    EXPECT_EQ(bits, c.bits);
  }
}

// Here the numeric defaults are expected, in contrast to the enumerations: scaling factor 1,
// reserved 0, and a display and an edit format in each row.
TEST_F(OutputAlarmDisplay, NumbersTextsAndTheirLimits) {
  struct Case {
    std::string name;
    std::string label, help;
    std::vector<int> classes;
    Handling handling;
    int typeCode;
    // Empty means that the type must have no size set at all. Only current_upper_limit gives one,
    // a size of 1 with type code 2; the rows with type code 0 leave it out.
    std::optional<int> size;
    std::string display, edit;
    std::optional<Variant> min, max;
    std::optional<std::string> unit;
  };
  const std::string highAlarm =
      "Analog Value to be used to indicate High Alarm.\r\nMust be at least 0.1 mA higher than High Saturation Value.";
  const std::string lowAlarm =
      "Analog Value to be used to indicate Low Alarm.\r\nMust be at least 0.1 mA lower than Low Saturation Value.";
  const std::string highSat =
      "Analog Value to be used to indicate High Saturation.\r\nMust be at least 0.1 mA lower than High Alarm Value.";
  const std::string lowSat =
      "Analog Value to be used to indicate Low Saturation. \r\nMust be at least 0.1 mA higher than Low Alarm Value.";
  const std::vector<int> device{0, 11};
  const std::vector<int> local{12};
  const std::string mA = "|en|mA";
  // A level and its local counterpart share help, formats, limits and unit, and differ in label
  // and class list, so a change to one usually needs the same change in the other row. low_local
  // and high_local expect kHeld because their requests leave the handling alone.
  const Case cases[] = {
      {"high_alarm_level", "High Alarm Level", highAlarm, device, kReadWrite, 0, {}, "5.2f", "5.2f", Variant::I2(21),
       Variant::I2(23), mA},
      {"high_alarm_level_local", "High Alarm", highAlarm, local, kReadWrite, 0, {}, "5.2f", "5.2f", Variant::I2(21),
       Variant::I2(23), mA},
      {"low_alarm_level_n", "Low Alarm Level", lowAlarm, device, kReadWrite, 0, {}, "4.2f", "4.2f", Variant::R8(3.3),
       Variant::R8(3.75), mA},
      {"low_alarm_level_local", "Low Alarm", lowAlarm, local, kReadWrite, 0, {}, "4.2f", "4.2f", Variant::R8(3.3),
       Variant::R8(3.75), mA},
      {"high_saturation_level", "High Sat Level", highSat, device, kReadWrite, 0, {}, "5.2f", "5.2f",
       Variant::R8(20.5), Variant::R8(22.9), mA},
      {"high_saturation_level_local", "High Saturation", highSat, local, kReadWrite, 0, {}, "5.2f", "5.2f",
       Variant::R8(20.5), Variant::R8(22.9), mA},
      {"low_saturation_level", "Low Sat Level", lowSat, device, kReadWrite, 0, {}, "4.2f", "4.2f", Variant::R8(3.4),
       Variant::R8(3.9), mA},
      {"low_saturation_level_local", "Low Saturation", lowSat, local, kReadWrite, 0, {}, "4.2f", "4.2f",
       Variant::R8(3.4), Variant::R8(3.9), mA},
      {"output_response_threshold", "Transient Filter",
       "Threshold value associated with the Intermittent Detection mode. Enter value as a percent of PV sensor limits "
       "span. Normal value is 0.2%.\r\nRefer to manual for details.",
       {8, 11}, kReadWrite, 0, {}, "3.2f", "6.2f", Variant::I2(0), Variant::I2(100), "%|kt|%"},
      {"current_upper_limit", "", "", local, kRead, 2, 1, "%G", "%G", {}, {}, {}},
      {"low_local", "", "", local, kHeld, 0, {}, ".3f", "8.3f", {}, {}, {}},
      {"high_local", "", "", local, kHeld, 0, {}, ".3f", "8.3f", {}, {}, {}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const auto& v = Get(c.name);
    EXPECT_EQ(Text(v.LabelText()), c.label);
    EXPECT_EQ(Text(v.HelpText()), c.help);
    EXPECT_EQ(TrueClasses(v), c.classes);
    EXPECT_EQ(HandlingOf(v), c.handling);
    const auto& t = v.Type();
    EXPECT_EQ(t.TypeCode(), c.typeCode);
    EXPECT_EQ(t.Size(), c.size ? std::optional<std::int16_t>(static_cast<std::int16_t>(*c.size)) : std::nullopt);
    EXPECT_EQ(t.ScalingFactor(), Variant::I2(1));
    EXPECT_EQ(t.Reserved(), 0);
    EXPECT_EQ(t.DisplayFormat(), c.display);
    EXPECT_EQ(t.EditFormat(), c.edit);
    // One limit at most, under range 0.
    auto limit = [](const std::map<std::int32_t, Variant>& m) {
      // A second limit is reported without ending the test, and the first one is still compared.
      // An empty map gives nullopt, which is what a row without limits expects.
      EXPECT_LE(m.size(), 1u);
      return m.empty() ? std::nullopt : std::optional(std::pair(m.begin()->first, m.begin()->second));
    };
    // The expected limit is paired with its range key. For high_alarm_level the minimum becomes
    // (0, 21), so the right number stored under range 1 would still fail.
    auto atZero = [](const std::optional<Variant>& given) {
      return given ? std::optional(std::pair(std::int32_t{0}, *given)) : std::nullopt;
    };
    EXPECT_EQ(limit(t.MinValues()), atZero(c.min));
    EXPECT_EQ(limit(t.MaxValues()), atZero(c.max));
    EXPECT_EQ(Text(v.ConstantUnit()), c.unit);
  }
}

// The password: its attributes only. The request on the host's own object of the variable leaves
// the value it holds as it is, and makes no call that reads or writes a value.
TEST_F(OutputAlarmDisplay, PasswordAttributesLeaveItsValueAlone) {
  // The value is set before the record is cleared, so that this write does not appear in the
  // transcript compared below.
  ASSERT_TRUE(host->SetValue("password_protection", Variant::Str(Bstr("k7q9"))));
  auto* held = host->Variable("password_protection");
  // Compute gets the host's own variable here, not a fresh object as in Get. Only this way can a
  // change to the stored value show up in CurrentValue() afterwards.
  ComPtr<host::IVarAttrs> obj = ComPtr<host::IVarAttrs>::Copy(held);
  host->Rec().ClearCalls();
  const auto out = host->Compute(model.Get(), host::ItemKind::VARIABLE, "password_protection", obj);
  ASSERT_EQ(out.status, platform::S_OK);
  EXPECT_EQ(Text(held->LabelText()), "LOI Password");
  EXPECT_EQ(Text(held->HelpText()), "LOI Password");
  EXPECT_EQ(held->CurrentValue(), Variant::Str(Bstr("k7q9")));
  // The whole transcript is compared, not a selection, so one additional call of any recorded
  // kind, such as a value read, makes the test fail.
  EXPECT_EQ(Transcript(),
            Join({{"VarAttrs@1.SetLabel(\"LOI Password\")", "VarAttrs@1.SetHelp(\"LOI Password\")"}, ClassCalls({8}),
                  kReadWriteCalls,
                  {"VarAttrs@1.GetVarType()", "VarType@1.SetTypeCode(7)", "VarAttrs@1.GetVarType()",
                   "VarType@1.SetSize(4)"}}));
}

// The blocks of each item in the order its calls make them, a block named once however many
// calls it takes.
std::string Blocks(const std::vector<refhost::Call>& calls) {
  // Several calls share a block name, so SetTypeCode followed by SetSize reads as one "type". A
  // new setter needs an entry here, otherwise its calls are passed over and its place in the order
  // goes unchecked.
  static const std::map<std::string, std::string, std::less<>> kBlock = {
      {"SetLabel", "label"},          {"SetHelp", "help"},
      {"SetClass", "class"},          {"SetHandling", "handling"},
      {"SetVarType", "new-type"},     {"SetTypeCode", "type"},
      {"SetSize", "type"},            {"SetScalingFactor", "defaults"},
      {"SetReserved", "defaults"},    {"SetDisplayFormat", "formats"},
      {"SetEditFormat", "formats"},   {"SetMinValue", "limits"},
      {"SetMaxValue", "limits"},      {"SetLargestEnumValue", "largest"},
      {"SetLargestBitValue", "largest"}, {"SetEnumEntry", "entries"},
      {"SetBitEnumEntry", "bits"},    {"SetConstantUnit", "unit"},
  };
  std::string out;
  std::string last;
  for (const auto& c : calls) {
    // rfind with position 0 tests for a prefix, which fits recorded names such as "VarAttrs@1".
    // Calls on other objects are dropped, so a text set on an enumeration entry is not taken for
    // the item's own label or help.
    if (c.object.rfind("VarAttrs", 0) != 0 && c.object.rfind("VarType", 0) != 0 &&
        c.object.rfind("ClassSet", 0) != 0) {
      continue;
    }
    auto it = kBlock.find(c.op);
    // A call without a block is skipped and leaves `last` as it was. In the password's sequence
    // SetTypeCode, GetVarType, SetSize, the getter in the middle therefore does not split "type"
    // in two.
    if (it == kBlock.end()) continue;
    // The "%G" formats belong to the defaults.
    const bool isDefault = it->second == "formats" && !c.args.empty() && c.args[0] == "\"%G\"";
    // This is why current_upper_limit, whose formats are both "%G", shows "defaults" and no
    // "formats", while the levels with formats such as "5.2f" show both.
    const std::string block = isDefault ? "defaults" : it->second;
    // Only neighbouring repeats are folded. If an item went back to an earlier block, as in label,
    // help, label, the name would appear twice and the comparison would fail.
    if (block == last) continue;
    last = block;
    out += (out.empty() ? "" : " ") + block;
  }
  return out;
}

TEST_F(OutputAlarmDisplay, BlocksComeInEachItemsOrder) {
  const std::string enumeration = "help label type largest entries class handling";
  // The order is shared by the alarm and saturation levels and by output_response_threshold. The
  // handling comes after the limits and before the unit.
  const std::string level = "help label new-type type defaults formats limits class handling unit";
  const std::pair<const char*, std::string> cases[] = {
      {"max_sensors", enumeration},
      {"a_to_d_conversion_info", enumeration},
      {"meter_option_n", "help label type largest bits class handling"},
      {"meter_option_2", "help label type largest bits class handling"},
      {"meter_decimal_point", enumeration},
      {"meter_bar_graph", enumeration},
      {"meter_display_type", enumeration},
      {"high_alarm_level", level},
      {"high_alarm_level_local", level},
      {"low_alarm_level_n", level},
      {"low_alarm_level_local", level},
      {"high_saturation_level", level},
      {"high_saturation_level_local", level},
      {"low_saturation_level", level},
      {"low_saturation_level_local", level},
      {"suspend_non_pv_alarm_mode", enumeration},
      {"open_sensor_holdoff_mode", enumeration},
      {"calibrator_mode", enumeration},
      {"output_response_mode", enumeration},
      {"output_response_threshold", level},
      {"current_upper_limit", "label help class handling new-type type defaults"},
      {"alarm_saturation_type_ext_local", "label help class type largest entries"},
      {"password_protection_state", "label help class handling type largest entries"},
      {"password_protection", "label help class handling type"},
      {"low_local", "label help class new-type type defaults formats"},
      {"high_local", "label help class new-type type defaults formats"},
      {"sensor_digital_units_local", "type largest entries class handling"},
  };
  for (const auto& [name, blocks] : cases) {
    (void)Get(name);
    // The returned reference is not needed because the check reads the recorder, which Get cleared
    // just before the request.
    EXPECT_EQ(Blocks(host->Rec().Calls()), blocks) << name;
  }
}

// No item reads a value, and only the unit copy looks up another item: the unit table, anew for
// every entry. Two requests give the same attributes whatever other variables hold meanwhile.
TEST_F(OutputAlarmDisplay, AttributesAreConstant) {
  for (const char* name : kOurs) {
    SCOPED_TRACE(name);
    // Dump() gives a value that outlives the object, which is needed because the second Get below
    // replaces the object behind the reference.
    const auto first = Get(name).Dump();
    std::size_t lookups = 0;
    for (const auto& c : host->Rec().Calls()) {
      EXPECT_NE(c.op, "GetValue");
      // An Init call marks the lookup of another item, and its first argument is the item's name,
      // recorded with its quotes. Any name but the unit table's is an error.
      if (c.op == "Init") {
        EXPECT_EQ(c.args.at(0), "\"units_code\"");
        ++lookups;
      }
    }
    // The eight lookups match the eight units copied: 32 to 37, 250 and 251. Reading the table
    // once and reusing it would give 1 and fail.
    EXPECT_EQ(lookups, std::string_view(name) == "sensor_digital_units_local" ? 8u : 0u);
    for (const char* other : {"sensor_1_type", "sensor1_digital_units", "high_alarm_level", "max_sensors"}) {
      ASSERT_TRUE(host->SetValue(other, Variant::I2(37)));
    }
    EXPECT_EQ(Get(name).Dump(), first);
  }
}

// The unit copy follows the unit table of the moment, never takes its helps, and stops at a unit
// the table lacks, keeping the entries before it and the host's flags.
TEST_F(OutputAlarmDisplay, UnitCopiesFollowTheTable) {
  std::vector<refhost::Host::FixedEntry> table;
  // The descriptions are made up so that they can only come from this table, and the help is not
  // empty so that the empty helps expected below prove it was left behind.
  for (int v : {32, 33, 34, 35, 36, 37, 250, 251}) {
    table.push_back({v, "unit " + std::to_string(v), "a help that stays with the table"});
  }
  ASSERT_TRUE(host->FixEnumeration("units_code", table));
  auto entries = EntryTextsOf(Get("sensor_digital_units_local"));
  ASSERT_EQ(entries.size(), 8u);
  EXPECT_EQ(entries[0], (Entry{32, "unit 32", ""}));
  EXPECT_EQ(entries[7], (Entry{251, "unit 251", ""}));
  // Get expects success, and a missing unit makes the request fail, so this call must rename unit
  // 32 and leave the other seven in place. It also shows that the earlier copy was not kept.
  ASSERT_TRUE(host->FixEnumeration("units_code", {{32, "unit 32 renamed", ""}}));
  EXPECT_EQ(EntryTextsOf(Get("sensor_digital_units_local"))[0], (Entry{32, "unit 32 renamed", ""}));

  // A table without 250.
  FreshHost();
  // The new host needs the model's items registered before it can be asked for one.
  ASSERT_EQ(host->RegisterAll(model.Get()), platform::S_OK);
  // Position 6 holds 250, after the six units 32 to 37. Unit 251 stays in the table, behind the
  // gap.
  table.erase(table.begin() + 6);
  ASSERT_TRUE(host->FixEnumeration("units_code", table));
  // Get would not do here: it expects S_OK and sets flags beforehand, while this part expects a
  // failure and flags that were not touched. The test keeps `obj` itself because a failed request
  // returns no result.
  auto obj = host->FreshAttrs(host::ItemKind::VARIABLE, "sensor_digital_units_local");
  const auto out = host->Compute(model.Get(), host::ItemKind::VARIABLE, "sensor_digital_units_local", obj);
  EXPECT_EQ(out.status, platform::E_POINTER);
  EXPECT_EQ(out.result.Get(), nullptr);
  const auto* v = refhost::Impl<refhost::VarAttrs>(obj.Get());
  // Units 32 to 37 were entered before the lookup of 250 failed. The largest value is still 251
  // because it is set before the entries, and the classes and handling are untouched because they
  // come after them.
  EXPECT_EQ(v->Type().EnumEntries().size(), 6u);
  EXPECT_EQ(v->Type().LargestEnumValue(), 251);
  EXPECT_FALSE(v->Classes().Touched());
  // The optionals are tested for holding a value, so a flag explicitly set to false would fail
  // here too.
  EXPECT_FALSE(v->Handling()[0] || v->Handling()[1]);
  EXPECT_TRUE(host->Log().Messages().empty());
}

// Every registered variable answers with attributes of its own.
TEST_F(OutputAlarmDisplay, EveryRegisteredVariableAnswers) {
  // The names are collected and compared at the end, so one run lists all variables that stayed
  // unchanged instead of stopping at the first.
  std::vector<std::string> without;
  for (const auto& item : host->Items().Items()) {
    const auto* known = refhost::Impl<refhost::HostItem>(static_cast<platform::IUnknown*>(item.Get()));
    if (known->Kind() != host::ItemKind::VARIABLE) continue;
    const auto name = known->ItemName().Str();
    auto obj = host->FreshAttrs(host::ItemKind::VARIABLE, name);
    // The dump taken before the request is the baseline. A request can return S_OK and set
    // nothing, and only the comparison with this dump reveals that.
    const auto fresh = refhost::Impl<refhost::VarAttrs>(obj.Get())->Dump();
    const auto out = host->Compute(model.Get(), host::ItemKind::VARIABLE, name, obj);
    EXPECT_EQ(out.status, platform::S_OK) << name;
    if (refhost::Impl<refhost::VarAttrs>(obj.Get())->Dump() == fresh) without.push_back(name);
  }
  EXPECT_EQ(without, std::vector<std::string>{});
}

}  // namespace output_alarm_display_test
