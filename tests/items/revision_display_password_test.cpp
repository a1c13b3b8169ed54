// The HART revision change, the device-description revision notice, the local display's
// configuration and its password: their attributes, and their bodies run against a scripted user
// and a scripted device, judged by what the host saw (prompts, commands with their values,
// response displays, abort-list changes, abort methods run) and how the run ended.
#include <gtest/gtest.h>

#include <algorithm>
#include <initializer_list>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "tests/support/method_fixture.h"
#include "tests/support/method_lines.h"

namespace revision_display_password_test {

using namespace testing_support;
using platform::Variant;

Variant Text(const char* value) { return Variant::Str(platform::Bstr(value)); }

// One scripted run of a method and what the host must have seen.
struct RunCase {
  // The case tables fill these fields by position, so a new field belongs at the end and needs a
  // default; one put in the middle would shift the values of the existing cases into the wrong
  // members.
  std::string name;
  // Laid over the values the fixture stores. A case that gives only universal_revision = 7 still
  // finds "LOOP 7 TEMPERATURE" as its message, and an empty list runs at revision 5.
  Values values;  // the host's values before the run
  // The command number as text, with the replies scripted for it. A command left out is expected
  // to be answered with 0 and no values, as in "send_command 15 -> 0".
  std::vector<std::pair<std::string, std::vector<DeviceReply>>> device;
  // One answer for each prompt in the order they appear, including the prompts of an abort method
  // that runs at the end. Response displays and the error notice take no answer.
  std::vector<Answer> answers;
  // Runs the method as if an abort were already under way: process_abort is then recorded but does
  // not end the run, and no abort method is dispatched.
  bool inAbort = false;
  Lines transcript;
  Lines abortList;  // at the end of the run
  // Tells that an abort was raised, not that the run was cut short. It is also true for in-abort
  // runs that reach their last line, and for configure_display, which ends with process_abort even
  // when it succeeds.
  bool aborted = false;
  int dispatched = 0;  // abort-list entries handed to the dispatcher
  refhost::RunSettings settings{};  // cancels during builtins
};

// GoogleTest finds this by argument-dependent lookup and prints the case name in failure messages;
// without it the parameter would appear as a dump of bytes.
void PrintTo(const RunCase& c, std::ostream* os) { *os << c.name; }

// Gives the tests a host that already holds a value for the variables the four methods use, and
// two ways to look behind the transcript: the recorded calls on the run object and the unmasked
// value of a variable.
class RevisionDisplayPassword : public MethodTest {
 protected:
  void SetUp() override {
    MethodTest::SetUp();
    // Revision 5 makes 5 to 7 the default direction. The meter values are 0 so that they differ
    // from what command 152 reports in the display cases (33, 4, 2 and 1), which shows that the
    // edits start from the device's reply and not from these.
    const Values values = {
        {"universal_revision", Byte(5)},
        {"message", Text("LOOP 7 TEMPERATURE")},
        {"meter_option_n", Byte(1)},
        {"meter_option_2", Byte(0)},
        {"meter_decimal_point", Byte(0)},
        {"meter_bar_graph", Byte(0)},
        {"meter_display_type", Byte(0)},
        {"password_protection_state", Byte(0)},
        {"password_protection", Text("4071")},
    };
    // A refused value is a fatal failure in SetUp, so GoogleTest does not run the test body
    // against a half-filled host. The name in the message tells which value it was.
    for (const auto& [name, value] : values) ASSERT_TRUE(host->SetValue(name, value)) << name;
  }

  // The calls of one operation on the run object, in order, without the object's name.
  Lines RunCalls(std::string_view op) {
    // Works on the host's call record, whose lines have the form MethodRun#, a number, a dot and
    // the call. The operation is compared as a prefix of the text after the dot, so "send" keeps
    // "send(211, ..." with its arguments, while an operation given with its arguments picks out
    // calls on that one variable.
    Lines out;
    for (const auto& line : host->Rec().Lines()) {
      const auto dot = line.find('.');
      // If a line has no dot, find returns npos and dot + 1 wraps to 0, so the comparison starts
      // at the beginning of the line and stays within range.
      if (line.starts_with("MethodRun#") && line.compare(dot + 1, op.size(), op) == 0) out.push_back(line.substr(dot + 1));
    }
    return out;
  }

