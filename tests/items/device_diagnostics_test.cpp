// The device's diagnostic commands: drift alert, min/max tracking and the thermocouple diagnostic.
// What the host holds after each request, the slot references looked up through the tracking
// array with their messages, and what a failure at any call leaves.
#include <gtest/gtest.h>

#include <algorithm>
#include <set>

#include "items/catalogue.h"
#include "tests/support/command_fixture.h"
#include "tests/support/transcript.h"

namespace device_diagnostics_test {

using namespace testing_support;
using Member = refhost::Host::FixedMember;

// Every expected message starts with this path, and messages are compared as whole strings, so a
// source that is renamed or has its lines shifted changes the expectations below.
const std::string kSource = "7C3D0801/7C3D0801commands.dd";

// Builds the full text expected for a lookup that finds no element or no member. `place` is line
// and column as the log prints them, so "1300, 34" gives the path, then ":1300, 34: reference
// evaluates to Nothing".
std::string Nothing(const std::string& place) { return kSource + ":" + place + ": reference evaluates to Nothing"; }
// The text for the other failure: the member exists, but what it refers to is not a variable.
std::string NotVariable(const std::string& place) {
  return kSource + ":" + place + ": reference must evaluate to variable";
}

// Concatenates the parts in order. An empty part adds nothing, which lets PerSensor pass lists
// that may have no names.
Lines Join(std::initializer_list<Lines> parts) {
  Lines out;
  for (const auto& p : parts) out.insert(out.end(), p.begin(), p.end());
  return out;
}
// Each expected reply in these tests starts with these two items, in this order.
const Lines kStatus{"response_code", "device_status"};

std::string N(int n) { return std::to_string(n); }

// The order of the four entries matters to the tests that damage a copy: they erase the first to
// lose TRACKING_VARIABLE, overwrite index 2 for TRACKING_MAX and pop the last for TRACKING_MIN.
std::vector<Member> TrackingMembers(int slot) {
  return {{"TRACKING_VARIABLE", "tracked_device_variable_" + N(slot), host::ItemKind::VARIABLE},
          {"TRACKING_MIN_MAX_UNITS", "min_max_units_" + N(slot), host::ItemKind::VARIABLE},
          {"TRACKING_MAX", "max_value_" + N(slot), host::ItemKind::VARIABLE},
          {"TRACKING_MIN", "min_value_" + N(slot), host::ItemKind::VARIABLE}};
}

// A transaction reduced to text, so that expected and actual ones compare by value. The defaulted
// equality covers the number and both lists, including the order of their items.
struct TransactionText {
  int number;
  Lines request, reply;
  bool operator==(const TransactionText&) const = default;
};
using Transactions = std::vector<TransactionText>;

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of
// TransactionText. The brackets keep item boundaries visible in a failure message.
void PrintTo(const TransactionText& t, std::ostream* os) {
  *os << "#" << t.number << " request:";
  for (const auto& l : t.request) *os << " [" << l << "]";
  *os << " reply:";
  for (const auto& l : t.reply) *os << " [" << l << "]";
}

// What the per-slot commands carry when each slot's variables are found; a name in `empty`
// stands as an item left without a reference.
Transactions PerSlot(const std::string& command, const std::set<std::string>& empty = {}) {
  // An unresolved item becomes "none" in its place instead of being dropped, so the length of the
  // list and the positions of its neighbours stay the same.
  auto var = [&](const std::string& name) { return empty.contains(name) ? std::string("none") : name; };
  Transactions out;
  // Slots count from 1 and transactions from 0: slot 3 is transaction 2 and carries "const 3".
  for (int s = 1; s <= 4; ++s) {
    const std::string slot = "const " + N(s);
    const std::string tracked = var("tracked_device_variable_" + N(s));
    // The write sends the slot, the mode and the tracked variable, and its reply repeats all three
    // after the status items.
    if (command == "write_min_max_configuration") {
      const Lines carried{slot, "min_max_tracking_mode", tracked};
      out.push_back({s - 1, carried, Join({kStatus, carried})});
    } else if (command == "read_min_max_configuration") {
      // The read sends only the slot number; the mode and the variable come back in the reply.
      out.push_back({s - 1, {slot}, Join({kStatus, {slot, "min_max_tracking_mode", tracked}})});
    } else {
      // Any other command name lands here, so a new per-slot command needs its own branch. The
      // reply is 18 items long: two status items, the slot, units, minimum and maximum, then
      // twelve zero constants.
      out.push_back({s - 1,
                     {slot},
                     Join({kStatus,
                           {slot, var("min_max_units_" + N(s)), var("min_value_" + N(s)), var("max_value_" + N(s))},
                           Lines(12, "const 0")})});
    }
  }
  return out;
}

// Transaction 0 for sensor 1, transaction 1 for sensor 2: the sensor constant, then `request`
// and `reply` with their names ending in the sensor's number.
Transactions PerSensor(const Lines& request, const Lines& reply) {
  Transactions out;
  for (int sensor = 1; sensor <= 2; ++sensor) {
    // Unlike the slot constant, this one counts from 0: sensor 1 is selected by "const 0" in
    // transaction 0.
    const std::string selector = "const " + N(sensor - 1);
    Lines req{selector};
    Lines rep = Join({kStatus, {selector}});
    // The names are passed with their trailing underscore, so "tc_resistance_mode_code_" becomes
    // "tc_resistance_mode_code_2" for the second sensor. With both lists empty, as for command
    // 208, the request is the selector alone and the reply is status plus selector.
    for (const auto& name : request) req.push_back(name + N(sensor));
    for (const auto& name : reply) rep.push_back(name + N(sensor));
    out.push_back({sensor - 1, req, rep});
  }
  return out;
}

// Gives each test a host whose tracking array is complete, along with helpers to reshape that
// array, to turn a command's transactions into text and to count recorded host calls. A test that
// needs a gap calls FixTracking again with fewer elements.
class DeviceDiagnostics : public CommandTest {
 protected:
  // The base set-up comes first because FixTracking works on the inherited host.
  void SetUp() override {
    CommandTest::SetUp();
    FixTracking({1, 2, 3, 4});
  }
  // The tracking array with these elements, each standing for the collection of its number.
  void FixTracking(const std::vector<std::int16_t>& elements) {
    // The helper returns void because ASSERT_TRUE can only be used in a function that does.
    std::vector<refhost::Host::FixedElement> list;
    for (const auto e : elements) list.push_back({e, "tracking_" + N(e) + "_variables", host::ItemKind::COLLECTION});
    ASSERT_TRUE(host->FixArrayElements("tracking_variables", list));
    // All four collections are set whatever `elements` holds. This undoes a collection damaged by
    // an earlier case, and it means a missing element is the only gap when a test shortens the
    // array.
    for (int s = 1; s <= 4; ++s) ASSERT_TRUE(host->FixCollection("tracking_" + N(s) + "_variables", TrackingMembers(s)));
  }
  // Reads the transactions in the order the command holds them. A transaction without a number
  // shows as -1, which cannot match an expectation because those start at 0.
  Transactions TransactionsOf(const refhost::CmdAttrs& cmd) {
    Transactions out;
    for (const auto& t : cmd.Transactions().Transactions()) {
      const auto* transaction = refhost::Impl<refhost::Transaction>(t.Get());
      EXPECT_TRUE(transaction->Request()) << "an empty request list still exists";
      out.push_back({transaction->Number().value_or(-1), ListText(transaction->Request()), ListText(transaction->Reply())});
    }
    return out;
  }
  // Matches by prefix because recorded objects carry an instance suffix, as in "Kernel@1". For the
  // same reason a short prefix counts more than one type: "Transaction" would also match
  // "TransactionList".
  std::size_t CallsOn(std::string_view object) const {
    const auto& calls = host->Rec().Calls();
    return static_cast<std::size_t>(
        std::count_if(calls.begin(), calls.end(), [&](const auto& c) { return c.object.starts_with(object); }));
  }
};

TEST_F(DeviceDiagnostics, AllCommandsAsTheHostHoldsThem) {
  // Shared by the four reads that select a slot or a sensor: commands 202, 203, 206 and 207.
  const std::string selectedRead =
      "0 SUCCESS No specific error; 5 MISC_ERROR Too few data bytes received; 9 DATA_ENTRY_ERROR Invalid Sensor "
      "Number; 16 MODE_ERROR Access restricted; 32 MODE_ERROR Busy";
  // Command 198 sends these four and gets the same four back after the status items. The read,
  // command 196, has one more in its reply, the historical byte.
  const Lines driftSettings{"drift_limit_units", "drift_alert_option_code", "drift_limit", "drift_damping_value"};
  struct Case {
    std::string name;
    // In the table, operation is 0 for the reads, 1 for the writes and 2 for the clear and
    // rebaseline commands.
    int number, operation;
    Transactions transactions;
    std::string codes;
    bool resolves;  // looks items up through the kernel
  };
  // The codes are one string, in the order the command adds them, each as number, class and
  // description. The same number can carry different texts: 10 is an invalid drift configuration
  // in command 198 but a failed baseline in 208.
  const Case cases[] = {
      {"read_drift_alert_options", 196, 0,
       {{0,
         {"sensor1_digital_units INFO"},
         Join({kStatus, {"drift_limit_units", "drift_alert_option_code", "drift_alert_historical_byte", "drift_limit",
                         "drift_damping_value"}})}},
       "0 SUCCESS No specific error; 5 MISC_ERROR Too few data bytes received; 12 DATA_ENTRY_ERROR Invalid unit; 16 "
       "MODE_ERROR Access restricted; 32 MODE_ERROR Busy",
       false},
      {"write_drift_alert_options", 198, 1, {{0, driftSettings, Join({kStatus, driftSettings})}},
       "0 SUCCESS No specific error; 3 DATA_ENTRY_ERROR Value was too high; 4 DATA_ENTRY_ERROR Value was too low; 5 "
       "MISC_ERROR Too few data bytes received; 7 MODE_ERROR In write protect mode; 8 MISC_WARNING Set to nearest "
       "possible value; 10 DATA_ENTRY_ERROR Invalid Config for Drift Alert; 12 DATA_ENTRY_ERROR Invalid unit; 13 "
       "DATA_ENTRY_ERROR Invalid Drift Alert Mode; 16 MODE_ERROR Access restricted; 32 MODE_ERROR Busy",
       false},
      {"write_min_max_configuration", 201, 1, PerSlot("write_min_max_configuration"),
       "0 SUCCESS No specific error; 5 MISC_ERROR Too few data bytes received; 7 MODE_ERROR In write protect mode; 9 "
       "DATA_ENTRY_ERROR Invalid Sensor Number; 11 DATA_ENTRY_ERROR Invalid sensor type code; 13 DATA_ENTRY_ERROR "
       "Invalid Drift Alert Mode; 16 MODE_ERROR Access restricted; 17 DATA_ENTRY_ERROR Invalid field device variable "
       "code; 32 MODE_ERROR Busy",
       true},
      {"read_min_max_configuration", 202, 0, PerSlot("read_min_max_configuration"), selectedRead, true},
      {"read_min_max_values", 203, 0, PerSlot("read_min_max_values"), selectedRead, true},
      {"clear_min_max_values", 204, 2,
       {{0, {"min_max_tracking_code_1"}, Join({kStatus, {"min_max_tracking_code_1"}})}},
       "0 SUCCESS No specific error; 5 MISC_ERROR Too few data bytes received; 7 MODE_ERROR In write protect mode; 9 "
       "DATA_ENTRY_ERROR Invalid Sensor Number; 16 MODE_ERROR Access restricted; 32 MODE_ERROR Busy",
       false},
      {"write_tc_resistance_configuration", 205, 1,
       PerSensor({"tc_resistance_mode_code_", "tc_resistance_threshold_code_"},
                 {"tc_resistance_mode_code_", "tc_resistance_threshold_code_"}),
       "0 SUCCESS No specific error; 5 MISC_ERROR Too few data bytes received; 7 MODE_ERROR In write protect mode; 8 "
       "MISC_WARNING Set to nearest possible value; 9 DATA_ENTRY_ERROR Invalid Sensor Number; 11 DATA_ENTRY_ERROR "
       "Invalid sensor type code; 13 DATA_ENTRY_ERROR Invalid Drift Alert Mode; 16 MODE_ERROR Access restricted; 32 "
       "MODE_ERROR Busy",
       false},
      {"read_tc_resistance_information", 206, 0,
       PerSensor({}, {"tc_resistance_mode_code_", "tc_resistance_threshold_code_", "tc_resistance_threshold_",
                      "tc_resistance_baseline_"}),
       selectedRead, false},
      {"read_tc_resistance_value_status", 207, 0, PerSensor({}, {"tc_resistance_status_", "tc_resistance_value_"}),
       selectedRead, false},
      {"rebaseline_tc_resistance", 208, 2, PerSensor({}, {}),
       "0 SUCCESS No specific error; 5 MISC_ERROR Too few data bytes received; 7 MODE_ERROR In write protect mode; 9 "
       "DATA_ENTRY_ERROR Invalid Sensor Number; 10 MISC_ERROR Cannot calculate a thermocouple resistance baseline. "
       "Please ensure active calibrator mode is off.; 16 MODE_ERROR Access restricted; 32 MODE_ERROR Busy",
       false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const auto& cmd = Get(c.name);
    EXPECT_EQ(cmd.Number(), c.number);
    EXPECT_EQ(cmd.Operation(), c.operation);
    EXPECT_EQ(TransactionsOf(cmd), c.transactions);
    EXPECT_EQ(CodesText(cmd), c.codes);
    // All four slots exist here, so even the commands that resolve references must log no message.
    EXPECT_TRUE(host->Log().Messages().empty());
    // Only the slot commands ask the host anything; the others name their variables and no more.
    EXPECT_EQ(CallsOn("Kernel") > 0, c.resolves);
    // The calls counted must be those of this request alone: command 204 expects none and follows
    // 203, which expects some.
    if (!c.resolves) {
      EXPECT_EQ(CallsOn("ComponentModel"), 0u);
    }
  }
}

// A slot that cannot be found leaves its items in place without a reference and reports each at
// its own source position: a missing element twice, a missing member or one that is no variable
// once. Within a transaction the last item is made first, and a request before its reply.
TEST_F(DeviceDiagnostics, ASlotThatIsNotFoundIsReportedAtEachOfItsItems) {
  // Four damaged copies of a collection, two for each kind of failure. Here the member is gone
  // altogether.
  std::vector<Member> noTrackedVariable = TrackingMembers(3);
  noTrackedVariable.erase(noTrackedVariable.begin());
  std::vector<Member> trackedIsACollection = TrackingMembers(4);
  // The member name is kept, so the lookup succeeds and only the kind of what it refers to is
  // wrong.
  trackedIsACollection[0] = {"TRACKING_VARIABLE", "tracking_1_variables", host::ItemKind::COLLECTION};
  std::vector<Member> noMinimum = TrackingMembers(2);
  // The last entry is TRACKING_MIN.
  noMinimum.pop_back();
  std::vector<Member> maximumIsACollection = TrackingMembers(1);
  // Index 2 is TRACKING_MAX; as with the tracked variable above, the member is found but is a
  // collection.
  maximumIsACollection[2] = {"TRACKING_MAX", "tracking_2_variables", host::ItemKind::COLLECTION};

  // Messages are listed in the order they are written, which follows the order in which items are
  // made, not their order in the list.
  struct Expect {
    std::string command;
    Lines messages;
  };
  struct Case {
    std::string what;
    std::vector<std::int16_t> elements;
    int slot;  // the collection replaced, 0 for none
    std::vector<Member> members;
    // Names whose items must show as "none". One set serves all the commands of a case, because
    // PerSlot ignores names that a command does not carry.
    std::set<std::string> empty;
    std::vector<Expect> expect;
  };
  // Without its array element a slot loses all four variables, although its collection is still
  // defined.
  const std::set<std::string> slot2{"tracked_device_variable_2", "min_max_units_2", "min_value_2", "max_value_2"};
  const std::set<std::string> slot4{"tracked_device_variable_4", "min_max_units_4", "min_value_4", "max_value_4"};
  // The union for all four slots, 16 names: slots 2 and 4 from the sets above, 1 and 3 built here.
  std::set<std::string> everySlot;
  for (const auto* set : {&slot2, &slot4}) everySlot.insert(set->begin(), set->end());
  for (const int s : {1, 3}) {
    for (const auto* v : {"tracked_device_variable_", "min_max_units_", "min_value_", "max_value_"}) {
      everySlot.insert(v + N(s));
    }
  }
  // For a missing element, where the same message appears twice in a row at one position.
  auto twice = [](const std::string& m) { return Lines{m, m}; };
  // The positions follow a pattern. In command 201 slot 2 has 1300 in the request and 1307 in the
  // reply, and each further slot is 16 lines on, so slot 4 has 1332 and 1339. Command 202 has one
  // position per slot, 14 lines apart: 1371, 1385, 1399, 1413. Command 203 has three per slot,
  // reported last first: for slot 2 that is 1458 for the maximum, 1457 for the minimum and 1456
  // for the units.
  const Case cases[] = {
      {"no element 2",
       {1, 3, 4},
       0,
       {},
       slot2,
       {{"write_min_max_configuration", Join({twice(Nothing("1300, 34")), twice(Nothing("1307, 34"))})},
        {"read_min_max_configuration", twice(Nothing("1385, 34"))},
        {"read_min_max_values",
         Join({twice(Nothing("1458, 34")), twice(Nothing("1457, 34")), twice(Nothing("1456, 34"))})}}},
      {"no element 4",
       {1, 2, 3},
       0,
       {},
       slot4,
       {{"write_min_max_configuration", Join({twice(Nothing("1332, 34")), twice(Nothing("1339, 34"))})},
        {"read_min_max_configuration", twice(Nothing("1413, 34"))},
        {"read_min_max_values",
         Join({twice(Nothing("1490, 34")), twice(Nothing("1489, 34")), twice(Nothing("1488, 34"))})}}},
      {"collection 3 without TRACKING_VARIABLE",
       {1, 2, 3, 4},
       3,
       noTrackedVariable,
       {"tracked_device_variable_3"},
       {{"write_min_max_configuration", {Nothing("1316, 34"), Nothing("1323, 34")}},
        {"read_min_max_configuration", {Nothing("1399, 34")}},
        {"read_min_max_values", {}}}},
      {"TRACKING_VARIABLE of collection 4 is no variable",
       {1, 2, 3, 4},
       4,
       trackedIsACollection,
       {"tracked_device_variable_4"},
       {{"write_min_max_configuration", {NotVariable("1332, 34"), NotVariable("1339, 34")}},
        {"read_min_max_configuration", {NotVariable("1413, 34")}},
        {"read_min_max_values", {}}}},
      {"collection 2 without TRACKING_MIN",
       {1, 2, 3, 4},
       2,
       noMinimum,
       {"min_value_2"},
       {{"write_min_max_configuration", {}},
        {"read_min_max_configuration", {}},
        {"read_min_max_values", {Nothing("1457, 34")}}}},
      {"TRACKING_MAX of collection 1 is no variable",
       {1, 2, 3, 4},
       1,
       maximumIsACollection,
       {"max_value_1"},
       {{"write_min_max_configuration", {}},
        {"read_min_max_configuration", {}},
        {"read_min_max_values", {NotVariable("1442, 34")}}}},
      {"no element at all",
       {},
       0,
       {},
       everySlot,
       {{"write_min_max_configuration",
         Join({twice(Nothing("1284, 34")), twice(Nothing("1291, 34")), twice(Nothing("1300, 34")),
               twice(Nothing("1307, 34")), twice(Nothing("1316, 34")), twice(Nothing("1323, 34")),
               twice(Nothing("1332, 34")), twice(Nothing("1339, 34"))})},
        {"read_min_max_configuration", Join({twice(Nothing("1371, 34")), twice(Nothing("1385, 34")),
                                             twice(Nothing("1399, 34")), twice(Nothing("1413, 34"))})}}},
  };
  for (const auto& c : cases) {
    // This has to come before the replacement below, since it resets all four collections.
    FixTracking(c.elements);
    if (c.slot != 0) {
      ASSERT_TRUE(host->FixCollection("tracking_" + N(c.slot) + "_variables", c.members));
    }
    for (const auto& e : c.expect) {
      SCOPED_TRACE(c.what + ": " + e.command);
      const auto& cmd = Get(e.command);
      // A failed lookup must not shorten anything: there are still four transactions, with "none"
      // where the reference would be.
      EXPECT_EQ(TransactionsOf(cmd), PerSlot(e.command, c.empty));
      EXPECT_EQ(host->Log().Messages(), e.messages);
      // Unresolved items do not stop the request, so the response codes are complete as well: nine
      // for command 201, five for the two reads.
      EXPECT_EQ(refhost::Impl<refhost::ResponseCodeList>(cmd.ResponseCodes().Get())->Codes().size(),
                e.command == "write_min_max_configuration" ? 9u : 5u);
    }
  }
}

// Each request looks the slots up anew: a change of the host's array shows at once.
TEST_F(DeviceDiagnostics, SlotsAreLookedUpOnEveryRequest) {
  (void)Get("read_min_max_configuration");
  // The starting point: with all four elements present, nothing is reported.
  EXPECT_TRUE(host->Log().Messages().empty());
  // Collection 4 stays defined, so the empty item below comes from the array lookup alone.
  FixTracking({1, 2, 3});
  EXPECT_EQ(TransactionsOf(Get("read_min_max_configuration")),
            PerSlot("read_min_max_configuration", {"tracked_device_variable_4"}));
  // The way back matters too: a failed lookup must not be remembered once the element has
  // returned.
  FixTracking({1, 2, 3, 4});
  EXPECT_EQ(TransactionsOf(Get("read_min_max_configuration")), PerSlot("read_min_max_configuration"));
  EXPECT_TRUE(host->Log().Messages().empty());
}

// Command 202's first transaction, call by call: the slot constant, then the reply from its last
// item, whose variable is found through the array's element 1 and its collection.
TEST_F(DeviceDiagnostics, FirstSlotOfTheConfigurationReadCallByCall) {
  (void)Get("read_min_max_configuration");
  const auto lines = Transcript();
  // The number after "@" tells objects of one type apart. ItemRef@2 has no "new" line because it
  // comes from VarAttrs.GetItemRef; its kind is read before it is set as the reference. The reply
  // items are made from last to first, the tracked variable before the mode and the slot constant,
  // which is the reverse of the order in which the finished list reads.
  Lines expected{
      "CmdAttrs@1.SetNumber(202)",
      "CmdAttrs@1.SetOperation(0)",
      "new Transaction@1",
      "Transaction@1.SetNumber(0)",
      "new DataItemList@1",
      "Transaction@1.SetRequest(DataItemList@1)",
      "new DataItem@1",
      "DataItem@1.SetKind(0)",
      "DataItem@1.SetConstant(I2(1))",
      "Transaction@1.GetRequest()",
      "DataItemList@1.Add(DataItem@1, 1, 0)",
      "new DataItemList@2",
      "Transaction@1.SetReply(DataItemList@2)",
      "new DataItem@2",
      "DataItem@2.SetKind(1)",
      "new ItemRef@1",
      "ItemRef@1.Init(\"tracking_variables\", 8)",
      "Kernel@1.ResolveItemArray(ItemRef@1)",
      "ArrayAttrs@1.GetItem()",
      "ArrayAttrs@1.GetArrayAttrs()",
      "Kernel@1.ResolveElement(ArrayAttrs@1, I2(1))",
      "CollectionAttrs@1.GetCollectionAttrs()",
      "Kernel@1.ResolveMember(CollectionAttrs@1, BSTR(\"TRACKING_VARIABLE\"))",
      "VarAttrs@1.GetItemRef()",
      "ItemRef@2.GetKind()",
      "DataItem@2.SetReference(ItemRef@2)",
      "DataItem@2.SetMask(0)",
      "Transaction@1.GetReply()",
      "DataItemList@2.Add(DataItem@2, 1, 0)",
      "new DataItem@3",
      "DataItem@3.SetKind(1)",
      "new ItemRef@3",
      "ItemRef@3.Init(\"min_max_tracking_mode\", 0)",
      "DataItem@3.SetReference(ItemRef@3)",
      "DataItem@3.SetMask(0)",
      "Transaction@1.GetReply()",
      "DataItemList@2.Add(DataItem@3, 1, 0)",
      "new DataItem@4",
      "DataItem@4.SetKind(0)",
      "DataItem@4.SetConstant(I2(1))",
      "Transaction@1.GetReply()",
      "DataItemList@2.Add(DataItem@4, 1, 0)",
  };
  // The two status items repeat one pattern of eight calls, device_status first because the reply
  // is built backwards. The reference number trails the item number by one, since constants take
  // no reference while the looked-up variable took ItemRef@2: DataItem@5 goes with ItemRef@4.
  for (const auto& [n, name] : std::vector<std::pair<int, std::string>>{{5, "device_status"}, {6, "response_code"}}) {
    const auto d = "DataItem@" + N(n);
    const auto r = "ItemRef@" + N(n - 1);
    for (const auto& l : Lines{"new " + d, d + ".SetKind(1)", "new " + r, r + ".Init(\"" + name + "\", 0)",
                               d + ".SetReference(" + r + ")", d + ".SetMask(0)", "Transaction@1.GetReply()",
                               "DataItemList@2.Add(" + d + ", 1, 0)"}) {
      expected.push_back(l);
    }
  }
  // The transaction joins the command's list only when both its lists are filled, and the next one
  // is started after that.
  for (const auto& l : Lines{"CmdAttrs@1.GetTransactions()", "TransactionList@1.Add(Transaction@1)",
                             "new Transaction@2", "Transaction@2.SetNumber(1)"}) {
    expected.push_back(l);
  }
  // Must be fatal: the range in the next line would run past the end of a shorter transcript.
  ASSERT_GE(lines.size(), expected.size());
  // Only the opening calls are compared; the other three transactions are not spelled out.
  EXPECT_EQ(Lines(lines.begin(), lines.begin() + static_cast<std::ptrdiff_t>(expected.size())), expected);
  // The response codes come after the transactions, so the last call of all adds the fifth and
  // final code.
  EXPECT_EQ(lines.back(), "ResponseCodeList@1.Add(ResponseCode@5)");
}

// Each host call of command 201, with a slot that writes messages, failed in turn: the request
// ends with that failure, and the object keeps what came before it: the transactions only once
// added (a failure among the last two leaves the first two), the codes added so far, and the
// messages written so far.
TEST_F(DeviceDiagnostics, AFailureAtAnyCallKeepsWhatCameBefore) {
  // The injected status has to come back unchanged as the outcome of the request.
  constexpr platform::HRESULT kFailure = platform::Status(0x80041234);
  const std::string name = "write_min_max_configuration";
  // With element 3 missing, command 201 writes two messages in the request and two in the reply of
  // its third transaction, which makes the four asserted below.
  FixTracking({1, 2, 4});
  (void)Get(name);
  // A copy, because the loop clears and refills the recorder while this list stays the reference
  // for what each call should have been.
  const auto clean = host->Rec().Calls();
  ASSERT_EQ(host->Log().Messages().size(), 4u);
  // Counts matching calls among the first n - 1 of the undisturbed run, those that succeeded
  // before call n failed. The failing call itself is left out, so n = 1 gives 0.
  auto countBefore = [&](std::string_view op, std::string_view object, std::size_t n) {
    std::size_t count = 0;
    for (std::size_t i = 0; i + 1 < n; ++i) count += clean[i].op == op && clean[i].object.starts_with(object);
    return count;
  };
  // Collects the counts seen, to show at the end that failures really fell at every stage.
  std::set<std::size_t> transactionCounts;
  // n counts from 1, as FailNth does here, so the call that fails is clean[n - 1].
  for (std::size_t n = 1; n <= clean.size(); ++n) {
    SCOPED_TRACE("call " + N(static_cast<int>(n)) + " " + clean[n - 1].Line());
    // A new object for each round, so that whatever it holds afterwards was put there before this
    // failure. It is made before the calls are cleared, which keeps its creation out of the
    // numbering.
    auto obj = host->FreshAttrs(host::ItemKind::COMMAND, name);
    host->Log().Clear();
    host->Rec().ClearCalls();
    // Set after the clearing, so that n is counted from the first call of the request.
    host->Rec().FailNth(n, kFailure);
    const auto out = host->Compute(model.Get(), host::ItemKind::COMMAND, name, obj);
    EXPECT_EQ(out.status, kFailure);
    // A failed request hands back no result; the partial state can be seen only through `obj`,
    // which the test still holds.
    EXPECT_EQ(out.result.Get(), nullptr);
    const auto& cmd = *refhost::Impl<refhost::CmdAttrs>(obj.Get());
    // Setting the number is the first call and setting the operation the second, so they are
    // present from n = 2 and n = 3 on.
    EXPECT_EQ(cmd.Number().has_value(), n > 1);
    EXPECT_EQ(cmd.Operation().has_value(), n > 2);
    // A transaction that is still being built does not count: if a call inside the third one
    // fails, the command holds two.
    const auto added = countBefore("Add", "TransactionList", n);
    EXPECT_EQ(cmd.Transactions().Transactions().size(), added);
    transactionCounts.insert(added);
    const auto* codes = refhost::Impl<refhost::ResponseCodeList>(cmd.ResponseCodes().Get());
    // The code list is attached to the command before it is filled, so a failure between two codes
    // leaves a list with the earlier ones in it.
    EXPECT_EQ(codes != nullptr, countBefore("SetResponseCodes", "CmdAttrs", n) == 1);
    EXPECT_EQ(codes ? codes->Codes().size() : 0u, countBefore("Add", "ResponseCodeList", n));
    // Messages are not rolled back when the request fails later.
    EXPECT_EQ(host->Log().Messages().size(), countBefore("AddError", "ErrorLog", n));
  }
  // None to all four: every possible number of finished transactions was left behind by some
  // failure.
  EXPECT_EQ(transactionCounts, (std::set<std::size_t>{0, 1, 2, 3, 4}));
}

// Every command the host knows answers with a whole description; the ten diagnostic commands are
// among them.
TEST_F(DeviceDiagnostics, EveryCommandAnswersWithADescription) {
  // Names are copied into strings so that they can be looked up with the names from the host's
  // list.
  std::set<std::string> catalogued;
  for (const auto& entry : items::Commands()) catalogued.insert(std::string(entry.name));
  for (const auto* name : {"read_drift_alert_options", "write_drift_alert_options", "write_min_max_configuration",
                           "read_min_max_configuration", "read_min_max_values", "clear_min_max_values",
                           "write_tc_resistance_configuration", "read_tc_resistance_information",
                           "read_tc_resistance_value_status", "rebaseline_tc_resistance"}) {
    EXPECT_TRUE(catalogued.contains(name)) << name;
  }
  // Counts the commands really checked. Without it the test would also pass if the loop skipped
  // every name.
  std::size_t walked = 0;
  for (const auto& name : refhost::Impl<refhost::ItemRefList>(host->CommandList())->Names()) {
    // Names in the host's list without a catalogue entry are passed over.
    if (!catalogued.contains(name)) continue;
    SCOPED_TRACE(name);
    const auto& cmd = Get(name);
    EXPECT_TRUE(cmd.Number().has_value());
    EXPECT_TRUE(cmd.Operation().has_value());
    EXPECT_FALSE(cmd.Transactions().Transactions().empty());
    const auto* codes = refhost::Impl<refhost::ResponseCodeList>(cmd.ResponseCodes().Get());
    // Fatal, because the next line dereferences the list.
    ASSERT_NE(codes, nullptr);
    EXPECT_FALSE(codes->Codes().empty());
    ++walked;
  }
  // Equality shows that no catalogued command was missed. A name that the host listed twice would
  // be counted twice and fail here.
  EXPECT_EQ(walked, catalogued.size()) << "every command is in the host's command list";
}

}  // namespace device_diagnostics_test
