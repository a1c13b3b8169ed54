// Commands: the engine's calls for one command, the 14 universal commands as the host holds them,
// and references resolved at run time with their messages.
#include <gtest/gtest.h>

#include "engines/commands.h"
#include "engines/resolver.h"
#include "items/sources.h"
#include "tests/support/call_blocks.h"
#include "tests/support/command_fixture.h"
#include "tests/support/lines.h"
#include "tests/support/transcript.h"

namespace commands_test {

using namespace testing_support;

using Commands = testing_support::CommandTest;

// The mapping must be set before the commands are fetched, because the measurement items in the
// replies of commands 1, 2, 3, 14 and 15 that depend on it are named through these codes. Code 3
// stands for sensor 2 here, so command 3 lists sensor1, sensor2, electronics_temperature and
// not_used_measurement in that order.
TEST_F(Commands, UniversalCommandsAsTheHostHoldsThem) {
  // Mapping: primary 2 (sensor 1), secondary 3, tertiary 1 (terminal temperature), quaternary 250.
  host->SetValue("primary_variable_code", platform::Variant::I2(2));
  host->SetValue("secondary_variable_code", platform::Variant::I2(3));
  host->SetValue("tertiary_variable_code", platform::Variant::I2(1));
  host->SetValue("quaternary_variable_code", platform::Variant::I2(250));
  // Shared by commands 0 and 11, which give the same reply. The masks 0xF8 and 0x07 do not overlap
  // and together cover eight bits: hardware_revision has the upper five and
  // physical_signaling_code the lower three.
  const Lines identity{"response_code", "device_status", "const 254", "manufacturer_id", "device_type",
                       "request_preambles", "universal_revision", "transmitter_revision", "software_revision",
                       "hardware_revision mask=0xF8", "physical_signaling_code mask=0x07", "device_flags",
                       "device_id"};
  // Number, kind and text of each response code, with the text in its first language only; two of
  // the full texts are checked at the end of this test.
  const std::string dynamicCodes =
      "0 SUCCESS No specific error; 6 MISC_ERROR Field device specific error; 8 DATA_ENTRY_WARNING Update fail; "
      "16 MODE_ERROR Access restricted";
  const std::string readCodes = "0 SUCCESS No specific error; 16 MODE_ERROR Access restricted; 32 MODE_ERROR Busy";
  const std::string writeCodes =
      "0 SUCCESS No specific error; 5 DATA_ENTRY_ERROR Too few data bytes received; 6 MISC_ERROR Field device "
      "specific error; 7 MODE_ERROR In write protect mode; 16 MODE_ERROR Access restricted; 32 MODE_ERROR Busy";
  // A row gives name, command number, operation, request items, reply items and response codes.
  // Rows with operation 0 send nothing. The writing commands, operation 1, repeat their request
  // items in the reply after response_code and device_status.
  ExpectCommands({
      {"read_unique_identifier", 0, 0, {}, identity,
       "0 SUCCESS No specific error; 6 MISC_ERROR Field device specific error; 16 MODE_ERROR Access restricted"},
      {"read_unique_identifier_with_tag", 11, 2, {"tag"}, identity, "0 SUCCESS No specific error"},
      {"read_pv", 1, 0, {}, {"response_code", "device_status", "sensor1_digital_units", "sensor1_digital_value"},
       dynamicCodes},
      {"read_pv_current_and_percent_range", 2, 0, {},
       {"response_code", "device_status", "loopCurrent", "percentRange"}, dynamicCodes},
      {"read_dynamic_variables_and_pv_current", 3, 0, {},
       {"response_code", "device_status", "loopCurrent", "sensor1_digital_units", "sensor1_digital_value",
        "sensor2_digital_units", "sensor2_digital_value", "electronics_temperature_digital_units",
        "electronics_temperature_digital_value", "not_used_measurement_digital_units",
        "not_used_measurement_digital_value"},
       dynamicCodes},
      {"write_polling_address", 6, 1, {"polling_address"}, {"response_code", "device_status", "polling_address"},
       "0 SUCCESS No specific error; 2 DATA_ENTRY_ERROR Invalid poll address selection; 5 DATA_ENTRY_ERROR Too few "
       "data bytes received; 6 MISC_ERROR Field device specific error; 7 MODE_ERROR In write protect mode; 12 "
       "MODE_ERROR Invalid mode selection; 16 MODE_ERROR Access restricted"},
      {"read_pv_sensor_info", 14, 0, {},
       {"response_code", "device_status", "sensor1_serial_number", "sensor1_digital_units",
        "sensor1_upper_sensor_limit", "sensor1_lower_sensor_limit", "sensor1_minimum_span"},
       readCodes},
      {"read_pv_output_info", 15, 0, {},
       {"response_code", "device_status", "loop_alarm_code", "transfer_function", "sensor1_digital_units",
        "upperRange_value", "lowerRange_value", "sensor1_damping_value", "write_protect",
        "private_label_distributor"},
       readCodes},
      {"read_message", 12, 0, {}, {"response_code", "device_status", "message"}, readCodes},
      {"write_message", 17, 1, {"message"}, {"response_code", "device_status", "message"}, writeCodes},
      {"read_tag_descriptor_date", 13, 0, {}, {"response_code", "device_status", "tag", "descriptor", "date"},
       readCodes},
      {"write_tag_descriptor_date", 18, 1, {"tag", "descriptor", "date"},
       {"response_code", "device_status", "tag", "descriptor", "date"},
       "0 SUCCESS No specific error; 5 DATA_ENTRY_ERROR Too few data bytes received; 6 MISC_ERROR Field device "
       "specific error; 7 MODE_ERROR In write protect mode; 9 DATA_ENTRY_ERROR Invalid date code detected; 16 "
       "MODE_ERROR Access restricted; 32 MODE_ERROR Busy"},
      {"read_final_assembly_number", 16, 0, {}, {"response_code", "device_status", "final_assembly_number"},
       readCodes},
      {"write_final_assembly_number", 19, 1, {"final_assembly_number"},
       {"response_code", "device_status", "final_assembly_number"}, writeCodes},
  });
  // Full texts of the multilingual descriptions.
  const auto& identityCmd = Get("read_unique_identifier");
  const auto& codes = refhost::Impl<refhost::ResponseCodeList>(identityCmd.ResponseCodes().Get())->Codes();
  // Index 2 is a different code in the two lists: the identity codes are 0, 6, 16, so it is 16
  // here, while the dynamic codes are 0, 6, 8, 16, so below it is 8.
  EXPECT_EQ(refhost::Impl<refhost::ResponseCode>(codes[2].Get())->Description(),
            "Access restricted|fr|Acc?s limit?|de|Zugriff eingeschr|kt|siyouseigennsareteimasu");
  const auto& dyn = Get("read_pv");
  const auto& dynCodes = refhost::Impl<refhost::ResponseCodeList>(dyn.ResponseCodes().Get())->Codes();
  EXPECT_EQ(refhost::Impl<refhost::ResponseCode>(dynCodes[2].Get())->Description(),
            "Update fail|fr|La mise ? jour a ?chou?|de|Fehlerbehebung|kt|altupude-toni siltupaisimasita");
}

// The calls of one command, in the engine's order: the request list filled before the reply list
// is made, each list built from the last item to the first, then the response codes.
TEST_F(Commands, OneCommandsCallsInOrder) {
  (void)Get("write_polling_address");
  // In the transcript an object is written as its type and a running number in order of creation,
  // so the numbers themselves show the order of building.
  const auto lines = Transcript();
  // The request list is attached to the transaction while still empty, then fetched again through
  // GetRequest for the item to be added. DataItem@1 is the single request item, so the reply items
  // start at number 2.
  Lines expected{
      "CmdAttrs@1.SetNumber(6)",
      "CmdAttrs@1.SetOperation(1)",
      "new Transaction@1",
      "Transaction@1.SetNumber(0)",
      "new DataItemList@1",
      "Transaction@1.SetRequest(DataItemList@1)",
      "new DataItem@1",
      "DataItem@1.SetKind(1)",
      "new ItemRef@1",
      "ItemRef@1.Init(\"polling_address\", 0)",
      "DataItem@1.SetReference(ItemRef@1)",
      "DataItem@1.SetMask(0)",
      "Transaction@1.GetRequest()",
      "DataItemList@1.Add(DataItem@1, 1, 0)",
      "new DataItemList@2",
      "Transaction@1.SetReply(DataItemList@2)",
  };
  // Built last to first: the finished reply reads response_code, device_status, polling_address,
  // as the table in the test above shows, although polling_address is added first.
  for (const auto& [n, name] : std::vector<std::pair<int, std::string>>{
           {2, "polling_address"}, {3, "device_status"}, {4, "response_code"}}) {
    const auto d = "DataItem@" + std::to_string(n);
    const auto r = "ItemRef@" + std::to_string(n);
    // Eight calls per item. The item is complete, with reference and mask, before the reply list
    // is fetched and the item added to it.
    for (const auto& l : Lines{"new " + d, d + ".SetKind(1)", "new " + r, r + ".Init(\"" + name + "\", 0)",
                               d + ".SetReference(" + r + ")", d + ".SetMask(0)", "Transaction@1.GetReply()",
                               "DataItemList@2.Add(" + d + ", 1, 0)"}) {
      expected.push_back(l);
    }
  }
  // The transaction joins the command only after both of its lists are filled. The response code
  // list goes the other way: it is attached first and filled afterwards.
  for (const auto& l : Lines{"CmdAttrs@1.GetTransactions()", "TransactionList@1.Add(Transaction@1)",
                             "new ResponseCodeList@1", "CmdAttrs@1.SetResponseCodes(ResponseCodeList@1)",
                             "new ResponseCode@1", "ResponseCode@1.SetValue(0)", "ResponseCode@1.SetType(0)"}) {
    expected.push_back(l);
  }
  // Guards the range below, which would otherwise run past the end of a shorter transcript. The
  // expected start is 16 + 3 * 8 + 7 = 47 calls.
  ASSERT_GE(lines.size(), expected.size());
  EXPECT_EQ(Lines(lines.begin(), lines.begin() + static_cast<std::ptrdiff_t>(expected.size())), expected);
  // Response codes are built first to last, unlike the items. Command 6 has seven codes, so
  // ResponseCode@1 has value 0 and ResponseCode@7 is the final one, 16. The calls between the
  // start and these last four are not compared.
  EXPECT_EQ(Lines(lines.end() - 4, lines.end()),
            (Lines{"ResponseCode@7.SetDescription(\"Access restricted|fr|Acc?s limit?|de|Zugriff eingeschr|kt|"
                   "siyouseigennsareteimasu\")",
                   "ResponseCode@7.SetHelp(\"\")", "CmdAttrs@1.GetResponseCodes()",
                   "ResponseCodeList@1.Add(ResponseCode@7)"}));
}

// Finds the constant by its creation number. The reply has 13 items and is built from the end, so
// the third item from the front is the eleventh made; the command has no request items that would
// shift the count.
TEST_F(Commands, AConstantIsASixteenBitVariantWithoutAMask) {
  (void)Get("read_unique_identifier");
  const auto lines = Transcript();
  const auto at = std::find(lines.begin(), lines.end(), "DataItem@11.SetConstant(I2(254))");
  ASSERT_NE(at, lines.end());
  EXPECT_EQ(*(at - 1), "DataItem@11.SetKind(0)");
  // The next call already fetches the reply list. An item with a reference has a SetMask call at
  // this point, so its absence is what is being checked.
  EXPECT_EQ(*(at + 1), "Transaction@1.GetReply()");
}

// A run-time reference, step by step, as the resolver makes its calls.
TEST_F(Commands, ARunTimeReferenceIsResolvedStepByStep) {
  // Code 3 leads to sensor 2, a result that differs from the sensor 1 mapping used in the first
  // test.
  host->SetValue("primary_variable_code", platform::Variant::I2(3));
  (void)Get("read_pv");
  const auto lines = Transcript();
  // The value is the last item in the reply of read_pv and therefore the first one built, which
  // makes it DataItem@1.
  const auto start = std::find(lines.begin(), lines.end(), "DataItem@1.SetKind(1)");
  ASSERT_NE(start, lines.end());
  // Twenty calls: SetKind, ten from the shared helper that reach the element for code 3, and nine
  // from reading its collection to starting the next item. The member's kind is asked before its
  // reference is put into the item.
  EXPECT_EQ(Lines(start, start + 20),
            Join({{"DataItem@1.SetKind(1)"},
                  PrimaryDeviceVariableCalls(3),
                  {"CollectionAttrs@1.GetCollectionAttrs()",
                   "Kernel@1.ResolveMember(CollectionAttrs@1, BSTR(\"DIGITAL_VALUE\"))", "VarAttrs@2.GetItemRef()",
                   "ItemRef@3.GetKind()", "DataItem@1.SetReference(ItemRef@3)", "DataItem@1.SetMask(0)",
                   "Transaction@1.GetReply()", "DataItemList@2.Add(DataItem@1, 1, 0)", "new DataItem@2"}}));
  // The reference is the member's own, not a new one.
  const auto& cmd = *refhost::Impl<refhost::CmdAttrs>(last_.obj.Get());
  const auto* t = refhost::Impl<refhost::Transaction>(cmd.Transactions().Transactions()[0].Get());
  const auto& items = refhost::Impl<refhost::DataItemList>(t->Reply().Get())->Items();
  const auto* value = refhost::Impl<refhost::DataItem>(items[3].Get());
  // The value was built first but stands fourth in the finished list, hence index 3.
  EXPECT_EQ(refhost::Impl<refhost::ItemRef>(value->Reference().Get())->Name(), "sensor2_digital_value");
}

// The same model and host answer four requests with only the code changed between them. A mapping
// remembered from an earlier request would give the earlier units.
TEST_F(Commands, TheMappingIsReadAnewOnEveryRequest) {
  // Fetches the command again on each call and returns the third reply item, the units, which
  // follows response_code and device_status.
  auto unitsOf = [&]() {
    const auto& cmd = Get("read_pv");
    const auto* t = refhost::Impl<refhost::Transaction>(cmd.Transactions().Transactions()[0].Get());
    return ListText(t->Reply())[2];
  };
  for (const auto& [code, units] : std::vector<std::pair<std::int16_t, std::string>>{
           {2, "sensor1_digital_units"}, {3, "sensor2_digital_units"}, {0, "differential_digital_units"},
           {250, "not_used_measurement_digital_units"}}) {
    host->SetValue("primary_variable_code", platform::Variant::I2(code));
    EXPECT_EQ(unitsOf(), units) << code;
  }
}

// Goes through three ways a reference can fail: no such element, an element without the member,
// and a member of the wrong kind. The request still succeeds each time, and the failed item stays
// in the list without a reference, shown as "none", so the items around it keep their places.
TEST_F(Commands, FailedReferencesAreReportedAndLeaveTheirItemEmpty) {
  // A raw string, so the doubled backslashes are really part of the message.
  const std::string src = R"(00\\02\\0502\\Univ5_2.ddl)";
  // No element 7: two messages for each of the two items, value first.
  host->SetValue("primary_variable_code", platform::Variant::I2(7));
  const auto& cmd = Get("read_pv");
  // Column 106 belongs to the value and column 52 to the units. The whole log is compared, here
  // and below, which works only because each request starts with an empty one.
  EXPECT_EQ(host->Log().Messages(),
            (Lines{src + ": 369,106: reference evaluates to Nothing", src + ": 369,106: reference evaluates to Nothing",
                   src + ": 369, 52: reference evaluates to Nothing", src + ": 369, 52: reference evaluates to Nothing"}));
  const auto* t = refhost::Impl<refhost::Transaction>(cmd.Transactions().Transactions()[0].Get());
  EXPECT_EQ(ListText(t->Reply()), (Lines{"response_code", "device_status", "none", "none"}));
  // With the element missing, the resolver stops before it asks for a member.
  for (const auto& call : host->Rec().Calls()) EXPECT_NE(call.op, "ResolveMember");

  // A collection without the member: one message; the member's kind is never asked.
  host->SetValue("primary_variable_code", platform::Variant::I2(2));
  // Leaves the element in place but with DIGITAL_UNITS as its only member, so the units resolve
  // and just the value fails.
  ASSERT_TRUE(host->FixCollection("sensor1_measurement", {{"DIGITAL_UNITS", "sensor1_digital_units",
                                                           host::ItemKind::VARIABLE}}));
  (void)Get("read_pv");
  EXPECT_EQ(host->Log().Messages(), (Lines{src + ": 369,106: reference evaluates to Nothing"}));
  std::size_t kinds = 0;
  for (const auto& call : host->Rec().Calls()) kinds += call.op == "GetKind";
  EXPECT_EQ(kinds, 1u) << "only the units, whose member exists, are asked for their kind";

  // A member that is no variable: one message of its own reason.
  ASSERT_TRUE(host->FixCollection("sensor1_measurement",
                                  {{"DIGITAL_UNITS", "sensor1_digital_units", host::ItemKind::VARIABLE},
                                   {"DIGITAL_VALUE", "sensor1_measurement", host::ItemKind::COLLECTION}}));
  // This member exists, so its kind is asked, and being a collection it is refused with its own
  // message.
  const auto& again = Get("read_pv");
  EXPECT_EQ(host->Log().Messages(), (Lines{src + ": 369,106: reference must evaluate to variable"}));
  const auto* t2 = refhost::Impl<refhost::Transaction>(again.Transactions().Transactions()[0].Get());
  EXPECT_EQ(ListText(t2->Reply()), (Lines{"response_code", "device_status", "sensor1_digital_units", "none"}));
}

// With code 99 in all four variables, no measurement item of the command can be resolved, and the
// log then shows the order in which the items were tried.
TEST_F(Commands, MessagesFollowTheOrderOfBuildingLastItemFirst) {
  for (const char* code : {"primary_variable_code", "secondary_variable_code", "tertiary_variable_code",
                           "quaternary_variable_code"}) {
    host->SetValue(code, platform::Variant::I2(99));
  }
  (void)Get("read_dynamic_variables_and_pv_current");
  const auto& messages = host->Log().Messages();
  // Four variables with a value and a unit each make eight items, and a missing element is
  // reported twice per item: 8 * 2 = 16.
  ASSERT_EQ(messages.size(), 16u);
  const std::string src = R"(00\\02\\0502\\Univ5_2.ddl)";
  // Positions in the order of building: from the quaternary at 418 down to the primary at 415,
  // with the value before the units. The leading blank is the padding of a three-digit number to
  // four places.
  const Lines places{" 418,112", " 418, 55", " 417,108", " 417, 53", " 416,110", " 416, 54", " 415,106", " 415, 52"};
  for (std::size_t i = 0; i < places.size(); ++i) {
    EXPECT_EQ(messages[2 * i], src + ":" + places[i] + ": reference evaluates to Nothing");
    EXPECT_EQ(messages[2 * i + 1], messages[2 * i]);
  }

  host->SetValue("primary_variable_code", platform::Variant::I2(99));
  (void)Get("read_pv_sensor_info");
  // Five items depend on the primary variable here, so there are 5 * 2 = 10 messages. The first is
  // for the minimum span, the last item of the reply, and the final one for the serial number.
  ASSERT_EQ(host->Log().Messages().size(), 10u);
  EXPECT_EQ(host->Log().Messages().front(), src + ": 510, 52: reference evaluates to Nothing");
  EXPECT_EQ(host->Log().Messages().back(), src + ": 506, 52: reference evaluates to Nothing");
}

// An element index fixed in the data: the element is asked for by that number, and no variable is
// read for it; an element the array lacks is reported at the item's position.
TEST_F(Commands, ARunTimeReferenceAtAFixedElement) {
  using namespace engines::cmds;
  static constexpr DataItem kReply[] = {
      Runtime("deviceVariables", std::int16_t{3}, "DIGITAL_UNITS", {items::kCommandsSource, 10, 34})};
  static constexpr Transaction kTransactions[] = {{0, {}, kReply}};
  const Command command{250, CmdOperation::OPERATION_READ, kTransactions, {}};
  // Hands the hand-made command straight to the engine, without going through the model; the
  // read_pv attributes only serve as an object to fill. Calls and messages are cleared after that
  // object is made, so what is recorded belongs to Build alone.
  auto build = [&] {
    auto obj = host->FreshAttrs(host::ItemKind::COMMAND, "read_pv").TryAs<host::ICmdAttrs>();
    host->Rec().ClearCalls();
    host->Log().Clear();
    // The status must be S_OK in both uses below, so an element that is missing does not count as
    // a failure of the build.
    EXPECT_EQ(engines::Boundary([&] { (void)Build(command, {host->KernelObject(), host->Model()}, obj); }),
              platform::S_OK);
    const auto& cmd = *refhost::Impl<refhost::CmdAttrs>(obj.Get());
    return ListText(refhost::Impl<refhost::Transaction>(cmd.Transactions().Transactions().at(0).Get())->Reply());
  };
  EXPECT_EQ(build(), (Lines{"sensor2_digital_units"}));
  const auto lines = Transcript();
  const auto start = std::find(lines.begin(), lines.end(), "Kernel@1.ResolveItemArray(ItemRef@1)");
  ASSERT_NE(start, lines.end());
  // The number 3 goes directly into ResolveElement right after the array's attributes are read,
  // with no call for a variable's value in between.
  EXPECT_EQ(Lines(start, start + 4),
            (Lines{"Kernel@1.ResolveItemArray(ItemRef@1)", "ArrayAttrs@1.GetItem()", "ArrayAttrs@1.GetArrayAttrs()",
                   "Kernel@1.ResolveElement(ArrayAttrs@1, I2(3))"}));
  EXPECT_TRUE(host->Log().Messages().empty());

  // Replaces the elements so that only number 2 is left and 3 can no longer be found.
  ASSERT_TRUE(host->FixArrayElements("deviceVariables", {{2, "sensor1_measurement", host::ItemKind::COLLECTION}}));
  EXPECT_EQ(build(), (Lines{"none"}));
  const std::string message = "7C3D0801/7C3D0801commands.dd:  10, 34: reference evaluates to Nothing";
  // The missing element is reported twice, as it is for an index read from a variable.
  EXPECT_EQ(host->Log().Messages(), (Lines{message, message}));
}

// A reference that cannot be resolved is normally only logged. Code 99 forces such a message, and
// if the log cannot be fetched or written to, the log's own status becomes the result of the
// request and no object is returned.
TEST_F(Commands, AFailingErrorLogEndsTheRequest) {
  host->SetValue("primary_variable_code", platform::Variant::I2(99));
  for (const char* op : {"AddError", "GetErrorLog"}) {
    // A new attributes object for each round, so the second failure does not meet what the first
    // one left behind.
    auto obj = host->FreshAttrs(host::ItemKind::COMMAND, "read_pv");
    host->Rec().FailNth(1, platform::Status(0x80041234), op);
    const auto out = host->Compute(model.Get(), host::ItemKind::COMMAND, "read_pv", obj);
    EXPECT_EQ(out.status, platform::Status(0x80041234)) << op;
    EXPECT_EQ(out.result.Get(), nullptr);
  }
}

// The array and the index variable are always registered; should the host know neither, the
// request fails instead of using an object that is not there.
TEST_F(Commands, AnUnknownArrayOrIndexVariableIsAFailure) {
  // Starts over with a host on which only the commands get registered, so the first request finds
  // no array.
  FreshHost();
  ASSERT_EQ(model->InitCommands(host->Model(), host->CommandList(), host->RelationList()), platform::S_OK);
  auto out = host->Compute(model.Get(), host::ItemKind::COMMAND, "read_pv");
  EXPECT_EQ(out.status, platform::E_POINTER);
  // Now the array is known but its index variable still is not, which must end in the same status.
  ASSERT_EQ(model->InitArrays(host->Model(), nullptr, nullptr), platform::S_OK);
  out = host->Compute(model.Get(), host::ItemKind::COMMAND, "read_pv");
  EXPECT_EQ(out.status, platform::E_POINTER);
}

// The source comes first, then the line number padded to four places, a comma, and the column
// padded to three. So 1882 follows the colon directly, 369 gets one blank, and 53 gets one after
// the comma. The function needs no host, hence the plain TEST.
TEST(ReferenceMessages, Format) {
  EXPECT_EQ(engines::ReferenceMessage({items::kCommonSource, 1882, 53}, "reference evaluates to Nothing"),
            R"(00\\03\\0704\\Cmn7_4.ddl:1882, 53: reference evaluates to Nothing)");
  EXPECT_EQ(engines::ReferenceMessage({items::kUniversalSource, 369, 106}, "reference must evaluate to variable"),
            R"(00\\02\\0502\\Univ5_2.ddl: 369,106: reference must evaluate to variable)");
  // Short numbers are padded in both places; a number wider than its places is written whole.
  EXPECT_EQ(engines::ReferenceMessage({items::kMethodsSource, 7, 5}, "x"), "7C3D0801/7C3D0801methods.dd:   7,  5: x");
  EXPECT_EQ(engines::ReferenceMessage({items::kMethodsSource, 12345, 1234}, "x"),
            "7C3D0801/7C3D0801methods.dd:12345,1234: x");
}

}  // namespace commands_test