  // Reads the variable itself and not a recorded line, because the lines show the password as
  // ****. It takes the value as a string, so it suits text variables.
  std::string Held(std::string_view variable) { return host->Variable(variable)->CurrentValue().GetStr().Str(); }
};

using ScriptedRun = ScriptedRuns<RunCase, RevisionDisplayPassword>;

// ---- Attributes ----------------------------------------------------------------------------

TEST_F(RevisionDisplayPassword, AttributesInEachMethodsOwnOrder) {
  // Nothing but label and help.
  ExpectAttributeCalls({
      {"METHOD_change_hart_rev_basic", {"SetLabel(\"Change HART Rev\")", "SetHelp(\"\")"}},
      {"METHOD_show_dd_rev", {"SetHelp(\"Device Driver Revision\")", "SetLabel(\"Device Driver Revision\")"}},
      {"configure_display", {"SetHelp(\"Configure Display\")", "SetLabel(\"|en|Configure Display\")"}},
      {"configure_password_method",
       {"SetLabel(\"Configure Password\")",
        "SetHelp(\"Configure password for access to local operator interface (LOI).\")"}},
  });
}

// ---- Set-up shared by the bodies -----------------------------------------------------------

TEST_F(RevisionDisplayPassword, LocalsAndResponseHandlingPerMethod) {
  struct Row {
    const char* method;
    std::vector<Answer> answers;
    std::vector<refhost::LocalCopy> locals;  // at every hand-over of the run (status before any reply)
    // True if the run must make the shared response-handling settings, false if it must make none.
    // METHOD_show_dd_rev sends no command, so it has no response to handle.
    bool sixSettings;
  };
  // Each list answers a run that goes through to its end. The revision change has six prompts: the
  // loop warning, three notices, the entry and the confirmation. configure_display has four, three
  // edits and the completion notice, because display type 0 leaves out the bar graph.
  const Row rows[] = {
      {"METHOD_change_hart_rev_basic",
       {Ack(), Ack(), Ack(), Ack(), Enter("HART7"), Ack()},
       {{"status", "DISPATCH", ""}, {"disp_string1", "DISPATCH", ""}, {"slen1", "I4", "60"}, {"ids", "ARRAY I4", "0,0"}},
       true},
      {"METHOD_show_dd_rev", {Ack()}, {}, false},
      {"configure_display", {Ack(), Ack(), Ack(), Ack()}, {{"status", "DISPATCH", ""}}, true},
      // The password local is masked like the variable; it is an integer the method never sets.
      {"configure_password_method",
       {Enter("1"), Enter("5520")},
       {{"status", "DISPATCH", ""}, {"password_protection", "I4", "****"}},
       true},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.method);
    const auto out = Run(row.method, row.answers);
    ASSERT_EQ(out.status, platform::S_OK);
    // An answer left over would mean that the method asked for less than the row expects, even
    // though it ended with S_OK.
    EXPECT_EQ(left, 0U);
    // Fatal on purpose: with no hand-overs recorded, the loop below would compare nothing and
    // pass.
    ASSERT_EQ(out.locals.size(), row.answers.size()) << "one hand-over per prompt";
    // The same list is expected at each prompt, so the copies handed over do not change during the
    // run. slen1 is still 60 at the sixth prompt, after command 17 has been sent.
    for (const auto& handOver : out.locals) EXPECT_EQ(handOver, row.locals);
    EXPECT_EQ(ResponseSettings(), row.sixSettings ? kStatusFirstTwiceSettings : Lines{});
  }
}

// ---- HART revision change ------------------------------------------------------------------

class HartRevision : public ScriptedRun {};
// The parameter carries both the script and the expected result, so a new situation needs only a
// new entry in HartRevisionCases.
TEST_P(HartRevision, Run) { RunAndCompare("METHOD_change_hart_rev_basic"); }

// The texts that differ between the two directions. The expected lines are built from these, so
// both directions are checked against one wording.
struct Direction {
  std::string from, to;
  std::string compatibility;  // the 5 to 7 text has two blanks before "HART 7"
};
const Direction k5To7{"5", "7", "1. Refer to system documentation to determine compatibility with  HART 7 communication."};
const Direction k7To5{"7", "5", "1. Refer to system documentation to determine compatibility with HART 5 communication."};

// The three notices before the entry, the entry prompt, and the confirmation after.
Lines ChangeNotices(const Direction& d) {
  // The lines come back in the order they are shown, and element 0 is used on its own by the case
  // that aborts at the first notice. The doubled backslashes are meant: the transcript writes a
  // line break as the visible characters \r\n, which keeps each prompt on one line.
  return {Shown("This device is currently configured to communicate in HART Universal\\r\\nRevision " + d.from +
                ".\\r\\n\\r\\nContinuing will change the configuration of this device to communicate in\\r\\n"
                "HART Universal Revision " + d.to + "."),
          Shown("Warning - Verify that your systems are prepared to support HART Universal Revision " + d.to +
                " devices.\\r\\n" + d.compatibility + "\\r\\n2. Verify that the HART " + d.to +
                " Device Driver is installed."),
          Shown("Reference product and system documentation for more information.\\r\\n\\r\\nContinuing will change "
                "the configuration of this device to communicate in\\r\\nHART Universal Revision " + d.to +
                ". During this process, intermittent communication may occur.")};
}
// The caller passes the value as the transcript prints it, with its quotes and, for an unchanged
// value, the word kept. An abort at this prompt has no " = " part, so that case writes its line
// out in full.
std::string Entry(const Direction& d, const std::string& value) {
  return "GET_DEV_VAR_VALUE \"Enter 'HART" + d.to + "' to switch from HART" + d.from + " mode to HART" + d.to +
         " mode:\" message = " + value;
}
// Expected after command 17 has been answered. Outside an abort that means after a reply of 0; a
// run in an abort shows it after a refusal too.
std::string Confirmation(const Direction& d) {
  return Shown("Confirm that this device is now configured to communicate in HART Universal Revision " + d.to +
               ".\\r\\n\\r\\nWarning - You may experience communication issues between the system and transmitter "
               "due to the transmitter HART revision change. Restart the asset management system to access HART " +
               d.to + " functionality and proper HART communications.");
}

