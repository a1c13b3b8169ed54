// The common-practice commands: what the host holds after each request, the references that follow
// the requested device variables and the mapping, their messages, and a failure at every call.
#include <gtest/gtest.h>

#include <algorithm>
#include <map>

#include "tests/support/command_fixture.h"
#include "tests/support/transcript.h"

namespace common_practice_test {

using namespace testing_support;

// A raw literal: both backslashes of each pair belong to the text, so the expected messages carry
// them doubled. This source prefixes the messages expected from every command tested here except
// 110.
const std::string kCmn = R"(00\\03\\0704\\Cmn7_4.ddl)";
// Command 110 names the library without its extension.
const std::string kCmnStem = R"(00\\03\\0704\\Cmn7_4)";

// Place goes in verbatim, so its blanks count: " 115, 52" and "3147, 54" keep their padding while
// "3147,110" has none. Nothing(kCmn, "1876, 53") ends in "Cmn7_4.ddl:1876, 53: reference evaluates
// to Nothing".
std::string Nothing(const std::string& src, const std::string& place) {
  return src + ":" + place + ": reference evaluates to Nothing";
}
// The message for a reference that does lead to an item, but to one of another kind, such as a
// collection where a variable is wanted.
std::string NotVariable(const std::string& src, const std::string& place) {
  return src + ":" + place + ": reference must evaluate to variable";
}

// Gives every test the same mapping to start from, so the expected item names below can be written
// out as constants. They hold only for the codes set in Map.
class CommonPractice : public testing_support::CommandTest {
 protected:
  // The base is set up first because Map already writes variables through it. GoogleTest runs this
  // before each test, so a code changed in one test does not reach the next.
  void SetUp() override {
    CommandTest::SetUp();
    Map();
  }
  // Tests also call this at the end of a loop pass to undo their own Set. It must therefore cover
  // every code that such a loop changes; a code left out would leak into the following rows.
  void Map() {
    // Primary sensor 1, secondary sensor 2, tertiary the terminal temperature, quaternary not used.
    Set("primary_variable_code", 2);
    // The code is not the sensor's number: 2 selects sensor 1 and 3 selects sensor 2, so the
    // secondary items come out as sensor2_digital_units and sensor2_digital_value.
    Set("secondary_variable_code", 3);
    Set("tertiary_variable_code", 1);
    // 250 does select an element, not_used_measurement, so the quaternary items resolve to real
    // variables. That differs from the codes 7 and 99 used further down, which select nothing and
    // leave the items empty.
    Set("quaternary_variable_code", 250);
    // Command 33 asks for differential, average, first good and sensor 1; commands 53 to 56 for sensor 2.
    Set("device_variable_code_1", 0);
    // Code 4 selects the average element, so the second slot of command 33 expects
    // average_digital_units and average_digital_value. The four slots use four different codes,
    // which lets a mixed-up slot show in the names.
    Set("device_variable_code_2", 4);
    Set("device_variable_code_3", 5);
    Set("device_variable_code_4", 2);
    Set("device_variable_code", 3);
  }
};

// The table pins down, for each command, its number, its request items, its reply items and its
// response codes. Names starting with sensor1 or sensor2 are not fixed in the commands that index
// by a code: write_pv_damping_value expects sensor1_damping_value only because the primary code is
// 2. A change in Map has to be carried into these rows.
TEST_F(CommonPractice, AllCommandsAsTheHostHoldsThem) {
  const Lines status{"response_code", "device_status"};
  // Works on a copy, so the shared status list stays at two entries however many rows use it.
  // Every reply in the table starts with those two, which is why reply positions lie two behind
  // the request's where the request is echoed.
  auto withStatus = [&](const Lines& rest) {
    Lines out = status;
    out.insert(out.end(), rest.begin(), rest.end());
    return out;
  };
  // Shared by commands 44, 51 and 56, so an edit here changes what all three expect. Each entry is
  // the code, its kind and its text, with a semicolon between entries.
  const std::string writeSelection =
      "0 SUCCESS No specific error; 2 DATA_ENTRY_ERROR Invalid selection; 5 DATA_ENTRY_ERROR Too few data bytes "
      "received; 6 MISC_ERROR Field device specific error; 7 MODE_ERROR In write protect mode; 16 MODE_ERROR Access "
      "restricted; 32 MODE_ERROR Busy";
  // The same codes as dacTrim except 9, "Not in fixed current mode", which only the two trim
  // commands have. Keep them apart for that one entry.
  const std::string fixedCurrent =
      "0 SUCCESS No specific error; 3 DATA_ENTRY_ERROR Value was too high; 4 DATA_ENTRY_ERROR Value was too low; 5 "
      "DATA_ENTRY_ERROR Too few data bytes received; 6 MISC_ERROR Field device specific error; 7 MODE_ERROR In write "
      "protect mode; 11 MODE_ERROR In multidrop mode; 16 MODE_ERROR Access restricted; 32 MODE_ERROR Busy";
  const std::string dacTrim =
      "0 SUCCESS No specific error; 3 DATA_ENTRY_ERROR Value was too high; 4 DATA_ENTRY_ERROR Value was too low; 5 "
      "DATA_ENTRY_ERROR Too few data bytes received; 6 MISC_ERROR Field device specific error; 7 MODE_ERROR In write "
      "protect mode; 9 MODE_ERROR Not in fixed current mode; 11 MODE_ERROR In multidrop mode; 16 MODE_ERROR Access "
      "restricted; 32 MODE_ERROR Busy";
  const std::string selfTest =
      "0 SUCCESS No specific error; 6 MISC_ERROR Field device specific error; 16 MODE_ERROR Access restricted; 32 "
      "MODE_ERROR Busy";
  // Matches writeSelection but for the missing 32, Busy; used by commands 107, 108 and 109.
  const std::string burst =
      "0 SUCCESS No specific error; 2 DATA_ENTRY_ERROR Invalid selection; 5 DATA_ENTRY_ERROR Too few data bytes "
      "received; 6 MISC_ERROR Field device specific error; 7 MODE_ERROR In write protect mode; 16 MODE_ERROR Access "
      "restricted";
  // Here the mapping codes are items in their own right, read by command 50 and written by 51.
  // Elsewhere the same variables act as the index that picks an element.
  const Lines assignment{"primary_variable_code", "secondary_variable_code", "tertiary_variable_code",
                         "quaternary_variable_code"};
  const Lines burstCodes{"burst_variable_code_1", "burst_variable_code_2", "burst_variable_code_3",
                         "burst_variable_code_4"};
  // The words after the name are the item's qualifiers in the order expected. In commands 53 to 56
  // this variable is both sent and used to select the element that the items after it come from.
  const std::string dvc = "device_variable_code INFO INDEX";
  // Response codes are listed in the order of the command, not sorted by number: the entry for
  // command 55 begins with 2 and then 0. Sorting the texts would change the expectation.
  ExpectCommands({
      {"read_device_variables", 33, 0,
       {"device_variable_code_1 INFO INDEX", "device_variable_code_2 INFO INDEX", "device_variable_code_3 INFO INDEX",
        "device_variable_code_4 INFO INDEX"},
       withStatus({"device_variable_code_1 INFO INDEX", "differential_digital_units", "differential_digital_value",
                   "device_variable_code_2 INFO INDEX", "average_digital_units", "average_digital_value",
                   "device_variable_code_3 INFO INDEX", "first_good_digital_units", "first_good_digital_value",
                   "device_variable_code_4 INFO INDEX", "sensor1_digital_units", "sensor1_digital_value"}),
       "0 SUCCESS No specific error; 2 DATA_ENTRY_ERROR Invalid selection; 5 DATA_ENTRY_ERROR Too few data bytes "
       "received; 6 MISC_ERROR Field device specific error; 8 DATA_ENTRY_WARNING Update fail; 16 MODE_ERROR Access "
       "restricted"},
      {"write_pv_damping_value", 34, 1, {"sensor1_damping_value"}, withStatus({"sensor1_damping_value"}),
       "0 SUCCESS No specific error; 3 DATA_ENTRY_ERROR Value was too high; 4 DATA_ENTRY_ERROR Value was too low; 5 "
       "DATA_ENTRY_ERROR Too few data bytes received; 6 MISC_ERROR Field device specific error; 7 MODE_ERROR In "
       "write protect mode; 8 MISC_WARNING Set to nearest possible value; 16 MODE_ERROR Access restricted; 32 "
       "MODE_ERROR Busy"},
      {"write_pv_range_values", 35, 1, {"sensor1_digital_units INFO", "upperRange_value", "lowerRange_value"},
       withStatus({"sensor1_digital_units INFO", "upperRange_value", "lowerRange_value"}),
       "0 SUCCESS No specific error; 2 DATA_ENTRY_ERROR Invalid selection; 5 DATA_ENTRY_ERROR Too few data bytes "
       "received; 6 MISC_ERROR Field device specific error; 7 MODE_ERROR In write protect mode; 9 DATA_ENTRY_ERROR "
       "Lower range value too high; 10 DATA_ENTRY_ERROR Lower range value too low; 11 DATA_ENTRY_ERROR Upper range "
       "value too high; 12 DATA_ENTRY_ERROR Upper range value too low; 13 DATA_ENTRY_ERROR Lower range value and "
       "upper range value out of limits; 14 MISC_WARNING Span too small; 16 MODE_ERROR Access restricted; 32 "
       "MODE_ERROR Busy"},
      {"reset_configuration_change_flag", 38, 2, {}, status,
       "0 SUCCESS No specific error; 6 MISC_ERROR Field device specific error; 7 MODE_ERROR In write protect mode; 16 "
       "MODE_ERROR Access restricted"},
      {"enter_exit_fixed_pv_current_mode", 40, 2, {"loopCurrent"}, withStatus({"loopCurrent"}), fixedCurrent},
      {"perform_self_test", 41, 2, {}, status, selfTest},
      {"perform_device_reset", 42, 2, {}, status, selfTest},
      {"write_pv_units", 44, 1, {"sensor1_digital_units"}, withStatus({"sensor1_digital_units"}), writeSelection},
      {"trim_pv_current_dac_zero", 45, 2, {"loopCurrent"}, withStatus({"loopCurrent"}), dacTrim},
      {"trim_pv_current_dac_gain", 46, 2, {"loopCurrent"}, withStatus({"loopCurrent"}), dacTrim},
      {"read_additional_device_status", 48, 0, {},
       withStatus({"device_specific_status_0", "device_specific_status_1", "device_specific_status_2",
                   "device_specific_status_3", "device_specific_status_4"}),
       "0 SUCCESS No specific error; 6 MISC_ERROR Field device specific error; 8 DATA_ENTRY_WARNING Update In "
       "progress; 16 MODE_ERROR Access restricted"},
      {"write_pv_sensor_serial_number", 49, 1, {"sensor1_serial_number"}, withStatus({"sensor1_serial_number"}),
       "0 SUCCESS No specific error; 5 DATA_ENTRY_ERROR Too few data bytes received; 6 MISC_ERROR Field device "
       "specific error; 7 MODE_ERROR In write protect mode; 16 MODE_ERROR Access restricted; 32 MODE_ERROR Busy"},
      {"read_device_variable_assignments", 50, 0, {}, withStatus(assignment),
       "0 SUCCESS No specific error; 6 MISC_ERROR Field device specific error; 16 MODE_ERROR Access restricted"},
      {"write_device_variable_assignments", 51, 1, assignment, withStatus(assignment), writeSelection},
      {"write_device_variable_units", 53, 1, {dvc, "sensor2_digital_units"},
       withStatus({dvc, "sensor2_digital_units"}),
       "0 SUCCESS No specific error; 5 DATA_ENTRY_ERROR Too few data bytes received; 6 MISC_ERROR Field device "
       "specific error; 7 MODE_ERROR In write protect mode; 11 DATA_ENTRY_ERROR Invalid field device variable code; "
       "12 DATA_ENTRY_ERROR Invalid unit; 16 MODE_ERROR Access restricted; 32 MODE_ERROR Busy"},
      {"read_device_variable_information", 54, 0, {dvc},
       withStatus({dvc, "sensor2_serial_number", "sensor2_digital_units", "sensor2_upper_sensor_limit",
                   "sensor2_lower_sensor_limit", "sensor2_damping_value", "sensor2_minimum_span"}),
       "0 SUCCESS No specific error; 2 DATA_ENTRY_ERROR Invalid selection; 5 DATA_ENTRY_ERROR Too few data bytes "
       "received; 6 MISC_ERROR Field device specific error; 16 MODE_ERROR Access restricted; 32 MODE_ERROR Busy"},
      {"write_device_variable_damping_value", 55, 1, {dvc, "sensor2_damping_value"},
       withStatus({dvc, "sensor2_damping_value"}),
       "2 DATA_ENTRY_ERROR Calculated Outputs not available in single sensor mode; 0 SUCCESS No specific error; 3 "
       "DATA_ENTRY_ERROR Value was too high; 4 DATA_ENTRY_ERROR Value was too low; 5 DATA_ENTRY_ERROR Too few data "
       "bytes received; 6 MISC_ERROR Field device specific error; 7 MODE_ERROR In write protect mode; 8 MISC_WARNING "
       "Set to nearest possible value; 16 MODE_ERROR Access restricted; 32 MODE_ERROR Busy"},
      {"write_device_variable_sensor_serial_number", 56, 1, {dvc, "sensor2_serial_number"},
       withStatus({dvc, "sensor2_serial_number"}), writeSelection},
      {"write_burst_device_variables", 107, 1, burstCodes, withStatus(burstCodes), burst},
      {"write_burst_command_number", 108, 1, {"burst_command_number"}, withStatus({"burst_command_number"}), burst},
      {"burst_mode_control", 109, 1, {"burst_mode_select"}, withStatus({"burst_mode_select"}), burst},
      {"read_all_dynamic_variables", 110, 0, {},
       withStatus({"sensor1_digital_units", "sensor1_digital_value", "sensor2_digital_units", "sensor2_digital_value",
                   "electronics_temperature_digital_units", "electronics_temperature_digital_value",
                   "not_used_measurement_digital_units", "not_used_measurement_digital_value"}),
       "0 SUCCESS No specific error; 6 MISC_ERROR Field device specific error; 7 MODE_ERROR In write protect mode; 8 "
       "DATA_ENTRY_WARNING Update fail; 16 MODE_ERROR Access restricted"},
  });
}

// Qualifiers come after the mask: INFO, then INDEX; a run-time item gets its INFO the same way.
TEST_F(CommonPractice, QualifiersFollowTheMask) {
  (void)Get("write_pv_range_values");
  // The result of the request is dropped because only the recorded calls matter here. Each line
  // names the object by type and number, so one item can be followed through its calls.
  auto lines = Transcript();
  // The units reference, the request's first item, is the third one made.
  auto at = std::find(lines.begin(), lines.end(), "DataItem@3.SetMask(0)");
  // Stops the test when the line is not found. The steps below read one line before the position
  // and four from it on, which would leave the list if it were the end.
  ASSERT_NE(at, lines.end());
  // Only the start is compared, since the number of the reference object is not what is tested.
  // The point is that the reference is set directly before the mask.
  EXPECT_TRUE((at - 1)->starts_with("DataItem@3.SetReference(ItemRef@")) << *(at - 1);
  // Four adjacent lines are compared, so nothing may come between them. SetInfoQualifier is
  // followed at once by GetRequest and Add, which shows that no index qualifier is set and that
  // the item is complete before it enters the list.
  EXPECT_EQ(Lines(at, at + 4), (Lines{"DataItem@3.SetMask(0)", "DataItem@3.SetInfoQualifier(True)",
                                      "Transaction@1.GetRequest()", "DataItemList@1.Add(DataItem@3, 1, 0)"}));

  (void)Get("read_device_variable_information");
  // The new transcript replaces the old one and makes the earlier position invalid, hence the
  // second search. Object numbers start again at 1 for this request.
  lines = Transcript();
  at = std::find(lines.begin(), lines.end(), "ItemRef@1.Init(\"device_variable_code\", 0)");
  ASSERT_NE(at, lines.end());
  // The search hits the fourth line of the item's life, so the window reaches back three lines to
  // its creation and covers eight in all, up to the index qualifier. This item is named directly
  // by Init, unlike the one above, whose reference is worked out at run time.
  EXPECT_EQ(Lines(at - 3, at + 5),
            (Lines{"new DataItem@1", "DataItem@1.SetKind(1)", "new ItemRef@1",
                   "ItemRef@1.Init(\"device_variable_code\", 0)", "DataItem@1.SetReference(ItemRef@1)",
                   "DataItem@1.SetMask(0)", "DataItem@1.SetInfoQualifier(True)",
                   "DataItem@1.SetIndexQualifier(True)"}));
}

// A code that selects no element: both items of its slot stay without a reference, each writes its
// message twice, the last item first; the other slots resolve and the list keeps its length.
TEST_F(CommonPractice, ASlotWithoutElementLeavesOnlyItsItemsEmpty) {
  // The field code names the variable that is set to a value without an element, and memberSteps
  // is the number of member lookups that should still take place.
  struct Case {
    std::string command, code;
    Lines reply, messages;
    std::size_t memberSteps;
  };
  // The messages run against the order of the reply. In the first row 1876 comes before 1875, each
  // twice; in the second both items share 3147 and the second number orders them, 110 before 54.
  // The third row has six items on one element, hence twelve messages. The item for the code
  // itself still resolves, as it is named directly.
  const Case cases[] = {
      {"read_device_variables", "device_variable_code_2",
       {"response_code", "device_status", "device_variable_code_1 INFO INDEX", "differential_digital_units",
        "differential_digital_value", "device_variable_code_2 INFO INDEX", "none", "none",
        "device_variable_code_3 INFO INDEX", "first_good_digital_units", "first_good_digital_value",
        "device_variable_code_4 INFO INDEX", "sensor1_digital_units", "sensor1_digital_value"},
       {Nothing(kCmn, "1876, 53"), Nothing(kCmn, "1876, 53"), Nothing(kCmn, "1875, 53"), Nothing(kCmn, "1875, 53")},
       6},
      {"read_all_dynamic_variables", "secondary_variable_code",
       {"response_code", "device_status", "sensor1_digital_units", "sensor1_digital_value", "none", "none",
        "electronics_temperature_digital_units", "electronics_temperature_digital_value",
        "not_used_measurement_digital_units", "not_used_measurement_digital_value"},
       {Nothing(kCmnStem, "3147,110"), Nothing(kCmnStem, "3147,110"), Nothing(kCmnStem, "3147, 54"),
        Nothing(kCmnStem, "3147, 54")},
       6},
      {"read_device_variable_information", "device_variable_code",
       {"response_code", "device_status", "device_variable_code INFO INDEX", "none", "none", "none", "none", "none",
        "none"},
       {Nothing(kCmn, "1986, 51"), Nothing(kCmn, "1986, 51"), Nothing(kCmn, "1985, 51"), Nothing(kCmn, "1985, 51"),
        Nothing(kCmn, "1984, 51"), Nothing(kCmn, "1984, 51"), Nothing(kCmn, "1983, 51"), Nothing(kCmn, "1983, 51"),
        Nothing(kCmn, "1982, 51"), Nothing(kCmn, "1982, 51"), Nothing(kCmn, "1981, 51"), Nothing(kCmn, "1981, 51")},
       0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.command);
    Set(c.code, 7);
    // The request has to run before the log and the recorded calls are read below, as both are
    // expected to hold exactly what this one request left.
    EXPECT_EQ(Lists(c.command).second, c.reply);
    EXPECT_EQ(host->Log().Messages(), c.messages);
    // Commands 33 and 110 have four slots of two items, so eight lookups less the two of the empty
    // slot leave 6. In command 54 all six items hang on the one missing element, which leaves 0.
    // The cast is there because count_if returns a signed count.
    EXPECT_EQ(std::count_if(host->Rec().Calls().begin(), host->Rec().Calls().end(),
                            [](const auto& call) { return call.op == "ResolveMember"; }),
              static_cast<std::ptrdiff_t>(c.memberSteps))
        << "no member step without an element";
    // Puts the changed code back so the next row differs from the standard mapping in its own code
    // only.
    Map();
  }
}

TEST_F(CommonPractice, NoMappedElementAtAllGivesSixteenMessages) {
  // All four slots lose their element at once, so no item of command 110 beyond the two status
  // items can resolve.
  for (const char* code : {"primary_variable_code", "secondary_variable_code", "tertiary_variable_code",
                           "quaternary_variable_code"}) {
    Set(code, 99);
  }
  EXPECT_EQ(Lists("read_all_dynamic_variables").second,
            (Lines{"response_code", "device_status", "none", "none", "none", "none", "none", "none", "none", "none"}));
  // Eight items with two messages each make sixteen. The places run from the last item to the
  // first: 3149 belongs to the quaternary slot and 3146 to the primary, and within a slot the
  // value's place comes before that of the units.
  Lines expected;
  for (const char* place : {"3149,112", "3149, 55", "3148,108", "3148, 53", "3147,110", "3147, 54", "3146,106",
                            "3146, 52"}) {
    // Both messages of an item follow each other directly; they are not spread over two passes
    // through the items.
    expected.push_back(Nothing(kCmnStem, place));
    expected.push_back(Nothing(kCmnStem, place));
  }
  EXPECT_EQ(host->Log().Messages(), expected);
}

// A request item is made before the reply's, so its messages come first; both lists keep their
// length with the failed items in place.
TEST_F(CommonPractice, RequestMessagesComeBeforeReplyMessages) {
  // The field index names the code variable that is set to 99, while request and reply hold the
  // places where the same reference fails in each list.
  struct Case {
    std::string command, index, request, reply;
    Lines requestItems, replyItems;
  };
  const Lines statusNone{"response_code", "device_status", "none"};
  const std::string dvc = "device_variable_code INFO INDEX";
  // The code item keeps its name and qualifiers although its value selects nothing, because only
  // the item indexed by it depends on the element.
  const Lines dvcNone{dvc, "none"};
  const Lines statusDvcNone{"response_code", "device_status", dvc, "none"};
  // In write_pv_range_values only the units depend on the mapping, so the two range values stay.
  // The empty units item is expected as "none INFO": the qualifier is there even without a
  // reference.
  const Case cases[] = {
      {"write_pv_damping_value", "primary_variable_code", "1718, 52", "1722, 82", {"none"}, statusNone},
      {"write_pv_range_values", "primary_variable_code", " 115, 52", " 120, 52",
       {"none INFO", "upperRange_value", "lowerRange_value"},
       {"response_code", "device_status", "none INFO", "upperRange_value", "lowerRange_value"}},
      {"write_pv_units", "primary_variable_code", "1771, 52", "1775, 82", {"none"}, statusNone},
      {"write_pv_sensor_serial_number", "primary_variable_code", "1825, 52", "1829, 82", {"none"}, statusNone},
      {"write_device_variable_units", "device_variable_code", "1947, 51", "1952, 51", dvcNone, statusDvcNone},
      {"write_device_variable_damping_value", "device_variable_code", "2009, 51", "2014, 51", dvcNone,
       statusDvcNone},
      {"write_device_variable_sensor_serial_number", "device_variable_code", "2041, 51", "2046, 51", dvcNone,
       statusDvcNone},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.command);
    Set(c.index, 99);
    // One call supplies both lists, so the messages checked below stem from a single request: two
    // for the item in the request, then two for its counterpart in the reply.
    const auto [request, reply] = Lists(c.command);
    EXPECT_EQ(request, c.requestItems);
    EXPECT_EQ(reply, c.replyItems);
    EXPECT_EQ(host->Log().Messages(), (Lines{Nothing(kCmn, c.request), Nothing(kCmn, c.request),
                                             Nothing(kCmn, c.reply), Nothing(kCmn, c.reply)}));
    Map();
  }
}

