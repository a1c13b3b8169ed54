// The variable re-mapping method and the abort method that reads the mapping back, run against a
// scripted user and device and judged by what the host saw.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/support/method_lines.h"
#include "tests/support/scripted_runs.h"

namespace variable_remapping_test {

using namespace testing_support;

// Sensor types, and the mapping the host holds: sensor 1, sensor 2, terminal, not used.
Values Sensors(int type1, int type2, int primary = 2, int suspend = 0) {
  // Type 250 marks a sensor as not used; other types, 0 included, count as in use. With the
  // defaults the host holds the codes 2, 3, 1, 250. A primary of 4 or 5 makes the method send
  // command 160, and a suspend value of 1 or 2 then replaces the five choices by the hot backup
  // question.
  return With({{"sensor_1_type", Byte(type1)}, {"sensor_2_type", Byte(type2)}}, Mapping(primary, suspend));
}
const Values kBoth = Sensors(3, 5);

// The write-protect check precedes the registration of the abort method, so a protected device
// ends the run with nothing to read back. From the third entry on, an abort runs
// AM_re_read_mapping. Rows pick entries 0 to 3 by index, so the order and position matter.
const Lines kStart = {"method METHOD_variable_remapping",
                      "send_command 15 -> 0",
                      "add_abort_method AM_re_read_mapping",
                      kOutputWarning,
                      "send_command_trans 140.0 [0] -> 0",
                      "send_command_trans 140.1 [1] -> 0",
                      "send_command 50 -> 0"};
// The abort method is removed before the closing notice, so a cancel there reads nothing back. The
// notice has to stay last, as AbortedAtLast is applied to this list.
const Lines kEnd = {"remove_abort_method AM_re_read_mapping", "send_command 50 -> 0", kLoopNotice};

// Asked in place of the five choices when the primary is 4 or 5 and the suspend value is not 0.
// Index 0 gives code 4, any other index tried gives code 5.
std::string AverageOrFirstGood(const std::string& r) {
  return Select("Hot Backup is enabled.\\r\\nSelect Primary Variable:", "Average Temperature|First Good Temperature", r);
}
// A list with a single entry. The answer does not matter: an index that was not offered still maps
// the one sensor.
std::string OnlyOne(const std::string& option, const std::string& r) {
  return Select("Select Primary Variable:", option, r);
}

// Offered for the later variables when neither sensor is in use, which happens only in a run
// inside an abort, since otherwise the assertion has ended the method.
const std::string kTerminalList = "Terminal Temperature|Not Used";

// Slots count from 1 to 3, for the second to the fourth variable, while the prompts are indexed
// from 0. The primary variable has prompts of its own.
std::string SlotAborted(int slot, const std::string& list) { return Select(kSlotPrompts[slot - 1], list, "abort"); }

// One sensor: it is the primary variable, nothing else is mapped.
Lines OneSensor(int primary) {
  // All four codes are assigned before the first write, so the mapping held before is discarded.
  // For sensor 1 the write becomes 2, 250, 250, 250, and the later passes fill in from there.
  return {Assign("primary_variable_code", primary), Assign("secondary_variable_code", 250),
          Assign("tertiary_variable_code", 250), Assign("quaternary_variable_code", 250)};
}

// The first pass with the primary variable 0 (differential) written, as many rows start.
const Lines kDifferentialWritten =
    Join({kStart, {Five("2"), Assign("primary_variable_code", 0), MappingWrite(0, 3, 1, 250)}, kPrimaryData});
const std::vector<Answer> kToSecondary = {Ack(), Choose(2)};

class Remapping : public ScriptedMethodTest, public testing::WithParamInterface<ScriptedCase> {};
TEST_P(Remapping, Run) { RunAndCompare("METHOD_variable_remapping", GetParam()); }

// Every write carries all four codes, though a later pass changes only one. In BothSensors the
// held mapping 2, 3, 1, 250 becomes 0, 3, 1, 250, then 0, 4, 1, 250, then 0, 4, 3, 250 and finally
// 0, 4, 3, 1. The abort list given in a row is what is still registered after the run: empty once
// the method has removed its entry, or when it was never added.
std::vector<ScriptedCase> RemappingCases() {
  // Not const, because the groups of generated rows below are appended to it. A refused write
  // keeps its own code in the expected line, then come the status text and the retry question.
  // There index 0 repeats the pass and index 1 gives up through process_abort.
  std::vector<ScriptedCase> cases = {
      // Sends 51 four times, 50, 15 and 140 twice each, 14 once.
      {"BothSensors", kBoth, {}, {Ack(), Choose(2), Choose(3), Choose(1), Choose(5), Ack()},
       Join({kDifferentialWritten, Slot(1, kBothList, "3", 4), {MappingWrite(0, 4, 1, 250)}, Slot(2, kBothList, "1", 3),
             {MappingWrite(0, 4, 3, 250)}, Slot(3, kBothList, "5", 1), {MappingWrite(0, 4, 3, 1)}, kEnd})},
      {"Sensor1Only", Sensors(0, 250), {}, {Ack(), Choose(0), Choose(1), Choose(0), Choose(2), Ack()},
       Join({kStart, {OnlyOne("Sensor 1", "0")}, OneSensor(2), {MappingWrite(2, 250, 250, 250)}, kPrimaryData,
             Slot(1, kSensor1List, "1", 1), {MappingWrite(2, 1, 250, 250)}, Slot(2, kSensor1List, "0", 2),
             {MappingWrite(2, 1, 2, 250)}, Slot(3, kSensor1List, "2", 250), {MappingWrite(2, 1, 2, 250)}, kEnd})},
      // Whatever the answer, the one sensor is the primary variable; sensor 2 comes first in its list.
      {"Sensor2Only", Sensors(250, 5), {}, {Ack(), Choose(4), Choose(0), Choose(1), Choose(3), Ack()},
       Join({kStart, {OnlyOne("Sensor 2", "4 (not offered)")}, OneSensor(3), {MappingWrite(3, 250, 250, 250)},
             kPrimaryData,
             Slot(1, kSensor2List, "0", 3), {MappingWrite(3, 3, 250, 250)}, Slot(2, kSensor2List, "1", 1),
             {MappingWrite(3, 3, 1, 250)}, Slot(3, kSensor2List, "3 (not offered)", 250), {MappingWrite(3, 3, 1, 250)},
             kEnd})},
      // The abort method reads back what the device holds.
      {"NoSensorIsAnAssertion", Sensors(250, 250), {}, {Ack(), Ack()},
       Join({kStart, {Shown("Assertion - Both sensors not used."), "abort"}, kReReadRun}), {"AM_re_read_mapping"}},
      // As an abort method the run goes on: the mapping is written unchanged and the terminal list offered.
      {"InAbortNoSensorOffersTheTerminal", Sensors(250, 250), {},
       {Ack(), Ack(), Choose(0), Choose(1), Choose(2), Ack()},
       Join({kStart, {Shown("Assertion - Both sensors not used."), "abort", MappingWrite(2, 3, 1, 250)}, kPrimaryData,
             Slot(1, kTerminalList, "0", 1), {MappingWrite(2, 1, 1, 250)}, Slot(2, kTerminalList, "1", 250),
             {MappingWrite(2, 1, 250, 250)}, Slot(3, kTerminalList, "2 (not offered)", 250),
             {MappingWrite(2, 1, 250, 250)}, kEnd}),
       {}, true},
      // Primary variable 4 with alarms not suspended: command 160, then the five choices.
      {"AverageWithoutSuspensionOffersFive", Sensors(3, 5, 4, 0), {}, {Ack(), Choose(4), AbortHere()},
       Join({kStart,
             {"send_command 160 -> 0", Five("4"), Assign("primary_variable_code", 5), MappingWrite(5, 3, 1, 250)},
             kPrimaryData, {SlotAborted(1, kBothList), "user aborted"}, kReReadRun}),
       {"AM_re_read_mapping"}},
      {"Sensor1PrimarySendsNo160", Sensors(3, 5, 2, 2), {}, {Ack(), AbortHere()},
       Join({kStart, {Five("abort"), "user aborted"}, kReReadRun}), {"AM_re_read_mapping"}},
      // A refused write answered Yes asks the same pass again; only that pass.
      {"RefusedTertiaryRetried", kBoth, {{"51", Codes({0, 0, 2, 0})}},
       {Ack(), Choose(2), Choose(1), Choose(2), Choose(0), Choose(3), Choose(6), Ack()},
       Join({kDifferentialWritten, Slot(1, kBothList, "1", 3), {MappingWrite(0, 3, 1, 250)}, Slot(2, kBothList, "2", 0),
             {MappingWrite(0, 3, 0, 250, 2), "display_response_status 51 2 \"Invalid selection\"", Retry("0")},
             Slot(2, kBothList, "3", 4), {MappingWrite(0, 3, 4, 250)}, Slot(3, kBothList, "6", 250),
             {MappingWrite(0, 3, 4, 250)},
             kEnd})},
      // The primary variable's data are read only after the write the device took.
      {"RefusedPrimaryRetried", kBoth, {{"51", Codes({16, 0})}}, {Ack(), Choose(1), Choose(0), Choose(0), AbortHere()},
       Join({kStart,
             {Five("1"), Assign("primary_variable_code", 3), MappingWrite(3, 3, 1, 250, 16),
              "display_response_status 51 16 \"Access restricted\"", Retry("0"), Five("0"),
              Assign("primary_variable_code", 2), MappingWrite(2, 3, 1, 250)},
             kPrimaryData, {SlotAborted(1, kBothList), "user aborted"}, kReReadRun}),
       {"AM_re_read_mapping"}},
      // No: the abort method brings back the device's mapping, the unwritten secondary included.
      {"RefusedSecondaryAbandoned", kBoth,
       {{"51", Codes({0, 7})},
        {"50",
         {Code(0), Reply(0, {{"primary_variable_code", Byte(0)},
                             {"secondary_variable_code", Byte(3)},
                             {"tertiary_variable_code", Byte(1)},
                             {"quaternary_variable_code", Byte(250)}})}}},
       {Ack(), Choose(2), Choose(3), Choose(1)},
       Join({kDifferentialWritten, Slot(1, kBothList, "3", 4),
             {MappingWrite(0, 4, 1, 250, 7), "display_response_status 51 7 \"In write protect mode\"", Retry("1"),
              "process_abort", "method AM_re_read_mapping",
              "send_command 50 -> 0 [primary_variable_code=0, secondary_variable_code=3, tertiary_variable_code=1, "
              "quaternary_variable_code=250]",
              "send_command 15 -> 0", "send_command 14 -> 0"}}),
       {"AM_re_read_mapping"}},
      {"InAbortRefusedAndAbandonedGoesOn", kBoth, {{"51", Codes({5, 0})}},
       {Ack(), Choose(2), Choose(1), Choose(6), Choose(6), Choose(6), Ack()},
       Join({kStart,
             {Five("2"), Assign("primary_variable_code", 0), MappingWrite(0, 3, 1, 250, 5),
              "display_response_status 51 5 \"Too few data bytes received\"", Retry("1"), "process_abort"},
             kPrimaryData, Slot(1, kBothList, "6", 250), {MappingWrite(0, 250, 1, 250)}, Slot(2, kBothList, "6", 250),
             {MappingWrite(0, 250, 250, 250)}, Slot(3, kBothList, "6", 250), {MappingWrite(0, 250, 250, 250)}, kEnd}),
       {}, true},
      {"WriteProtectedRunsNoAbortMethod", {{"write_protect", Byte(1)}}, {},
       {Ack()},
       {kStart[0], kStart[1],
        Shown("Aborting - Write Protection is enabled, it must be disabled prior to this operation."),
        "process_abort"}},
      {"AbortAtTheClosingNoticeRunsNothing", kBoth, {}, {Ack(), Choose(2), Choose(6), Choose(6), Choose(6), AbortHere()},
       Join({kDifferentialWritten, Slot(1, kBothList, "6", 250), {MappingWrite(0, 250, 1, 250)},
             Slot(2, kBothList, "6", 250),
             {MappingWrite(0, 250, 250, 250)}, Slot(3, kBothList, "6", 250), {MappingWrite(0, 250, 250, 250)},
             AbortedAtLast(kEnd)})},
  };

  // An abort at any prompt while the passes run re-reads the device's mapping; nothing of the
  // aborted pass is written.
  const Lines secondWritten = Join({kDifferentialWritten, Slot(1, kBothList, "3", 4), {MappingWrite(0, 4, 1, 250)}});
  // These rows leave out the abort list, which the loop below fills in. The prompt at which the
  // user cancels decides how much has been written: at the fourth choice, for example, the third
  // is already with the device.
  const ScriptedCase aborts[] = {
      {"AbortAtTheWarning", kBoth, {}, {AbortHere()},
       Join({{kStart[0], kStart[1], kStart[2], AbortedAt(kStart[3]), "user aborted"}, kReReadRun})},
      {"AbortAtTheOneSensorChoice", Sensors(0, 250), {}, {Ack(), AbortHere()},
       Join({kStart, {OnlyOne("Sensor 1", "abort"), "user aborted"}, kReReadRun})},
      {"AbortAtTheHotBackupChoice", Sensors(3, 5, 4, 2), {}, {Ack(), AbortHere()},
       Join({kStart, {"send_command 160 -> 0", AverageOrFirstGood("abort"), "user aborted"}, kReReadRun})},
      {"AbortAtTheThirdChoice", kBoth, {}, {Ack(), Choose(2), Choose(3), AbortHere()},
       Join({secondWritten, {SlotAborted(2, kBothList), "user aborted"}, kReReadRun})},
      {"AbortAtTheFourthChoice", kBoth, {}, {Ack(), Choose(2), Choose(3), Choose(5), AbortHere()},
       Join({secondWritten, Slot(2, kBothList, "5", 1),
             {MappingWrite(0, 4, 1, 250), SlotAborted(3, kBothList), "user aborted"},
             kReReadRun})},
      {"AbortAtTheRetryQuestion", kBoth, {{"51", Codes({0, 0, 32})}}, {Ack(), Choose(2), Choose(3), Choose(0), AbortHere()},
       Join({secondWritten, Slot(2, kBothList, "0", 2),
             {MappingWrite(0, 4, 2, 250, 32), "display_response_status 51 32 \"Busy\"", Retry("abort"), "user aborted"},
             kReReadRun})},
  };
  // Each row is copied, because the array is const and the copy is completed before it is moved
  // into the list.
  for (auto c : aborts) {
    c.abortList = {"AM_re_read_mapping"};
    cases.push_back(std::move(c));
  }

  // Under hot backup the average for index 0, else the first good temperature.
  const std::pair<int, int> hotBackupChoices[] = {{0, 4}, {1, 5}, {2, 5}};
  // Index 2 is past the two options and still gives code 5, so the method has to test for 0 and
  // not for 1. The cancel at the next prompt ends the run once the primary has been written.
  for (const auto& [index, code] : hotBackupChoices) {
    cases.push_back({"HotBackupChoice" + std::to_string(index), Sensors(3, 5, 5, 1), {},
                     {Ack(), Choose(index), AbortHere()},
                     Join({kStart,
                           {"send_command 160 -> 0",
                            AverageOrFirstGood(std::to_string(index) + (index < 2 ? "" : " (not offered)")),
                            Assign("primary_variable_code", code), MappingWrite(code, 3, 1, 250)},
                           kPrimaryData, {SlotAborted(1, kBothList), "user aborted"}, kReReadRun}),
                     {"AM_re_read_mapping"}});
  }
  // Five choices and no default: an index outside them assigns nothing.
  for (const int index : {5, -1}) {
    cases.push_back({"PrimaryIndex" + std::string(index < 0 ? "Negative" : "Five"), kBoth, {}, {Ack(), Choose(index), Ack()},
                     Join({kStart,
                           {Five(std::to_string(index) + " (not offered)"),
                            Shown("Assertion in variable mapping method."), "process_abort"},
                           kReReadRun}),
                     {"AM_re_read_mapping"}});
  }
  // Every later pass maps its slot by the list of the sensors in use; past the last option or
  // below the first is Not Used.
  struct ListCase {
    // Becomes part of the test's name, so it has to consist of characters that googletest accepts
    // there.
    const char* name;
    int type1, type2;
    std::string list;
    // What each answer must become. The same index can mean different codes: 1 is code 3 when both
    // sensors are in use, but code 1 when only one is.
    std::vector<std::pair<int, int>> indexes;  // index, code
  };
  // Each list is tried with all its options, with one or more indexes past the end and with -1.
  // The order follows the list and not the codes: in the list for sensor 2, index 0 is code 3 and
  // index 1 is code 1.
  const ListCase lists[] = {
      {"Both", 3, 5, kBothList, {{0, 2}, {1, 3}, {2, 0}, {3, 4}, {4, 5}, {5, 1}, {6, 250}, {7, 250}, {-1, 250}}},
      {"Sensor1", 3, 250, kSensor1List, {{0, 2}, {1, 1}, {2, 250}, {3, 250}, {-1, 250}}},
      {"Sensor2", 250, 5, kSensor2List, {{0, 3}, {1, 1}, {2, 250}, {3, 250}, {-1, 250}}},
  };
  for (const auto& l : lists) {
    const bool both = l.type1 != 250 && l.type2 != 250;
    // With both sensors, answer 2 selects code 0. With one sensor the code is that sensor's own, 2
    // or 3, whatever is answered.
    const int primary = both ? 0 : (l.type1 != 250 ? 2 : 3);
    // The same answer, 2, is given to the primary question in all three lists. It is a real choice
    // among five, but outside a list of one, which is why the text for a single sensor says so.
    const Lines pass0 = both ? Lines{Five("2"), Assign("primary_variable_code", 0)}
                             : Join({{OnlyOne(l.type1 != 250 ? "Sensor 1" : "Sensor 2", "2 (not offered)")},
                                     OneSensor(primary)});
    // The codes of the second to fourth variables when the later passes begin. With both sensors
    // they are the host's 3, 1, 250; with one sensor they have just been reset to 250.
    const int before[] = {both ? 3 : 250, both ? 1 : 250, 250};
    for (const auto& [index, code] : l.indexes) {
      // The list for both sensors has seven options and the others three, so the last offered
      // index is 6 or 2.
      const auto shown = std::to_string(index) + (index >= 0 && index <= (both ? 6 : 2) ? "" : " (not offered)");
      Lines lines = Join({kStart, pass0, {MappingWrite(primary, before[0], before[1], before[2])}, kPrimaryData});
      for (int slot = 1; slot <= 3; ++slot) {
        // Starts again from the original codes for each slot and overwrites those already
        // answered. For both sensors and index 3, which is code 4, the three writes are 0, 4, 1,
        // 250, then 0, 4, 4, 250, then 0, 4, 4, 4.
        int codes[] = {before[0], before[1], before[2]};
        for (int s = 1; s <= slot; ++s) codes[s - 1] = code;
        lines = Join({lines, Slot(slot, l.list, shown, code), {MappingWrite(primary, codes[0], codes[1], codes[2])}});
      }
      // The minus sign is spelled out as Negative to keep the test's name valid. The chosen index
      // is answered three times, once for each slot, between the warning and the closing notice.
      cases.push_back({std::string("List") + l.name + "Index" + (index < 0 ? "Negative" : std::to_string(index)),
                       Sensors(l.type1, l.type2), {}, {Ack(), Choose(2), Choose(index), Choose(index), Choose(index), Ack()},
                       Join({lines, kEnd})});
    }
  }
  return cases;
}

INSTANTIATE_TEST_SUITE_P(VariableRemapping, Remapping, testing::ValuesIn(RemappingCases()), CaseName);

// ---- The abort method ----------------------------------------------------------------------

class ReReadMapping : public ScriptedMethodTest, public testing::WithParamInterface<ScriptedCase> {};
TEST_P(ReReadMapping, Run) { RunAndCompare("AM_re_read_mapping", GetParam()); }

// The method sends commands 50, 15 and 14 in that order and asks nothing, so no row has answers.
// An error reply to the first must not keep the other two from going out, since this method runs
// when something has already gone wrong.
std::vector<ScriptedCase> ReReadMappingCases() {
  return {
      {"ByItself", {}, {}, {}, kReReadRun},
      {"AnErrorReplyStopsNothing", {}, {{"50", {Code(6)}}}, {},
       {"method AM_re_read_mapping", "send_command 50 -> 6", "send_command 15 -> 0", "send_command 14 -> 0"}},
      // It shows no prompt: a cancel during its commands lets all three go out, and comes too late.
      {"ACancelComesTooLate", {}, {}, {},
       {"method AM_re_read_mapping", "send_command 50 -> 0", "send_command 15 -> 0", "send_command 14 -> 0",
        "user cancelled during send_command, too late: no prompt came before the end"},
       {}, false, platform::S_OK, {.cancelAt = {{"send_command", {1}}}}},
  };
}

INSTANTIATE_TEST_SUITE_P(VariableRemapping, ReReadMapping, testing::ValuesIn(ReReadMappingCases()), CaseName);

// ---- What both methods share ---------------------------------------------------------------

class RemappingMethods : public ScriptedMethodTest {};

TEST_F(RemappingMethods, AttributesHelpFirst) {
  ExpectAttributeCalls({
      {"METHOD_variable_remapping",
       {"SetHelp(\"|en|Variable re-mapping - Re-map the device variables into PV, SV, TV and QV. Generally sensor(s) "
        "should be configured before Variable Mapping.PV must be a properly configured choice.\")",
        "SetLabel(\"|en|Re-map Variables\")"}},
      {"AM_re_read_mapping", {"SetHelp(\"|en|Re-reads the variable mapping.\")", "SetLabel(\"|en|Re-read Var Map\")"}},
  });
}

// The single-code settings come between the two halves of the ignoring set-up; the abort method
// ignores everything, all response codes first, and hands nothing over.
TEST_F(RemappingMethods, LocalsAndResponseHandling) {
  // Holds one method with the answers for a complete run, the names and types of its locals, and
  // the response settings expected from it. Empty locals mean that nothing may be handed over.
  struct Row {
    const char* method;
    std::vector<Answer> answers;
    Lines locals;
    Lines actions;
  };
  const Row rows[] = {
      {"METHOD_variable_remapping",
       {Ack(), Choose(2), Choose(6), Choose(6), Choose(6), Ack()},
       {"v_id:ARRAY I4", "usrInput:I4", "snsr_1_used:I4", "snsr_2_used:I4", "hot_backup_used:I4", "i:I4",
        "status:DISPATCH"},
       Join({kStatusFirstSettings, {"SetResponseCodeAction(5, ABORT)", "SetResponseCodeAction(9, ABORT)"},
             kAgainSettings})},
      {"AM_re_read_mapping",
       {},
       {},
       kCodesFirstSettings},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.method);
    // The first run changes the mapping, so the values are set again for each row.
    SetValues(kBoth);
    const auto out = Run(row.method, row.answers);
    ASSERT_EQ(out.status, platform::S_OK);
    EXPECT_EQ(left, 0U);
    // The loop below passes without comparing anything when there are no hand-overs. This check
    // makes such a run fail for a method that should have locals, and catches hand-overs from one
    // that should have none.
    EXPECT_EQ(out.locals.empty(), row.locals.empty());
    for (const auto& handOver : out.locals) {
      Lines seen;
      for (const auto& local : handOver) seen.push_back(local.name + ":" + local.type);
      // The full list is expected at each prompt, in the same order, including locals not yet used
      // by then.
      EXPECT_EQ(seen, row.locals);
    }
    EXPECT_EQ(ResponseSettings(), row.actions);
  }
}