std::vector<RunCase> HartRevisionCases() {
  // The opening shared by the runs that are not write protected. return_to_normal is listed only
  // after the loop warning, so an abort up to that point has nothing to run.
  const Lines start = {"method METHOD_change_hart_rev_basic", "send_command 15 -> 0", kLoopWarning,
                       "add_abort_method return_to_normal"};
  // What follows a refusal of command 17 with code 7. The case that cancels during the notice uses
  // elements 0 and 1 alone, because process_abort is then never reached.
  const Lines errorExit = {ResponseShown(17, 7, "In write protect mode"), kErrorNotice, "process_abort"};
  // Acknowledges the loop warning and the three change notices, which leaves the next answer for
  // the entry prompt.
  const std::vector<Answer> toEntry = {Ack(), Ack(), Ack(), Ack()};
  // Takes the list by value, so toEntry itself stays at four answers for the next case.
  const auto with = [](std::vector<Answer> answers, std::initializer_list<Answer> more) {
    answers.insert(answers.end(), more);
    return answers;
  };
  const Values at7 = {{"universal_revision", Byte(7)}};

  // Where the run ends through return_to_normal, the last Ack belongs to that abort method. In the
  // refused case, Enter("HART7") answers the entry and the Ack after it answers return_to_normal,
  // since the confirmation is not reached.
  std::vector<RunCase> cases = {
      {"From5To7", {}, {}, with(toEntry, {Enter("HART7"), Ack()}), false,
       Join({start, ChangeNotices(k5To7),
             {Entry(k5To7, "\"HART7\""), "send 17 [message=\"HART7\"] -> 0", Confirmation(k5To7)}}),
       {"return_to_normal"}},
      {"From7To5", at7, {}, with(toEntry, {Enter("HART5"), Ack()}), false,
       Join({start, ChangeNotices(k7To5),
             {Entry(k7To5, "\"HART5\""), "send 17 [message=\"HART5\"] -> 0", Confirmation(k7To5)}}),
       {"return_to_normal"}},
      // The message is a packed text: lower case goes out in capitals; the old message kept goes
      // out as it is.
      {"LowerCaseTextIsSentInCapitals", {}, {}, with(toEntry, {Enter("hart7"), Ack()}), false,
       Join({start, ChangeNotices(k5To7),
             {Entry(k5To7, "\"HART7\""), "send 17 [message=\"HART7\"] -> 0", Confirmation(k5To7)}}),
       {"return_to_normal"}},
      {"KeptMessageIsSent", at7, {}, with(toEntry, {Ack(), Ack()}), false,
       Join({start, ChangeNotices(k7To5),
             {Entry(k7To5, "\"LOOP 7 TEMPERATURE\" kept"), "send 17 [message=\"LOOP 7 TEMPERATURE\"] -> 0",
              Confirmation(k7To5)}}),
       {"return_to_normal"}},
      {"RefusedMessageEndsThroughReturnToNormal", {}, {{"17", {Code(7)}}}, with(toEntry, {Enter("HART7"), Ack()}),
       false,
       Join({start, ChangeNotices(k5To7), {Entry(k5To7, "\"HART7\""), "send 17 [message=\"HART7\"] -> 7"}, errorExit,
             kReturnToNormalRun}),
       {"return_to_normal"}, true, 1},
      {"WriteProtectedShowsOnlyItsNotice", {}, {{"15", {Reply(0, {{"write_protect", Byte(1)}})}}}, {Ack()}, false,
       {"method METHOD_change_hart_rev_basic", "send_command 15 -> 0 [write_protect=1]", kWriteProtectedNotice,
        "process_abort"},
       {}, true, 0},
      // Only 1 is write protection; an abort before the abort method is listed runs nothing.
      {"AbortAtTheLoopWarningRunsNothing", {}, {{"15", {Reply(0, {{"write_protect", Byte(2)}})}}}, {AbortHere()},
       false,
       {"method METHOD_change_hart_rev_basic", "send_command 15 -> 0 [write_protect=2]", AbortedAt(kLoopWarning),
        "user aborted"},
       {}, true, 0},
      // A value the reply of 15 does not carry is not stored; the run goes on as on write protection's own.
      {"AValueTheReplyDoesNotCarryIsNotStored", {},
       {{"15", {Reply(0, {{"write_protect", Byte(2)}, {"sensor_1_type", Byte(3)}})}}}, {AbortHere()}, false,
       {"method METHOD_change_hart_rev_basic", "send_command 15 -> 0 [write_protect=2, sensor_1_type not carried]",
        AbortedAt(kLoopWarning), "user aborted"},
       {}, true, 0},
      {"AbortAtTheChangeNoticeRunsReturnToNormal", at7, {}, {Ack(), AbortHere(), Ack()}, false,
       Join({start, {AbortedAt(ChangeNotices(k7To5)[0]), "user aborted"}, kReturnToNormalRun}), {"return_to_normal"}, true, 1},
      {"AbortAtTheEntrySendsNothing", {}, {}, with(toEntry, {AbortHere(), Ack()}), false,
       Join({start, ChangeNotices(k5To7),
             {"GET_DEV_VAR_VALUE \"Enter 'HART7' to switch from HART5 mode to HART7 mode:\" message -> abort",
              "user aborted"},
             kReturnToNormalRun}),
       {"return_to_normal"}, true, 1},
      // return_to_normal stays listed after a successful write: a cancel at the confirmation runs it.
      {"AbortAtTheConfirmationRunsReturnToNormal", {}, {}, with(toEntry, {Enter("HART7"), AbortHere(), Ack()}), false,
       Join({start, ChangeNotices(k5To7),
             {Entry(k5To7, "\"HART7\""), "send 17 [message=\"HART7\"] -> 0", AbortedAt(Confirmation(k5To7)), "user aborted"},
             kReturnToNormalRun}),
       {"return_to_normal"}, true, 1},
      // A cancel during the error notice ends the run at its check, before the method's own abort.
      {"AbortDuringTheErrorNoticeRunsReturnToNormal", {}, {{"17", {Code(7)}}}, with(toEntry, {Enter("HART7"), Ack()}),
       false,
       Join({start, ChangeNotices(k5To7),
             {Entry(k5To7, "\"HART7\""), "send 17 [message=\"HART7\"] -> 7", errorExit[0], errorExit[1],
              "user aborted at DELAY"},
             kReturnToNormalRun}),
       {"return_to_normal"}, true, 1, {.cancelAt = {{"DELAY", {1}}}}},
      // No check ends an abort method: past the guard to the warning, past the error notice to the
      // confirmation.
      {"InAbortGoesOnPastEachAbort", {},
       {{"15", {Reply(0, {{"write_protect", Byte(1)}})}}, {"17", {Code(7)}}},
       with({Ack()}, {Ack(), Ack(), Ack(), Ack(), Enter("HART7"), Ack()}), true,
       Join({{"method METHOD_change_hart_rev_basic", "send_command 15 -> 0 [write_protect=1]", kWriteProtectedNotice,
              "process_abort", kLoopWarning, "add_abort_method return_to_normal"},
             ChangeNotices(k5To7), {Entry(k5To7, "\"HART7\""), "send 17 [message=\"HART7\"] -> 7"}, errorExit,
             {Confirmation(k5To7)}}),
       {"return_to_normal"}, true, 0},
  };
  // The value between the two supported revisions and both ends of the byte range. The three
  // answers go to the loop warning, the unsupported notice and return_to_normal, and command 17 is
  // not sent.
  for (const int revision : {0, 6, 255}) {
    cases.push_back({"Revision" + std::to_string(revision) + "IsUnsupported",
                     {{"universal_revision", Byte(revision)}}, {}, {Ack(), Ack(), Ack()}, false,
                     Join({start, {Shown("Unsupported HART Revision. Method aborted."), "process_abort"},
                           kReturnToNormalRun}),
                     {"return_to_normal"}, true, 1});
  }
  return cases;
}

