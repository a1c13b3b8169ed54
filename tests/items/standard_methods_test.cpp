// The six standard methods: their attributes, and their bodies run against a scripted user and a
// scripted device, judged by what the host saw (prompts, commands with their values, response
// displays, abort-list changes, abort methods run) and how the run ended.
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "items/catalogue/methods.h"
#include "tests/support/method_fixture.h"
#include "tests/support/method_lines.h"

namespace standard_methods_test {

using namespace testing_support;
using platform::Variant;

// The value is pasted in as text, so it must be spelled as the notice prints it: Fixed("4.02")
// gives 4.02 mA and Fixed("20") gives 20 mA without decimals.
std::string Fixed(const std::string& value) { return Shown("Field device output is fixed at " + value + " mA."); }


// The response code as the host shows it, with the English text the command gives for it (40:
// 3, 4, 5; 45 and 46: 3, 4, 9; 42 has none of these).
std::string ShowsCode(int command, int code) {
  // The key is the command together with the code, because one code can be known to one command
  // only: 5 has a text under 40 alone, 9 under 45 and 46 alone.
  static const std::map<std::pair<int, int>, std::string> kTexts = {
      {{40, 3}, "Value was too high"}, {{40, 4}, "Value was too low"}, {{40, 5}, "Too few data bytes received"},
      {{45, 3}, "Value was too high"}, {{45, 4}, "Value was too low"}, {{45, 9}, "Not in fixed current mode"},
      {{46, 3}, "Value was too high"}, {{46, 4}, "Value was too low"}, {{46, 9}, "Not in fixed current mode"},
  };
  const auto it = kTexts.find({command, code});
  // A pair missing from the table is a valid case, not a mistake in the row: ShowsCode(40, 9) and
  // ShowsCode(42, 5) are both used below and expect the display with an empty text.
  return ResponseShown(command, code, it != kTexts.end() ? it->second : std::string());
}

// One scripted run of a method and what the host must have seen.
struct RunCase : RunRow {
  // An entry stays listed after it has run: the cancelled master reset still ends with
  // auto_loop_msg here although its notice has been shown.
  Lines abortList;  // at the end of the run
  // Ending through process_abort or by a user abort still counts as S_OK. E_ABORT is expected only
  // where the fixed-current exit gives up on a refusing device.
  platform::HRESULT status = platform::S_OK;
  // Not the same as the length of abortList: a master reset cancelled while itself running as an
  // abort method leaves one entry listed but hands none over. Of the tables below, only the master
  // reset one fills this in.
  int dispatched = -1;  // abort-list entries handed to the dispatcher; -1: not checked
};


using ScriptedRun = ScriptedRuns<RunCase>;

// ---- Attributes ----------------------------------------------------------------------------

class StandardMethods : public MethodTest {
 protected:
  // Computes the attributes of one method with the call record emptied first, so that what the
  // recorder holds afterwards comes from this computation alone. Passing obj lets a test start
  // from an attributes object that already has content.
  refhost::Outcome Attrs(std::string_view method, platform::ComPtr<platform::IUnknown> obj = {}) {
    host->Rec().ClearCalls();
    // The condition is evaluated before the chosen branch moves from obj, so the move cannot
    // disturb the choice. An empty obj selects the call that takes no object.
    return obj ? host->Compute(model.Get(), host::ItemKind::METHOD, method, std::move(obj))
               : host->Compute(model.Get(), host::ItemKind::METHOD, method);
  }
};

// Only the fixed-current exit sets method classes.
TEST_F(StandardMethods, AttributesOfEachMethod) {
  // Each row gives the method, its label and its help as whole multilingual strings, with
  // std::nullopt for the two notices, which have no help listed. The trailing true stands only on
  // the method that sets classes, whose exact values are checked in the next test.
  ExpectMethodTexts({
      {"return_to_normal",
       "Aborting return to normal|fr|Abandon retour norm|de|Abbruch R?ckk. zu normal|kt|no-marumo-doni modosimasu",
       std::nullopt},
      {"warning_message",
       "Set loop to manual|fr|Mettre bcle en man|de|Kreis a.Hand nehm.|kt|ru-puwo manyuarunisimasu", std::nullopt},
      {"device_master_reset", "|en|Processor Reset",
       "|en|Master Reset- Commands the electronics to reset and perform a self test. Reports any errors that "
       "occured."},
      {"transmitter_loop_test", "|en|Perform Loop Test",
       "Loop test- Allows the User to manually manipulate the Analog Output to a selected constant output value."
       "|fr|Test de boucle- Permet ? l'utilisateur de donner manuellement ? la sortie analogique une valeur "
       "constante."
       "|de|Me?kreistest- erm?glicht es, den Analogausgang auf einen gew?nschten festen Wert einzustellen."
       "|kt|ru-putesuto - anarogusyuturyokuwo yu-za-gasenntakusita ataide koteisyuturyokusimasu"},
      // The help has no Japanese part although the label has one.
      {"leave_fixed_current_mode",
       "Leaving fixed crnt mode|fr|Stie mde courant cst|de|Ende Fest-Stromausgang|kt|kotei dennryuumo-dowo owarimasu",
       "Leaving Fixed Current Mode- Takes the Analog Output out of a mode where the output was a constant value, "
       "and returns the output to a mode where the output the tracks the input."
       "|fr|Sortie du mode courant constant- Fait sortir la sortie analogique s?lectionn?e du mode courant "
       "constant pour la ramener dans un mode o? elle suit les variations du signal d'entr?e."
       "|de|Fest-Stromausgang beenden- Der analoge Ausgang war auf einen bestimmten Ausgangswert fest "
       "eingestellt. Es erfolgt die R?ckkehr zu der Betriebsart, bei der der Ausgang wieder dem Eingangswert "
       "folgt.",
       true},
      {"transmitter_dac_trim", "|en|Analog Trim", "|en|Calibrates the 4-20 mA signal to the plant standard."},
  });
}

// Starts from an object in which classes 0 to 10 are already true. Setting just 3 and 10 would
// pass on a fresh object, but here it would leave the other nine true and fail.
TEST_F(StandardMethods, FixedCurrentExitClassesAreThreeAndTenWhateverTheSetHeld) {
  auto obj = host->FreshAttrs(host::ItemKind::METHOD, "leave_fixed_current_mode");
  {
    // The inner block drops the test's own reference to the class set before the method computes
    // on the same object.
    platform::ComPtr<host::IMethodClassSet> set;
    ASSERT_EQ(refhost::Impl<refhost::MethodAttrs>(obj.Get())->GetClassSet(set.Put()), platform::S_OK);
    for (std::int32_t i = 0; i < 11; ++i) {
      // The call gets a copy of the counter, so the loop stays intact even if the callee takes its
      // index by reference and writes to it.
      std::int32_t index = i;
      ASSERT_EQ(set->SetClass(index, platform::VARIANT_TRUE), platform::S_OK);
    }
  }
  // Attrs clears the call record before computing, which keeps the eleven SetClass calls of the
  // set-up above out of the comparison of calls further down.
  const auto out = Attrs("leave_fixed_current_mode", obj);
  ASSERT_EQ(out.status, platform::S_OK);
  const auto& entries = refhost::Impl<refhost::MethodAttrs>(out.obj.Get())->Classes().Entries();
  // Must hold before the loop, which checks as many entries as it finds: a shorter set would
  // otherwise pass with classes left unchecked.
  ASSERT_EQ(entries.size(), 11U);
  for (std::size_t i = 0; i < entries.size(); ++i) {
    // The comparison is between optionals, so an entry without a value does not equal one holding
    // false. The nine classes other than 3 and 10 must therefore have been written as false, not
    // merely left out.
    EXPECT_EQ(entries[i], std::optional<bool>(i == 3 || i == 10)) << "entry " << i;
  }
  // All cleared first, then 10 and 3 set, each through the class set fetched anew.
  Lines classCalls;
  for (const auto& line : host->Rec().Lines()) {
    if (line.find(".GetClassSet()") != std::string::npos || line.find(".SetClass(") != std::string::npos) {
      // Cuts the recorded line after its first dot, so the name of the object called does not
      // matter: "x.SetClass(3, True)" is compared as "SetClass(3, True)".
      classCalls.push_back(line.substr(line.find('.') + 1));
    }
  }
  Lines expected = {"GetClassSet()"};
  // One fetch serves all eleven clearing calls, while each of the two True calls is preceded by a
  // fetch of its own. That makes 1 + 11 + 4 = 16 lines, with class 10 set before class 3.
  for (int i = 0; i <= 10; ++i) expected.push_back("SetClass(" + std::to_string(i) + ", False)");
  expected.insert(expected.end(), {"GetClassSet()", "SetClass(10, True)", "GetClassSet()", "SetClass(3, True)"});
  EXPECT_EQ(classCalls, expected);
}

// ---- Set-up shared by the bodies -----------------------------------------------------------

TEST_F(StandardMethods, LocalsAndResponseHandlingPerMethod) {
  // Runs each method on a short script and compares two things: the locals it passes to the host,
  // by name, kind and order, and the calls that set up its response handling. Adding, renaming or
  // reordering a local in a method body therefore shows up here.
  struct Row {
    const char* method;
    std::vector<std::pair<std::string, std::vector<DeviceReply>>> device;
    std::vector<Answer> answers;
    bool inAbort;
    // Every hand-over of the run: name and kind of each local, in order.
    Lines locals;
    // The response-handling calls, all before the first command.
    Lines actions;
  };
  // The loop test also runs as an abort method, since its Exit would otherwise start
  // return_to_normal, which hands over locals of its own. It then needs four answers: the warning,
  // Exit in the menu, the fixed-output notice and the closing note. The trim is aborted at its
  // first prompt, while its abort list is still empty, so no other method follows there either.
  const Row rows[] = {
      {"return_to_normal", {}, {Ack()}, false, {"disp_string1:DISPATCH", "slen1:I4"}, {}},
      {"warning_message", {}, {Ack()}, false, {"disp_string1:DISPATCH", "slen1:I4"}, {}},
      // As an abort method, so that the loop notice's own hand-over does not follow.
      {"device_master_reset", {}, {Choose(0)}, true, {"choice:I4", "status:DISPATCH"}, kStatusFirstSettings},
      {"leave_fixed_current_mode",
       {{"40", {Code(0)}}},
       {Ack()},
       false,
       {"status:DISPATCH", "disp_string1:DISPATCH", "var_id:ARRAY I4", "slen1:I4"},
       kStatusFirstSettings},
      // Here all response codes come before the device-status mask.
      {"transmitter_loop_test",
       {{"40", {Code(0)}}},
       {Ack(), Choose(4), Ack(), Ack()},
       true,
       {"status:DISPATCH", "choice:I4", "var_id:ARRAY I4", "use_abort_method:I4", "disp_string1:DISPATCH",
        "disp_string2:DISPATCH", "slen1:I4"},
       kCodesFirstSettings},
      {"transmitter_dac_trim",
       {},
       {AbortHere()},
       false,
       {"choice:I4", "retry:I4", "status:DISPATCH", "var_ids:ARRAY I4", "disp_string1:DISPATCH",
        "disp_string2:DISPATCH", "low:R4", "high:R4", "tmp_av:R4", "slen1:I4", "slen2:I4"},
       kStatusFirstTwiceSettings},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.method);
    // A new device for each row, so that replies scripted for command 40 in one row are not left
    // over for the next.
    device = refhost::Device{};
    ScriptDevice(row.device);
    const auto out = Run(row.method, row.answers, row.inAbort);
    ASSERT_EQ(out.status, platform::S_OK);
    ExpectHandOvers(out, row.locals);
    EXPECT_EQ(ResponseSettings(), row.actions);
  }
}