// The retry question keeps its answer nowhere: the host sees the pass and the choice unchanged.
TEST_F(RemappingMethods, RetryHandsOverThePassAndTheChoice) {
  SetValues(kBoth);
  // The codes answer the writes in order: primary and second accepted, third refused with 2, third
  // accepted on the repeat.
  device.Script("51", Codes({0, 0, 2, 0}));
  const auto out = Run("METHOD_variable_remapping",
                       {Ack(), Choose(2), Choose(1), Choose(4), Choose(0), Choose(3), Choose(6), Ack()});
  ASSERT_EQ(out.status, platform::S_OK);
  // Hand-overs: warning, primary, pause, second, third, retry, third again, fourth, closing notice.
  ASSERT_EQ(out.locals.size(), 9U);
  // Gives name and value of the locals at hand-over n. The status is left out of the comparison.
  const auto values = [&](std::size_t n) {
    Lines seen;
    for (const auto& local : out.locals[n]) {
      if (local.name != "status") seen.push_back(local.name + "=" + local.value);
    }
    return seen;
  };
  // At the retry question i is 2, the pass of the third variable, and usrInput is the 4 chosen
  // there. Choosing 4 matters: the retry is answered with 0, so an answer stored in usrInput would
  // be visible at the next hand-over.
  EXPECT_EQ(values(5), (Lines{"v_id=0,0,0,0", "usrInput=4", "snsr_1_used=1", "snsr_2_used=1", "hot_backup_used=0",
                              "i=2"}));
  EXPECT_EQ(values(6), values(5));
  // At the closing notice i has run past the last pass, 3, and usrInput keeps the 6 given for the
  // fourth variable.
  EXPECT_EQ(values(8), (Lines{"v_id=0,0,0,0", "usrInput=6", "snsr_1_used=1", "snsr_2_used=1", "hot_backup_used=0",
                              "i=4"}));
}

TEST_F(RemappingMethods, FailingAnyCallOfARunEndsItWithThatStatus) {
  // In these rows the first field is the method to run, not a title. The first run takes the hot
  // backup path with command 160 and has its second write refused and repeated, so the calls made
  // for the retry question are among those that fail in turn. Its third 0 answers that question;
  // the 1 after it is the new choice.
  const ScriptedCase runs[] = {
      {"METHOD_variable_remapping", Sensors(3, 5, 5, 2), {{"51", Codes({0, 2, 0})}},
       {Ack(), Choose(1), Choose(0), Choose(0), Choose(1), Choose(2), Choose(6), Ack()}},
      {"AM_re_read_mapping", {}, {}, {}},
  };
  for (const auto& run : runs) FailEachCall(run.name, run);
}

}  // namespace variable_remapping_test