// Binds the case list to the test above, which has no parameters to run with until this is done.
INSTANTIATE_TEST_SUITE_P(RevisionDisplayPassword, HartRevision, testing::ValuesIn(HartRevisionCases()), CaseName);

// The revision the host holds decides, read again before the test for 7, and never refreshed.
TEST_F(RevisionDisplayPassword, RevisionIsReadOnceFor5AndTwiceOtherwise) {
  // The revision and the number of reads expected. 5 matches the first test, so one read is
  // enough; 7 and 6 both fail it and cause a second read, after which 7 is accepted and 6 is
  // unsupported.
  const std::pair<int, std::size_t> rows[] = {{5, 1}, {7, 2}, {6, 2}};
  for (const auto& [revision, reads] : rows) {
    SCOPED_TRACE(revision);
    ASSERT_TRUE(host->SetValue("universal_revision", Byte(revision)));
    // The abort falls on the first change notice for 5 and 7 and on the unsupported notice for 6,
    // which is past the revision tests in each case. The last Ack is for return_to_normal.
    const auto out = Run("METHOD_change_hart_rev_basic", {Ack(), AbortHere(), Ack()});
    ASSERT_EQ(out.status, platform::S_OK);
    // The expected side is the same call repeated as often as the row says, so the comparison
    // checks the number of reads and their exact text together.
    EXPECT_EQ(RunCalls("ivar_value(\"universal_revision\")"), Lines(reads, "ivar_value(\"universal_revision\")"));
    // Command 15 is the only one sent, so the revision was not fetched from the device before it
    // was tested.
    EXPECT_EQ(Only(out.transcript, {"send"}), Lines{"send_command 15 -> 0"});
  }
}

