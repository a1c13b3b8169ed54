// The device-specific status bytes, the device-variable codes and the burst variables: what the
// host holds after each request, the call order of a status byte, and index variables that follow
// the host's arrays.
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <algorithm>
#include <optional>

#include "tests/support/bits.h"
#include "tests/support/call_blocks.h"
#include "tests/support/device_texts.h"
#include "tests/support/hart_fixture.h"
#include "tests/support/lines.h"
#include "tests/support/transcript.h"
#include "tests/support/variable_flags.h"

namespace device_status_mapping_test {

using testing_support::TrueClasses;
using testing_support::Bit;
using testing_support::ReadClasses;
using testing_support::kAdCommunications;
using testing_support::kAdErrorsByte;
using testing_support::kOperationStatusByte;
using testing_support::kOutsideSensorLimits;
using testing_support::kSensorConnection;
using testing_support::kStatusSummaryByte;
using testing_support::Handling;
using testing_support::HandlingOf;
using testing_support::kRead;
using testing_support::kWrite;

using Lines = std::vector<std::string>;
using refhost::json;

using DeviceStatusAndMapping = testing_support::HartTest;

// Builds an expected index list as 16-bit integer variants, the form in which the variables add
// their indexes to the host's list (the transcript shows I2(250)). The narrowing cast expects
// values within the int16 range, which the indexes used here, 0 to 250, are.
std::vector<platform::Variant> Indexes(std::initializer_list<int> values) {
  std::vector<platform::Variant> out;
  for (int i : values) out.push_back(platform::Variant::I2(static_cast<std::int16_t>(i)));
  return out;
}
// Reads back the index list as plain values. It returns an empty vector both when the type holds
// no list object and when the list has no elements, so a test that must tell these apart also
// checks the ValidIndexes() pointer itself.
std::vector<platform::Variant> ValidIndexes(const refhost::VarAttrs& v) {
  const auto* list = refhost::Impl<refhost::ValueList>(v.Type().ValidIndexes().Get());
  return list ? list->Values() : std::vector<platform::Variant>{};
}

// ---- Status bytes ----------------------------------------------------------------------------

// The bits in the order stored; every bit has no action, no class set of its own, a status object
// and a list of one output class at most.
std::vector<Bit> BitsOf(const refhost::VarAttrs& v) {
  // Besides collecting the bits, this helper checks the properties that all the status bytes
  // share, so that the tables in the tests hold only what differs from bit to bit.
  std::vector<Bit> out;
  for (const auto& k : v.Type().BitEntries()) {
    const auto* e = refhost::Impl<refhost::BitEnumEntry>(k.object.Get());
    const json dump = e->Dump();
    EXPECT_EQ(dump["Value"], k.key);
    // The dump is a const json object, and indexing one with a missing key is undefined behaviour,
    // so contains() has to come first. It also makes the check stricter: the key must be present
    // and hold null.
    EXPECT_TRUE(dump.contains("Action") && dump["Action"].is_null()) << k.key;
    EXPECT_TRUE(dump.contains("ClassSet") && dump["ClassSet"].is_null()) << k.key;
    // The last two members, the status classes and the output classes, start empty and are filled
    // from the status object by ReadClasses below.
    Bit b{k.key, e->Description().Str(), e->HelpText().Str(), {}, {}};
    const auto* s = refhost::Impl<refhost::BitEnumStatus>(e->Status().Get());
    // ASSERT macros can't be used in a function that returns a value, so a missing status object
    // is recorded as a non-fatal failure. The half-filled bit is still stored, which keeps the
    // remaining bits lined up with the expected list.
    if (s == nullptr) {
      ADD_FAILURE() << "bit " << k.key << " has no status object";
      out.push_back(b);
      continue;
    }
    ReadClasses(*s, b);
    const json status = s->Dump();
    for (std::size_t i = 0; i < s->StatusClasses().size(); ++i) {
      // Each class flag is optional. Unset and true are both accepted, but an explicit false
      // fails: a bit sets the classes it has and doesn't clear the others.
      EXPECT_NE(s->StatusClasses()[i], std::optional<bool>(false)) << "bit " << k.key << " cleared class " << i;
    }
    EXPECT_TRUE(status["OutputClasses"].is_array()) << "bit " << k.key << " has no output-class list";
    // An empty list is fine and is what bits without an output class have. The list object itself
    // must exist, which is why the check above asks for an array and not for null.
    EXPECT_LE(status["OutputClasses"].size(), 1u);
    out.push_back(b);
  }
  return out;
}

// Checks the final state of all five status bytes against one table. It can't see the order in
// which classes were set, since the host lists them by code; the next test covers that order for
// one byte.
TEST_F(DeviceStatusAndMapping, StatusBytesBitByBit) {
  // Status classes as the host lists them: by code, so IGNORE_IN_TEMPORARY_MASTER comes last.
  const std::vector<std::string> hwFail{"HARDWARE", "STATE", "UNCORRECTABLE", "DETAIL"};
  // Differs from hwFail only in its last class, SUMMARY in place of DETAIL. Bit 128 of the first
  // status byte uses it although the other seven bits there use hwFail.
  const std::vector<std::string> hwSummary{"HARDWARE", "STATE", "UNCORRECTABLE", "SUMMARY"};
  const std::vector<std::string> adFault{"HARDWARE", "STATE", "SELF_CORRECTING", "DETAIL"};
  const std::vector<std::string> mode{"MODE", "STATE", "CORRECTABLE"};
  const std::vector<std::string> dataSummary{"DATA", "STATE", "CORRECTABLE", "SUMMARY"};
  const std::vector<std::string> sensor{"HARDWARE", "STATE", "CORRECTABLE", "DETAIL"};
  const std::vector<std::string> range{"PROCESS", "STATE", "CORRECTABLE"};
  // Takes its argument by value, so the shared base list stays unchanged and can be reused. For
  // example, ignoring(hwSummary) yields five names while hwSummary keeps its four.
  auto ignoring = [](std::vector<std::string> v) {
    v.push_back("IGNORE_IN_TEMPORARY_MASTER");
    return v;
  };

  // One status byte: the name to request, its two texts, and its bits in the order in which the
  // type must store them.
  struct Case {
    std::string name, label, help;
    std::vector<Bit> bits;
  };
  // Every output class is MANUAL False, BAD True.
  const std::vector<std::string> kAll{"ALL manual=0 bad=1"}, kTv{"TV manual=0 bad=1"}, kNone{};
  // Texts are compared exactly, so language tags, spacing and spelling all count. Invalid
  // Configuration and RAM Failure, for example, are expected without the |en| tag that their
  // neighbours carry, and tidying a text here would make the test fail.
  const Case cases[] = {
      {"device_specific_status_0", "|en|Memory Status",
       "|en|Field Device status information relating to: Failures, Warnings, or Status of Micro Board.",
       {{1, "Invalid Configuration",
         "|en|Invalid Configuration - The DATA in memory is not valid. Return the device to the manufacturer.", hwFail,
         kAll},
        {2, "RAM Failure",
         "|en|The device software has detected a RAM failure. Cycle thepower on the device and if the problem persists, "
         "return thedevice to the manufacturer.",
         hwFail, kAll},
        {4, "|en|ROM Failure",
         "|en|ROM Failure - The device software has detected a problem with the onboard ROM. Return the device to the "
         "manufacturer.",
         hwFail, kAll},
        {8, "|en|NV Write Failure",
         "|en|NV Write Failure - The device software has detected a problem writing to the NV. Return the device to "
         "the manufacturer.",
         hwFail, kAll},
        {16, "|en|Register Failure",
         "|en|Register Failure - The device software has detected a problem with the onboard registers. Return the "
         "device to the manufacturer.",
         hwFail, kAll},
        {32, "|en|ALU Failure",
         "|en|ALU Failure - The device software has detected a problem with the onboard ALU. Return the device to the "
         "manufacturer.",
         hwFail, kAll},
        {64, "|en|Static Data Failure",
         "|en|Static Data Failure - The device software has detected a problem with static data. Return the device to "
         "the manufacturer.",
         hwFail, kAll},
        {128, "|en|NV Failure", "|en|An NV Failure has occured. Return the device to the manufacturer.", hwSummary,
         kAll}}},
      {"device_specific_status_1", "|en|A/D ASIC Status",
       "|en|Field Device status information relating to: Failures, Warnings, or Status of the A/D ASIC.",
       {{1, "|en|A/D Receive Failure", kAdCommunications, adFault, kAll},
        {2, "|en|A/D Transmit Failure", kAdCommunications, adFault, kAll},
        {4, "|en|A/D Conversion Failure",
         "|en|The device software detected that the A/D converter had a conversion overflow.", adFault, kAll},
        {8, "|en|A/D Reference Failure",
         "|en|The device software detected that the A/D converter reference is out of range.", adFault, kAll},
        {16, "|en|A/D Interrupt Failure", "|en|The A/D interupt timing was invalid.", adFault, kAll},
        {32, "|en|Reserved", kAdErrorsByte, adFault, kAll},
        {64, "|en|A/D Calibration Failure", "|en|The device software detected an error in the A/D calibration.",
         adFault, kAll},
        {128, "|en|Reserved", kAdErrorsByte, adFault, kAll}}},
      {"device_specific_status_2", "|en|Operation Status",
       "|en|Field Device status information relating to: Failures, Warnings, or Status of the Operation of the field "
       "device.",
       {{1, "|en|Hot Backup Active",
         "|en|The device software detected the primary sensor failed. It has switch the primary variable output to the "
         "secondary sensor.",
         mode, kNone},
        {2, "|en|Sensor Drift Alert Active",
         "|en|The device software has detected that the difference between snsr 1 and snsr 2 has exceeded the drift "
         "alert limit.",
         mode, kNone},
        {4, "|en|Sensor 1 Degraded", "|en|A sensor diagnostic has detected a degraded sensor.", mode, kNone},
        {8, "|en|Calibration Error",
         "|en|The device software detected an attempt to apply too much correction during a trim. The trim did not "
         "complete.",
         {"DATA", "EVENT", "CORRECTABLE", "DETAIL"}, kNone},
        {16, "|en|Calibration Error", "|en|The trim could not be completed due to missed sensor updates.", adFault,
         kNone},
        {32, "|en|Sensor 2 Degraded", kOperationStatusByte, mode, kNone},
        {64, "|en|Excess EMF Sensor 2", kOperationStatusByte, mode, kNone},
        {128, "|en|Excess EMF Sensor 1", "|en|The sensor(s) has an excessive amount of thermal EMFs.", mode, kNone}}},
      {"device_specific_status_3", "|en|Status Summary", "|en|Summary of other status bytes.",
       {{1, "|en|Electronics Summary", "|en|The device has detected an electronics hardware failure.",
         ignoring(hwSummary), kAll},
        {2, "|en|Reserved", kStatusSummaryByte, dataSummary, kNone},
        {4, "|en|Operation Summary", "|en|One or more bits in the Operation Status byte are set.",
         ignoring(dataSummary), kNone},
        {8, "|en|Sensor Summary",
         "|en|The device software detected an open,shorted or an incorrectly connected sensor. Check the connections "
         "of the sensor.",
         ignoring(hwSummary), kNone},
        {16, "|en|Housing Summary",
         "|en|The device software detected that the sensor in the device terminal block has failed.",
         ignoring(hwSummary), kAll},
        {32, "|en|LOI Stuck Button", "|en|LOI Stuck Button", dataSummary, kNone},
        {64, "|en|Reserved", kStatusSummaryByte, dataSummary, kNone},
        {128, "|en|Reserved", kStatusSummaryByte, dataSummary, kNone}}},
      {"device_specific_status_4", "|en|Sensor Status",
       "|en|Field Device status information relating to: Failures, Warnings, or Status of the sensor(s).",
       {{1, "|en|Sensor 1 Open", kSensorConnection, sensor, kTv},
        {2, "|en|Sensor 1 Shorted", kSensorConnection, sensor, kTv},
        {4, "|en|Sensor 1 Out of Operating Range", kOutsideSensorLimits, range, kNone},
        {8, "|en|Sensor 2 Open", kSensorConnection, sensor, kTv},
        {16, "|en|Sensor 2 Shorted", kSensorConnection, sensor, kTv},
        {32, "|en|Sensor 2 Out of Operating Range", kOutsideSensorLimits, range, kNone},
        {64, "|en|Terminal Temperature Failure", "|en|The terminal block sensor has failed.", hwFail, kAll},
        {128, "|en|Terminal Temperature Out of Operating Range",
         "|en|The terminal block temperature is outside the device operating limits.", range, kNone}}},
  };
  // Each pass requests one variable and compares it whole. SCOPED_TRACE adds the variable's name
  // to any failure message, which would otherwise not say which row of the table was at fault.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const auto& v = Var(c.name);
    EXPECT_EQ(v.LabelText().Str(), c.label);
    EXPECT_EQ(v.HelpText().Str(), c.help);
    // TrueClasses lists the codes in ascending order, whatever order they were set in. The
    // transcript of the fourth status byte shows the calls being made as 8, 10, 9.
    EXPECT_EQ(TrueClasses(v), (std::vector<int>{8, 9, 10}));
    EXPECT_EQ(HandlingOf(v), kRead);
    EXPECT_EQ(v.Type().TypeCode(), 5);
    EXPECT_EQ(v.Type().Size(), 1);
    // 128 is the highest mask in a one-byte value, 1 << 7, and also the mask of the last bit in
    // every row of the table.
    EXPECT_EQ(v.Type().LargestBitValue(), 128);
    // This is a vector comparison, so the number of bits and their order count as well as their
    // contents.
    EXPECT_EQ(BitsOf(v), c.bits);
    // Constant data: the kernel is never asked anything.
    for (const auto& call : host->Rec().Calls()) EXPECT_NE(call.object.rfind("Kernel", 0), 0u) << call.op;
  }
}