// ---- Notices -------------------------------------------------------------------------------

TEST_F(StandardMethods, NoticesShowTheDictionaryTextInTheUsersLanguage) {
  // text is the full string asked of the dictionary, german the part expected on screen, and size
  // the expected value of the local slen1.
  struct Row {
    const char* method;
    std::string text;
    std::string german;
    int size;
  };
  // size does not follow the text that is shown: the German parts have 46 and 109 characters,
  // while slen1 is expected to be 60 and 125. Changing the language of the run is no reason to
  // change these numbers.
  const Row rows[] = {
      {"return_to_normal",
       "NOTE-Loop may be returned to automatic control"
       "|fr|NOTA- La boucle peut ?tre remise en mode automatique"
       "|de|HINWEIS- Autom. Steuerg ev. wieder einschalten"
       "|kt|.b.NOTE - .e.ru-puwo o-tokonntoro-runi modositekudasai",
       "HINWEIS- Autom. Steuerg ev. wieder einschalten", 60},
      {"warning_message",
       "WARN-Remove loop from automatic control before sending. You may return loop to automatic control after "
       "sending."
       "|fr|ATTENTION- Sortir la boucle du mode automatique avant de transmettre."
       "|de|WARNUNG-Vor Senden die automatische Steuerung abschalten. Nach Senden autom. Steuerg. ev. wieder "
       "einschalten."
       "|kt|.b.WARN - .e.de-tawo sousinnsurumaeni ru-puno o-tokonntoro-ruwo kaizyositekudasai. sousinnwo "
       "syuuryousitara ru-puwo o-tokonntoro-runi modositekudasai.",
       "WARNUNG-Vor Senden die automatische Steuerung abschalten. Nach Senden autom. Steuerg. ev. wieder "
       "einschalten.",
       125},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.method);
    // One answer is enough, because each of these methods shows a single prompt and then ends.
    refhost::ScriptedUser user({Ack()});
    host->Rec().ClearCalls();
    // Calls the host directly instead of going through Run, because this test has to choose the
    // user's language.
    const auto out = host->RunMethod(model.Get(), row.method, user, device, false, {.language = "de"});
    EXPECT_EQ(out.status, platform::S_OK);
    EXPECT_FALSE(out.end.Aborted());
    EXPECT_EQ(out.transcript, (Lines{"method " + std::string(row.method), Shown(row.german)}));
    EXPECT_TRUE(out.abortList.empty());
    // The host is asked for the whole multilingual text and is handed back only its answer.
    const auto lines = host->Rec().Lines();
    // Compares only the end of a recorded line, so the object name in front of the dot is free.
    // The leading dot in the tails keeps the whole call name in the comparison.
    const auto has = [&](const std::string& tail) {
      return std::any_of(lines.begin(), lines.end(), [&](const std::string& l) { return l.ends_with(tail); });
    };
    EXPECT_TRUE(has(".get_dictionary_string(\"" + row.text + "\")"));
    EXPECT_TRUE(has(".ACKNOWLEDGE(\"" + row.german + "\", I2(0))"));
    // The single hand-over must exist before entry 0 is read below.
    ASSERT_EQ(out.locals.size(), 1U);
    // At the prompt disp_string1 already holds the German text, not the multilingual one. Numbers
    // are recorded as text, hence to_string for slen1.
    EXPECT_EQ(out.locals[0], (std::vector<refhost::LocalCopy>{{"disp_string1", "DISPATCH", row.german},
                                                               {"slen1", "I4", std::to_string(row.size)}}));
  }
}