// ---- Device-description revision -----------------------------------------------------------

class DriverRevision : public ScriptedRun {};
TEST_P(DriverRevision, Run) { RunAndCompare("METHOD_show_dd_rev"); }

std::vector<RunCase> DriverRevisionCases() {
  // The whole run: one notice and no command. The 1 is a fixed text of the method and does not
  // come from a host variable.
  const Lines shown = {"method METHOD_show_dd_rev", Shown("Device Driver Revision: 1")};
  // A device at revision 7 must get the same notice as one at the fixture's revision 5, which
  // shows that the number displayed is not the HART revision.
  const Values otherRevisions = {{"universal_revision", Byte(7)}};
  return {
      {"ShowsTheRevision", otherRevisions, {}, {Ack()}, false, shown, {}},
      {"InAbortShowsTheSame", {}, {}, {Ack()}, true, shown, {}},
      {"AbortAtTheNoticeRunsNothing", {}, {}, {AbortHere()}, false, AbortedAtLast(shown), {}, true},
  };
}

INSTANTIATE_TEST_SUITE_P(RevisionDisplayPassword, DriverRevision, testing::ValuesIn(DriverRevisionCases()),
                         CaseName);

// ---- Local display -------------------------------------------------------------------------

class LocalDisplay : public ScriptedRun {};
TEST_P(LocalDisplay, Run) { RunAndCompare("configure_display"); }

// The first two edits, meter_option_n and meter_option_2, carry the same prompt and differ only in
// the variable named after it.
const std::string kDisplayed = "\"Please select the variables to be displayed.\\r\\n\\r\\nVariables Displayed:\"";

// Command 152 as the device answers it: options 33 and 4, two decimals, bar graph on.
std::vector<DeviceReply> MeterRead(int displayType) {
  // A single reply, enough because a run reads command 152 once. Only the display type varies,
  // since it decides whether the bar graph is asked for.
  return {Reply(0, {{"meter_option_n", Byte(33)},
                    {"meter_decimal_point", Byte(2)},
                    {"meter_bar_graph", Byte(1)},
                    {"meter_option_2", Byte(4)},
                    {"meter_display_type", Byte(displayType)},
                    {"password_protection_state", Byte(0)}})};
}
std::string MeterReadLine(int displayType) {
  // Repeats the values of MeterRead as the transcript prints them, so the two must be changed
  // together.
  return "send_command 152 -> 0 [meter_option_n=33, meter_decimal_point=2, meter_bar_graph=1, meter_option_2=4, "
         "meter_display_type=" + std::to_string(displayType) + ", password_protection_state=0]";
}