// The byte whose bits show every shape: an output class followed by IGNORE_IN_TEMPORARY_MASTER
// (bits 1 and 16), IGNORE_IN_TEMPORARY_MASTER right after SUMMARY (bits 4 and 8), and bits with
// an empty output-class list.
TEST_F(DeviceStatusAndMapping, AStatusByteMakesItsCallsStepByStep) {
  (void)Var("device_specific_status_3");
  // The expected transcript is built in the order of the calls: texts, classes and handling first,
  // then the type, then the eight bits. Because the final comparison is exact, a call that is
  // moved, added or dropped fails the test.
  Lines expected = testing_support::Join(
      {{"VarAttrs@1.SetLabel(\"|en|Status Summary\")", "VarAttrs@1.SetHelp(\"|en|Summary of other status bytes.\")"},
       testing_support::ClassCalls({8, 10, 9}),  // DEVICE, DIAGNOSTIC, DYNAMIC
       testing_support::kReadCalls});
  // The type is fetched from the attributes again before each property is set, so every setter is
  // preceded by its own GetVarType line. Code that kept the type in a local variable would give
  // the same final state but a different transcript.
  expected.insert(expected.end(), {
                                      "VarAttrs@1.GetVarType()",
                                      "VarType@1.SetTypeCode(5)",
                                      "VarAttrs@1.GetVarType()",
                                      "VarType@1.SetSize(1)",
                                      "VarAttrs@1.GetVarType()",
                                      "VarType@1.SetLargestBitValue(128)",
                                  });
  // Output classes need a counter of their own because only some bits create one. Bit 16 is the
  // fifth entry but makes the second output class, so its lines name BitEnumEntry@5 together with
  // OutputClass@2.
  int outputs = 0;
  // One bit: the entry, its status object, the output-class list, the classes, the output class,
  // IGNORE_IN_TEMPORARY_MASTER, then the entry stored on the type.
  auto bit = [&](int n, int mask, const std::string& desc, const std::string& help, const std::vector<int>& classes,
                 bool allBad, bool ignore) {
    const std::string e = "BitEnumEntry@" + std::to_string(n);
    const std::string s = "BitEnumStatus@" + std::to_string(n);
    const std::string l = "OutputClassList@" + std::to_string(n);
    // The output-class list is created and attached for every bit, before it is known to have any
    // content. That is why a bit without output classes ends up with an empty list and not a null
    // one.
    expected.insert(expected.end(), {"new " + e, e + ".SetValue(" + std::to_string(mask) + ")",
                                     e + ".SetDescription(\"" + desc + "\")", e + ".SetHelp(\"" + help + "\")",
                                     e + ".SetAction(Nothing)", e + ".SetClassSet(Nothing)", "new " + s,
                                     e + ".SetStatus(" + s + ")", e + ".GetStatus()", "new " + l,
                                     s + ".SetOutputClasses(" + l + ")"});
    // The status object is fetched again for each class, so a bit with four classes adds eight
    // lines here. The codes are given in the order in which they are set.
    for (int c : classes) {
      expected.push_back(e + ".GetStatus()");
      expected.push_back(s + ".SetStatusClass(" + std::to_string(c) + ", True)");
    }
    // These calls build what the table of the previous test writes as "ALL manual=0 bad=1". The
    // output class gets its kind and both flags before it is added to the list.
    if (allBad) {
      const std::string o = "OutputClass@" + std::to_string(++outputs);
      expected.insert(expected.end(), {"new " + o, o + ".SetKind(3)", o + ".SetFlag(0, False)",
                                       o + ".SetFlag(1, True)", e + ".GetStatus()", s + ".GetOutputClasses()",
                                       l + ".Add(" + o + ")"});
    }
    // Class 15 is set on its own, after the output class and not along with the other classes. The
    // host's list, being ordered by code, looks the same either way, so only the transcript pins
    // this position.
    if (ignore) {
      expected.push_back(e + ".GetStatus()");
      expected.push_back(s + ".SetStatusClass(15, True)");
    }
    // Storing the entry is the last step of a bit. A failure at any earlier step therefore leaves
    // no trace of that bit on the type, which the failure test below relies on.
    expected.push_back("VarAttrs@1.GetVarType()");
    expected.push_back("VarType@1.SetBitEnumEntry(" + std::to_string(mask) + ", " + e + ")");
  };
  const std::vector<int> hwSummary{0, 7, 10, 11};   // HARDWARE STATE UNCORRECTABLE SUMMARY
  const std::vector<int> dataSummary{4, 7, 9, 11};  // DATA STATE CORRECTABLE SUMMARY
  // The calls to bit must follow the order of the masks, since each one appends its lines to
  // expected and advances the output-class counter.
  bit(1, 1, "|en|Electronics Summary", "|en|The device has detected an electronics hardware failure.", hwSummary, true,
      true);
  bit(2, 2, "|en|Reserved", kStatusSummaryByte, dataSummary, false, false);
  bit(3, 4, "|en|Operation Summary", "|en|One or more bits in the Operation Status byte are set.", dataSummary, false,
      true);
  bit(4, 8, "|en|Sensor Summary",
      "|en|The device software detected an open,shorted or an incorrectly connected sensor. Check the connections of "
      "the sensor.",
      hwSummary, false, true);
  bit(5, 16, "|en|Housing Summary",
      "|en|The device software detected that the sensor in the device terminal block has failed.", hwSummary, true,
      true);
  bit(6, 32, "|en|LOI Stuck Button", "|en|LOI Stuck Button", dataSummary, false, false);
  bit(7, 64, "|en|Reserved", kStatusSummaryByte, dataSummary, false, false);
  bit(8, 128, "|en|Reserved", kStatusSummaryByte, dataSummary, false, false);
  // By this point outputs is 2, from bits 1 and 16, and expected holds the whole request from the
  // label to the last stored entry.
  EXPECT_EQ(Transcript(), expected);
}