// ---- Master reset --------------------------------------------------------------------------

class MasterReset : public ScriptedRun {};
TEST_P(MasterReset, Run) { RunAndCompare("device_master_reset"); }

// result is what the user did at the prompt: the index of the chosen option, counted from 0, or
// "abort". Index 0 cancels and index 1 resets the device.
std::string ResetChoice(const std::string& result) {
  return "SELECT_FROM_LIST \"Warning - Loop should be removed from automatic control.\" "
         "[Cancel. Do not reset this device|Continue. Reset this device] -> " +
         result;
}

// The rows contrast a normal run with a run as an abort method. In a normal run process_abort ends
// the method and the listed auto_loop_msg runs. In an abort method process_abort is only recorded:
// after a refused reset the body goes on to the waiting message, though after Cancel it ends all
// the same.
std::vector<RunCase> MasterResetCases() {
  const Lines start = {"method device_master_reset", "add_abort_method auto_loop_msg"};
  const Lines loopNotice = {"method auto_loop_msg", Shown("Warning - Return control loop to automatic control.")};
  // The order matters: the abort list is emptied after command 180 and before the two final
  // notices, so an abort at either notice finds nothing left to run. Neither 42 nor 180 is
  // scripted in the plain rows; the device answers 0 to such commands.
  const Lines afterReset = {"DELAY 6 \"Processor Reset in progress\\r\\nPlease wait...\"", "send_command 180 -> 0",
                            "remove_all_abort", Shown("Processor has been reset."),
                            Shown("Note - Loop may be returned to automatic control.")};
  // The last value in each row counts abort methods started. It is 1 where a normal run ends
  // early, and 0 after a completed reset, which has emptied the list, or when the reset is itself
  // the abort method. The Ack after Choose(0) answers the loop notice, so the in-abort row has
  // none.
  return {
      {"CancelSendsNothing", {}, {Choose(0), Ack()}, false,
       Join({start, {ResetChoice("0"), "process_abort"}, loopNotice}), {"auto_loop_msg"}, platform::S_OK, 1},
      {"AbortAtTheChoice", {}, {AbortHere(), Ack()}, false,
       Join({start, {ResetChoice("abort"), "user aborted"}, loopNotice}), {"auto_loop_msg"}, platform::S_OK, 1},
      {"ContinueResets", {}, {Choose(1), Ack(), Ack()}, false,
       Join({start, {ResetChoice("1"), "send 42 -> 0"}, afterReset}), {}, platform::S_OK, 0},
      {"RefusedResetShowsTheCodeOnceAndEnds", {{"42", {Code(5)}}}, {Choose(1), Ack()}, false,
       Join({start, {ResetChoice("1"), "send 42 -> 5", ShowsCode(42, 5), "process_abort"}, loopNotice}),
       {"auto_loop_msg"}, platform::S_OK, 1},
      // The list is empty by the last notices: an abort there runs nothing.
      {"AbortAtTheLastNoticeRunsNothing", {}, {Choose(1), Ack(), AbortHere()}, false,
       Join({start, {ResetChoice("1"), "send 42 -> 0"}, AbortedAtLast(afterReset)}), {}, platform::S_OK, 0},
      {"InAbortCancelEnds", {}, {Choose(0)}, true,
       Join({start, {ResetChoice("0"), "process_abort"}}), {"auto_loop_msg"}, platform::S_OK, 0},
      {"InAbortRefusedResetGoesOn", {{"42", {Code(5)}}}, {Choose(1), Ack(), Ack()}, true,
       Join({start, {ResetChoice("1"), "send 42 -> 5", ShowsCode(42, 5), "process_abort"}, afterReset}),
       {}, platform::S_OK, 0},
  };
}