std::vector<RunCase> LocalDisplayCases() {
  const std::string start = "method configure_display";
  // One value is kept and two are changed, 4 to 5 and 2 to 3. The line for command 153 can
  // therefore show that kept and edited values are both sent.
  const Lines edits = {"GET_DEV_VAR_VALUE " + kDisplayed + " meter_option_n = 33 kept",
                       "GET_DEV_VAR_VALUE " + kDisplayed + " meter_option_2 = 5",
                       "GET_DEV_VAR_VALUE \"Decimal Places:\" meter_decimal_point = 3"};
  // Answers the three lines of edits in their order; Ack keeps the 33 that command 152 reported.
  const std::vector<Answer> threeEdits = {Ack(), Enter("5"), Enter("3")};
  // Success also ends with process_abort, which is why the cases here expect aborted to be true.
  // This method lists no abort method, so the list stays empty and nothing is dispatched.
  const Lines completed = {Shown("Configure Display is completed."), "process_abort"};
  const auto answers = [&](std::initializer_list<Answer> more) {
    std::vector<Answer> out = threeEdits;
    out.insert(out.end(), more);
    return out;
  };

  std::vector<RunCase> cases;
  // Without an operator interface the bar graph is not asked for and goes back as the device gave it.
  for (const int type : {0, 2}) {
    // Three edits and one Ack for the completion notice. Command 153 still carries
    // meter_bar_graph=1, the value just read, although the user was never asked about it.
    cases.push_back({"DisplayType" + std::to_string(type) + "ThreeEdits", {}, {{"152", MeterRead(type)}},
                     answers({Ack()}), false,
                     Join({{start, "send_command 15 -> 0", MeterReadLine(type)}, edits,
                           {"send 153 [meter_option_n=33, meter_decimal_point=3, meter_bar_graph=1, meter_option_2=5] "
                            "-> 0"},
                           completed}),
                     {}, true});
  }
  // Type 1 adds a prompt between the edits and the completion notice, hence the additional answer.
  // Entering 0 over the 1 that was read makes the change visible in command 153.
  cases.push_back({"DisplayType1AsksForTheBarGraph", {}, {{"152", MeterRead(1)}}, answers({Enter("0"), Ack()}), false,
                   Join({{start, "send_command 15 -> 0", MeterReadLine(1)}, edits,
                         {"GET_DEV_VAR_VALUE \"Bar Graph:\" meter_bar_graph = 0",
                          "send 153 [meter_option_n=33, meter_decimal_point=3, meter_bar_graph=0, meter_option_2=5] -> 0"},
                         completed}),
                   {}, true});
  // Two response codes with their own texts, so that the display is seen to follow the code and
  // not to be one fixed message.
  const std::pair<int, std::string> refusals[] = {{7, "In write protect mode"}, {11, "Invalid decimal point option"}};
  for (const auto& [code, text] : refusals) {
    // There is no answer beyond the three edits: the response display asks for nothing, and
    // process_abort ends the run before the completion notice.
    cases.push_back({"Code" + std::to_string(code) + "EndsWithoutCompletion", {},
                     {{"152", MeterRead(0)}, {"153", {Code(static_cast<std::uint8_t>(code))}}}, threeEdits, false,
                     Join({{start, "send_command 15 -> 0", MeterReadLine(0)}, edits,
                           {"send 153 [meter_option_n=33, meter_decimal_point=3, meter_bar_graph=1, meter_option_2=5] "
                            "-> " + std::to_string(code),
                            ResponseShown(153, code, text), "process_abort"}}),
                     {}, true});
  }
  cases.push_back({"WriteProtectedSendsOnly15", {}, {{"15", {Reply(0, {{"write_protect", Byte(1)}})}}}, {Ack()}, false,
                   {start, "send_command 15 -> 0 [write_protect=1]", kWriteProtectedNotice, "process_abort"}, {},
                   true});
  // The abort comes at the second edit, after the first has been accepted. No command 153 appears,
  // so a partly edited configuration does not reach the device.
  cases.push_back({"AbortAtAnEditSendsNo153", {}, {{"152", MeterRead(1)}}, {Ack(), AbortHere()}, false,
                   {start, "send_command 15 -> 0", MeterReadLine(1), edits[0],
                    "GET_DEV_VAR_VALUE " + kDisplayed + " meter_option_2 -> abort", "user aborted"},
                   {}, true});
  // A cancel at the completion notice ends the run at its check: the configuration is written.
  cases.push_back({"AbortAtTheCompletionNoticeEndsThere", {}, {{"152", MeterRead(0)}}, answers({AbortHere()}), false,
                   Join({{start, "send_command 15 -> 0", MeterReadLine(0)}, edits,
                         {"send 153 [meter_option_n=33, meter_decimal_point=3, meter_bar_graph=1, meter_option_2=5] -> 0",
                          AbortedAt(completed[0]), "user aborted"}}),
                   {}, true});
  // process_abort does not stop a run in an abort, so the completion notice appears although
  // command 153 was refused, and it needs its own Ack. process_abort is then recorded a second
  // time.
  cases.push_back({"InAbortRefusalGoesOnToCompletion", {}, {{"152", MeterRead(0)}, {"153", {Code(7)}}},
                   answers({Ack()}), true,
                   Join({{start, "send_command 15 -> 0", MeterReadLine(0)}, edits,
                         {"send 153 [meter_option_n=33, meter_decimal_point=3, meter_bar_graph=1, meter_option_2=5] -> 7",
                          ResponseShown(153, 7, "In write protect mode"), "process_abort"},
                         completed}),
                   {}, true});
  return cases;
}

INSTANTIATE_TEST_SUITE_P(RevisionDisplayPassword, LocalDisplay, testing::ValuesIn(LocalDisplayCases()), CaseName);

// ---- Local display password ----------------------------------------------------------------

class Password : public ScriptedRun {};
TEST_P(Password, Run) { RunAndCompare("configure_password_method"); }

// Stops at the variable name so that a case can add the outcome: " = 1", " = 0 kept" or " ->
// abort". The password prompt below is used in the same way.
const std::string kStateEdit =
    "GET_DEV_VAR_VALUE \"If enabled, the password will be required to access the local operator interface (LOI).\" "
    "password_protection_state";
const std::string kPasswordEdit = "GET_DEV_VAR_VALUE \"Enter a 4 digit numerical password below.\" password_protection";

