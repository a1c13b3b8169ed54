// The min/max tracking configuration method: its attributes, the locals it hands over, and its
// runs against a scripted user and device, judged by what the host saw (prompts, assignments,
// commands with their transactions and values, response displays) and how the run ended.
#include <gtest/gtest.h>

#include <algorithm>
#include <iterator>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "tests/support/method_fixture.h"
#include "tests/support/method_lines.h"

namespace min_max_configuration_test {

using namespace testing_support;
using platform::Variant;

const std::string kStart = "method METHOD_configure_min_max";
const Lines kWriteProtected = {"send_command 15 -> 0 [write_protect=1]", kWriteProtectedNotice, "process_abort"};
const std::string kEnabled =
    Shown("The Minimum and Maximum Temperature Tracking Feature is Enabled and tracking temperatures.\\r\\n\\r\\n"
          "Locate the Minimum and Maximum Temperatures and reset values in the Service Tools menu, under "
          "Maintenance.");
const std::string kDisabled = Shown("The Minimum and Maximum Temperature Tracking Feature is Disabled.");

std::string TrackingChoice(const std::string& result) {
  return "SELECT_FROM_LIST \"The Configure Min/Max Tracking method allows you to Enable or Disable the Minimum and "
         "Maximum Temperature Tracking Feature.\\r\\n\\r\\nPlease choose to Enable or Disable the Minimum and Maximum "
         "Temperature Tracking Feature:\" [Enable|Disable] -> " +
         result;
}

std::string Menu(const std::string& result) {
  return "SELECT_FROM_LIST \"Please select the parameters which require Minimum and Maximum Temperature Tracking "
         "configuration.\" [Configure Min/Max Parameter 1|Configure Min/Max Parameter 2|Configure Min/Max Parameter "
         "3|Configure Min/Max Parameter 4|Configure All Min/Max Parameters|Exit] -> " +
         result;
}

std::string VariablePrompt(int slot, const std::string& result) {
  return "SELECT_FROM_LIST \"Select which variable to track with Min/Max Parameter " + std::to_string(slot) +
         ":\" [Sensor 1|Sensor 2|Average Temperature|First Good Temperature|Differential Temperature|Terminal "
         "Temperature] -> " +
         result;
}

// The English texts of the response codes of commands 201 and 202.
Lines Refused(int command, int code) {
  const std::map<int, std::string> texts = {{5, "Too few data bytes received"}, {7, "In write protect mode"},
                                            {9, "Invalid Sensor Number"},      {16, "Access restricted"},
                                            {17, "Invalid field device variable code"}};
  return {"display_response_status " + std::to_string(command) + " " + std::to_string(code) + " \"" +
              texts.at(code) + "\"",
          kErrorNotice, "process_abort"};
}

// The read of one slot: the device answers with its mode and tracked variable.
Lines Read(int slot, int code, const std::string& replied) {
  const auto n = std::to_string(slot);
  Lines out = {"iassign min_max_tracking_code_1 = " + n, "send_trans 202." + std::to_string(slot - 1) + " [" + n +
                                                             "] -> " + std::to_string(code) + replied};
  if (code != 0) out = Join({out, Refused(202, code)});
  return out;
}

// The write of one slot with command 201, after the assignments that precede it.
Lines Write(int slot, int mode, int tracked, int code = 0) {
  const auto n = std::to_string(slot);
  Lines out = {"send_trans 201." + std::to_string(slot - 1) + " [" + n + ", min_max_tracking_mode=" +
               std::to_string(mode) + ", tracked_device_variable_" + n + "=" + std::to_string(tracked) + "] -> " +
               std::to_string(code)};
  if (code != 0) out = Join({out, Refused(201, code)});
  return out;
}
Lines Select(int slot, int mode) {
  return {"iassign min_max_tracking_code_1 = " + std::to_string(slot),
          "iassign min_max_tracking_mode = " + std::to_string(mode)};
}

// One parameter assignment: the prompt, the assignments and the write. `code` is the tracked
// variable's value as written: the chosen one, or the one it held for an index that is no option.
Lines Assign(int slot, int choice, int tracked, bool assigned = true, int code = 0) {
  Lines out = Join({{VariablePrompt(slot, std::to_string(choice) + (choice < 0 || choice > 5 ? " (not offered)" : ""))},
                    Select(slot, 1)});
  if (assigned) {
    out.push_back("iassign tracked_device_variable_" + std::to_string(slot) + " = " + std::to_string(tracked));
  }
  return Join({out, Write(slot, 1, tracked, code)});
}

// The tracked variables as the host holds them before a run, and as the device reads them back.
constexpr int kHeld[] = {2, 3, 4, 250};
constexpr int kReadBack[] = {5, 4, 1, 0};

DeviceReply ReadBackReply(int slot) {
  return {0, 0,
          {{"min_max_tracking_mode", Variant::UI1(slot % 2)},
           {"tracked_device_variable_" + std::to_string(slot), Variant::UI1(kReadBack[slot - 1])}},
          {}};
}
std::string ReadBackReplied(int slot) {
  return " [min_max_tracking_mode=" + std::to_string(slot % 2) + ", tracked_device_variable_" +
         std::to_string(slot) + "=" + std::to_string(kReadBack[slot - 1]) + "]";
}
Lines ReadBackAll() {
  return Join({Read(1, 0, ReadBackReplied(1)), Read(2, 0, ReadBackReplied(2)), Read(3, 0, ReadBackReplied(3)),
               Read(4, 0, ReadBackReplied(4))});
}
// The enable commit over the tracked variables as they stand.
Lines Commit(const std::vector<int>& tracked) {
  Lines out;
  for (int slot = 1; slot <= 4; ++slot) out = Join({out, Select(slot, 1), Write(slot, 1, tracked[slot - 1])});
  return out;
}

class ConfigureMinMax : public MethodTest {
 protected:
  void SetUp() override {
    MethodTest::SetUp();
    ASSERT_TRUE(host->SetValue("min_max_tracking_code_1", Variant::UI1(1)));
    ASSERT_TRUE(host->SetValue("min_max_tracking_mode", Variant::UI1(1)));
    for (int slot = 1; slot <= 4; ++slot) {
      ASSERT_TRUE(host->SetValue("tracked_device_variable_" + std::to_string(slot),
                                 Variant::UI1(static_cast<std::uint8_t>(kHeld[slot - 1]))));
      device.Script("202." + std::to_string(slot - 1), {ReadBackReply(slot)});
    }
  }
};

// One scripted run and what the host must have seen.
struct RunCase : RunRow {
  platform::HRESULT status = platform::S_OK;
};

class ConfigureRun : public ConfigureMinMax, public testing::WithParamInterface<RunCase> {};

TEST_P(ConfigureRun, Run) {
  const RunCase& c = GetParam();
  ScriptDevice(c.device);
  const auto out = Run("METHOD_configure_min_max", c.answers, c.inAbort);
  EXPECT_EQ(out.status, c.status);
  EXPECT_EQ(out.transcript, c.transcript);
  EXPECT_EQ(left, 0U) << "answers not asked for";
  EXPECT_TRUE(out.abortList.empty());
}

std::vector<RunCase> Frame() {
  const Lines start = {kStart, kGuard};
  return {
      {"WriteProtectedEndsBeforeTheChoice", {{"15", {{0, 0, {{"write_protect", Variant::UI1(1)}}, {}}}}}, {Ack()},
       false, Join({{kStart}, kWriteProtected})},
      {"InAbortGoesOnPastTheGuardToTheChoice", {{"15", {{0, 0, {{"write_protect", Variant::UI1(1)}}, {}}}}},
       {Ack(), Choose(2)}, true, Join({{kStart}, kWriteProtected, {TrackingChoice("2 (not offered)")}})},
      // Neither Enable nor Disable: the method ends with no other call.
      {"ChoiceTwoEndsTheMethod", {}, {Choose(2)}, false, Join({start, {TrackingChoice("2 (not offered)")}})},
      {"ChoiceMinusOneEndsTheMethod", {}, {Choose(-1)}, false, Join({start, {TrackingChoice("-1 (not offered)")}})},
      {"AbortAtTheChoiceReadsAndWritesNothing", {}, {AbortHere()}, false,
       Join({start, {TrackingChoice("abort"), "user aborted"}})},
  };
}

std::vector<RunCase> EnablePath() {
  const Lines enable = Join({{kStart, kGuard, TrackingChoice("0")}, ReadBackAll()});
  const Lines finish = {kEnabled, "process_abort"};
  const std::vector<int> readBack(std::begin(kReadBack), std::end(kReadBack));
  return {
      // Exit at once writes every slot switched on, with the device variables read back.
      {"ExitCommitsTheSlotsAsReadBack", {}, {Choose(0), Choose(5), Ack()}, false,
       Join({enable, {Menu("5")}, Commit(readBack), finish})},
      {"ReadBackOfSlotTwoRefusedEndsBeforeTheMenu", {{"202.1", {Code(9)}}}, {Choose(0)}, false,
       Join({{kStart, kGuard, TrackingChoice("0")}, Read(1, 0, ReadBackReplied(1)), Read(2, 9, "")})},
      // Slots 1 and 2 stay written with mode 1; slot 4 is not written, no notice.
      {"CommitOfSlotThreeRefusedEndsThere", {{"201.2", {Code(16)}}}, {Choose(0), Choose(5)}, false,
       Join({enable, {Menu("5")}, Select(1, 1), Write(1, 1, 5), Select(2, 1), Write(2, 1, 4), Select(3, 1),
             Write(3, 1, 1, 16)})},
      {"OneParameterThenExit", {}, {Choose(0), Choose(2), Choose(1), Choose(5), Ack()}, false,
       Join({enable, {Menu("2")}, Assign(3, 1, 3), {Menu("5")}, Commit({5, 4, 3, 0}), finish})},
      // Every parameter in turn, each written before the next is asked; then the menu again.
      {"AllParameters", {}, {Choose(0), Choose(4), Choose(1), Choose(5), Choose(4), Choose(3), AbortHere()}, false,
       Join({enable, {Menu("4")}, Assign(1, 1, 3), Assign(2, 5, 1), Assign(3, 4, 0), Assign(4, 3, 5),
             {Menu("abort"), "user aborted"}})},
      {"AllParametersSecondRefusedEndsBeforeTheThird", {{"201.1", {Code(7)}}},
       {Choose(0), Choose(4), Choose(0), Choose(0)}, false,
       Join({enable, {Menu("4")}, Assign(1, 0, 2), Assign(2, 0, 2, true, 7)})},
      // As an abort method the third parameter follows the refusal, and the menu comes again
      // until the user leaves it: the scripted run runs out of answers.
      {"InAbortAllParametersGoOnAfterARefusal", {{"201.1", {Code(7)}}},
       {Choose(0), Choose(4), Choose(0), Choose(0), Choose(2), Choose(2)}, true,
       Join({enable, {Menu("4")}, Assign(1, 0, 2), Assign(2, 0, 2, true, 7), Assign(3, 2, 4), Assign(4, 2, 4),
             {Menu("no answer")}}),
       platform::E_ABORT},
      {"AbortAtTheThirdParameterWritesNothingMore", {}, {Choose(0), Choose(4), Choose(0), Choose(1), AbortHere()},
       false,
       Join({enable, {Menu("4")}, Assign(1, 0, 2), Assign(2, 1, 3), {VariablePrompt(3, "abort"), "user aborted"}})},
      {"MenuIndexOutsideTheOptionsShowsTheMenuAgain", {}, {Choose(0), Choose(6), Choose(-1), AbortHere()}, false,
       Join({enable, {Menu("6 (not offered)"), Menu("-1 (not offered)"), Menu("abort"), "user aborted"}})},
      // After the enabled notice an abort method's run comes back to the menu; the user ends it.
      {"InAbortExitLeadsBackToTheMenu", {}, {Choose(0), Choose(5), Ack()}, true,
       Join({enable, {Menu("5")}, Commit(readBack), finish, {Menu("no answer")}}), platform::E_ABORT},
  };
}

std::vector<RunCase> DisablePath() {
  const Lines disable = {kStart, kGuard, TrackingChoice("1"), kDisabled};
  const auto slot = [](int n, int code = 0) { return Join({Select(n, 0), Write(n, 0, kHeld[n - 1], code)}); };
  return {
      // The notice comes first; each write carries the tracked variable the host holds.
      {"DisableWritesModeZeroWithTheHeldValues", {}, {Choose(1), Ack()}, false,
       Join({disable, slot(1), slot(2), slot(3), slot(4), {"process_abort"}})},
      {"DisableSlotTwoRefusedEndsThere", {{"201.1", {Code(7)}}}, {Choose(1), Ack()}, false,
       Join({disable, slot(1), slot(2, 7)})},
      {"InAbortDisableGoesOnAfterARefusal", {{"201.1", {Code(7)}}}, {Choose(1), Ack()}, true,
       Join({disable, slot(1), slot(2, 7), slot(3), slot(4), {"process_abort"}})},
      {"AbortAtTheDisabledNoticeWritesNothing", {}, {Choose(1), AbortHere()}, false,
       {kStart, kGuard, TrackingChoice("1"), AbortedAt(kDisabled), "user aborted"}},
  };
}


INSTANTIATE_TEST_SUITE_P(Frame, ConfigureRun, testing::ValuesIn(Frame()), CaseName);
INSTANTIATE_TEST_SUITE_P(Enable, ConfigureRun, testing::ValuesIn(EnablePath()), CaseName);
INSTANTIATE_TEST_SUITE_P(Disable, ConfigureRun, testing::ValuesIn(DisablePath()), CaseName);

// Each option writes the device-variable code whose text it shows; an index that is no option
// writes no code, and the slot is still switched on and written.
TEST_F(ConfigureMinMax, VariableOptionsWriteTheirCodes) {
  const std::pair<int, std::optional<int>> rows[] = {{0, 2}, {1, 3}, {2, 4},          {3, 5},
                                                     {4, 0}, {5, 1}, {6, std::nullopt}, {-1, std::nullopt}};
  for (const auto& [index, code] : rows) {
    SCOPED_TRACE(index);
    device.Script("202.0", {{0, 0, {{"tracked_device_variable_1", Variant::UI1(250)}}, {}}});
    const auto out = Run("METHOD_configure_min_max", {Choose(0), Choose(0), Choose(index), AbortHere()});
    ASSERT_EQ(out.status, platform::S_OK);
    const auto after = std::find(out.transcript.begin(), out.transcript.end(), Menu("0"));
    ASSERT_NE(after, out.transcript.end());
    EXPECT_EQ(Lines(after + 1, out.transcript.end()),
              Join({Assign(1, index, code.value_or(250), code.has_value()), {Menu("abort"), "user aborted"}}));
  }
}

TEST_F(ConfigureMinMax, AttributesLabelThenHelp) {
  ExpectAttributeCalls({{"METHOD_configure_min_max",
                         {"SetLabel(\"Configure Min/Max Tracking\")",
                          "SetHelp(\"|en|Set up Minimum/Maximum Temperature Tracking to record lifetime high and low "
                          "process, ambient, average and differential temperatures.\")"}}});
}

// The prologue's six settings come before command 15; every hand-over holds the eleven locals in
// order, and the locals the method writes are its own: the choices and the commit's counter.
TEST_F(ConfigureMinMax, PrologueAndLocals) {
  device.Script("201.3", {Code(0), Code(17)});  // the commit's last write is refused: its DELAY hands over too
  const auto out =
      Run("METHOD_configure_min_max", {Choose(0), Choose(3), Choose(4), Choose(5)});
  ASSERT_EQ(out.status, platform::S_OK);

  EXPECT_EQ(ResponseSettings(), kStatusFirstTwiceSettings);

  // Hand-overs: tracking choice, menu, parameter 4, menu, the commit's error notice.
  ASSERT_EQ(out.locals.size(), 5U);
  const auto values = [](const std::vector<refhost::LocalCopy>& locals) {
    Lines numbers;
    for (const auto& l : locals) {
      if (l.type != "DISPATCH") numbers.push_back(l.name + ":" + l.type + "=" + l.value);
    }
    return numbers;
  };
  for (const auto& handOver : out.locals) {
    Lines names;
    for (const auto& local : handOver) names.push_back(local.name + ":" + local.type);
    EXPECT_EQ(names, (Lines{"select:I4", "step:I4", "ids:ARRAY I4", "status:DISPATCH", "disp_string1:DISPATCH",
                            "choice:I4", "choice1:I4", "choice2:I4", "choice3:I4", "slen1:I4", "i:I4"}));
  }
  EXPECT_EQ(values(out.locals[0]), (Lines{"select:I4=0", "step:I4=0", "ids:ARRAY I4=0,0,0", "choice:I4=0",
                                          "choice1:I4=0", "choice2:I4=0", "choice3:I4=0", "slen1:I4=0", "i:I4=0"}));
  EXPECT_EQ(values(out.locals[4]), (Lines{"select:I4=0", "step:I4=0", "ids:ARRAY I4=0,0,0", "choice:I4=0",
                                          "choice1:I4=5", "choice2:I4=4", "choice3:I4=0", "slen1:I4=0", "i:I4=4"}));
  EXPECT_EQ(out.locals[4][4], (refhost::LocalCopy{"disp_string1", "DISPATCH", "Aborting method due to last error"}));
}

TEST_F(ConfigureMinMax, FailingAnyCallEndsTheRunWithThatStatus) {
  // Enable, one parameter, then Exit: every step of the enable path.
  FailEachCall("METHOD_configure_min_max", {Choose(0), Choose(0), Choose(1), Choose(5), Ack()});
}

}  // namespace min_max_configuration_test
