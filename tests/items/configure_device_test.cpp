// The guided device configuration method, run against a scripted user and device and judged by
// what the host saw: the main menu, the tagging, the variable mapping and the analog output.
#include <gtest/gtest.h>

#include <limits>
#include <string>
#include <tuple>
#include <vector>

#include "tests/support/method_lines.h"
#include "tests/support/scripted_runs.h"

namespace configure_device_test {

using namespace testing_support;
using host::ItemKind;
using platform::Variant;

constexpr const char* kMethod = "method_configure_device";

// Sensor types and the mapping the host holds (secondary sensor 2, tertiary terminal,
// quaternary not used), the primary variable's units and damping and the range values, the units
// and damping of the differential temperature that a mapping may make primary (as command 15 read
// them for it); tag, descriptor and date as command 13 read them (the date's three bytes: day 15,
// month 12, year 1900 + 124), and command 33's four codes as it read them last: the mapped ones.
Values Device(int type1, int type2, int primary = 2, int suspend = 0) {
  return setups::ConfigureDeviceValues(type1, type2, primary, suspend);
}
const Values kBoth = Device(3, 5);

// ---- Frame ---------------------------------------------------------------------------------

std::string Menu(const std::string& r) {
  return Select("Select an option for configuration to set up your device:",
                "Tagging|Variable Mapping|Analog Output|Exit", r);
}
const Lines kStart = {"method method_configure_device", "send_command 15 -> 0"};
const Lines kExit = {Menu("3"), "process_abort"};

// ---- Tagging -------------------------------------------------------------------------------

std::string TagEntry(const std::string& value) {
  return Entry("Note - Device Tag is limited to 8 characters.\\r\\nPlease enter an identification Tag for this device:",
               "tag", value);
}
std::string SendTag(const std::string& tag, int code) {
  return "send 18 [tag=\"" + tag + "\", descriptor=\"TEMP XMTR\", date=986236] -> " + std::to_string(code);
}
const std::string kTagSaved = "DELAY 3 \"Device Identification Tag has been saved.\"";

// ---- Variable mapping ----------------------------------------------------------------------

const Lines kMappingStart = {Menu("1"),
                             kOutputWarning,
                             "send_command_trans 140.0 [0] -> 0",
                             "send_command_trans 140.1 [1] -> 0",
                             "add_abort_method AM_re_read_mapping",
                             "send_command 50 -> 0"};
const std::string kComplete =
    Shown("Variable mapping complete.\\r\\n\\r\\nWarning - Return control loop to automatic control.");
const Lines kMappingEnd = {"remove_abort_method AM_re_read_mapping", kComplete, kComplete};
// Both sensors, differential temperature as primary, then sensor 2, sensor 1 and terminal.
const Lines kFullMapping =
    Join({kMappingStart,
          {Five("2"), Assign("primary_variable_code", 0), MappingWrite(0, 3, 1, 250)},
          kPrimaryData,
          Slot(1, kBothList, "1", 3),
          {MappingWrite(0, 3, 1, 250)},
          Slot(2, kBothList, "0", 2),
          {MappingWrite(0, 3, 2, 250)},
          Slot(3, kBothList, "5", 1),
          {MappingWrite(0, 3, 2, 1)},
          kMappingEnd});
const std::vector<Answer> kFullMappingAnswers = {Choose(1), Ack(),     Choose(2), Choose(1),
                                                 Choose(0), Choose(5), Ack(),     Ack()};

// ---- Analog output -------------------------------------------------------------------------

const std::string kUnitsPrompt = "Please choose engineering units for the Primary Variable:";
const std::string kDampingPrompt =
    "Note - Allowable damping values are 0 seconds, 0.5 to 32 seconds for a single sensor configuration, and 1 to 32 "
    "seconds for a dual sensor input configuration.A damping value of 0 will turn off PV damping.\\r\\n\\r\\n"
    "Enter Primary Variable Damping value:";
const std::string kInvalidDamping =
    "DELAY 3 \"Invalid Sensor Damping value!\\r\\nThe valid Sensor Damping range is 0.5 to 32 seconds or 0 to "
    "disable damping.\"";

std::string Lower(const std::string& v) { return Entry("Enter Lower Range Value:", "lowerRange_value", v); }
std::string Upper(const std::string& v) { return Entry("Enter Upper Range Value:", "upperRange_value", v); }
std::string Damping(const std::string& v) { return Entry(kDampingPrompt, "sensor1_damping_value", v); }

// Up to the damping entry: the warning, the units kept, the range values -50 and 150.
const Lines kOutputEntry = {Menu("2"), kOutputWarning, Entry(kUnitsPrompt, "sensor1_digital_units", "32 kept"),
                            Lower("-50"), Upper("150")};
const std::vector<Answer> kOutputEntryAnswers = {Choose(2), Ack(), Ack(), Enter("-50"), Enter("150")};

std::string Send44(int code) { return "send 44 [sensor1_digital_units=32] -> " + std::to_string(code); }
std::string Send34(const std::string& damping, int code) {
  return "send 34 [sensor1_damping_value=" + damping + "] -> " + std::to_string(code);
}
std::string Send35(const std::string& lower, const std::string& upper, int code) {
  return "send 35 [sensor1_digital_units=32, upperRange_value=" + upper + ", lowerRange_value=" + lower + "] -> " +
         std::to_string(code);
}
std::string Send33(int code) {
  return "send 33 [device_variable_code_1=2, device_variable_code_2=3, device_variable_code_3=1, "
         "device_variable_code_4=250] -> " +
         std::to_string(code);
}
std::string Summary(const std::string& upper, const std::string& lower, const std::string& damping) {
  return Shown("Analog Output Configuration Details:\\r\\nEngineering Units set to degC.\\r\\nUpper Range Value set to " +
               upper + ".\\r\\nLower Range Value set to " + lower + ".\\r\\nPrimary Variable Damping set to " +
               damping + ".");
}
const std::string kOutputComplete =
    Shown("Analog Output configuration is complete.\\r\\n\\r\\nWarning - Return control loop to automatic control.");

// The run ends at the pause after the first command of the writing, once the damping was taken.
const refhost::RunSettings kCancelAtFirstSend{.cancelAt = {{"send", {1}}}};
const Lines kCancelTakenAtThePause = {AbortedAt(kPause), "user aborted at DELAY, cancelled during send"};

class ConfigureDevice : public ScriptedMethodTest, public testing::WithParamInterface<ScriptedCase> {};
TEST_P(ConfigureDevice, Run) { RunAndCompare(kMethod, GetParam()); }

std::vector<ScriptedCase> FrameAndTaggingCases() {
  return {
      // Command 15 comes first also when the device turns out to be write-protected.
      {"WriteProtectedShowsNoMenu", {{"write_protect", Byte(1)}}, {}, {Ack()},
       Join({kStart, {kWriteProtectedNotice, "process_abort"}})},
      {"WriteProtectOtherThanOneShowsTheMenu", {{"write_protect", Byte(250)}}, {}, {Choose(3)}, Join({kStart, kExit})},
      {"ExitAtOnce", {}, {}, {Choose(3)}, Join({kStart, kExit})},
      // Outside the menu nothing happens, and the menu comes back.
      {"MenuIndexOutsideShowsTheMenuAgain", {}, {}, {Choose(4), Choose(-1), Choose(3)},
       Join({kStart, {Menu("4 (not offered)"), Menu("-1 (not offered)")}, kExit})},
      {"AbortAtTheMenu", {}, {}, {AbortHere()}, Join({kStart, {Menu("abort"), "user aborted"}})},
      // As an abort method neither the guard nor Exit ends the run: the menu keeps coming back.
      {"InAbortTheMenuHasNoEnd", {{"write_protect", Byte(1)}}, {}, {Ack(), Choose(3), Choose(3)},
       Join({kStart, {kWriteProtectedNotice, "process_abort"}, kExit, kExit, {Menu("no answer")}}), {}, true,
       platform::E_ABORT},

      {"TaggingSaved", kBoth, {}, {Choose(0), Enter("TT-101"), Choose(3)},
       Join({kStart, {Menu("0"), TagEntry("\"TT-101\""), SendTag("TT-101", 0), kTagSaved}, kExit})},
      {"TaggingUnchangedIsStillWritten", kBoth, {}, {Choose(0), Ack(), Choose(0), Ack(), Choose(3)},
       Join({kStart,
             {Menu("0"), TagEntry("\"TT-1\" kept"), SendTag("TT-1", 0), kTagSaved, Menu("0"), TagEntry("\"TT-1\" kept"),
              SendTag("TT-1", 0), kTagSaved},
             kExit})},
      {"TaggingRefusedAborts", kBoth, {{"18", Codes({7})}}, {Choose(0), Enter("TT-2")},
       Join({kStart,
             {Menu("0"), TagEntry("\"TT-2\""), SendTag("TT-2", 7), "display_response_status 18 7 \"In write protect mode\"",
              "process_abort"}})},
      {"InAbortTaggingRefusedStillConfirms", kBoth, {{"18", Codes({32})}}, {Choose(0), Ack(), Choose(3), Choose(3)},
       Join({kStart,
             {Menu("0"), TagEntry("\"TT-1\" kept"), SendTag("TT-1", 32), "display_response_status 18 32 \"Busy\"",
              "process_abort", kTagSaved},
             kExit, {Menu("3"), "process_abort", Menu("no answer")}}),
       {}, true, platform::E_ABORT},
      {"AbortAtTheTagSendsNothing", kBoth, {}, {Choose(0), AbortHere()},
       Join({kStart, {Menu("0"), "GET_DEV_VAR_VALUE \"Note - Device Tag is limited to 8 characters.\\r\\nPlease enter "
                                 "an identification Tag for this device:\" tag -> abort",
                      "user aborted"}})},
      // The notice after the write takes a cancel during it.
      {"AbortDuringTheTagWrite", kBoth, {}, {Choose(0), Ack()},
       Join({kStart,
             {Menu("0"), TagEntry("\"TT-1\" kept"), SendTag("TT-1", 0), AbortedAt(kTagSaved),
              "user aborted at DELAY, cancelled during send"}}),
       {}, false, platform::S_OK, kCancelAtFirstSend},
      {"AbortDuringTheConfirmation", kBoth, {}, {Choose(0), Ack()},
       Join({kStart, {Menu("0"), TagEntry("\"TT-1\" kept"), SendTag("TT-1", 0), kTagSaved, "user aborted at DELAY"}}),
       {}, false, platform::S_OK, {.cancelAt = {{"DELAY", {1}}}}},
  };
}
INSTANTIATE_TEST_SUITE_P(FrameAndTagging, ConfigureDevice, testing::ValuesIn(FrameAndTaggingCases()), CaseName);

std::vector<ScriptedCase> MappingCases() {
  std::vector<ScriptedCase> cases = {
      // Four writes, the pause and the primary variable's data after the first only, the
      // completion twice; Exit then runs no abort method.
      {"AllAccepted", kBoth, {}, Concat<Answer>({kFullMappingAnswers, {Choose(3)}}),
       Join({kStart, kFullMapping, kExit})},
      // One sensor: it is the primary variable, and the other passes map the rest.
      {"Sensor1Only", Device(3, 250), {}, {Choose(1), Ack(), Choose(0), Choose(1), Choose(2), Choose(0), Ack(), Ack(), Choose(3)},
       Join({kStart, kMappingStart,
             {Select("Select Primary Variable:", "Sensor 1", "0"), Assign("primary_variable_code", 2),
              MappingWrite(2, 3, 1, 250)},
             kPrimaryData, Slot(1, kSensor1List, "1", 1), {MappingWrite(2, 1, 1, 250)}, Slot(2, kSensor1List, "2", 250),
             {MappingWrite(2, 1, 250, 250)}, Slot(3, kSensor1List, "0", 2), {MappingWrite(2, 1, 250, 2)}, kMappingEnd,
             kExit})},
      {"Sensor2OnlyAnyAnswer", Device(250, 5), {}, {Choose(1), Ack(), Choose(3), AbortHere()},
       Join({kStart, kMappingStart,
             {Select("Select Primary Variable:", "Sensor 2", "3 (not offered)"), Assign("primary_variable_code", 3),
              MappingWrite(3, 3, 1, 250)},
             kPrimaryData, {Select(kSlotPrompts[0], kSensor2List, "abort"), "user aborted"}, kReReadRun}),
       {"AM_re_read_mapping"}},
      {"NoSensorIsAnAssertion", Device(250, 250), {}, {Choose(1), Ack(), Ack()},
       Join({kStart, kMappingStart, {Shown("Assertion - Both sensors not used."), "abort"}, kReReadRun}),
       {"AM_re_read_mapping"}},
      // Hot backup: the primary variable 5 and the alarms suspended offer two choices.
      {"HotBackupOffersTwo", Device(3, 5, 5, 1), {}, {Choose(1), Ack(), Choose(1), AbortHere()},
       Join({kStart, kMappingStart,
             {"send_command 160 -> 0",
              Select("Hot Backup is enabled.\\r\\nSelect Primary Variable:", "Average Temperature|First Good Temperature",
                     "1"),
              Assign("primary_variable_code", 5), MappingWrite(5, 3, 1, 250)},
             kPrimaryData, {Select(kSlotPrompts[0], kBothList, "abort"), "user aborted"}, kReReadRun}),
       {"AM_re_read_mapping"}},
      {"AverageWithoutSuspensionOffersFive", Device(3, 5, 4, 0), {}, {Choose(1), Ack(), AbortHere()},
       Join({kStart, kMappingStart, {"send_command 160 -> 0", Five("abort"), "user aborted"}, kReReadRun}),
       {"AM_re_read_mapping"}},
      {"PrimaryIndexOutsideIsAnAssertion", kBoth, {}, {Choose(1), Ack(), Choose(5), Ack()},
       Join({kStart, kMappingStart,
             {Five("5 (not offered)"), Shown("Assertion in variable mapping method."), "process_abort"}, kReReadRun}),
       {"AM_re_read_mapping"}},
      // A refused write answered Yes offers the same pass again, without the primary data.
      {"RefusedSecondaryRetried", kBoth, {{"51", Codes({0, 6, 0})}},
       {Choose(1), Ack(), Choose(2), Choose(3), Choose(0), Choose(1), Choose(0), Choose(5), Ack(), Ack(), Choose(3)},
       Join({kStart, kMappingStart, {Five("2"), Assign("primary_variable_code", 0), MappingWrite(0, 3, 1, 250)},
             kPrimaryData,
             Slot(1, kBothList, "3", 4),
             {MappingWrite(0, 4, 1, 250, 6), "display_response_status 51 6 \"Field device specific error\"",
              Retry("0")},
             Slot(1, kBothList, "1", 3), {MappingWrite(0, 3, 1, 250)}, Slot(2, kBothList, "0", 2),
             {MappingWrite(0, 3, 2, 250)},
             Slot(3, kBothList, "5", 1), {MappingWrite(0, 3, 2, 1)}, kMappingEnd, kExit})},
      {"RefusedPrimaryRereadsOnlyAfterTheAcceptedWrite", kBoth, {{"51", Codes({16, 0})}},
       {Choose(1), Ack(), Choose(1), Choose(0), Choose(0), AbortHere()},
       Join({kStart, kMappingStart,
             {Five("1"), Assign("primary_variable_code", 3), MappingWrite(3, 3, 1, 250, 16),
              "display_response_status 51 16 \"Access restricted\"", Retry("0"), Five("0"),
              Assign("primary_variable_code", 2), MappingWrite(2, 3, 1, 250)},
             kPrimaryData, {Select(kSlotPrompts[0], kBothList, "abort"), "user aborted"}, kReReadRun}),
       {"AM_re_read_mapping"}},
      {"RefusedAndAbandonedRereadsTheMapping", kBoth, {{"51", Codes({7})}}, {Choose(1), Ack(), Choose(2), Choose(1)},
       Join({kStart, kMappingStart,
             {Five("2"), Assign("primary_variable_code", 0), MappingWrite(0, 3, 1, 250, 7),
              "display_response_status 51 7 \"In write protect mode\"", Retry("1"), "process_abort"},
             kReReadRun}),
       {"AM_re_read_mapping"}},
      // The re-read is off the list once the passes are done.
      {"AbortAtTheCompletionRunsNothing", kBoth, {}, Concat<Answer>({{kFullMappingAnswers.begin(), kFullMappingAnswers.end() - 1}, {AbortHere()}}),
       Join({kStart, {kFullMapping.begin(), kFullMapping.end() - 1}, {AbortedAt(kComplete), "user aborted"}})},
      // A second mapping warns, reads and adds the re-read again.
      {"MappingTwice", kBoth, {},
       Concat<Answer>({kFullMappingAnswers, {Choose(1), Ack(), AbortHere()}}),
       Join({kStart, kFullMapping, kMappingStart, {Five("abort"), "user aborted"}, kReReadRun}),
       {"AM_re_read_mapping"}},
  };
  return cases;
}
INSTANTIATE_TEST_SUITE_P(Mapping, ConfigureDevice, testing::ValuesIn(MappingCases()), CaseName);

std::vector<ScriptedCase> AnalogOutputCases() {
  std::vector<ScriptedCase> cases = {
      {"AllAccepted", kBoth, {}, Concat<Answer>({kOutputEntryAnswers, {Enter("2"), Ack(), Ack(), Choose(3)}}),
       Join({kStart, kOutputEntry,
             {Damping("2"), Send44(0), kPause, Send34("2", 0), kPause, Send35("-50", "150", 0), kPause, Send33(0), kPause,
              Summary("150.000", "-50.000", "2.0"), kOutputComplete},
             kExit})},
      // Range values refused: the code's text, both values again, and only command 35 again.
      {"RangeRefusedThenTaken", kBoth, {{"35", Codes({12, 0})}},
       Concat<Answer>({kOutputEntryAnswers, {Ack(), Enter("-40"), Enter("140"), Ack(), Ack(), Choose(3)}}),
       Join({kStart, kOutputEntry,
             {Damping("1 kept"), Send44(0), kPause, Send34("1", 0), kPause, Send35("-50", "150", 12), kPause,
              "display_response_status 35 12 \"Upper range value too low\"", Lower("-40"), Upper("140"),
              Send35("-40", "140", 0), kPause, Send33(0), kPause, Summary("140.000", "-40.000", "1.0"),
              kOutputComplete},
             kExit})},
      {"RangeRefusedUntilAbortedAtAnEntry", kBoth, {{"35", Codes({9, 13})}},
       Concat<Answer>({kOutputEntryAnswers, {Ack(), Ack(), Ack(), AbortHere()}}),
       Join({kStart, kOutputEntry,
             {Damping("1 kept"), Send44(0), kPause, Send34("1", 0), kPause, Send35("-50", "150", 9), kPause,
              "display_response_status 35 9 \"Lower range value too high\"", Lower("-50 kept"), Upper("150 kept"),
              Send35("-50", "150", 13), kPause,
              "display_response_status 35 13 \"Lower range value and upper range value out of limits\"",
              "GET_DEV_VAR_VALUE \"Enter Lower Range Value:\" lowerRange_value -> abort", "user aborted"}})},
      {"SpanTooSmallAborts", kBoth, {{"35", Codes({14})}}, Concat<Answer>({kOutputEntryAnswers, {Ack()}}),
       Join({kStart, kOutputEntry,
             {Damping("1 kept"), Send44(0), kPause, Send34("1", 0), kPause, Send35("-50", "150", 14), kPause,
              "display_response_status 35 14 \"Span too small\"", "process_abort"}})},
      {"UnitsRefusedSendsNothingMore", kBoth, {{"44", Codes({2})}}, Concat<Answer>({kOutputEntryAnswers, {Ack()}}),
       Join({kStart, kOutputEntry,
             {Damping("1 kept"), Send44(2), kPause, "display_response_status 44 2 \"Invalid selection\"",
              "process_abort"}})},
      {"ReadBackRefusedShowsNoSummary", kBoth, {{"33", Codes({6})}}, Concat<Answer>({kOutputEntryAnswers, {Ack()}}),
       Join({kStart, kOutputEntry,
             {Damping("1 kept"), Send44(0), kPause, Send34("1", 0), kPause, Send35("-50", "150", 0), kPause, Send33(6),
              kPause, "display_response_status 33 6 \"Field device specific error\"", "process_abort"}})},
      // When the abort does not end the run, the next command follows; a refused range leaves the loop.
      {"InAbortRefusalsGoOn", kBoth, {{"44", Codes({2})}, {"35", Codes({14})}},
       Concat<Answer>({kOutputEntryAnswers, {Ack(), Ack(), Ack(), Choose(3), Choose(3)}}),
       Join({kStart, kOutputEntry,
             {Damping("1 kept"), Send44(2), kPause, "display_response_status 44 2 \"Invalid selection\"",
              "process_abort", Send34("1", 0), kPause, Send35("-50", "150", 14), kPause,
              "display_response_status 35 14 \"Span too small\"", "process_abort", Send33(0), kPause,
              Summary("150.000", "-50.000", "1.0"), kOutputComplete},
             kExit, {Menu("3"), "process_abort", Menu("no answer")}}),
       {}, true, platform::E_ABORT},
      {"AbortAtTheWarningEditsNothing", kBoth, {}, {Choose(2), AbortHere()},
       Join({kStart, {Menu("2"), AbortedAt(kOutputWarning), "user aborted"}})},
      {"AbortAtTheSummary", kBoth, {}, Concat<Answer>({kOutputEntryAnswers, {Ack(), AbortHere()}}),
       Join({kStart, kOutputEntry,
             {Damping("1 kept"), Send44(0), kPause, Send34("1", 0), kPause, Send35("-50", "150", 0), kPause, Send33(0),
              kPause, AbortedAt(Summary("150.000", "-50.000", "1.0")), "user aborted"}})},
  };

  // Valid is 0, or 0.5 to 32 (also with two sensors); anything else, no number included, shows
  // the notice and asks again.
  for (const char* taken : {"0", "0.5", "32", "0.7"}) {
    cases.push_back({std::string("DampingTaken") + (taken[1] == '.' ? std::string(taken).replace(1, 1, "_") : taken),
                     kBoth, {}, Concat<Answer>({kOutputEntryAnswers, {Enter(taken)}}),
                     Join({kStart, kOutputEntry, {Damping(taken), Send44(0)}, kCancelTakenAtThePause}), {}, false,
                     platform::S_OK, kCancelAtFirstSend});
  }
  const std::pair<const char*, const char*> refused[] = {{"Quarter", "0.25"}, {"AboveRange", "32.5"}, {"Negative", "-1"}};
  for (const auto& [name, value] : refused) {
    cases.push_back({std::string("DampingRefused") + name, kBoth, {},
                     Concat<Answer>({kOutputEntryAnswers, {Enter(value), Enter("1")}}),
                     Join({kStart, kOutputEntry,
                           {Damping(value), kInvalidDamping, Damping("1"), Send44(0)}, kCancelTakenAtThePause}),
                     {}, false, platform::S_OK, kCancelAtFirstSend});
  }
  // No number, held and kept (a person enters only finite numbers): refused the same way.
  const std::tuple<const char*, float, const char*> refusedHeld[] = {
      {"NotANumber", std::numeric_limits<float>::quiet_NaN(), "nan"},
      {"Infinite", std::numeric_limits<float>::infinity(), "inf"}};
  for (const auto& [name, held, shown] : refusedHeld) {
    cases.push_back({std::string("DampingRefused") + name, With(kBoth, {{"sensor1_damping_value", Single(held)}}), {},
                     Concat<Answer>({kOutputEntryAnswers, {Ack(), Enter("1")}}),
                     Join({kStart, kOutputEntry,
                           {Damping(std::string(shown) + " kept"), kInvalidDamping, Damping("1"), Send44(0)},
                           kCancelTakenAtThePause}),
                     {}, false, platform::S_OK, kCancelAtFirstSend});
  }
  return cases;
}
INSTANTIATE_TEST_SUITE_P(AnalogOutput, ConfigureDevice, testing::ValuesIn(AnalogOutputCases()), CaseName);

// ---- Attributes, locals and references -------------------------------------------------------

class ConfigureDeviceMethod : public ScriptedMethodTest {};

TEST_F(ConfigureDeviceMethod, AttributesHelpUntaggedBeforeLabel) {
  ExpectAttributeCalls({{kMethod, {"SetHelp(\"Configure Device\")", "SetLabel(\"|en|Configure Device\")"}}});
}

// The six response settings come before the first command.
TEST_F(ConfigureDeviceMethod, IgnoresEveryResponseBeforeTheFirstCommand) {
  ASSERT_EQ(Run(kMethod, {Choose(3)}).status, platform::S_OK);
  EXPECT_EQ(ResponseSettings(), kStatusFirstTwiceSettings);
}

// Every prompt hands over the eleven locals; the menu's choice, the loop control and the mapping
// pass show as the run sets them, and the summary's ids are those of the four variables shown.
TEST_F(ConfigureDeviceMethod, EveryPromptHandsOverTheElevenLocals) {
  SetValues(kBoth);
  const auto answers = Concat<Answer>({{Choose(0), Ack()}, kFullMappingAnswers, kOutputEntryAnswers,
                                       {Ack(), Ack(), Ack(), Choose(3)}});
  const auto out = Run(kMethod, answers);
  ASSERT_EQ(out.status, platform::S_OK);
  EXPECT_EQ(left, 0U);
  const auto id = [&](const char* name) { return std::to_string(*host->VariableId(name)); };
  Lines expected = {"status:DISPATCH",    "xmtr_status:DISPATCH", "sensor_choice:I4", "loop_choice:I4",
                    "var_id:ARRAY I4",    "v_id:ARRAY I4",        "usrInput:I4",      "snsr_1_used:I4",
                    "snsr_2_used:I4",     "hot_backup_used:I4",   "i:I4"};
  const auto values = [&](std::size_t n) {
    Lines seen;
    for (const auto& local : out.locals.at(n)) {
      if (local.type != "DISPATCH") seen.push_back(local.name + "=" + local.value);
    }
    return seen;
  };
  ExpectHandOvers(out, expected);
  // Hand-overs: menu, tag, confirmation, menu, warning, primary, pause, three passes, two
  // completions, menu, warning, units, lower, upper, damping, four pauses, summary, closing, menu.
  ASSERT_EQ(out.locals.size(), 25U);
  EXPECT_EQ(values(1), (Lines{"sensor_choice=0", "loop_choice=1", "var_id=0,0,0,0,0,0,0,0", "v_id=0,0,0,0",
                              "usrInput=0", "snsr_1_used=0", "snsr_2_used=0", "hot_backup_used=0", "i=0"}));
  EXPECT_EQ(values(9), (Lines{"sensor_choice=1", "loop_choice=0", "var_id=0,0,0,0,0,0,0,0", "v_id=0,0,0,0",
                              "usrInput=0", "snsr_1_used=1", "snsr_2_used=1", "hot_backup_used=0", "i=3"}));
  EXPECT_EQ(values(11), (Lines{"sensor_choice=1", "loop_choice=0", "var_id=0,0,0,0,0,0,0,0", "v_id=0,0,0,0",
                               "usrInput=5", "snsr_1_used=1", "snsr_2_used=1", "hot_backup_used=0", "i=4"}));
  // The summary's fields show the four variables through these ids (AnalogOutput runs); here
  // the ids sit at 4 to 7 and the range values' are theirs.
  const auto summary = values(22);
  EXPECT_EQ(summary[0], "sensor_choice=2");
  EXPECT_EQ(summary[1], "loop_choice=0");
  EXPECT_EQ(summary[2].rfind("var_id=0,0,0,0,", 0), 0U) << summary[2];
  EXPECT_NE(summary[2].find("," + id("upperRange_value") + "," + id("lowerRange_value") + ","), std::string::npos)
      << summary[2];
  EXPECT_EQ(Lines(summary.begin() + 3, summary.end()),
            (Lines{"v_id=0,0,0,0", "usrInput=5", "snsr_1_used=1", "snsr_2_used=1", "hot_backup_used=0", "i=4"}));
  EXPECT_EQ(MethodReferenceMessages(), Lines{});
}

// A reference the host cannot follow writes at most one message at its own place and passes
// "!Nothing!" on; the reference host names no variable so, and the entry fails the run.
TEST_F(ConfigureDeviceMethod, UnresolvedPrimaryVariableMembersAreReportedWhereTheyStand) {
  const std::string at = "7C3D0801/7C3D0801methods.dd:";
  struct Case {
    const char* what;
    std::function<void()> fix;
    Lines messages;
    std::string failedEntry;
  };
  const Case cases[] = {
      {"no item array", [&] { ASSERT_TRUE(host->ResolveToNothing("deviceVariables")); }, {}, kUnitsPrompt},
      {"no element 2", [&] { ASSERT_TRUE(host->FixArrayElements("deviceVariables", {})); }, {}, kUnitsPrompt},
      {"element 2 a variable",
       [&] { ASSERT_TRUE(host->FixArrayElements("deviceVariables", {{2, "sensor1_damping_value", ItemKind::VARIABLE}})); },
       {at + "3221,124: reference must evaluate to collections"}, kUnitsPrompt},
      {"no units", [&] { ASSERT_TRUE(host->FixCollection("sensor1_measurement", {})); },
       {at + "3221,160: reference evaluates to Nothing"}, kUnitsPrompt},
      {"units a collection",
       [&] {
         ASSERT_TRUE(host->FixCollection("sensor1_measurement",
                                         {{"DIGITAL_UNITS", "sensor2_measurement", ItemKind::COLLECTION}}));
       },
       {at + "3221,160: reference must evaluate to Variable"}, kUnitsPrompt},
      {"no damping",
       [&] {
         ASSERT_TRUE(host->FixCollection("sensor1_measurement",
                                         {{"DIGITAL_UNITS", "sensor1_digital_units", ItemKind::VARIABLE}}));
       },
       {at + "3226,357: reference evaluates to Nothing"}, kDampingPrompt},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    Restart();
    SetValues(kBoth);
    c.fix();
    const auto out = Run(kMethod, {Choose(2), Ack(), Ack(), Ack(), Ack()});
    EXPECT_EQ(out.status, platform::E_INVALIDARG);
    ASSERT_FALSE(out.transcript.empty());
    EXPECT_EQ(out.transcript.back(), "no variable !Nothing!");
    EXPECT_EQ(MethodReferenceMessages(), c.messages);
  }
}

TEST_F(ConfigureDeviceMethod, FailingAnyCallOfARunEndsItWithThatStatus) {
  // Every branch once: tagging, a mapping with a refused write retried, the analog output with a
  // damping the method refuses (its type takes it) and refused range values, then Exit.
  const ScriptedCase run{
      kMethod, kBoth, {{"51", Codes({0, 2, 0})}, {"35", Codes({11, 0})}},
      Concat<Answer>({{Choose(0), Ack()},
                      {Choose(1), Ack(), Choose(2), Choose(1), Choose(0), Choose(1), Choose(0), Choose(5), Ack(), Ack()},
                      kOutputEntryAnswers,
                      {Enter("0.25"), Enter("3"), Ack(), Ack(), Ack(), Ack()},
                      {Choose(3)}})};
  FailEachCall(kMethod, run);
}

}  // namespace configure_device_test