std::vector<RunCase> PasswordCases() {
  // There is no loop warning here, so method_complete is listed straight after command 15. An
  // abort at either edit therefore runs it, while one at the write protection notice does not.
  const Lines start = {"method configure_password_method", "send_command 15 -> 0", "add_abort_method method_complete"};
  const Lines enabled = {kStateEdit + " = 1", kPasswordEdit + " = ****"};
  // Holds for enabled runs only, since the state is fixed at 1; the case adds the response code.
  // The password is masked here as well, so these lines cannot show which one was sent.
  const std::string send = "send 211 [password_protection_state=1, password_protection=****] -> ";
  const std::vector<Answer> enable = {Enter("1"), Enter("9137")};
  // A successful run removes its abort methods and ends without an abort, so the list is empty. A
  // refusal or an abort after the set-up leaves method_complete listed and dispatched once; it
  // asks for nothing, so no answer follows. In an abort, the run goes on past the refusal to
  // remove_all_abort, which empties the list with nothing dispatched.
  return {
      {"LeftDisabledSendsTheHeldPassword", {}, {}, {Ack()}, false,
       Join({start,
             {kStateEdit + " = 0 kept", "send 211 [password_protection_state=0, password_protection=****] -> 0",
              "remove_all_abort"}}),
       {}},
      {"EnabledAsksForThePassword", {}, {}, enable, false,
       Join({start, enabled, {send + "0", "remove_all_abort"}}), {}},
      {"AlreadyEnabledAsksToo", {{"password_protection_state", Byte(1)}}, {}, {Ack(), Ack()}, false,
       Join({start, {kStateEdit + " = 1 kept", kPasswordEdit + " = **** kept", send + "0", "remove_all_abort"}}), {}},
      {"InvalidPasswordEndsWithMethodComplete", {}, {{"211", {Code(65)}}}, enable, false,
       Join({start, enabled, {send + "65", ResponseShown(211, 65, "Invalid Password"), "process_abort"},
             kMethodCompleteRun}),
       {"method_complete"}, true, 1},
      {"InvalidSelectionEndsWithMethodComplete", {}, {{"211", {Code(2)}}}, enable, false,
       Join({start, enabled, {send + "2", ResponseShown(211, 2, "Invalid selection"), "process_abort"},
             kMethodCompleteRun}),
       {"method_complete"}, true, 1},
      {"AbortAtTheStateEditSendsNothing", {}, {}, {AbortHere()}, false,
       Join({start, {kStateEdit + " -> abort", "user aborted"}, kMethodCompleteRun}), {"method_complete"}, true, 1},
      {"AbortAtThePasswordEditSendsNothing", {}, {}, {Enter("1"), AbortHere()}, false,
       Join({start, {kStateEdit + " = 1", kPasswordEdit + " -> abort", "user aborted"}, kMethodCompleteRun}),
       {"method_complete"}, true, 1},
      {"WriteProtectedEndsBeforeTheAbortMethodIsListed", {}, {{"15", {Reply(0, {{"write_protect", Byte(1)}})}}},
       {Ack()}, false,
       {"method configure_password_method", "send_command 15 -> 0 [write_protect=1]", kWriteProtectedNotice,
        "process_abort"},
       {}, true, 0},
      {"AbortAtTheWriteProtectNoticeRunsNothing", {}, {{"15", {Reply(0, {{"write_protect", Byte(1)}})}}},
       {AbortHere()}, false,
       {"method configure_password_method", "send_command 15 -> 0 [write_protect=1]", AbortedAt(kWriteProtectedNotice),
        "user aborted"},
       {}, true, 0},
      {"InAbortRefusalEmptiesTheList", {}, {{"211", {Code(65)}}}, enable, true,
       Join({start, enabled, {send + "65", ResponseShown(211, 65, "Invalid Password"), "process_abort", "remove_all_abort"}}),
       {}, true, 0},
  };
}

INSTANTIATE_TEST_SUITE_P(RevisionDisplayPassword, Password, testing::ValuesIn(PasswordCases()), CaseName);

// What command 211 carried, from the host's variable, since every line masks it.
TEST_F(RevisionDisplayPassword, CommandCarriesTheEnteredPasswordOrTheOneHeld) {
  // The single Ack keeps the state at 0, so there is no password prompt, and command 211 sends
  // what the host already holds.
  ASSERT_EQ(Run("configure_password_method", {Ack()}).status, platform::S_OK);
  EXPECT_EQ(Held("password_protection"), "4071") << "left disabled, the method does not touch the password";
  ASSERT_EQ(Run("configure_password_method", {Enter("1"), Enter("9137")}).status, platform::S_OK);
  EXPECT_EQ(Held("password_protection"), "9137");
  // Two runs have been made, yet two sends are expected and not four: the call record covers the
  // latest run alone.
  const auto sends = RunCalls("send");
  ASSERT_EQ(sends.size(), 2U) << "15, then 211 once after the edits";
  EXPECT_TRUE(sends[1].starts_with("send(211, ")) << sends[1];
}