// A request that fails partway does not undo its work: whatever was written before the failure
// stays on the attributes object. Each round fails a different kind of call during the third bit
// and expects the same remainder.
TEST_F(DeviceStatusAndMapping, AFailureWhileBit4IsBuiltKeepsTheEarlierBitsOnly) {
  // Calls that, counted by operation, fall inside bit 4 (the third bit) of a byte whose bits all
  // carry four status classes and an output class.
  const std::pair<std::uint64_t, const char*> failures[] = {
      {9, "new"}, {3, "SetDescription"}, {15, "GetStatus"}, {3, "GetOutputClasses"}, {3, "SetBitEnumEntry"}};
  // Each bit of this byte makes 4 "new" calls (entry, status, list, output class), so the 9th
  // opens the third bit: 2 * 4 + 1. It makes 6 GetStatus calls (list, four classes, output class),
  // so the 15th is the third one within that bit: 2 * 6 + 3. The other operations occur once per
  // bit, so their 3rd call is the one wanted. Adding a class or an object to a bit shifts these
  // counts.
  for (const auto& [nth, op] : failures) {
    SCOPED_TRACE(op);
    // A new attributes object is used for each round, so entries stored in one round can't be
    // mistaken for results of the next.
    auto obj = host->FreshAttrs(host::ItemKind::VARIABLE, "device_specific_status_0");
    host->Rec().ClearCalls();
    // The failure is armed after the attributes object has been created and immediately before the
    // one request that should hit it.
    host->Rec().FailNth(nth, platform::E_FAIL, op);
    const auto out = host->Compute(model.Get(), host::ItemKind::VARIABLE, "device_specific_status_0", obj);
    EXPECT_EQ(out.status, platform::E_FAIL);
    EXPECT_EQ(out.result.Get(), nullptr);
    // Shows that the planned failure was really used up. If the count were too high, the request
    // would never reach the failing call and the failure would still be pending.
    EXPECT_FALSE(host->Rec().FailurePending());
    const auto& v = *refhost::Impl<refhost::VarAttrs>(obj.Get());
    EXPECT_EQ(v.LabelText().Str(), "|en|Memory Status");
    EXPECT_FALSE(v.HelpText().IsNull());
    // Classes, handling and the type's basic properties are all set before the first bit, so they
    // are complete in every round, wherever the third bit broke off.
    EXPECT_EQ(TrueClasses(v), (std::vector<int>{8, 9, 10}));
    EXPECT_EQ(HandlingOf(v), kRead);
    EXPECT_EQ(v.Type().TypeCode(), 5);
    EXPECT_EQ(v.Type().Size(), 1);
    EXPECT_EQ(v.Type().LargestBitValue(), 128);
    std::vector<int> stored;
    for (const auto& k : v.Type().BitEntries()) stored.push_back(k.key);
    // Holds even when SetBitEnumEntry itself fails: the entry for bit 4 is fully built by then but
    // does not get onto the type. The loop over the bits also stops there, so bits 8 to 128 are
    // missing as well.
    EXPECT_EQ(stored, (std::vector<int>{1, 2}));
    // The failure reaches the caller through the returned status alone; nothing is written to the
    // host's log.
    EXPECT_TRUE(host->Log().Messages().empty());
  }
}