// A missing member writes one message per item; a member that is no variable its own reason, once.
TEST_F(CommonPractice, AMissingOrWrongMemberReportsOncePerItem) {
  // DIGITAL_UNITS is left out on purpose while the element itself still exists. This separates a
  // missing member, with one message, from a missing element, with two.
  const std::vector<refhost::Host::FixedMember> noUnits{
      {"DIGITAL_VALUE", "sensor1_digital_value", host::ItemKind::VARIABLE},
      {"SENSOR_SERIAL_NUMBER", "sensor1_serial_number", host::ItemKind::VARIABLE}};
  // DIGITAL_UNITS is present here but leads to a collection, so the lookup succeeds and the check
  // for a variable is what fails.
  const std::vector<refhost::Host::FixedMember> unitsAreACollection{
      {"DIGITAL_UNITS", "sensor2_measurement", host::ItemKind::COLLECTION},
      {"DIGITAL_VALUE", "sensor1_digital_value", host::ItemKind::VARIABLE}};
  // The field sensor1 is a reference, so the member lists must outlive the table. They do, being
  // locals declared above it.
  struct Case {
    std::string command;
    const std::vector<refhost::Host::FixedMember>& sensor1;
    Lines request, reply, messages;
  };
  // The serial number row is the counter-check: units are missing there too, yet no message is
  // expected because that command does not refer to them. In the two rows for command 110 only the
  // units become none, and sensor1_digital_value next to them still resolves.
  const Case cases[] = {
      {"write_pv_units", noUnits, {"none"}, {"response_code", "device_status", "none"},
       {Nothing(kCmn, "1771, 52"), Nothing(kCmn, "1775, 82")}},
      {"write_pv_units", unitsAreACollection, {"none"}, {"response_code", "device_status", "none"},
       {NotVariable(kCmn, "1771, 52"), NotVariable(kCmn, "1775, 82")}},
      {"write_pv_sensor_serial_number", noUnits, {"sensor1_serial_number"},
       {"response_code", "device_status", "sensor1_serial_number"}, {}},
      {"read_all_dynamic_variables", noUnits, {},
       {"response_code", "device_status", "none", "sensor1_digital_value", "sensor2_digital_units",
        "sensor2_digital_value", "electronics_temperature_digital_units", "electronics_temperature_digital_value",
        "not_used_measurement_digital_units", "not_used_measurement_digital_value"},
       {Nothing(kCmnStem, "3146, 52")}},
      {"read_all_dynamic_variables", unitsAreACollection, {},
       {"response_code", "device_status", "none", "sensor1_digital_value", "sensor2_digital_units",
        "sensor2_digital_value", "electronics_temperature_digital_units", "electronics_temperature_digital_value",
        "not_used_measurement_digital_units", "not_used_measurement_digital_value"},
       {NotVariable(kCmnStem, "3146, 52")}},
  };
  for (const auto& c : cases) {
    // The same command appears in several rows, so the first message is added to tell them apart.
    // The test for empty is needed because the serial number row has no message to index.
    SCOPED_TRACE(c.command + " " + (c.messages.empty() ? "" : c.messages[0]));
    // Each row puts in its own version of the collection before the request, so nothing has to be
    // restored between rows. If that fails the test stops, since the lists would describe another
    // collection.
    ASSERT_TRUE(host->FixCollection("sensor1_measurement", c.sensor1));
    const auto [request, reply] = Lists(c.command);
    EXPECT_EQ(request, c.request);
    EXPECT_EQ(reply, c.reply);
    EXPECT_EQ(host->Log().Messages(), c.messages);
  }
}

