// The device's configuration commands: what the host holds after each request, the calls of one
// command with two transactions, a failure at each of them, and the request values a method's
// command carries.
#include <gtest/gtest.h>

#include <functional>

#include "tests/support/command_fixture.h"
#include "tests/support/runtime_fixture.h"
#include "tests/support/transcript.h"

namespace device_configuration_test {

using namespace testing_support;

using DeviceConfiguration = testing_support::CommandTest;

// Request and reply items of one transaction, as ListText gives them.
using Exchange = std::pair<Lines, Lines>;

// Puts the two status items in front of the reply data. This order matters because the lists are
// later compared item by item: {"max_sensors"} becomes response_code, device_status, max_sensors.
Lines WithStatus(const Lines& data) {
  Lines out{"response_code", "device_status"};
  out.insert(out.end(), data.begin(), data.end());
  return out;
}

// Sensor 2's twin of a sensor 1 item: "sensor_1_x" becomes "sensor_2_x", "x_1" becomes "x_2", the
// selector 0 becomes 1; an item without a sensor number stays.
std::string Twin(std::string item) {
  // Only the whole text "const 0" counts as the selector, so the function must be given items in
  // the form ListText writes them.
  if (item == "const 0") return "const 1";
  // Index 7 is the digit just after "sensor_", so "sensor_1_type" becomes "sensor_2_type" with its
  // length unchanged. The item was passed by value, so the caller's list keeps its sensor 1 names.
  if (item.starts_with("sensor_1_")) item[7] = '2';
  if (item.ends_with("_1")) item.back() = '2';
  return item;
}

// A per-sensor command: the selector leads the request and follows the reply's status; transaction
// 1 is transaction 0 for sensor 2.
std::vector<Exchange> PerSensor(const Lines& request, const Lines& reply) {
  // For request {} and reply {"sensor_1_two_wire_offset"}, transaction 0 is {const 0} and
  // {response_code, device_status, const 0, sensor_1_two_wire_offset}; transaction 1 is {const 1}
  // and the same reply with const 1 and sensor_2_two_wire_offset.
  Lines request0{"const 0"};
  request0.insert(request0.end(), request.begin(), request.end());
  Lines reply0{"const 0"};
  reply0.insert(reply0.end(), reply.begin(), reply.end());
  // The status items go on after the selector was put in front, which leaves the selector third in
  // the reply. Swapping the two steps would put it ahead of the response code.
  reply0 = WithStatus(reply0);
  Lines request1, reply1;
  // Transaction 1 is derived from the finished lists, so the selector is changed along with the
  // names, while response_code, device_status and trim_unit_local pass through as they are.
  for (const auto& item : request0) request1.push_back(Twin(item));
  for (const auto& item : reply0) reply1.push_back(Twin(item));
  return {{request0, reply0}, {request1, reply1}};
}

// For commands with one transaction. No selector is added here, so a constant the command carries
// has to be written out in the caller's lists, as read_output_response_mode does with "const 1".
std::vector<Exchange> Single(const Lines& request, const Lines& reply) { return {{request, WithStatus(reply)}}; }

// Compares every command of the table with the object the host holds after the request: number,
// operation, the items of each transaction in order, and the response codes. A change to a command
// description has to be matched by its row here.
TEST_F(DeviceConfiguration, AllCommandsAsTheHostHoldsThem) {
  // Each piece reads "value TYPE description", and pieces are joined by "; ". The whole text is
  // compared at once, so a code's type, wording and place in the list all count.
  const std::string ok = "0 SUCCESS No specific error";
  const std::string tooFew = "5 MISC_ERROR Too few data bytes received";
  const std::string protect = "7 MODE_ERROR In write protect mode";
  const std::string sensor = "9 DATA_ENTRY_ERROR Invalid Sensor Number";
  // The pair that closes most code lists. write_transmitter_security_mode spells its own codes out
  // because its 16 has another description, and write_loi_password has code 65 after the pair.
  const std::string tail = "16 MODE_ERROR Access restricted; 32 MODE_ERROR Busy";
  const std::string high = "3 DATA_ENTRY_ERROR Value was too high";
  const std::string low = "4 DATA_ENTRY_ERROR Value was too low";
  const std::string readCodes = ok + "; " + tail;
  const std::string sensorRead = ok + "; " + tooFew + "; " + sensor + "; " + tail;
  // Code 2 is a MISC_ERROR in the commands that use this list. Other commands give the same value
  // and description as DATA_ENTRY_ERROR and therefore write it out in their own row.
  const std::string modeWrite = ok + "; 2 MISC_ERROR Invalid selection; " + tooFew + "; " + protect + "; " + tail;
  const std::string userTrim = ok + "; " + high + "; " + low + "; " + tooFew + "; " + protect + "; " + sensor +
                               "; 10 MISC_ERROR Trim type not set to user; 12 DATA_ENTRY_ERROR Invalid trim point "
                               "unit code; " + tail;
  // Both alarms come before both saturations here, and the same list serves the request and reply
  // of command 155 and the reply of 189. The error codes of 155 follow another order: high alarm,
  // high saturation, low alarm, low saturation.
  const Lines levels{"high_alarm_level", "low_alarm_level_n", "high_saturation_level", "low_saturation_level"};
  const Lines meter{"meter_option_n", "meter_decimal_point", "meter_bar_graph", "meter_option_2"};
  // Reading returns the four items that can be written plus two more, so the read list extends a
  // copy and the write command keeps the short one.
  Lines meterRead = meter;
  meterRead.insert(meterRead.end(), {"meter_display_type", "password_protection_state"});
  // Only sensor 1's names are listed; PerSensor derives those of sensor 2.
  const Lines coefficients{"sensor_1_special_snsr_coeff_r0", "sensor_1_special_snsr_coeff_a",
                           "sensor_1_special_snsr_coeff_b", "sensor_1_special_snsr_coeff_c"};
  const Lines password{"password_protection_state", "password_protection"};
  // In the operation field, 0 stands for the reading commands, 1 for the writing ones, and 2 for
  // write_calibration_mode and clear_logged_status.
  struct Case {
    std::string name;
    int number, operation;
    std::vector<Exchange> transactions;
    std::string codes;
  };
  // Request and reply may differ even in a writing command: write_output_response_threshold sends
  // the threshold followed by const 1, but its reply returns the threshold alone.
  const Case cases[] = {
      {"read_2_wire_ohms_lead_correction", 136, 0, PerSensor({}, {"sensor_1_two_wire_offset"}), sensorRead},
      {"write_2_wire_ohms_lead_correction", 137, 1,
       PerSensor({"sensor_1_two_wire_offset"}, {"sensor_1_two_wire_offset"}),
       ok + "; " + high + "; " + low + "; " + tooFew + "; " + protect + "; " + sensor + "; " + tail},
      {"read_max_number_device_sensors", 139, 0, Single({}, {"max_sensors"}), readCodes},
      {"read_static_data_configuration", 140, 0, PerSensor({}, {"sensor_1_type", "sensor_1_connection"}),
       sensorRead},
      {"write_static_data_configuration", 141, 1,
       PerSensor({"sensor_1_type", "sensor_1_connection"}, {"sensor_1_type", "sensor_1_connection"}),
       ok + "; " + tooFew + "; " + protect + "; 8 DATA_ENTRY_WARNING Unit, 4 & 20 mA set to new sensor limits; " +
           sensor +
           "; 11 DATA_ENTRY_ERROR Cannot change sensor to 'Not Used' when it set to PV, or PV is set to First Good, "
           "Average or Differential temperatures. You also need to ensure Hot Backup and Sensor Drift are disabled.; "
           "12 DATA_ENTRY_ERROR Invalid sensor connection code; 13 MODE_ERROR Drift Alert or Hot Backup Enabled; " +
           tail},
      {"read_static_data_trim", 142, 0,
       PerSensor({"sensor_1_upper_lower_trim_units"},
                 {"trim_unit_local", "sensor_1_calibration_mode", "sensor_1_upper_trim_point_limit",
                  "sensor_1_lower_trim_point_limit", "sensor_1_upper_trim_point_value",
                  "sensor_1_lower_trim_point_value"}),
       ok + "; " + tooFew + "; " + sensor + "; 12 DATA_ENTRY_ERROR Invalid trim point unit code; " + tail},
      {"write_user_trim_upper", 143, 1,
       PerSensor({"sensor_1_upper_lower_trim_units", "sensor_1_upper_trim_point_value"},
                 {"sensor_1_upper_lower_trim_units", "sensor_1_upper_trim_point_value"}),
       userTrim},
      {"write_user_trim_lower", 144, 1,
       PerSensor({"sensor_1_upper_lower_trim_units", "sensor_1_lower_trim_point_value"},
                 {"sensor_1_upper_lower_trim_units", "sensor_1_lower_trim_point_value"}),
       userTrim},
      {"write_calibration_mode", 145, 2, PerSensor({"sensor_1_calibration_mode"}, {"sensor_1_calibration_mode"}),
       ok + "; " + tooFew + "; " + protect + "; " + sensor + "; 12 DATA_ENTRY_ERROR Invalid Calibration Mode; " +
           tail},
      {"read_trim_units", 146, 0, PerSensor({}, {"sensor_1_upper_lower_trim_units"}), sensorRead},
      {"read_a_to_d_conversion_info", 150, 0, Single({}, {"a_to_d_conversion_info"}), readCodes},
      {"write_a_to_d_conversion_info", 151, 1, Single({"a_to_d_conversion_info"}, {"a_to_d_conversion_info"}),
       ok + "; 2 DATA_ENTRY_ERROR Invalid selection; " + tooFew + "; " + protect + "; " + tail},
      {"read_meter_configuration", 152, 0, Single({}, meterRead), readCodes},
      {"write_meter_configuration", 153, 1, Single(meter, meter),
       ok + "; " + tooFew + "; " + protect +
           "; 11 DATA_ENTRY_ERROR Invalid decimal point option; 12 DATA_ENTRY_ERROR Invalid bar graph option; 13 "
           "DATA_ENTRY_ERROR Invalid meter display code; " + tail},
      {"write_alarm_levels", 155, 1, Single(levels, levels),
       ok + "; " + tooFew + "; " + protect +
           "; 10 DATA_ENTRY_ERROR Invalid High Alarm Value; 11 DATA_ENTRY_ERROR Invalid High Saturation Value; 12 "
           "DATA_ENTRY_ERROR Invalid Low Alarm Value; 13 DATA_ENTRY_ERROR Invalid Low Saturation Value; " + tail},
      {"read_suspend_non_pv_alarm_mode", 160, 0, Single({}, {"suspend_non_pv_alarm_mode"}), readCodes},
      {"write_suspend_non_pv_alarm_mode", 161, 1,
       Single({"suspend_non_pv_alarm_mode"}, {"suspend_non_pv_alarm_mode"}), modeWrite},
      {"read_special_sensor_coeff", 174, 0, PerSensor({}, coefficients), sensorRead},
      {"write_special_sensor_coeff", 175, 1, PerSensor(coefficients, coefficients),
       ok + "; " + high + "; " + tooFew + "; " + protect + "; " + sensor + "; " + tail},
      {"read_open_sensor_holdoff_mode", 176, 0, Single({}, {"open_sensor_holdoff_mode"}), readCodes},
      {"write_open_sensor_holdoff_mode", 177, 1, Single({"open_sensor_holdoff_mode"}, {"open_sensor_holdoff_mode"}),
       modeWrite},
      {"read_logged_status", 178, 0,
       Single({}, {"logged_status_0", "logged_status_1", "logged_status_2", "logged_status_3", "logged_status_4"}),
       readCodes},
      {"clear_logged_status", 179, 2, Single({}, {}), ok + "; " + protect + "; " + tail},
      {"read_calibrator_mode", 180, 0, Single({}, {"calibrator_mode"}), readCodes},
      {"write_calibrator_mode", 181, 1, Single({"calibrator_mode"}, {"calibrator_mode"}), modeWrite},
      {"read_output_response_mode", 186, 0,
       Single({"const 1"}, {"output_response_mode", "output_response_threshold"}), readCodes},
      {"write_output_response_mode", 187, 1, Single({"output_response_mode"}, {"output_response_mode"}), modeWrite},
      {"write_output_response_threshold", 188, 1,
       Single({"output_response_threshold", "const 1"}, {"output_response_threshold"}),
       ok + "; " + high + "; " + low + "; " + tooFew + "; " + protect + "; " + tail},
      {"read_alarm_levels", 189, 0, Single({}, levels), readCodes},
      {"write_transmitter_security_mode", 195, 1,
       Single({"const 0", "const 0", "const 0", "write_protect"}, {"const 0", "const 0", "const 0", "write_protect"}),
       ok +
           "; 2 DATA_ENTRY_ERROR Invalid selection; 11 MODE_ERROR Access restricted; 16 MODE_ERROR Cannot Modify "
           "Write Protect (LOI menu active); 32 MODE_ERROR Busy"},
      {"write_loi_password", 211, 1, Single(password, password),
       ok + "; 2 DATA_ENTRY_ERROR Invalid selection; " + tooFew + "; " + protect + "; " + tail +
           "; 65 MODE_ERROR Invalid Password"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const auto& cmd = Get(c.name);
    EXPECT_EQ(cmd.Number(), c.number);
    EXPECT_EQ(cmd.Operation(), c.operation);
    const auto& transactions = cmd.Transactions().Transactions();
    // An assertion rather than an expectation, because the loop below indexes the expected
    // transactions by the same i. A wrong count ends the whole test, and the commands further down
    // the table are then not checked.
    ASSERT_EQ(transactions.size(), c.transactions.size());
    for (std::size_t i = 0; i < transactions.size(); ++i) {
      const auto* t = refhost::Impl<refhost::Transaction>(transactions[i].Get());
      // A transaction's number equals its place in the list. For the per-sensor commands that
      // makes it also the selector value: 0 for sensor 1, 1 for sensor 2.
      EXPECT_EQ(t->Number(), static_cast<std::int32_t>(i));
      // Commands that send no data, such as read_logged_status, must still have a request list
      // with nothing in it.
      ASSERT_TRUE(t->Request()) << "an empty request list still exists";
      EXPECT_EQ(ListText(t->Request()), c.transactions[i].first) << "transaction " << i;
      EXPECT_EQ(ListText(t->Reply()), c.transactions[i].second) << "transaction " << i;
    }
    EXPECT_EQ(CodesText(cmd), c.codes);
    // Building a description must work without log messages and without calls on the Kernel or
    // ComponentModel objects.
    EXPECT_TRUE(host->Log().Messages().empty());
    for (const auto& call : host->Rec().Calls()) {
      EXPECT_FALSE(call.object.starts_with("Kernel") || call.object.starts_with("ComponentModel")) << call.Line();
    }
  }
}

// The description names its variables and never reads them: other values give the same calls, and
// the password's value appears nowhere.
TEST_F(DeviceConfiguration, TheDescriptionDoesNotFollowTheDevicesValues) {
  // The three commands between them name all the variables changed below, so a description that
  // did read a value would have the chance to show it.
  for (const char* name : {"write_static_data_configuration", "read_output_response_mode", "write_loi_password"}) {
    SCOPED_TRACE(name);
    (void)Get(name);
    // Taken before the values change, as the reference for the second request of the same command.
    const auto before = Transcript();
    for (const char* variable : {"sensor_1_type", "sensor_2_connection", "output_response_mode",
                                 "password_protection_state"}) {
      Set(variable, 1);
    }
    ASSERT_TRUE(host->SetValue("password_protection", platform::Variant::Str(platform::Bstr("4321"))));
    (void)Get(name);
    const auto after = Transcript();
    // Both transcripts are compared whole, so an additional call, a missing one or a changed order
    // fails as well as a changed argument.
    EXPECT_EQ(after, before);
    for (const auto& line : after) EXPECT_EQ(line.find("4321"), std::string::npos) << line;
  }
}

// A command with two transactions, call by call: number and operation, then each transaction whole
// (its request list stored before its items, the items from the last to the first, each inserted
// in front of the list fetched anew, then the reply the same way) and added last, then the codes.
TEST_F(DeviceConfiguration, TheCallsOfACommandWithTwoTransactions) {
  (void)Get("write_2_wire_ohms_lead_correction");
  // Objects appear as Type@n, numbered per type in the order they are created. The three counters
  // below follow that numbering and run on across both transactions: the first uses DataItem 1 to
  // 6, ItemRef 1 to 4 and DataItemList 1 and 2, and the second continues from there.
  Lines expected{"CmdAttrs@1.SetNumber(137)", "CmdAttrs@1.SetOperation(1)"};
  int item = 0;
  int ref = 0;
  int list = 0;
  auto add = [&](const std::string& line) { expected.push_back(line); };
  // Expected calls for one item: create it, let body fill it, fetch the list again through get,
  // and insert. The item is complete before it enters the list, so a failure while it is being
  // filled leaves the list without it.
  auto itemIn = [&](const std::string& get, std::function<void(const std::string&)> body) {
    const auto d = "DataItem@" + std::to_string(++item);
    add("new " + d);
    body(d);
    // Each transaction owns two lists, so the list number gives the transaction by integer
    // division: lists 1 and 2 give 1, lists 3 and 4 give 2.
    add("Transaction@" + std::to_string((list + 1) / 2) + "." + get + "()");
    add("DataItemList@" + std::to_string(list) + ".Add(" + d + ", 1, 0)");
  };
  // An item that names a variable has kind 1 and holds its name through an ItemRef of its own,
  // which is created only after the kind is set.
  auto variable = [&](const std::string& get, const std::string& name) {
    itemIn(get, [&](const std::string& d) {
      const auto r = "ItemRef@" + std::to_string(++ref);
      add(d + ".SetKind(1)");
      add("new " + r);
      add(r + ".Init(\"" + name + "\", 0)");
      add(d + ".SetReference(" + r + ")");
      add(d + ".SetMask(0)");
    });
  };
  // A constant has kind 0 and a two-byte integer value. It creates no ItemRef, so the ref counter
  // stays behind the item counter.
  auto constant = [&](const std::string& get, int value) {
    itemIn(get, [&](const std::string& d) {
      add(d + ".SetKind(0)");
      add(d + ".SetConstant(I2(" + std::to_string(value) + "))");
    });
  };
  // The number set on a transaction starts at 0, while the recorder's object names start at 1;
  // hence t in SetNumber and t + 1 in the name.
  for (int t = 0; t < 2; ++t) {
    const auto tr = "Transaction@" + std::to_string(t + 1);
    const std::string offset = t == 0 ? "sensor_1_two_wire_offset" : "sensor_2_two_wire_offset";
    add("new " + tr);
    add(tr + ".SetNumber(" + std::to_string(t) + ")");
    add("new DataItemList@" + std::to_string(++list));
    add(tr + ".SetRequest(DataItemList@" + std::to_string(list) + ")");
    // Calls run from the last item to the first, and each insertion goes to the front. Offset and
    // then selector therefore end up as selector, offset, the order the table test expects.
    variable("GetRequest", offset);
    constant("GetRequest", t);
    add("new DataItemList@" + std::to_string(++list));
    add(tr + ".SetReply(DataItemList@" + std::to_string(list) + ")");
    // Read from the bottom up, these four calls give the stored reply: response_code,
    // device_status, selector, offset.
    variable("GetReply", offset);
    constant("GetReply", t);
    variable("GetReply", "device_status");
    variable("GetReply", "response_code");
    add("CmdAttrs@1.GetTransactions()");
    add("TransactionList@1.Add(" + tr + ")");
  }
  // Unlike a transaction, the code list is attached to the command while still empty and then
  // filled through the command. A failure partway therefore leaves the codes added so far visible
  // on the object.
  add("new ResponseCodeList@1");
  add("CmdAttrs@1.SetResponseCodes(ResponseCodeList@1)");
  using enum host::ResponseCodeType;
  // The same eight values, types and order as the row of command 137 in the table above.
  const std::pair<int, host::ResponseCodeType> codes[] = {
      {0, SUCCESS},          {3, DATA_ENTRY_ERROR}, {4, DATA_ENTRY_ERROR}, {5, MISC_ERROR},
      {7, MODE_ERROR},       {9, DATA_ENTRY_ERROR}, {16, MODE_ERROR},      {32, MODE_ERROR}};
  int n = 0;
  for (const auto& [value, type] : codes) {
    const auto rc = "ResponseCode@" + std::to_string(++n);
    add("new " + rc);
    add(rc + ".SetValue(" + std::to_string(value) + ")");
    add(rc + ".SetType(" + std::to_string(host::Code(type)) + ")");
    add(rc + ".SetDescription(*)");
    add(rc + ".SetHelp(\"\")");
    add("CmdAttrs@1.GetResponseCodes()");
    add("ResponseCodeList@1.Add(" + rc + ")");
  }
  auto lines = Transcript();
  // The descriptions are checked whole by the table; here only their place.
  for (auto& line : lines) {
    if (const auto at = line.find(".SetDescription("); at != std::string::npos) {
      line = line.substr(0, at) + ".SetDescription(*)";
    }
  }
  EXPECT_EQ(lines, expected);
}

// Each call of that command failed in turn: the request ends with the failure, nothing stays alive,
// and the object keeps what came before: a transaction only once added, whole, and the codes
// added so far.
TEST_F(DeviceConfiguration, AFailureAtAnyCallKeepsWhatCameBefore) {
  // The top bit is set, which makes this a failure status. The request must return exactly this
  // value and not one of its own.
  constexpr platform::HRESULT kStatus = platform::Status(0x80041234);
  const std::string name = "write_2_wire_ohms_lead_correction";
  (void)Get(name);
  // A copy of the calls of an undisturbed run, which must outlive the ClearCalls in the loop. It
  // supplies both the number of rounds and the expected state after each failure.
  const auto clean = host->Rec().Calls();
  // Counts the matching calls that succeeded before call n. Calls are numbered from 1 and clean
  // from 0, so i + 1 < n stops short of the failing call: n = 3 looks at clean[0] and clean[1],
  // and n = 1 looks at nothing.
  auto before = [&](std::string_view op, std::string_view object, std::size_t n) {
    std::size_t count = 0;
    // The object is matched by the start of its name because the recorded name ends in @n.
    // "TransactionList" does not match Transaction@1, so adding items or creating transactions is
    // not counted.
    for (std::size_t i = 0; i + 1 < n; ++i) count += clean[i].op == op && clean[i].object.starts_with(object);
    return count;
  };
  for (std::size_t n = 1; n <= clean.size(); ++n) {
    SCOPED_TRACE("call " + std::to_string(n) + " " + clean[n - 1].Line());
    // A new object for every round, so that nothing kept from an earlier failure is counted. The
    // recorder is cleared and armed just before Compute, which keeps n in step with the positions
    // in clean.
    auto obj = host->FreshAttrs(host::ItemKind::COMMAND, name);
    host->Rec().ClearCalls();
    host->Rec().FailNth(n, kStatus);
    const auto out = host->Compute(model.Get(), host::ItemKind::COMMAND, name, obj);
    EXPECT_EQ(out.status, kStatus);
    // The request hands out no result on failure. The test still holds obj, the object it passed
    // in, and examines through it what had been stored.
    EXPECT_EQ(out.result.Get(), nullptr);
    const auto& cmd = *refhost::Impl<refhost::CmdAttrs>(obj.Get());
    // SetNumber is the first call, so only a failure at n = 1 leaves the number empty.
    EXPECT_EQ(cmd.Number().has_value(), n > 1);
    const auto& transactions = cmd.Transactions().Transactions();
    // Adding a transaction to the list is the last of its calls, so one interrupted earlier must
    // not show up at all. The size is asserted because the loop below expects only whole
    // transactions.
    ASSERT_EQ(transactions.size(), before("Add", "TransactionList", n));
    for (std::size_t i = 0; i < transactions.size(); ++i) {
      const auto* t = refhost::Impl<refhost::Transaction>(transactions[i].Get());
      EXPECT_EQ(t->Number(), static_cast<std::int32_t>(i));
      // Two request items are the selector and the offset; the four reply items are the same two
      // behind response_code and device_status.
      EXPECT_EQ(ListText(t->Request()).size(), 2u);
      EXPECT_EQ(ListText(t->Reply()).size(), 4u);
    }
    // There is no code list until SetResponseCodes has succeeded. The null case counts as zero
    // codes, which agrees with before, since no code can have been added by then.
    const auto* codes = refhost::Impl<refhost::ResponseCodeList>(cmd.ResponseCodes().Get());
    EXPECT_EQ(codes ? codes->Codes().size() : 0u, before("Add", "ResponseCodeList", n));
    EXPECT_TRUE(host->Log().Messages().empty());
  }
}

// A method's command carries the values of the variables its transaction names, the selector and
// the constants as the command gives them.
void SendTheConfigurationCommands(engines::methods::BodyRun& run) {
  // The sequence of commands below is also the sequence of the expected lines in the test, so
  // adding or moving a command means changing both.
  run.Start();
  // The second argument is the transaction number and so picks the sensor: 0 for sensor 1, 1 for
  // sensor 2. Commands with a single transaction go through send_command, which takes none.
  run.send_command_trans(140, 1);
  run.send_command_trans(141, 1);
  run.send_command_trans(142, 0);
  run.send_command_trans(143, 1);
  run.send_command_trans(144, 0);
  run.send_command_trans(145, 1);
  run.send_command_trans(146, 0);
  run.send_command(155);
  run.send_command(160);
  run.send_command(161);
  run.send_command_trans(174, 1);
  run.send_command_trans(175, 0);
  run.send_command(180);
  run.send_command(181);
  run.send_command(187);
  run.send_command(189);
}

// These requests are sent from a running method, which needs the runtime fixture in place of the
// command fixture used by the tests above.
class ConfigurationInMethods : public testing_support::RuntimeTest {};

// Sets the device's values, runs the commands as a method body and compares what was sent. Reading
// commands show only their selector, as in 174.1 [1], or no brackets at all when the request is
// empty, as in 160.
TEST_F(ConfigurationInMethods, RequestsCarryTheValuesOfTheirTransaction) {
  // Values within one request differ from each other, so swapped items would show. The trim units
  // also differ between the sensors: 142.0 and 144.0 must carry 32, and 143.1 must carry 33.
  const std::pair<const char*, std::int16_t> values[] = {
      {"sensor_2_type", 21},
      {"sensor_2_connection", 3},
      {"sensor_1_upper_lower_trim_units", 32},
      {"sensor_2_upper_lower_trim_units", 33},
      {"sensor_2_upper_trim_point_value", 100},
      {"sensor_1_lower_trim_point_value", 5},
      {"sensor_2_calibration_mode", 1},
      {"high_alarm_level", 22},
      {"low_alarm_level_n", 4},
      {"high_saturation_level", 21},
      {"low_saturation_level", 3},
      {"suspend_non_pv_alarm_mode", 2},
      {"sensor_1_special_snsr_coeff_r0", 100},
      {"sensor_1_special_snsr_coeff_a", 6},
      {"sensor_1_special_snsr_coeff_b", 7},
      {"sensor_1_special_snsr_coeff_c", 8},
      {"calibrator_mode", 1},
      {"output_response_mode", 0},
  };
  for (const auto& [variable, value] : values) {
    // Asserted with the variable's name, because a value that was not stored would otherwise
    // surface only later, as a puzzling difference in the transcript.
    ASSERT_TRUE(host->SetValue(variable, platform::Variant::I2(value))) << variable;
  }
  const auto out = RunSteps(&SendTheConfigurationCommands, {});
  ASSERT_EQ(out.status, platform::S_OK);
  // Only the send lines are compared, each whole: command, transaction, request items in order,
  // and the status 0.
  EXPECT_EQ(Only(out.transcript, {"send"}),
            (std::vector<std::string>{
                "send_command_trans 140.1 [1] -> 0",
                "send_command_trans 141.1 [1, sensor_2_type=21, sensor_2_connection=3] -> 0",
                "send_command_trans 142.0 [0, sensor_1_upper_lower_trim_units=32] -> 0",
                "send_command_trans 143.1 [1, sensor_2_upper_lower_trim_units=33, sensor_2_upper_trim_point_value=100] -> 0",
                "send_command_trans 144.0 [0, sensor_1_upper_lower_trim_units=32, sensor_1_lower_trim_point_value=5] -> 0",
                "send_command_trans 145.1 [1, sensor_2_calibration_mode=1] -> 0",
                "send_command_trans 146.0 [0] -> 0",
                "send_command 155 [high_alarm_level=22, low_alarm_level_n=4, high_saturation_level=21, "
                "low_saturation_level=3] -> 0",
                "send_command 160 -> 0",
                "send_command 161 [suspend_non_pv_alarm_mode=2] -> 0",
                "send_command_trans 174.1 [1] -> 0",
                "send_command_trans 175.0 [0, sensor_1_special_snsr_coeff_r0=100, sensor_1_special_snsr_coeff_a=6, "
                "sensor_1_special_snsr_coeff_b=7, sensor_1_special_snsr_coeff_c=8] -> 0",
                "send_command 180 -> 0",
                "send_command 181 [calibrator_mode=1] -> 0",
                "send_command 187 [output_response_mode=0] -> 0",
                "send_command 189 -> 0",
            }));
  // The password command names its two variables; how their values show is the host's matter.
  const auto request = host->RequestOf(211, 0);
  // Asserted before the two items are indexed. The state has to come first and the password
  // second, as in the table's row for command 211.
  ASSERT_EQ(request.size(), 2u);
  EXPECT_EQ(request[0].first, "password_protection_state");
  EXPECT_EQ(request[1].first, "password_protection");
}

}  // namespace device_configuration_test