// ---- Device-variable codes and burst slots ---------------------------------------------------

TEST_F(DeviceStatusAndMapping, IndexVariablesOverTheDeviceVariables) {
  // One index variable: its texts, its single class code, the name of the item array it indexes,
  // and the two traits that decide how its request ends. An empty handling means that the variable
  // sets none, which is not the same as setting both flags to false.
  struct Case {
    std::string name, label, help;
    int classEntry;
    std::string array;
    bool warns;  // edit action warning_message
    Handling handling;
  };
  // The rows fall into three shapes: device_variable_code has neither edit action nor handling,
  // the four mapping codes have the edit action, and the four burst slots have the write handling.
  // As the help texts are compared exactly, every character in them counts, question marks
  // included.
  const Case cases[] = {
      {"device_variable_code", "Device Variable",
       "Index into Dynamic Variables Array- An index that identifies a Field Device Variable that is dynamic with "
       "respect to time, with no user input.|fr|Index de groupe de variables dynamiques- Index identifiant une variable "
       "d'instrument qui varie en fonction du temps sans intervention de l'utilisateur.|de|Index in Aufstellung "
       "dynamischer Variablen- ein Index zur Identifizierung einer Feldger?te Variablen, die ohne Zutun des Bedieners "
       "sich ?ndern kann.",
       12, "deviceVariables", false, std::nullopt},
      {"primary_variable_code", "|en|Primary Variable",
       "Primary Index into Dynamic Variables Array- An index location, that indicates which Field Device dynamic "
       "variable has been mapped into the Primary Variable dynamic variable.|fr|Index primaire de groupe de variables "
       "dynamiques- Index indiquant ? quelle variable dynamique d'instrument correspond la variable dynamique "
       "primaire.|de|Erster Index in der Aufstellung dynamischer Variablen- ein Indexort, der anzeigt welche "
       "dynamische Variable eines Feldger?tes eingetragen wurde als erste dynamische Variable.",
       7, "deviceVariables", true, std::nullopt},
      {"secondary_variable_code", "|en|Second Variable",
       "Secondary Index into Dynamic Variables Array- An index location, that indicates which Field Device dynamic "
       "variable has been mapped into the Secondary Variable dynamic variable.|fr|Index secondaire de groupe de "
       "variables dynamiques- Index indiquant ? quelle variable dynamique d'instrument correspond la variable "
       "dynamique secondaire.|de|Zweiter Index in der Aufstellung dynamischer Variablen- ein Indexort, der anzeigt "
       "welche dynamische Variable eines Feldger?tes eingetragen wurde als zweite dynamische Variable.",
       7, "deviceVariables", true, std::nullopt},
      {"tertiary_variable_code", "|en|Third Variable",
       "Tertiary Index into Dynamic Variables Array- An index location, that indicates which Field Device dynamic "
       "variable has been mapped into the Tertiary Variable dynamic variable.|fr|Index tertiaire de groupe de "
       "variables dynamiques- Index indiquant ? quelle variable dynamique d'instrument correspond la variable "
       "dynamique tertiaire.|de|Dritter Index in der Aufstellung dynamischer Variablen- ein Indexort, der anzeigt "
       "welche dynamische Variable eines Feldger?tes eingetragen wurde als dritte dynamische Variable.",
       7, "deviceVariables", true, std::nullopt},
      {"quaternary_variable_code", "|en|Fourth Variable",
       "Quaternary Index into Dynamic Variables Array- An index location, that indicates which Field Device dynamic "
       "variable has been mapped into the Quaternary Variable dynamic variable.|fr|Index quatri?me de groupe de "
       "variables dynamiques- Index indiquant ? quelle variable dynamique d'instrument correspond la variable "
       "dynamique quatri?me.|de|Vierter Index in der Aufstellung dynamischer Variablen- ein Indexort, der anzeigt "
       "welche dynamische Variable eines Feldger?tes eingetragen wurde als vierte dynamische Variable.",
       7, "deviceVariables", true, std::nullopt},
      {"burst_variable_code_1", "|en|First Variable",
       "Burst Variable Slot 1- Device variable code assigned to slot 1 to be read in burst mode.", 7,
       "burst_deviceVariables", false, kWrite},
      {"burst_variable_code_2", "|en|Second Variable",
       "Burst Variable Slot 2- Device variable code assigned to slot 2 to be read in burst mode.", 7,
       "burst_deviceVariables", false, kWrite},
      {"burst_variable_code_3", "|en|Third Variable",
       "Burst Variable Slot 3- Device variable code assigned to slot 3 to be read in burst mode.", 7,
       "burst_deviceVariables", false, kWrite},
      {"burst_variable_code_4", "|en|Fourth Variable",
       "Burst Variable Slot 4- Device variable code assigned to slot 4 to be read in burst mode.", 7,
       "burst_deviceVariables", false, kWrite},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const auto& v = Var(c.name);
    EXPECT_EQ(v.LabelText().Str(), c.label);
    EXPECT_EQ(v.HelpText().Str(), c.help);
    EXPECT_EQ(TrueClasses(v), std::vector<int>{c.classEntry});
    EXPECT_EQ(HandlingOf(v), c.handling);
    EXPECT_EQ(v.Type().TypeCode(), 6);
    EXPECT_EQ(v.Type().Size(), 1);
    EXPECT_EQ(v.Type().Dump()["IndexedArray"], c.array);
    // The expected order is that of the elements in the host's array, not ascending. Both arrays
    // give the same seven indexes here, so the array name checked above is what tells the two
    // groups apart.
    EXPECT_EQ(ValidIndexes(v), Indexes({2, 3, 1, 0, 4, 5, 250}));
    EXPECT_FALSE(v.Validity().has_value());
    EXPECT_TRUE(v.ConstantUnit().IsNull());
    if (c.warns) {
      // This has to be an ASSERT, because the next statement dereferences the list. It ends the
      // whole test, so later rows are not checked after it fails.
      ASSERT_NE(v.EditActions().Get(), nullptr);
      EXPECT_EQ(refhost::Impl<refhost::ItemRefList>(v.EditActions().Get())->Dump(),
                (refhost::json::array({refhost::json{{"Name", "warning_message"}, {"Kind", "METHOD"}}})));
    } else {
      EXPECT_EQ(v.EditActions().Get(), nullptr);
    }
    const auto lines = Transcript();
    // Guards the accesses that follow: the first two lines are read by index, and the burst branch
    // steps back five lines from the end.
    ASSERT_GE(lines.size(), 5u);
    EXPECT_EQ(lines[0].rfind("VarAttrs@1.SetLabel(", 0), 0u) << "the label comes before the help";
    EXPECT_EQ(lines[1].rfind("VarAttrs@1.SetHelp(", 0), 0u);
    // The burst slots clear and set their handling once the element list is done; the mapping
    // codes end with their edit action.
    if (c.handling) {
      // The final Next(1) finds no further element and ends the loop that filled the list. Both
      // handling flags are then cleared before flag 0 is set, which leaves the write handling
      // whatever the flags were before.
      EXPECT_EQ(Lines(lines.end() - 5, lines.end()),
                (Lines{"ValueList@1.Add(I2(250))", "ElementEnumerator@1.Next(1)", "VarAttrs@1.SetHandling(0, False)",
                       "VarAttrs@1.SetHandling(1, False)", "VarAttrs@1.SetHandling(0, True)"}));
    } else if (c.warns) {
      EXPECT_EQ(lines.back(), "VarAttrs@1.SetEditActions(ItemRefList@1)");
    } else {
      // Reached only by device_variable_code, which does nothing more once the enumerator has run
      // out.
      EXPECT_EQ(lines.back(), "ElementEnumerator@1.Next(1)");
    }
  }
}