// Every request follows the codes as they stand: a changed code moves only the items it indexes.
TEST_F(CommonPractice, ACodeChangeBetweenRequestsMovesOnlyItsItems) {
  struct Case {
    std::string command, code;
    std::int16_t value;
    std::map<std::size_t, std::string> request, reply;  // positions (from 0) that change, and to what
  };
  // Positions count the whole list. For device_variable_code_3 the reply holds two status items
  // and two slots of three, so the code itself is at 8 and its units and value at 9 and 10. An
  // item echoed in the reply sits two places later than in the request, as 0 and 2 in the second
  // row.
  const Case cases[] = {
      {"read_device_variables", "device_variable_code_3", 3, {},
       {{9, "sensor2_digital_units"}, {10, "sensor2_digital_value"}}},
      {"write_pv_range_values", "primary_variable_code", 1,
       {{0, "electronics_temperature_digital_units INFO"}},
       {{2, "electronics_temperature_digital_units INFO"}}},
      {"write_device_variable_units", "device_variable_code", 250, {{1, "not_used_measurement_digital_units"}},
       {{3, "not_used_measurement_digital_units"}}},
      {"read_device_variable_information", "device_variable_code", 0, {},
       {{3, "differential_serial_number"},
        {4, "differential_digital_units"},
        {5, "differential_upper_sensor_limit"},
        {6, "differential_lower_sensor_limit"},
        {7, "differential_damping_value"},
        {8, "differential_minimum_span"}}},
      {"read_all_dynamic_variables", "tertiary_variable_code", 4, {},
       {{6, "average_digital_units"}, {7, "average_digital_value"}}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.command);
    // The baseline, taken while the codes still have the values from Map; it must come before the
    // Set below.
    const auto [request, reply] = Lists(c.command);
    Set(c.code, c.value);
    auto [request2, reply2] = Lists(c.command);
    // Every new code selects an existing element, so a change of code alone must not write a
    // message.
    EXPECT_TRUE(host->Log().Messages().empty());
    for (const auto& [position, name] : c.request) {
      // Guards the row itself: if the old name already equalled the new one, the check after it
      // would pass without any change having taken place.
      EXPECT_NE(request.at(position), name);
      EXPECT_EQ(request2.at(position), name);
      // Puts the old name back once the new one has been checked. The full comparison below then
      // covers all the other positions and also the length of the list.
      request2[position] = request[position];
    }
    for (const auto& [position, name] : c.reply) {
      EXPECT_NE(reply.at(position), name);
      EXPECT_EQ(reply2.at(position), name);
      reply2[position] = reply[position];
    }
    EXPECT_EQ(request2, request) << "nothing else moves";
    EXPECT_EQ(reply2, reply) << "nothing else moves";
    Map();
  }
}