// GoogleTest requires the names in a suite to be unique and made of letters, digits and
// underscores, so the first field of a row should keep to that.
INSTANTIATE_TEST_SUITE_P(StandardMethods, MasterReset, testing::ValuesIn(MasterResetCases()), CaseName);

// ---- Fixed-current exit --------------------------------------------------------------------

class FixedCurrentExit : public ScriptedRun {};
TEST_P(FixedCurrentExit, Run) { RunAndCompare("leave_fixed_current_mode"); }

// The waiting message and command 40 for each reply code, with the code shown when not 0.
Lines ExitAttempts(const std::vector<int>& codes) {
  Lines out;
  for (const int code : codes) {
    // The waiting message comes back before each attempt, whereas the value 0 is assigned only
    // once, in the start lines, and is still held at every retry.
    out.push_back("DELAY 3 \"Returning field device to original output.\"");
    out.push_back("send 40 [loopCurrent=0] -> " + std::to_string(code));
    // Code 0 adds no display, so an accepted attempt gives two lines and a refused one three: {5,
    // 3, 0} expands to 3 + 3 + 2 = 8 lines.
    if (code != 0) out.push_back(ShowsCode(40, code));
  }
  return out;
}

std::vector<RunCase> FixedCurrentExitCases() {
  // The reply lists are built from the engine's own bound, so the cases follow when it changes. It
  // must be at least 1, because one list below has bound - 1 refusals.
  constexpr int bound = engines::methods::kRetryBound;
  const Lines start = {"method leave_fixed_current_mode", "assign_float loopCurrent = 0"};
  // Success on the very last attempt allowed: with a bound of 5 this would be 5, 5, 5, 5, 0. One
  // refusal more and the method would give up in an abort run.
  std::vector<int> lastChance(bound - 1, 5);
  lastChance.push_back(0);
  // Two refusals past the bound and then a 0, so bound + 3 attempts in all. A normal run must get
  // through them, which shows that the bound applies only to abort runs.
  std::vector<int> beyond(bound + 2, 5);
  beyond.push_back(0);
  // Exactly bound refusals, after which no further command and no closing note is expected. The
  // device row scripts a single Code(5), which serves all of these attempts.
  const std::vector<int> refusing(bound, 5);
  // The one Ack answers the closing note. The row that gives up has no answers, because that note
  // is not reached.
  return {
      {"AcceptedAtOnce", {{"40", {Code(0)}}}, {Ack()}, false,
       Join({start, ExitAttempts({0}), {kReturnNote}}), {}},
      {"TwiceRefusedThenAccepted", {{"40", Codes({5, 3, 0})}}, {Ack()}, false,
       Join({start, ExitAttempts({5, 3, 0}), {kReturnNote}}), {}},
      {"InAbortAcceptedAtTheLastAttempt", {{"40", Codes(lastChance)}}, {Ack()}, true,
       Join({start, ExitAttempts(lastChance), {kReturnNote}}), {}},
      // As an abort method no check can end the retries: the method gives up on its own.
      {"InAbortGivesUpOnARefusingDevice", {{"40", {Code(5)}}}, {}, true,
       Join({start, ExitAttempts(refusing)}), {}, platform::E_ABORT},
      {"RunByItselfKeepsTrying", {{"40", Codes(beyond)}}, {Ack()}, false,
       Join({start, ExitAttempts(beyond), {kReturnNote}}), {}},
  };
}