// The index list must be built from the array as it stands at each request. A list cached from an
// earlier request would fail both the pointer check and the content check.
TEST_F(DeviceStatusAndMapping, ValidIndexesFollowTheHostsArrayAtEveryRequest) {
  // One variable for each of the two arrays. They also differ in what follows the list, an edit
  // action or the handling, so both continuations are tested with an empty array.
  for (const std::string name : {"primary_variable_code", "burst_variable_code_3"}) {
    SCOPED_TRACE(name);
    const bool burst = name.starts_with("burst");
    const std::string array = burst ? "burst_deviceVariables" : "deviceVariables";
    // The attributes object is created here and passed in explicitly because two requests in a row
    // have to fill the same one.
    auto obj = host->FreshAttrs(host::ItemKind::VARIABLE, name);
    ASSERT_EQ(host->Compute(model.Get(), host::ItemKind::VARIABLE, name, obj).status, platform::S_OK);
    const auto& v = *refhost::Impl<refhost::VarAttrs>(obj.Get());
    // Taken before the second request, so that the two list objects can be compared by identity
    // and not only by content.
    const auto first = v.Type().ValidIndexes();

    // Another order, a repeat included, on the same object: a new list in the array's order.
    ASSERT_TRUE(host->FixArray(array, {250, 0, 5, 0}));
    ASSERT_EQ(host->Compute(model.Get(), host::ItemKind::VARIABLE, name, obj).status, platform::S_OK);
    EXPECT_NE(v.Type().ValidIndexes().Get(), first.Get());
    // The duplicate 0 is kept and nothing is sorted: the values are copied one by one as the array
    // yields them.
    EXPECT_EQ(ValidIndexes(v), Indexes({250, 0, 5, 0}));

    // An array without elements is no failure: the list stays empty and the request goes on.
    ASSERT_TRUE(host->FixArray(array, {}));
    const auto out = Request(name);
    EXPECT_EQ(out.status, platform::S_OK);
    const auto& empty = *refhost::Impl<refhost::VarAttrs>(out.obj.Get());
    // The pointer check is needed as well as the emptiness check below, since the helper also
    // returns an empty vector when there is no list at all.
    EXPECT_NE(empty.Type().ValidIndexes().Get(), nullptr);
    EXPECT_TRUE(ValidIndexes(empty).empty());
    // Looks at the step that comes after the list in each kind of variable, which proves that the
    // request did not stop early at the empty array.
    if (burst) {
      EXPECT_EQ(HandlingOf(empty), kWrite);
    } else {
      EXPECT_NE(empty.EditActions().Get(), nullptr);
    }
  }
}