// Each host call of command 33, with a slot that writes messages, failed in turn: the request ends
// with that failure and what came before stays on the object: the transaction only once added,
// the codes added so far, the messages written so far.
TEST_F(CommonPractice, AFailureAtAnyCallKeepsWhatCameBefore) {
  // The value handed to the host as the failure; it has to come back from Compute unchanged.
  constexpr platform::HRESULT kStatus = platform::Status(0x80041234);
  // The fourth slot loses its element, so its two items write two messages each. That brings four
  // AddError calls into the sequence, and they are failed in turn like the rest.
  Set("device_variable_code_4", 99);
  (void)Get("read_device_variables");
  // A copy, because the loop clears the recorder on every pass and still needs this undisturbed
  // sequence for its bounds and expected counts.
  const auto clean = host->Rec().Calls();
  ASSERT_EQ(host->Log().Messages().size(), 4u);
  // Returns a number counted from 1, as FailNth takes it, which leaves 0 free to mean that no such
  // call was found.
  auto firstAt = [&](std::string_view op, std::string_view object) {
    for (std::size_t i = 0; i < clean.size(); ++i) {
      if (clean[i].op == op && clean[i].object.starts_with(object)) return i + 1;
    }
    return std::size_t{0};
  };
  // Counts the matching calls strictly before call n, leaving out the failing one. For n = 3 it
  // looks at indexes 0 and 1; for n = 1 it looks at none and gives 0.
  auto countBefore = [&](std::string_view op, std::string_view object, std::size_t n) {
    std::size_t count = 0;
    for (std::size_t i = 0; i + 1 < n; ++i) count += clean[i].op == op && clean[i].object.starts_with(object);
    return count;
  };
  const auto transactionAdded = firstAt("Add", "TransactionList");
  // With 0 here the comparison n > transactionAdded would hold on every pass, and the loop would
  // expect a transaction from the start.
  ASSERT_NE(transactionAdded, 0u);
  for (std::size_t n = 1; n <= clean.size(); ++n) {
    SCOPED_TRACE("call " + std::to_string(n) + " " + clean[n - 1].Line());
    // A new object for each pass, so that what is found on it afterwards was put there by this
    // pass alone. The test keeps hold of it because Compute returns no result on failure.
    auto obj = host->FreshAttrs(host::ItemKind::COMMAND, "read_device_variables");
    host->Log().Clear();
    host->Rec().ClearCalls();
    // Set after the clearing and directly before Compute, so that n refers to the same call as in
    // the recorded sequence.
    host->Rec().FailNth(n, kStatus);
    const auto out = host->Compute(model.Get(), host::ItemKind::COMMAND, "read_device_variables", obj);
    EXPECT_EQ(out.status, kStatus);
    EXPECT_EQ(out.result.Get(), nullptr);
    const auto& cmd = *refhost::Impl<refhost::CmdAttrs>(obj.Get());
    // The very first host call is the one the number depends on: if it fails there is no number,
    // and from the second call on the number must remain despite the failure.
    EXPECT_EQ(cmd.Number().has_value(), n > 1);
    // When the Add itself is the failing call, n equals transactionAdded and the list is still
    // empty. One call later the transaction is there and stays.
    EXPECT_EQ(cmd.Transactions().Transactions().size(), n > transactionAdded ? 1u : 0u);
    // The object may have no response code list yet when an early call fails, so a null pointer
    // counts as zero codes. Later the size must equal the number of Add calls that came before the
    // failure.
    const auto* codes = refhost::Impl<refhost::ResponseCodeList>(cmd.ResponseCodes().Get());
    EXPECT_EQ(codes ? codes->Codes().size() : 0u, countBefore("Add", "ResponseCodeList", n));
    EXPECT_EQ(host->Log().Messages().size(), countBefore("AddError", "ErrorLog", n));
  }
}

}  // namespace common_practice_test