INSTANTIATE_TEST_SUITE_P(StandardMethods, FixedCurrentExit, testing::ValuesIn(FixedCurrentExitCases()), CaseName);

// ---- Loop test -----------------------------------------------------------------------------

class LoopTest : public ScriptedRun {};
TEST_P(LoopTest, Run) { RunAndCompare("transmitter_loop_test"); }

// The options count from 0, so Choose(0) is 4 mA, Choose(1) 20 mA, Choose(2) Simulate Alarm,
// Choose(3) Other and Choose(4) Exit. The number passed here must match the one in the row's
// answers.
std::string Menu(const std::string& result) {
  return "SELECT_FROM_LIST \"Choose Analog Output Level:\" [4 mA|20 mA|Simulate Alarm|Other|Exit] -> " + result;
}

// The loop test keeps one way back in its abort list. It starts as return_to_normal and changes to
// leave_fixed_current_mode once the device has accepted a current. The rows check which of the two
// runs, and that a refused current does not cause the change.
std::vector<RunCase> LoopTestCases() {
  const Lines start = {"method transmitter_loop_test", kLoopWarning, "add_abort_method return_to_normal"};
  // These two lines appear once per run, after the first command 40 answered with 0 and before the
  // fixed-output notice. Later accepted currents do not repeat them.
  const Lines arm = {"remove_abort_method return_to_normal", "add_abort_method leave_fixed_current_mode"};
  const Lines four = {Menu("0"), "assign_float loopCurrent = 4", "send 40 [loopCurrent=4] -> 0"};
  // The same Exit choice has two outcomes. After an accepted current the exit method runs and
  // sends command 40 with 0; before that only the notice of return_to_normal is due. "Armed" in
  // the names here means that no current has been accepted yet.
  const Lines exitFixed = Join({{Menu("4"), "process_abort"}, kLeaveFixedRun});
  const Lines exitArmed = Join({{Menu("4"), "process_abort"}, kReturnToNormalRun});

  // The answers follow the prompts: the warning, a menu choice, the fixed-output notice, the next
  // choice, and last the note of the abort method. Response displays and the error notice take no
  // answer, which is why ErrorCodeWhileArmed has only one Ack after its choice. A value of 12 in a
  // command is what loopCurrent held before anything was assigned.
  std::vector<RunCase> cases = {
      {"ExitFirst", {}, {Ack(), Choose(4), Ack()}, false, Join({start, exitArmed}), {"return_to_normal"}},
      {"AbortAtTheWarning", {}, {AbortHere()}, false,
       {"method transmitter_loop_test", AbortedAt(kLoopWarning), "user aborted"}, {}},
      {"FourMilliampsThenExit", {{"40", {Code(0)}}}, {Ack(), Choose(0), Ack(), Choose(4), Ack()}, false,
       Join({start, four, arm, {Fixed("4")}, exitFixed}), {"leave_fixed_current_mode"}},
      {"OtherSendsTheEnteredValue", {{"40", {Code(0)}}}, {Ack(), Choose(3), Enter("4.02"), Ack(), Choose(4), Ack()},
       false,
       Join({start,
             {Menu("3"), "GET_DEV_VAR_VALUE \"Output:\" loopCurrent = 4.02", "send 40 [loopCurrent=4.02] -> 0"},
             arm, {Fixed("4.02")}, exitFixed}),
       {"leave_fixed_current_mode"}},
      {"LaterAcceptedCurrentArmsTheExit", {{"40", Codes({3, 0})}},
       {Ack(), Choose(0), Choose(1), Ack(), Choose(4), Ack()}, false,
       Join({start,
             {Menu("0"), "assign_float loopCurrent = 4", "send 40 [loopCurrent=4] -> 3", ShowsCode(40, 3),
              Menu("1"), "assign_float loopCurrent = 20", "send 40 [loopCurrent=20] -> 0"},
             arm, {Fixed("20")}, exitFixed}),
       {"leave_fixed_current_mode"}},
      {"ErrorCodeWhileArmed", {{"40", {Code(9)}}}, {Ack(), Choose(0), Ack()}, false,
       Join({start,
             {Menu("0"), "assign_float loopCurrent = 4", "send 40 [loopCurrent=4] -> 9", ShowsCode(40, 9),
              kErrorNotice, "process_abort"},
             kReturnToNormalRun}),
       {"return_to_normal"}},
      {"ErrorCodeInFixedIsShownOnce", {{"40", Codes({0, 9, 0})}}, {Ack(), Choose(0), Ack(), Choose(1), Ack()},
       false,
       Join({start, four, arm,
             {Fixed("4"), Menu("1"), "assign_float loopCurrent = 20", "send 40 [loopCurrent=20] -> 9",
              ShowsCode(40, 9), kErrorNotice, "process_abort"},
             kLeaveFixedRun}),
       {"leave_fixed_current_mode"}},
      // With no check acting, Exit still sends the current held, and the closing note follows.
      {"InAbortExitReachesTheClosingNote", {{"40", {Code(0)}}}, {Ack(), Choose(0), Ack(), Choose(4), Ack(), Ack()},
       true,
       Join({start, four, arm,
             {Fixed("4"), Menu("4"), "process_abort", "send 40 [loopCurrent=4] -> 0", Fixed("4"), kReturnNote}}),
       {"leave_fixed_current_mode"}},
      // While armed an error code is handled by both tests of the pass.
      {"InAbortErrorWhileArmedIsHandledTwice", {{"40", {Code(9)}}}, {Ack(), Choose(4), Ack()}, true,
       Join({start,
             {Menu("4"), "process_abort", "send 40 [loopCurrent=12] -> 9", ShowsCode(40, 9),
              kErrorNotice, "process_abort", ShowsCode(40, 9), kErrorNotice, "process_abort",
              kReturnNote}}),
       {"return_to_normal"}},
  };
  // A refused value is shown and the menu comes again; the way back is still return_to_normal.
  for (const int code : {3, 4}) {
    const auto c = std::to_string(code);
    // Codes 3 and 4 bring neither an error notice nor process_abort, unlike code 9 above. No
    // fixed-output notice appears either, so the two menu choices follow each other without an Ack
    // between them.
    cases.push_back({"Code" + c + "KeepsReturnToNormal", {{"40", {Code(static_cast<std::uint8_t>(code))}}},
                     {Ack(), Choose(0), Choose(4), Ack()}, false,
                     Join({start,
                           {Menu("0"), "assign_float loopCurrent = 4", "send 40 [loopCurrent=4] -> " + c,
                            ShowsCode(40, code)},
                           exitArmed}),
                     {"return_to_normal"}});
  }
  // Simulate Alarm reads the alarm code and the levels only after commands 15 and 189 brought
  // them: the fixture starts with code 0, high 21.75 and low 3.75.
  const std::pair<int, std::string> alarms[] = {{0, "22.5"}, {1, "3.5"}, {2, "3.5"}};
  // The scripted levels 22.5 and 3.5 differ from the starting ones, so a method that read them too
  // early would send 21.75 or 3.75 and fail. Code 0 selects the high level, while 1 and 2 both
  // select the low one.
  for (const auto& [alarmCode, level] : alarms) {
    const auto c = std::to_string(alarmCode);
    cases.push_back(
        {"SimulateAlarmWithCode" + c,
         {{"15", {Reply(0, {{"loop_alarm_code", Variant::UI1(static_cast<std::uint8_t>(alarmCode))}})}},
          {"189", {Reply(0, {{"high_alarm_level", Variant::R4(22.5F)}, {"low_alarm_level_n", Variant::R4(3.5F)}})}},
          {"40", {Code(0)}}},
         {Ack(), Choose(2), Ack(), Choose(4), Ack()},
         false,
         Join({start,
               {Menu("2"), "send_command 15 -> 0 [loop_alarm_code=" + c + "]",
                "send_command 189 -> 0 [high_alarm_level=22.5, low_alarm_level_n=3.5]", "assign_float loopCurrent = " + level,
                "send 40 [loopCurrent=" + level + "] -> 0"},
               arm, {Fixed(level)}, exitFixed}),
         {"leave_fixed_current_mode"}});
  }
  return cases;
}