// The missing array is discovered only after the texts, the class and the basic type properties
// have been written, so those remain while everything that comes later is absent.
TEST_F(DeviceStatusAndMapping, WithoutItsArrayAnIndexVariableFailsAndLogsNothing) {
  // A host whose data model registered no item arrays.
  FreshHost();
  // Only variables and methods are initialised on the new host, which is what leaves it without
  // item arrays. The index variables can therefore be requested but cannot find the array they
  // refer to.
  ASSERT_EQ(model->InitVariables(host->Model(), nullptr, nullptr), platform::S_OK);
  ASSERT_EQ(model->InitMethods(host->Model(), nullptr, nullptr), platform::S_OK);
  // One name for each shape: no extra step, an edit action, and a handling.
  for (const char* name : {"device_variable_code", "quaternary_variable_code", "burst_variable_code_2"}) {
    SCOPED_TRACE(name);
    const auto out = Request(name);
    // Any failure code is accepted here, whereas the injected failures above must come back as
    // exactly E_FAIL.
    EXPECT_TRUE(platform::Failed(out.status));
    EXPECT_EQ(out.result.Get(), nullptr);
    const auto& v = *refhost::Impl<refhost::VarAttrs>(out.obj.Get());
    EXPECT_FALSE(v.LabelText().IsNull());
    EXPECT_FALSE(v.HelpText().IsNull());
    EXPECT_EQ(TrueClasses(v).size(), 1u);
    EXPECT_EQ(v.Type().TypeCode(), 6);
    EXPECT_EQ(v.Type().Size(), 1);
    // Neither the array reference nor an index list is set, so the type is not left with one of
    // them but without the other.
    EXPECT_EQ(v.Type().IndexedArray().Get(), nullptr);
    EXPECT_EQ(v.Type().ValidIndexes().Get(), nullptr);
    // The edit action comes after the list, so even quaternary_variable_code, which normally has
    // one, ends without it.
    EXPECT_EQ(v.EditActions().Get(), nullptr);
    EXPECT_EQ(HandlingOf(v), std::nullopt) << "the burst slot's handling is not reset";
    EXPECT_TRUE(host->Log().Messages().empty());
  }
}