TEST_F(RevisionDisplayPassword, TheEnteredPasswordIsShownNowhere) {
  // A refusal takes the run through the response display and method_complete too, so their output
  // is searched along with that of the prompts.
  device.Script("211", {Code(65)});
  // Drops messages from before the run, so that what is searched below belongs to this run.
  host->Log().Clear();
  const auto out = Run("configure_password_method", {Enter("1"), Enter("2468")});
  ASSERT_EQ(out.status, platform::S_OK);
  // Without this check the search could pass simply because the password had never been taken.
  ASSERT_EQ(Held("password_protection"), "2468") << "the host holds it";
  // Gathers the four places where the value could surface: the transcript, the recorded calls, the
  // log and the locals handed over at the prompts.
  Lines everything = out.transcript;
  const auto calls = host->Rec().Lines();
  everything.insert(everything.end(), calls.begin(), calls.end());
  everything.insert(everything.end(), host->Log().Messages().begin(), host->Log().Messages().end());
  for (const auto& handOver : out.locals) {
    for (const auto& local : handOver) everything.push_back(local.name + "=" + local.value);
  }
  // Looks for the digits anywhere in a line, so the password would also be found inside a longer
  // text.
  for (const auto& line : everything) EXPECT_EQ(line.find("2468"), std::string::npos) << line;
}

// ---- Failing host calls --------------------------------------------------------------------

// Every call of a representative run fails once: its status comes back at once, and nothing is
// left alive (the fixture checks that at the end).
TEST_F(RevisionDisplayPassword, FailingAnyCallOfARunEndsItWithThatStatus) {
  struct Row {
    const char* method;
    std::vector<std::pair<std::string, std::vector<DeviceReply>>> device;
    std::vector<Answer> answers;
  };
  // The scripts are chosen to reach many different calls: two runs end in a refusal with its abort
  // method, and the display run uses type 1 to include the bar graph prompt, which makes five
  // answers.
  const Row rows[] = {
      // A refused message: the error notice and return_to_normal as the abort method.
      {"METHOD_change_hart_rev_basic", {{"17", {Code(7)}}}, {Ack(), Ack(), Ack(), Ack(), Enter("HART7"), Ack()}},
      {"METHOD_show_dd_rev", {}, {Ack()}},
      {"configure_display", {{"152", MeterRead(1)}}, {Ack(), Enter("5"), Ack(), Ack(), Ack()}},
      {"configure_password_method", {{"211", {Code(65)}}}, {Enter("1"), Enter("9137")}},
  };
  // A status of its own, compared for equality below, so a method that replaced it with another
  // failure code would be noticed.
  const platform::HRESULT failure = platform::Status(0x80047777);
  for (const auto& row : rows) {
    SCOPED_TRACE(row.method);
    // Called without a number it makes a full run that must succeed; with a number it makes that
    // call fail. The ASSERT macros return from the lambda only, which must therefore return void,
    // and the loop over the calls goes on with the next number.
    const auto runOnce = [&](std::optional<std::size_t> failing) {
      // Earlier runs may have edited these two variables. They are put back so that each run
      // starts from the same values and call n is the same call as in the full run.
      ASSERT_TRUE(host->SetValue("meter_option_2", Byte(0)));
      ASSERT_TRUE(host->SetValue("password_protection_state", Byte(0)));
      // A new device must come before the scripting, which would otherwise be lost. Replies
      // already used up by the previous run are thus available again.
      device = refhost::Device{};
      ScriptDevice(row.device);
      refhost::ScriptedUser user(row.answers);
      // Cleared after the values are put back, so that the numbering starts with the first call of
      // the run itself.
      host->Rec().ClearCalls();
      if (failing) host->Rec().FailNth(*failing, failure);
      const auto out = host->RunMethod(model.Get(), row.method, user, device);
      if (!failing) {
        ASSERT_EQ(out.status, platform::S_OK);
        ASSERT_EQ(user.Left(), 0U);
        return;
      }
      ASSERT_EQ(out.status, failure) << "call " << *failing;
      // No call may follow the failed one, so the method neither carries on nor starts its abort
      // method.
      ASSERT_EQ(host->Rec().Calls().back().status, failure) << "the failing call is the last, call " << *failing;
    };
    // The run without a failure supplies the number of calls, so the loop adjusts itself when a
    // method makes more or fewer of them.
    runOnce(std::nullopt);
    const auto total = host->Rec().Calls().size();
    // Guards against a run that records next to nothing: with a total of 0 the loop would check no
    // call and the test would still pass.
    ASSERT_GT(total, 3U);
    // Calls are numbered from 1 and the last one is included. A run of 40 calls is repeated 40
    // times, each time with a different call failing.
    for (std::size_t n = 1; n <= total; ++n) runOnce(n);
  }
}

}  // namespace revision_display_password_test