INSTANTIATE_TEST_SUITE_P(StandardMethods, LoopTest, testing::ValuesIn(LoopTestCases()), CaseName);

// ---- Analog output trim --------------------------------------------------------------------

class AnalogTrim : public ScriptedRun {};
TEST_P(AnalogTrim, Run) { RunAndCompare("transmitter_dac_trim"); }

// value is the number entered, or the held number followed by "kept" when the user acknowledges
// without entering one, as in "4 kept".
std::string Reading(const std::string& value) {
  return "GET_DEV_VAR_VALUE \"Enter Reference Meter value:\" loopCurrent = " + value;
}
// point is the nominal output with three decimals, as the question prints it. result is the option
// index, so "0" is Yes and "1" is No.
std::string Question(const std::string& point, const std::string& result) {
  return "SELECT_FROM_LIST \"Field device output " + point + " mA - Is this equal to the reference meter?\" [Yes|No] -> " +
         result;
}
// One pass of a trim loop that the device takes: reading, trim command, output restored, question.
Lines Pass(int command, const std::string& point, const std::string& reading, const std::string& answer) {
  // Only the exact spelling "4.000" selects 4; any other point yields 20. The assignment prints
  // its number without the decimals used in the question.
  const auto output = point == "4.000" ? std::string("4") : std::string("20");
  // The meter reading is stored in loopCurrent itself and sent from there, so the nominal output
  // has to be assigned again before the question. With a reading of 4.1, command 45 carries 4.1
  // and loopCurrent is back at 4 when the user is asked. Passes the device refuses are written out
  // in the rows, since they have no question.
  return {Reading(reading), "send " + std::to_string(command) + " [loopCurrent=" + reading + "] -> 0",
          "assign_float loopCurrent = " + output, Question(point, answer)};
}