// ---- Burst command number --------------------------------------------------------------------

TEST_F(DeviceStatusAndMapping, BurstCommandNumber) {
  const auto& v = Var("burst_command_number");
  EXPECT_EQ(v.LabelText().Str(), "|en|Message 1 Content");
  EXPECT_EQ(v.HelpText().Str(),
            "Burst Option- Selects the variable(s) that will be Bursted if Burst Mode is enabled.|fr|Option de mode "
            "rafale- Choix de la ou des variables dont la valeur sera transmise en mode rafale si celui-ci est activ?."
            "|de|Burst-Option- Auswahl der Variable(n), die bei aktivierter Burst-Betriebsart ausgesendet werden.|kt|"
            "ba-suto opusyonn - ba-sutomo-doga .b.On.e.ninaltuteirutokini ba-sutosyuturyokuno opusyonnwo "
            "senntakudekimasu.");
  EXPECT_EQ(TrueClasses(v), std::vector<int>{7});
  EXPECT_EQ(HandlingOf(v), kWrite);
  EXPECT_EQ(v.Type().TypeCode(), 4);
  EXPECT_EQ(v.Type().Size(), 1);
  // The largest value belongs to the first entry, not the last, because the entries are stored in
  // descending order: 110, 33, 3, 2, 1.
  EXPECT_EQ(v.Type().LargestEnumValue(), 110);
  std::vector<std::pair<int, std::string>> entries;
  for (const auto& k : v.Type().EnumEntries()) {
    const auto* e = refhost::Impl<refhost::EnumEntry>(k.object.Get());
    // The value inside each entry object must match the key it is stored under, since the two are
    // passed separately when an entry is set.
    EXPECT_EQ(e->Value(), k.key);
    EXPECT_TRUE(e->HelpText().Identical(platform::Bstr(""))) << k.key;
    entries.emplace_back(k.key, e->Description().Str());
  }
  // The pairs are compared in stored order, so a change in the order of the entries fails even if
  // the set of values stays the same.
  EXPECT_EQ(entries, (std::vector<std::pair<int, std::string>>{{110, "Dynamic Variables"},
                                                               {33, "Process Variables"},
                                                               {3, "|en|PV, SV, TV and QV"},
                                                               {2, "|en|Percent of Range"},
                                                               {1, "|en|PV Only"}}));
  // The host's own type object; the largest value before the first entry, handling after the last.
  const auto lines = Transcript();
  // Gives the position of a line in the transcript, or lines.size() when it does not occur, since
  // std::find then returns end().
  auto at = [&](const std::string& line) { return std::find(lines.begin(), lines.end(), line) - lines.begin(); };
  // A position equal to the size means that the line is absent: the request never creates a type
  // object but fills the one the attributes already have.
  EXPECT_EQ(at("new VarType@1"), static_cast<std::ptrdiff_t>(lines.size()));
  EXPECT_LT(at("VarType@1.SetLargestEnumValue(110)"), at("new EnumEntry@1"));
  // EnumEntry@5 is the entry for value 1, the last of the five, so the handling is touched only
  // once the enumeration is complete.
  EXPECT_LT(at("VarType@1.SetEnumEntry(1, EnumEntry@5)"), at("VarAttrs@1.SetHandling(0, False)"));
  // Setting flag 0 is the very last call, after the flags have been cleared, in the same way as
  // for the burst slots.
  EXPECT_EQ(lines.back(), "VarAttrs@1.SetHandling(0, True)");
}

}  // namespace device_status_mapping_test