// Each point of the trim sets the output with command 40, then repeats a reading and a trim
// command, 45 at 4 mA and 46 at 20 mA, until the user answers Yes. The rows vary the replies and
// answers at each stage and check whether the pass repeats, the method ends, or, in an abort run,
// the body carries on.
std::vector<RunCase> AnalogTrimCases() {
  const std::string meter = Shown("Connect reference meter.");
  const Lines start = {"method transmitter_dac_trim", "send_command 15 -> 0", kLoopWarning, meter};
  // The exit method is listed only after the first command 40 has been handled. If that command is
  // refused in a normal run, the method ends with an empty abort list and no exit runs.
  const Lines fix4 = {Shown("Setting field device output to 4.000 mA."), "assign_float loopCurrent = 4",
                      "send 40 [loopCurrent=4] -> 0", "add_abort_method leave_fixed_current_mode"};
  // Unlike the 4 mA point, nothing is added to the abort list here, because the exit method is
  // still on it.
  const Lines fix20 = {Shown("Setting field device output to 20.000 mA."), "assign_float loopCurrent = 20",
                       "send 40 [loopCurrent=20] -> 0"};
  // Expected in abort runs only: a normal run ends at process_abort, and the exit method takes the
  // place of these two notices. That is why the in-abort rows finish with two Acks and the normal
  // ones with one.
  const Lines closingNotices = {
      "process_abort", Shown("Returning field device to original output."),
      Shown("The Analog Trim method is complete.\\r\\n\\r\\nNote - Loop may be returned to automatic control.")};
  const Lines endThroughExit = Join({{"process_abort"}, kLeaveFixedRun});
  // The answers for the 20 mA point: the notice that the output is being set, the meter reading,
  // and Yes.
  const std::vector<Answer> lastPoint = {Ack(), Enter("20.1"), Choose(0)};
  // The three prompts before the first reading: the loop warning, the request to connect the
  // meter, and the notice that the output is being set to 4 mA.
  const std::vector<Answer> toFirstReading = {Ack(), Ack(), Ack()};

  // After a trim command the output is restored first and the code shown second, whether the code
  // is 4 or 9. Code 4 then leads straight to a new reading without the question. In the last row
  // the leading Ack answers the write-protect notice, which an abort run goes past. With replies
  // 0, 9, 0 to command 45, the No after 4.1 sets retry to 1, the error at 4.2 leaves it there, and
  // the pass at 4.05 ends the point with Yes.
  return {
      {"WriteProtectedStopsBeforeAnyOutput", {{"15", {Reply(0, {{"write_protect", Variant::UI1(1)}})}}}, {Ack()},
       false,
       {"method transmitter_dac_trim", "send_command 15 -> 0 [write_protect=1]",
        kWriteProtectedNotice, "process_abort"},
       {}},
      {"OnlyWriteProtectOneStops", {{"15", {Reply(0, {{"write_protect", Variant::UI1(2)}})}}}, {AbortHere()}, false,
       {"method transmitter_dac_trim", "send_command 15 -> 0 [write_protect=2]", AbortedAt(kLoopWarning), "user aborted"}, {}},
      // Codes 3 and 4 repeat only the trim commands; for command 40 they are errors.
      {"FirstCommand40RefusedEndsBeforeTheExitIsListed", {{"40", {Code(3)}}}, toFirstReading, false,
       Join({start,
             {Shown("Setting field device output to 4.000 mA."), "assign_float loopCurrent = 4",
              "send 40 [loopCurrent=4] -> 3", ShowsCode(40, 3), kErrorNotice, "process_abort"}}),
       {}},
      {"AllYes", {}, Concat<Answer>({toFirstReading, {Enter("4.1"), Choose(0)}, lastPoint, {Ack()}}), false,
       Join({start, fix4, Pass(45, "4.000", "4.1", "0"), fix20, Pass(46, "20.000", "20.1", "0"), endThroughExit}),
       {"leave_fixed_current_mode"}},
      {"NoAtFourMilliampsRepeatsThePass", {},
       Concat<Answer>({toFirstReading, {Enter("4.1"), Choose(1), Enter("4.05"), Choose(0)}, lastPoint, {Ack()}}), false,
       Join({start, fix4, Pass(45, "4.000", "4.1", "1"), Pass(45, "4.000", "4.05", "0"), fix20,
             Pass(46, "20.000", "20.1", "0"), endThroughExit}),
       {"leave_fixed_current_mode"}},
      // The output is back at 4.0 before the reading is asked again: kept as it stands, it is
      // what command 45 carries.
      {"Trim45Code4ShowsTheCodeAndAsksAgain", {{"45", Codes({4, 0})}},
       Concat<Answer>({toFirstReading, {Enter("4.1"), Ack(), Choose(0)}, lastPoint, {Ack()}}), false,
       Join({start, fix4,
             {Reading("4.1"), "send 45 [loopCurrent=4.1] -> 4", "assign_float loopCurrent = 4",
              ShowsCode(45, 4), Reading("4 kept"), "send 45 [loopCurrent=4] -> 0",
              "assign_float loopCurrent = 4", Question("4.000", "0")},
             fix20, Pass(46, "20.000", "20.1", "0"), endThroughExit}),
       {"leave_fixed_current_mode"}},
      {"Trim46Code9EndsThroughTheExit", {{"46", {Code(9)}}},
       Concat<Answer>({toFirstReading, {Enter("4.1"), Choose(0), Ack(), Enter("20.1"), Ack()}}), false,
       Join({start, fix4, Pass(45, "4.000", "4.1", "0"), fix20,
             {Reading("20.1"), "send 46 [loopCurrent=20.1] -> 9", "assign_float loopCurrent = 20",
              ShowsCode(46, 9), kErrorNotice, "process_abort"},
             kLeaveFixedRun}),
       {"leave_fixed_current_mode"}},
      {"InAbortAllYesShowsTheClosingNotices", {},
       Concat<Answer>({toFirstReading, {Enter("4.1"), Choose(0)}, lastPoint, {Ack(), Ack()}}), true,
       Join({start, fix4, Pass(45, "4.000", "4.1", "0"), fix20, Pass(46, "20.000", "20.1", "0"), closingNotices}),
       {"leave_fixed_current_mode"}},
      // After an error exit the loop test sees retry as it was: 0 on a first pass ends the point.
      {"InAbortErrorOnAFirstPassEndsThePoint", {{"45", {Code(9)}}},
       Concat<Answer>({toFirstReading, {Enter("4.1")}, lastPoint, {Ack(), Ack()}}), true,
       Join({start, fix4,
             {Reading("4.1"), "send 45 [loopCurrent=4.1] -> 9", "assign_float loopCurrent = 4",
              ShowsCode(45, 9), kErrorNotice, "process_abort"},
             fix20, Pass(46, "20.000", "20.1", "0"), closingNotices}),
       {"leave_fixed_current_mode"}},
      // ... and 1 after an earlier No repeats the pass.
      {"InAbortErrorAfterANoRepeatsThePass", {{"45", Codes({0, 9, 0})}},
       Concat<Answer>({toFirstReading, {Enter("4.1"), Choose(1), Enter("4.2"), Enter("4.05"), Choose(0)}, lastPoint,
                {Ack(), Ack()}}),
       true,
       Join({start, fix4, Pass(45, "4.000", "4.1", "1"),
             {Reading("4.2"), "send 45 [loopCurrent=4.2] -> 9", "assign_float loopCurrent = 4",
              ShowsCode(45, 9), kErrorNotice, "process_abort"},
             Pass(45, "4.000", "4.05", "0"), fix20, Pass(46, "20.000", "20.1", "0"), closingNotices}),
       {"leave_fixed_current_mode"}},
      // Past the guard and past a refused first command 40 the method goes on with the trim.
      {"InAbortGoesOnPastTheGuardAndARefusedOutput",
       {{"15", {Reply(0, {{"write_protect", Variant::UI1(1)}})}}, {"40", Codes({3, 0})}},
       Concat<Answer>({{Ack()}, toFirstReading, {Enter("4.1"), Choose(0)}, lastPoint, {Ack(), Ack()}}), true,
       Join({{"method transmitter_dac_trim", "send_command 15 -> 0 [write_protect=1]",
              kWriteProtectedNotice,
              "process_abort", kLoopWarning, meter, Shown("Setting field device output to 4.000 mA."),
              "assign_float loopCurrent = 4", "send 40 [loopCurrent=4] -> 3", ShowsCode(40, 3), kErrorNotice,
              "process_abort", "add_abort_method leave_fixed_current_mode"},
             Pass(45, "4.000", "4.1", "0"), fix20, Pass(46, "20.000", "20.1", "0"), closingNotices}),
       {"leave_fixed_current_mode"}},
  };
}

INSTANTIATE_TEST_SUITE_P(StandardMethods, AnalogTrim, testing::ValuesIn(AnalogTrimCases()), CaseName);

// The questions name loopCurrent through var_ids entry 0; at 20 mA the confirmation text waits
// in disp_string1, and both take their options from disp_string2.
TEST_F(StandardMethods, TrimQuestionsHandOverTheirTexts) {
  // The last Ack is not for the trim itself: it answers the closing note of the exit method that
  // runs after process_abort.
  const auto out = Run("transmitter_dac_trim",
                       {Ack(), Ack(), Ack(), Enter("4.1"), Choose(0), Ack(), Enter("20.1"), Choose(0), Ack()});
  ASSERT_EQ(out.status, platform::S_OK);
  // Hand-overs: warning, meter, 4 mA notice, reading, question, 20 mA notice, reading, question.
  ASSERT_GE(out.locals.size(), 8U);
  // A local that was not handed over gives "(missing)" rather than an empty string, because an
  // empty disp_string1 is itself an expected value below.
  const auto value = [](const std::vector<refhost::LocalCopy>& locals, const std::string& name) {
    const auto it = std::find_if(locals.begin(), locals.end(), [&](const auto& l) { return l.name == name; });
    return it != locals.end() ? it->value : "(missing)";
  };
  // The identifier is looked up at run time, so the test does not depend on how the model numbers
  // its variables. loopCurrent must exist there, as the result is dereferenced unchecked.
  const auto id = std::to_string(*host->VariableId("loopCurrent"));
  // Counting from 0, index 4 is the fifth hand-over, the question at 4 mA. Another prompt earlier
  // in the method would shift both this index and the 7 used below.
  const auto& at4 = out.locals[4];
  EXPECT_EQ(value(at4, "var_ids"), id + ",0");
  EXPECT_EQ(value(at4, "disp_string1"), "");
  EXPECT_EQ(value(at4, "disp_string2"), "Yes;No");
  const auto& at20 = out.locals[7];
  EXPECT_EQ(value(at20, "var_ids"), id + ",0");
  // This text, with its placeholder unfilled, differs from the question the user sees at 20 mA,
  // which begins "Field device output 20.000 mA". It is handed over as a local only.
  EXPECT_EQ(value(at20, "disp_string1"), "Fld dev output %0 mA equal to reference meter?");
  EXPECT_EQ(value(at20, "disp_string2"), "Yes;No");
  // Both points were answered with Yes, so retry is 0 at the last question. Values are compared as
  // text here too.
  EXPECT_EQ(value(at20, "retry"), "0");
}

}  // namespace standard_methods_test
