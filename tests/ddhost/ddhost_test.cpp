// ddhost as a person runs it: JSON on standard output, a message and a non-zero exit for bad input.
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "platform/sanitized.h"
#include "tests/ddhost/child.h"

namespace ddhost_test {

using nlohmann::ordered_json;

struct Run {
  int exit = -1;
  std::string out;
  std::string err;
  long peakKiB = 0;  // the most memory it held at once
};

// ddhost with these arguments, as a shell takes them, and this text on its standard input; or,
// with `feed`, what that shell command writes, through a pipe.
Run Ddhost(const std::string& args, const std::string& input = "", const std::string& feed = "") {
  const std::string errFile = ddhost_child::TestFile("stderr");
  const std::string inFile = ddhost_child::TestFile("stdin");
  std::ofstream(inFile) << input;
  const std::string redirected = args + (feed.empty() ? " <" + inFile : "") + " 2>" + errFile;
  Run run;
  int out[2];
  if (pipe(out) != 0) return run;
  auto ddhost = ddhost_child::Start(ddhost_child::Args::AsAShellTakes(redirected, feed),
                                    {.out = out[1], .closed = {out[0]}}, 2 * ddhost_child::kPatience);
  close(out[1]);
  run.out = ddhost_child::ReadToEnd(out[0], ddhost.Deadline());
  close(out[0]);
  rusage usage{};
  run.exit = ddhost.End(nullptr, &usage);
  run.peakKiB = usage.ru_maxrss;
  std::ifstream err(errFile, std::ios::binary);
  run.err.assign(std::istreambuf_iterator<char>(err), std::istreambuf_iterator<char>());
  return run;
}

ordered_json Json(const Run& run) {
  EXPECT_EQ(run.exit, 0) << run.err;
  return ordered_json::parse(run.out);
}

TEST(Ddhost, InfoGivesEveryAnswerByMember) {
  const auto info = Json(Ddhost("info"));
  EXPECT_EQ(info["ManufacturerName"], "BRENMOOR");
  EXPECT_EQ(info["DeviceName"], "Kappel Rev 0801");
  EXPECT_EQ(info["DeviceDescription"], "Temperature()");
  EXPECT_EQ(info["ExternalHelpFile"], "");
  EXPECT_EQ(info["ServerName"], "VornOstraH7C3D0801.dll");
  EXPECT_EQ(info["GetLocalVersion"], " 1.4.181.4");
  EXPECT_EQ(info["ServerPath"], DD_SERVER_FOLDER);
  EXPECT_EQ(info["StdMenuEntry"]["1"], "upload_variables");
  EXPECT_EQ(info["StdMenuEntry"]["3"], "root_menu");
  EXPECT_EQ(info["StdMenuEntry"]["7"], "");
  EXPECT_TRUE(info["StdMenuEntry"]["0"].is_null());
  EXPECT_TRUE(info["StdMenuEntry"]["-2"].is_null());
  EXPECT_TRUE(info["StdMenuEntry"]["14"].is_null());
  EXPECT_TRUE(info["ExtMenuEntry"]["2"].is_null());
  EXPECT_EQ(info["DeviceIcon"]["images"].size(), 2u);
  EXPECT_EQ(info["DeviceIcon"]["images"][1], (ordered_json{{"width", 16}, {"height", 16}, {"bitsPerPixel", 4}}));
  EXPECT_EQ(info["ManufacturerIcon"]["type"], 3);
}

TEST(Ddhost, ItemsListsTheRegistrationInOrder) {
  const auto items = Json(Ddhost("items"));
  ASSERT_EQ(items["items"].size(), 246u + 77u + 19u + 66u + 78u + 20u + 4u);
  EXPECT_EQ(items["items"][0], (ordered_json{{"name", "sensor_1_type"}, {"kind", "VARIABLE"}}));
  EXPECT_EQ(items["items"][246], (ordered_json{{"name", "read_unique_identifier"}, {"kind", "COMMAND"}}));
  EXPECT_EQ(items["items"].back(), (ordered_json{{"name", "burst_deviceVariables"}, {"kind", "ITEM_ARRAY"}}));
  EXPECT_EQ(items["CommandList"].size(), 77u);
  EXPECT_EQ(items["CommandList"][1], "read_unique_identifier_with_tag");
  ASSERT_EQ(items["RelationList"].size(), 20u);
  EXPECT_EQ(items["RelationList"][14], "sensor_1_connection_relation");
}

TEST(Ddhost, AttrsShowsTheObjectAndTheErrorLog) {
  const auto attrs = Json(Ddhost("attrs root_menu --set tag=\\\"ABC\\\" --set loopCurrent=4.5"));
  EXPECT_EQ(attrs["status"], "0x00000000");
  EXPECT_EQ(attrs["object"]["ItemRef"], (ordered_json{{"Name", "root_menu"}, {"Kind", "MENU"}}));
  EXPECT_EQ(attrs["errors"], ordered_json::array());
  const auto byKind = Json(Ddhost("attrs units_relation --kind REFRESH"));
  EXPECT_EQ(byKind["object"]["ItemRef"]["Kind"], "REFRESH");
}

// Every command of the list answers; each one described carries its number, transactions and
// response codes, and the device's diagnostic commands are described, in their place in the list.
TEST(Ddhost, EveryCommandOfTheListAnswers) {
  const auto items = Json(Ddhost("items"));
  const auto& list = items["CommandList"];
  const std::vector<std::string> diagnostics{
      "read_drift_alert_options",          "write_drift_alert_options",      "write_min_max_configuration",
      "read_min_max_configuration",        "read_min_max_values",            "clear_min_max_values",
      "write_tc_resistance_configuration", "read_tc_resistance_information", "read_tc_resistance_value_status",
      "rebaseline_tc_resistance"};
  const auto first = std::find(list.begin(), list.end(), diagnostics.front());
  ASSERT_NE(first, list.end());
  EXPECT_EQ(std::vector<std::string>(first, first + static_cast<std::ptrdiff_t>(diagnostics.size())), diagnostics);
  std::vector<std::string> described;
  for (const auto& name : list) {
    SCOPED_TRACE(name.get<std::string>());
    const auto attrs = Json(Ddhost("attrs " + name.get<std::string>() + " --kind COMMAND"));
    EXPECT_EQ(attrs["status"], "0x00000000");
    const auto& object = attrs["object"];
    EXPECT_EQ(object["ItemRef"], (ordered_json{{"Name", name}, {"Kind", "COMMAND"}}));
    if (!object.contains("Number")) continue;
    described.push_back(name);
    EXPECT_TRUE(object.contains("Operation"));
    EXPECT_FALSE(object["Transactions"].empty());
    EXPECT_FALSE(object["ResponseCodes"].empty());
  }
  for (const auto& name : diagnostics) {
    EXPECT_NE(std::find(described.begin(), described.end(), name), described.end()) << name;
  }
}

TEST(Ddhost, CallsEndWithTheStatus) {
  const auto run = Ddhost("calls sensor_1_type");
  ASSERT_EQ(run.exit, 0) << run.err;
  EXPECT_EQ(run.out.substr(run.out.rfind("status")), "status 0x00000000\n");
}

using ddhost_child::Script;

TEST(Ddhost, RunFollowsTheScriptAndPrintsWhatTheHostSaw) {
  const auto script = Script(R"({
    "user": ["ack", {"choose": 0}, "ack", {"choose": 4}, "ack"],
    "device": {"40": [{"code": 0}]}
  })");
  const auto run = Ddhost("run transmitter_loop_test --script " + script);
  ASSERT_EQ(run.exit, 0) << run.err;
  EXPECT_EQ(run.out,
            "method transmitter_loop_test\n"
            "ACKNOWLEDGE \"Warning - Loop should be removed from automatic control.\"\n"
            "add_abort_method return_to_normal\n"
            "SELECT_FROM_LIST \"Choose Analog Output Level:\" [4 mA|20 mA|Simulate Alarm|Other|Exit] -> 0\n"
            "assign_float loopCurrent = 4\n"
            "send 40 [loopCurrent=4] -> 0\n"
            "remove_abort_method return_to_normal\n"
            "add_abort_method leave_fixed_current_mode\n"
            "ACKNOWLEDGE \"Field device output is fixed at 4 mA.\"\n"
            "SELECT_FROM_LIST \"Choose Analog Output Level:\" [4 mA|20 mA|Simulate Alarm|Other|Exit] -> 4\n"
            "process_abort\n"
            "method leave_fixed_current_mode\n"
            "assign_float loopCurrent = 0\n"
            "DELAY 3 \"Returning field device to original output.\"\n"
            "send 40 [loopCurrent=0] -> 0\n"
            "ACKNOWLEDGE \"Note - Loop may be returned to automatic control.\"\n"
            "status 0x00000000\n");
}

TEST(Ddhost, RunAsksTheUserOnStandardInputWithoutAScript) {
  // Choices by number from 1; a typed value for Other; the end of input is the user's abort, so
  // the abort method on the list puts the loop back. The prompts go to standard error, the
  // transcript alone to standard output.
  const auto run = Ddhost("run transmitter_loop_test --set loopCurrent=12.0 --language de", "\n4\n7.25\n\n");
  ASSERT_EQ(run.exit, 0) << run.err;
  EXPECT_NE(run.err.find("  4. Other\n"), std::string::npos) << run.err;
  EXPECT_EQ(run.out.find("  4. Other\n"), std::string::npos) << run.out;
  // The variable by its label, its value with its unit.
  EXPECT_NE(run.err.find("Analog Output Value (loopCurrent) [12 mA; Enter: keep, a: abort] "), std::string::npos)
      << run.err;
  EXPECT_NE(run.out.find("GET_DEV_VAR_VALUE \"Output:\" loopCurrent = 7.25\n"), std::string::npos) << run.out;
  EXPECT_NE(run.out.find("ACKNOWLEDGE \"Field device output is fixed at 7.25 mA.\"\n"), std::string::npos);
  EXPECT_NE(run.out.find("-> abort\nuser aborted\nmethod leave_fixed_current_mode\n"), std::string::npos) << run.out;
  EXPECT_NE(run.out.find("send 40 [loopCurrent=0] -> 0\n"), std::string::npos) << run.out;
  EXPECT_TRUE(run.out.ends_with("\nrun aborted by the user\nstatus 0x00000000\n")) << run.out;
}

// A value's prompt shows the unit its unit relation gives as the relation stands at the prompt:
// the range values follow the primary variable's device variable and that one's units, as they are
// now (the units just entered too), also where a value is to be typed.
TEST(Ddhost, AValuesPromptShowsTheUnitItsRelationGivesNow) {
  struct Case {
    std::string args;
    std::string input;  // the analog output's part of the configuration, up to the prompts shown
    std::vector<std::string> shown;
  };
  const std::string lower = "Lower Range Value (lowerRange_value) ";
  const Case cases[] = {
      {"", "3\n\n\n\n",
       {"Sensor 1 Units (sensor1_digital_units) [32: degC; Enter: keep, a: abort] ",
        lower + "[0 degC; Enter: keep, a: abort] ",
        "Upper Range Value (upperRange_value) [100 degC; Enter: keep, a: abort] "}},
      {"", "3\n\n33\n\n", {lower + "[0 degF; Enter: keep, a: abort] "}},
      {"--set primary_variable_code=3 --set sensor2_digital_units=34", "3\n\n\n\n",
       {"Sensor 2 Units (sensor2_digital_units) [34: degR; Enter: keep, a: abort] ",
        lower + "[0 degR; Enter: keep, a: abort] "}},
      {"--device none --set primary_variable_code=0", "3\n\n32\n", {lower + "[no value; type a value in degC, a: abort] "}},
  };
  for (const auto& c : cases) {
    const auto run = Ddhost("run method_configure_device " + c.args, c.input);
    EXPECT_EQ(run.exit, 0) << c.args << ": " << run.err;
    for (const auto& shown : c.shown) EXPECT_NE(run.err.find(shown), std::string::npos) << c.args << ": " << run.err;
  }
}

// A prompt's text shows no value where the variable holds none: the sensor summary without a device
// image shows no type (never the text of entry 0), connection, units or damping (never 0.0).
TEST(Ddhost, APromptShowsNoValueWhereTheVariableHoldsNone) {
  const auto script = Script(R"({"user": ["ack", {"choose": 3}, "ack", {"choose": 5}]})");
  const auto run = Ddhost("run METHOD_change_sensor_type_conn --device none --script " + script);
  EXPECT_EQ(run.exit, 0) << run.err;
  EXPECT_NE(run.out.find("\nACKNOWLEDGE \"\\t   Sensor 1\\t\\tSensor 2\\r\\nType:              \\t\\r\\nConn:\\t    "
                         "\\t\\t\\r\\nUnits:\\t   \\t\\t\\t\\r\\nDamping: \\t\\t\\t\"\n"),
            std::string::npos)
      << run.out;
}

TEST(Ddhost, AnswersAskedAgainCountTowardTheStepLimit) {
  // Input that never gives an answer the prompt takes ends at the step limit, not never.
  std::string endless = "\n";
  for (int i = 0; i < 200; ++i) endless += "9\n";
  const auto run = Ddhost("run transmitter_loop_test --max-steps 40", endless);
  ASSERT_EQ(run.exit, 0) << run.err;
  EXPECT_NE(run.out.find("not offered, asked again\nstep limit of 40 builtin calls reached\n"), std::string::npos)
      << run.out;
  EXPECT_EQ(run.out.substr(run.out.rfind("status")), "status 0x80045350\n");
  // The limit came as the menu was asked again: the abort method's first prompt is its own, shown whole.
  EXPECT_NE(run.err.find("\nNOTE-Loop may be returned to automatic control\n[Enter: OK, a: abort] "), std::string::npos)
      << run.err;
}

TEST(Ddhost, TheStepLimitAfterTheLoopIsFixedStillTakesItOutOfFixedCurrentMode) {
  // 4 mA chosen at every menu and every notice acknowledged, until the limit stops the method.
  std::string input = "\n";
  for (int i = 0; i < 50; ++i) input += "1\n\n";
  const auto run = Ddhost("run transmitter_loop_test --max-steps 60", input);
  ASSERT_EQ(run.exit, 0) << run.err;
  const auto fixed = run.out.find("\nsend 40 [loopCurrent=4] -> 0\n");
  ASSERT_NE(fixed, std::string::npos) << run.out;
  EXPECT_NE(run.out.find("\nstep limit of 60 builtin calls reached\n"
                         "abort methods run after the step limit\n"
                         "method leave_fixed_current_mode\n"
                         "assign_float loopCurrent = 0\n"
                         "DELAY 3 \"Returning field device to original output.\"\n"
                         "send 40 [loopCurrent=0] -> 0\n",
                         fixed),
            std::string::npos)
      << run.out;
  EXPECT_TRUE(run.out.ends_with("\nACKNOWLEDGE \"Note - Loop may be returned to automatic control.\"\n"
                                "status 0x80045350\n"))
      << run.out;
  // An abort method that fails is named, with its status: here the first call it would make.
  const auto failed = Ddhost("run transmitter_loop_test --max-steps 8 --fail 33", "\n");
  ASSERT_EQ(failed.exit, 0) << failed.err;
  EXPECT_TRUE(failed.out.ends_with("\nstep limit of 8 builtin calls reached\nabort methods run after the step limit\n"
                                   "abort method return_to_normal failed with 0x80004005\nstatus 0x80045350\n"))
      << failed.out;
  // The host runs what the list holds: a limit between the command that fixes the loop and the
  // add_abort_method of its way back leaves it fixed.
  const auto script = Script(R"({"user": ["ack", {"choose": 0}, "ack", {"choose": 4}, "ack"]})");
  for (int steps = 13; steps <= 16; ++steps) {
    const auto limited = Ddhost("run transmitter_loop_test --max-steps " + std::to_string(steps) + " --script " + script);
    ASSERT_EQ(limited.exit, 0) << limited.err;
    EXPECT_NE(limited.out.find("\nsend 40 [loopCurrent=4] -> 0\n"), std::string::npos) << steps << limited.out;
    EXPECT_EQ(limited.out.find("\nsend 40 [loopCurrent=0] -> 0\n") != std::string::npos, steps == 16)
        << steps << limited.out;
  }
}

// An abort the method takes at a prompt gives its abort methods a budget of calls of their own,
// however few the run's limit has left: the loop fixed at 4 mA is set back, to the abort method's
// end.
TEST(Ddhost, AnAbortNearTheStepLimitLeavesTheAbortMethodsTheirOwnBudget) {
  const auto script = Script(R"({"user": ["ack", {"choose": 0}, "abort", "ack"]})");
  const auto run = Ddhost("run transmitter_loop_test --max-steps 22 --script " + script);
  ASSERT_EQ(run.exit, 0) << run.err;
  EXPECT_NE(run.out.find("\nACKNOWLEDGE \"Field device output is fixed at 4 mA.\" -> abort\nuser aborted\n"
                         "method leave_fixed_current_mode\n"),
            std::string::npos)
      << run.out;
  EXPECT_TRUE(run.out.ends_with("\nsend 40 [loopCurrent=0] -> 0\n"
                                "ACKNOWLEDGE \"Note - Loop may be returned to automatic control.\"\n"
                                "run aborted by the user\nstatus 0x00000000\n"))
      << run.out;
  EXPECT_EQ(run.out.find("step limit"), std::string::npos) << run.out;
}

// An output that cannot be written is one message and exit 1, whatever the command; a run still
// ends (through its abort methods), but writes nothing more.
TEST(Ddhost, EveryCommandReportsAnOutputItCannotWrite) {
  const std::string notice = "run transmitter_loop_test --script " + Script(R"({"user": ["ack", "ack"]})");
  struct Case {
    std::string args;
    std::string message;
  };
  const Case cases[] = {
      {"info", "cannot write the output: "},          {"items", "cannot write the output: "},
      {"attrs tag", "cannot write the output: "},     {"calls tag", "cannot write the output: "},
      {"--help", "cannot write the output: "},        {"run --help", "cannot write the output: "},
      {notice, "cannot write the transcript: "},      {notice + " --calls", "cannot write the transcript: "},
  };
  for (const auto& c : cases) {
    for (const std::string to : {" >/dev/full", " >&-"}) {
      const auto run = Ddhost(c.args + to);
      EXPECT_EQ(run.exit, 1) << c.args << to << ": " << run.err;
      EXPECT_TRUE(run.err.starts_with("ddhost: " + c.message)) << c.args << to << ": " << run.err;
      EXPECT_EQ(std::count(run.err.begin(), run.err.end(), '\n'), 1) << c.args << to << ": one line: " << run.err;
    }
  }
}

// A standard file that is closed stays so for the whole run: nothing ddhost opens takes its place,
// to be written as it. Standard output closed is an output that cannot be written, standard error
// a pipe as well as a file; standard error closed leaves the transcript as it is, with no prompt in
// it.
TEST(Ddhost, AClosedStandardFileIsNeverWrittenAsAnotherOne) {
  const std::string transcript = "method return_to_normal\nACKNOWLEDGE \"NOTE-Loop may be returned to automatic "
                                 "control\"\nstatus 0x00000000\n";
  struct Case {
    std::string closes;
    int exit;
    std::string out;
  };
  const Case cases[] = {{">&-", 1, ""}, {"2>&-", 0, transcript}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.closes);
    int out[2];
    int err[2];
    ASSERT_EQ(pipe(out), 0);
    ASSERT_EQ(pipe(err), 0);
    auto ddhost = ddhost_child::Start(ddhost_child::Args::AsAShellTakes("run return_to_normal " + c.closes, "printf '\\n'"),
                                      {.out = out[1], .err = err[1], .closed = {out[0], err[0]}});
    close(out[1]);
    close(err[1]);
    const std::string shown = ddhost_child::ReadToEnd(out[0], ddhost.Deadline());
    const std::string told = ddhost_child::ReadToEnd(err[0], ddhost.Deadline());
    close(out[0]);
    close(err[0]);
    EXPECT_EQ(ddhost.End(), c.exit) << told;
    EXPECT_EQ(shown, c.out);
    if (c.exit == 1) {
      EXPECT_TRUE(told.ends_with("\nddhost: cannot write the transcript: Bad file descriptor\n")) << told;
      EXPECT_EQ(told.find("status 0x"), std::string::npos) << told;
    }
  }
}

TEST(Ddhost, RunShowsTextsInTheLanguageAsked) {
  const auto run = Ddhost("run return_to_normal --language fr --script " + Script(R"({"user": ["ack"]})"));
  ASSERT_EQ(run.exit, 0) << run.err;
  EXPECT_NE(run.out.find("ACKNOWLEDGE \"NOTA- La boucle peut ?tre remise en mode automatique\""), std::string::npos)
      << run.out;
}

// A user can abort only at a prompt: one the script cancels while it shows takes no answer and
// ends there; a cancel during any other builtin lets every builtin go on to the next prompt, which
// takes it. A command and the abort method that undoes it go together.
TEST(Ddhost, RunAbortsWhereTheScriptSaysTheUserCancels) {
  const std::string loopWarning = "ACKNOWLEDGE \"Warning - Loop should be removed from automatic control.\"\n";
  const std::string menu = "SELECT_FROM_LIST \"Choose Analog Output Level:\" [4 mA|20 mA|Simulate Alarm|Other|Exit]";
  const std::string returning = "DELAY 3 \"Returning field device to original output.\"";
  const std::string resetChoice =
      "SELECT_FROM_LIST \"Warning - Loop should be removed from automatic control.\" "
      "[Cancel. Do not reset this device|Continue. Reset this device]";
  const std::string loopNotice = "method auto_loop_msg\nACKNOWLEDGE \"Warning - Return control loop to automatic control.\"";
  const std::string returnToNormal =
      "method return_to_normal\nACKNOWLEDGE \"NOTE-Loop may be returned to automatic control\"\n";
  const std::string backToAuto = "ACKNOWLEDGE \"Note - Loop may be returned to automatic control.\"";
  // The loop fixed at 4 mA, its way back on the abort list, then the notice of the fix.
  const std::string fixed = "method transmitter_loop_test\n" + loopWarning + "add_abort_method return_to_normal\n" + menu +
                            " -> 0\nassign_float loopCurrent = 4\nsend 40 [loopCurrent=4] -> 0\n"
                            "remove_abort_method return_to_normal\nadd_abort_method leave_fixed_current_mode\n";
  const std::string fixNotice = "ACKNOWLEDGE \"Field device output is fixed at 4 mA.\" -> abort\n";
  const std::string setBack = "method leave_fixed_current_mode\nassign_float loopCurrent = 0\n" + returning +
                              "\nsend 40 [loopCurrent=0] -> 0\n" + backToAuto + "\n";
  struct Row {
    std::string method;
    std::string script;
    std::string out;
  };
  const Row rows[] = {
      {"leave_fixed_current_mode", R"({"user": [], "abort": {"DELAY": 1}})",
       "method leave_fixed_current_mode\nassign_float loopCurrent = 0\n" + returning + "\nuser aborted at DELAY\n"},
      {"leave_fixed_current_mode", R"({"user": [], "abort": {"send": 2}, "device": {"40": [{"code": 5}, {"code": 0}]}})",
       "method leave_fixed_current_mode\nassign_float loopCurrent = 0\n" + returning +
           "\nsend 40 [loopCurrent=0] -> 5\ndisplay_response_status 40 5 \"Too few data bytes received\"\n" + returning +
           "\nsend 40 [loopCurrent=0] -> 0\n" + backToAuto + " -> abort\nuser aborted at ACKNOWLEDGE, cancelled during send\n"},
      {"leave_fixed_current_mode", R"({"user": [], "abort": {"assign_float": 1}})",
       "method leave_fixed_current_mode\nassign_float loopCurrent = 0\n" + returning +
           " -> abort\nuser aborted at DELAY, cancelled during assign_float\n"},
      {"transmitter_dac_trim", R"({"user": [], "abort": {"send_command": 1}})",
       "method transmitter_dac_trim\nsend_command 15 -> 0\n" + loopWarning.substr(0, loopWarning.size() - 1) +
           " -> abort\nuser aborted at ACKNOWLEDGE, cancelled during send_command\n"},
      // The method aborts itself after the response it shows; its abort method's notice takes the cancel.
      {"device_master_reset",
       R"({"user": [{"choose": 1}], "abort": {"display_response_status": 1}, "device": {"42": [{"code": 6}]}})",
       "method device_master_reset\nadd_abort_method auto_loop_msg\n" + resetChoice +
           " -> 1\nsend 42 -> 6\ndisplay_response_status 42 6 \"Field device specific error\"\nprocess_abort\n" +
           loopNotice + " -> abort\nuser aborted at ACKNOWLEDGE, cancelled during display_response_status\n"},
      // During the command that fixes the loop, its abort check, or after: the way back is on the
      // list before the notice of the fix takes the cancel, and sets the loop back.
      {"transmitter_loop_test", R"({"user": ["ack", {"choose": 0}, "ack"], "abort": {"send": 1}})",
       fixed + fixNotice + "user aborted at ACKNOWLEDGE, cancelled during send\n" + setBack},
      {"transmitter_loop_test", R"({"user": ["ack", {"choose": 0}, "ack"], "abort": {"GetAborted": 3}})",
       fixed + fixNotice + "user aborted at ACKNOWLEDGE, cancelled during send\n" + setBack},
      {"transmitter_loop_test", R"({"user": ["ack", {"choose": 0}, "ack"], "abort": {"VARID": 1}})",
       fixed + fixNotice + "user aborted at ACKNOWLEDGE, cancelled during VARID\n" + setBack},
      // Prompts that ask: shown, no answer taken.
      {"return_to_normal", R"({"user": [], "abort": {"ACKNOWLEDGE": 1}})",
       returnToNormal + "user aborted at ACKNOWLEDGE\n"},
      {"device_master_reset", R"({"user": ["ack"], "abort": {"SELECT_FROM_LIST": [1]}})",
       "method device_master_reset\nadd_abort_method auto_loop_msg\n" + resetChoice +
           "\nuser aborted at SELECT_FROM_LIST\n" + loopNotice + "\n"},
      {"transmitter_loop_test", R"({"user": ["ack", {"choose": 3}, "ack"], "abort": {"GET_DEV_VAR_VALUE": 1}})",
       "method transmitter_loop_test\n" + loopWarning + "add_abort_method return_to_normal\n" + menu +
           " -> 3\nGET_DEV_VAR_VALUE \"Output:\" loopCurrent\nuser aborted at GET_DEV_VAR_VALUE\n" + returnToNormal},
  };
  for (const auto& row : rows) {
    const auto run = Ddhost("run " + row.method + " --script " + Script(row.script));
    ASSERT_EQ(run.exit, 0) << row.script << run.err;
    EXPECT_EQ(run.out, row.out + "run aborted by the user\nstatus 0x00000000\n") << row.script;
    EXPECT_EQ(run.err, "") << row.script;
  }
  // A run that ends before another prompt ends as it would have, and says the cancel came too late.
  const auto late = Ddhost("run AM_re_read_mapping --script " + Script(R"({"abort": {"send_command": 1}})"));
  ASSERT_EQ(late.exit, 0) << late.err;
  EXPECT_EQ(late.out,
            "method AM_re_read_mapping\nsend_command 50 -> 0\nsend_command 15 -> 0\nsend_command 14 -> 0\n"
            "user cancelled during send_command, too late: no prompt came before the end\nstatus 0x00000000\n");
}

TEST(Ddhost, RunStopsAtTheStepLimit) {
  // Run by itself, the fixed-current exit keeps sending command 40 while the device refuses it.
  const auto refusing = Script(R"({"user": [], "device": {"40": [{"code": 5}]}})");
  const auto run = Ddhost("run leave_fixed_current_mode --max-steps 30 --script " + refusing);
  ASSERT_EQ(run.exit, 0) << run.err;
  EXPECT_TRUE(run.out.ends_with("step limit of 30 builtin calls reached\nstatus 0x80045350\n")) << run.out;
  const auto byDefault = Ddhost("run leave_fixed_current_mode --script " + refusing);
  ASSERT_EQ(byDefault.exit, 0) << byDefault.err;
  EXPECT_TRUE(byDefault.out.ends_with("step limit of 10000 builtin calls reached\nstatus 0x80045350\n"));
}

TEST(Ddhost, RunWithCallsShowsEveryHostCallBeforeItsEvent) {
  const auto run = Ddhost("run return_to_normal --calls --script " + Script(R"({"user": ["ack"]})"));
  ASSERT_EQ(run.exit, 0) << run.err;
  EXPECT_EQ(run.out,
            "  new CharArray#1\n"
            "  CharArray#1.SetSize(60)\n"
            "  ComponentModel#1.GetMethodContext(1, \"return_to_normal\")\n"
            "method return_to_normal\n"
            "  MethodRun#1.get_dictionary_string(\"NOTE-Loop may be returned to automatic control"
            "|fr|NOTA- La boucle peut ?tre remise en mode automatique"
            "|de|HINWEIS- Autom. Steuerg ev. wieder einschalten"
            "|kt|.b.NOTE - .e.ru-puwo o-tokonntoro-runi modositekudasai\")\n"
            "  CharArray#1.SetText(\"NOTE-Loop may be returned to automatic control\")\n"
            "  new LocalsCollection#1\n"
            "  LocalsCollection#1.Add(BYREF DISPATCH(CharArray#1), BSTR(\"disp_string1\"))\n"
            "  LocalsCollection#1.Add(BYREF I4(60), BSTR(\"slen1\"))\n"
            "  MethodRun#1.SetLocals(LocalsCollection#1)\n"
            "  CharArray#1.GetText()\n"
            "  MethodRun#1.ACKNOWLEDGE(\"NOTE-Loop may be returned to automatic control\", I2(0))\n"
            "ACKNOWLEDGE \"NOTE-Loop may be returned to automatic control\"\n"
            "  MethodRun#1.GetAborted()\n"
            "status 0x00000000\n");
}

TEST(Ddhost, RunRepliesPerTransactionWithTheStatusByte) {
  // The master reset sends command 180 without a transaction number, that is its transaction 0.
  const auto script = Script(R"({
    "user": [{"choose": 1}, "ack", "ack"],
    "device": {"180.0": [{"code": 9, "status": 64, "values": {"calibrator_mode": 1}}], "180": [{"code": 0}]}
  })");
  const auto run = Ddhost("run device_master_reset --script " + script);
  ASSERT_EQ(run.exit, 0) << run.err;
  EXPECT_NE(run.out.find("\nsend_command 180 -> 9 status 64 [calibrator_mode=1]\n"), std::string::npos) << run.out;
}

TEST(Ddhost, EachVariableHoldsItsValueInItsOwnType) {
  struct Case {
    std::string name;
    std::string args;
    std::string script;
    std::vector<std::string> lines;  // in this order among the transcript's lines
  };
  const Case cases[] = {
      // The device gave the coefficients as whole numbers; the FLOATs still take what alpha, beta and
      // delta convert to, and command 175 carries it.
      {"coefficients",
       "run set_cvd_s1",
       R"({"user": ["ack", {"choose": 1}, {"enter": "100"}, {"enter": "0.00385"}, {"enter": "0.1"},
                    {"enter": "1.5"}, "ack", {"choose": 2}],
           "device": {"174": [{"values": {"sensor_1_special_snsr_coeff_a": 50, "sensor_1_special_snsr_coeff_b": 2,
                                          "sensor_1_special_snsr_coeff_c": 0, "sensor_1_special_snsr_coeff_r0": 100}}]}})",
       {"fassign sensor_1_special_snsr_coeff_a = 0.00390775", "fassign sensor_1_special_snsr_coeff_c = -3.85e-12",
        "send_trans 175.0 [0, sensor_1_special_snsr_coeff_r0=100, sensor_1_special_snsr_coeff_a=0.00390775, "
        "sensor_1_special_snsr_coeff_b=-5.775e-07, sensor_1_special_snsr_coeff_c=-3.85e-12] -> 0"}},
      // loopCurrent set as a whole number is still a FLOAT: the scale's low end and the reading
      // converted to milliamperes go through unchanged.
      {"scaled trim",
       "run scaled_dac_trim --set loopCurrent=4",
       R"({"user": ["ack", {"choose": 1}, {"enter": "0.5"}, {"enter": "10.5"}, {"choose": 0}, "ack", "ack",
                    {"enter": "0.5"}, {"choose": 0}, "ack", {"enter": "10.5"}, {"choose": 0}, "ack"]})",
       {"vassign loopCurrent = 0.5 from low_local", "GET_DEV_VAR_VALUE \"Enter Reference Meter value:\" loopCurrent = 0.5",
        "assign_float loopCurrent = 4", "send 45 [loopCurrent=4] -> 0"}},
      // A FLOAT takes the single nearest the number as written, by every path: a whole number
      // beyond 2^53 (of --set, entered or replied) too, and one just above the midpoint of two
      // singles, which a double read first would round to the lower one (1.0).
      {"numbers as written",
       "run transmitter_loop_test --set loopCurrent=1.0000000596046447753906250001",
       R"({"user": ["ack", {"choose": 3}, "ack", "ack", {"choose": 3}, {"enter": "9007199254740993"}, "ack",
                    {"choose": 4}, "ack"],
           "device": {"40": [{"values": {"loopCurrent": 18014398509481985}},
                             {"values": {"loopCurrent": 1.0000000596046447753906250001}}]}})",
       {"GET_DEV_VAR_VALUE \"Output:\" loopCurrent = 1.0000001 kept",
        "send 40 [loopCurrent=1.0000001] -> 0 [loopCurrent=1.8014399e+16]",
        "GET_DEV_VAR_VALUE \"Output:\" loopCurrent = 9.007199e+15",
        "send 40 [loopCurrent=9.007199e+15] -> 0 [loopCurrent=1.0000001]"}},
      // The device's low alarm is the single nearest 3.6001, not NAMUR's 3.6: the levels are OTHER.
      {"alarm levels",
       "run configure_alarm_and_saturation_method",
       R"({"user": ["ack", "abort"],
           "device": {"189": [{"values": {"high_alarm_level": 21.5, "low_alarm_level_n": 3.6001,
                                          "high_saturation_level": 20.5, "low_saturation_level": 3.8}}]}})",
       {"send 189 -> 0 [high_alarm_level=21.5, low_alarm_level_n=3.6001, high_saturation_level=20.5, "
        "low_saturation_level=3.8]",
        "iassign alarm_saturation_type_ext_local = 2"}},
      // A number is read as written: -0 is a FLOAT's -0, and as a response code 0.
      {"minus zero",
       "run configure_alarm_and_saturation_method",
       R"({"user": ["ack", "abort"],
           "device": {"189": [{"code": -0, "values": {"high_alarm_level": -0, "low_alarm_level_n": 3.6,
                                                      "high_saturation_level": 20.5, "low_saturation_level": 3.8}}]}})",
       {"send 189 -> 0 [high_alarm_level=-0, low_alarm_level_n=3.6, high_saturation_level=20.5, "
        "low_saturation_level=3.8]"}},
      // A reply gives a FLOAT what a value of --set gives it: nan, inf and -inf, and numbers, as texts.
      {"numbers as texts",
       "run configure_alarm_and_saturation_method",
       R"({"user": ["ack", "abort"],
           "device": {"189": [{"values": {"high_alarm_level": "inf", "low_alarm_level_n": "-inf",
                                          "high_saturation_level": " +20.5", "low_saturation_level": "nan"}}]}})",
       {"send 189 -> 0 [high_alarm_level=inf, low_alarm_level_n=-inf, high_saturation_level=20.5, "
        "low_saturation_level=nan]"}},
      // So does --set, and a value kept goes out as it is held: a person enters only a finite
      // number, but what a method does with a nan or an infinity stays to be tried.
      {"non-finite numbers kept",
       "run transmitter_loop_test --set loopCurrent=nan",
       R"({"user": ["ack", {"choose": 3}, "ack", "ack", {"choose": 4}, "ack"],
           "device": {"40": [{"values": {"loopCurrent": "-inf"}}]}})",
       {"GET_DEV_VAR_VALUE \"Output:\" loopCurrent = nan kept", "send 40 [loopCurrent=nan] -> 0 [loopCurrent=-inf]"}},
  };
  for (const auto& c : cases) {
    const auto run = Ddhost(c.args + " --script " + Script(c.script));
    ASSERT_EQ(run.exit, 0) << c.name << ": " << run.err;
    std::size_t at = 0;
    for (const auto& line : c.lines) {
      at = run.out.find("\n" + line + "\n", at);
      ASSERT_NE(at, std::string::npos) << c.name << ": " << line << "\n" << run.out;
    }
  }
}

// A device that reports an invalid reading (not a number) during the trim's verification: the
// method shows the fault and aborts, and the abort methods switch the calibrator off and put the
// sensor back on factory trim.
TEST(Ddhost, ANanReadingInAScriptEndsTheTrimThroughItsAbortMethods) {
  const auto script = Script(R"({
    "user": [{"choose": 0}, "ack", {"choose": 0}, {"enter": "32"}, {"choose": 0}, "ack", "ack", {"enter": "100"},
             "ack", {"choose": 0}, "ack"],
    "device": {
      "48": [{"code": 0, "status": 0, "data": [0, 0, 0, 0]}],
      "180": [{"code": 0, "values": {"calibrator_mode": 1}}],
      "140.0": [{"code": 0, "values": {"sensor_1_type": 1}}],
      "140.1": [{"code": 0, "values": {"sensor_2_type": 250}}],
      "146.1": [{"code": 0, "values": {"sensor_2_upper_lower_trim_units": 32}}],
      "142.0": [{"code": 0, "values": {"sensor_1_lower_trim_point_limit": -200,
                                       "sensor_1_upper_trim_point_limit": 850}}],
      "33": [{"code": 0, "values": {"sensor1_digital_value": "nan"}}]
    }
  })");
  // Command 33's other slots as the device last gave them: unused.
  const auto run = Ddhost("run METHOD_sensor_input_trim --set device_variable_code_2=250 --set device_variable_code_3=250 "
                          "--set device_variable_code_4=250 --script " + script);
  ASSERT_EQ(run.exit, 0) << run.err;
  EXPECT_EQ(run.err, "") << "every part of the script is used";
  std::size_t at = 0;
  for (const std::string line : {"DELAY 2 \"Verifying Trim\\r\\nComplete...\"",
                                 "send_command 33 [device_variable_code_1=2, device_variable_code_2=250, "
                                 "device_variable_code_3=250, device_variable_code_4=250] -> 0 "
                                 "[sensor1_digital_value=nan]",
                                 "ACKNOWLEDGE \"Aborting - Sensor reading is not a valid number.\"", "process_abort",
                                 "method METHOD_abort_turn_off_calibrator",
                                 "method METHOD_abort_sensor_1_trim_factory",
                                 "send_trans 145.0 [0, sensor_1_calibration_mode=0] -> 0", "status 0x00000000"}) {
    at = run.out.find("\n" + line + "\n", at);
    ASSERT_NE(at, std::string::npos) << line << "\n" << run.out;
  }
}

// A whole-number type reads the number as written: a point or an exponent may stand in it, so long
// as what it writes is whole, however many digits it has; a FLOAT takes the single nearest it.
TEST(Ddhost, AWholeNumberIsReadAsWritten) {
  const std::string ten = "0." + std::string(99999, '0') + "1e100001";
  const std::string one = "1" + std::string(100001, '0') + "e-100001";
  const std::pair<std::string, std::string> rows[] = {
      {"request_preambles=2.5e1", "UI1(25)"}, {"request_preambles=7.000", "UI1(7)"}, {"date=-0", "I4(0)"},
      {"request_preambles=" + ten, "UI1(10)"}, {"request_preambles=" + one, "UI1(1)"},
      {"loopCurrent=" + ten, "R4(10)"},       {"loopCurrent=" + one, "R4(1)"}};
  for (const auto& [set, shown] : rows) {
    const std::string variable = set.substr(0, set.find('='));
    EXPECT_EQ(Json(Ddhost("attrs " + variable + " --set " + set))["object"]["Value"], shown) << set;
  }
}

TEST(Ddhost, ThePasswordAppearsInNoOutput) {
  const std::string password = "--set password_protection=4862";
  const auto attrs = Json(Ddhost("attrs password_protection " + password));
  EXPECT_EQ(attrs["object"]["Value"], "****");
  EXPECT_EQ(Json(Ddhost("attrs loopCurrent --set loopCurrent=4.5"))["object"]["Value"], "R4(4.5)") << "others show";
  // The password enabled, kept as held, and the device answering with another.
  const auto script = Script(R"({
    "user": [{"enter": "1"}, "ack"],
    "device": {"211": [{"values": {"password_protection": "7315"}}]}
  })");
  const auto run = Ddhost("run configure_password_method --calls " + password + " --script " + script);
  ASSERT_EQ(run.exit, 0) << run.err;
  EXPECT_NE(run.out.find("\nsend 211 [password_protection_state=1, password_protection=****] -> 0 "
                         "[password_protection=****]\n"),
            std::string::npos)
      << run.out;
  for (const auto& r : {Ddhost("attrs password_protection " + password), Ddhost("calls password_protection " + password),
                        run}) {
    for (const auto& out : {r.out, r.err}) {
      EXPECT_EQ(out.find("4862"), std::string::npos) << out;
      EXPECT_EQ(out.find("7315"), std::string::npos) << out;
    }
  }
}

// The password method at the terminal: the password typed in, the one held before and the one
// command 211 carries show nowhere, neither in the transcript with its calls nor at the prompts.
TEST(Ddhost, ThePasswordTypedAtTheTerminalAppearsInNoOutput) {
  const auto refused = Script(R"({"device": {"211": [{"code": 65}]}})");
  const auto run = Ddhost("run configure_password_method --calls --set password_protection=4862 --script " + refused,
                          "1\n8642\n");
  ASSERT_EQ(run.exit, 0) << run.err;
  EXPECT_NE(run.out.find("\nGET_DEV_VAR_VALUE \"Enter a 4 digit numerical password below.\" password_protection = ****\n"),
            std::string::npos)
      << run.out;
  EXPECT_NE(run.out.find("\nsend 211 [password_protection_state=1, password_protection=****] -> 65\n"),
            std::string::npos)
      << run.out;
  EXPECT_NE(run.err.find("(password_protection) [****;"), std::string::npos) << "the held value masked: " << run.err;
  for (const auto& out : {run.out, run.err}) {
    EXPECT_EQ(out.find("8642"), std::string::npos) << out;
    EXPECT_EQ(out.find("4862"), std::string::npos) << out;
  }
}

// The help names the program as a user types it, shows a command's required argument as required,
// and says where the server comes from and what the exit statuses mean.
TEST(Ddhost, HelpShowsHowToCallIt) {
  const auto top = Ddhost("--help");
  EXPECT_EQ(top.exit, 0);
  EXPECT_NE(top.out.find("Usage: ddhost [OPTIONS] SUBCOMMAND\n"), std::string::npos) << top.out;
  EXPECT_NE(top.out.find("DDHOST_SERVER"), std::string::npos) << top.out;
  for (const auto* status : {"0 when", "1 when", "2 for bad input", "130 when"}) {
    EXPECT_NE(top.out.find(status), std::string::npos) << status << "\n" << top.out;
  }
  const struct {
    const char* args;
    const char* usage;
  } commands[] = {{"run --help", "Usage: ddhost run [OPTIONS] METHOD\n"},
                  {"attrs --help", "Usage: ddhost attrs [OPTIONS] NAME\n"},
                  {"calls --help", "Usage: ddhost calls [OPTIONS] NAME\n"}};
  for (const auto& [args, usage] : commands) {
    const auto help = Ddhost(args);
    EXPECT_EQ(help.exit, 0) << args;
    EXPECT_NE(help.out.find(usage), std::string::npos) << help.out;
    // A count is shown as a number.
    EXPECT_NE(help.out.find("--fail N "), std::string::npos) << help.out;
  }
  EXPECT_NE(Ddhost("run --help").out.find("--max-steps N=10000 "), std::string::npos);
}

// An option may stand before the name or after it, for every command: --set takes one value.
TEST(Ddhost, OptionsStandBeforeOrAfterTheName) {
  for (const char* args : {"attrs --set tag=AB tag", "attrs tag --set tag=AB", "attrs --kind VARIABLE --set tag=AB tag"}) {
    EXPECT_EQ(Json(Ddhost(args))["object"]["Value"], "BSTR(\"AB\")") << args;
  }
  const auto script = Script(R"({"user": ["ack"]})");
  for (const std::string& args : {"run --set loopCurrent=4 return_to_normal --script " + script,
                                 "run --script " + script + " --set loopCurrent=4 return_to_normal",
                                 "run return_to_normal --set loopCurrent=4 --script " + script}) {
    const auto run = Ddhost(args);
    EXPECT_EQ(run.exit, 0) << args << ": " << run.err;
    EXPECT_TRUE(run.out.ends_with("status 0x00000000\n")) << args << ": " << run.out;
  }
  const auto two = Ddhost("attrs tag --set tag=AB loopCurrent=4");
  EXPECT_EQ(two.exit, 2);
  EXPECT_EQ(two.err, "ddhost: unexpected argument 'loopCurrent=4' to attrs; see ddhost --help\n");
}

// A script's entry stands for the user's: one outside the variable's entries fails the builtin, so
// that nothing of it reaches the device, and ddhost exits 2 after the run.
TEST(Ddhost, AnEntryOutsideTheEntriesIsRefused) {
  struct Case {
    std::string args;
    std::string answers;
    std::string line;     // the refused entry in the transcript
    std::string message;  // what ddhost says after the run
    std::string unsent;   // the command its value must not reach
  };
  const std::string state =
      "GET_DEV_VAR_VALUE \"If enabled, the password will be required to access the local operator interface "
      "(LOI).\" password_protection_state";
  const Case cases[] = {
      {"run configure_password_method", R"([{"enter": "7"}])", state + " -> \"7\" does not fit\n",
       "answer 1 cannot be taken: " + state + " -> the value does not fit: Password Protection "
       "(password_protection_state) takes one of the numbers listed: 0, 1\n",
       "send 211"},
      {"run METHOD_change_sensor_type_conn", R"(["ack", {"choose": 0}, {"enter": "9"}])",
       "GET_DEV_VAR_VALUE \"Select Sensor Type:\" sensor_1_type -> \"9\" does not fit\n",
       "answer 3 cannot be taken: GET_DEV_VAR_VALUE \"Select Sensor Type:\" sensor_1_type -> the value does not "
       "fit: Sensor 1 Type (sensor_1_type) takes one of the numbers listed: 14, 1, 15, 2, 3, 16, 4, 5, 6, 10, 11, 12, 13, 7, 8, 0, 128, "
       "129, 130, 131, 132, 133, 134, 135, 136, 137, 140, 141, 143, 250\n",
       "send_trans 141"},
      {"run METHOD_change_sensor_type_conn --set sensor_1_upper_lower_trim_units=32 --set sensor_2_type=5",
       R"(["ack", {"choose": 0}, {"enter": "3"}, {"enter": "7"}])",
       "GET_DEV_VAR_VALUE \"Select Sensor Connection:\" sensor_1_connection_proxy -> \"7\" does not fit\n",
       "answer 4 cannot be taken: GET_DEV_VAR_VALUE \"Select Sensor Connection:\" sensor_1_connection_proxy -> the "
       "value does not fit: Sensor 1 Connection (sensor_1_connection_proxy) takes one of the numbers listed: 2, 3\n",
       "send_trans 141"},
  };
  for (const auto& c : cases) {
    const auto script = Script(R"({"user": )" + c.answers + "}");
    const auto run = Ddhost(c.args + " --script " + script);
    EXPECT_EQ(run.exit, 2) << c.args;
    EXPECT_EQ(run.err, "ddhost: bad script '" + script + "': " + c.message) << c.args;
    EXPECT_NE(run.out.find("\n" + c.line + "status 0x80070057\n"), std::string::npos) << run.out;
    EXPECT_EQ(run.out.find(c.unsent), std::string::npos) << run.out;
  }
}

// Quotes around a typed text are not part of it, as with --set: the tag A is entered as "A".
TEST(Ddhost, QuotesAroundAnEnteredTextAreDropped) {
  const auto script = Script(R"({"user": [{"choose": 0}, {"enter": "\"A\""}, {"choose": 3}]})");
  const auto run = Ddhost("run method_configure_device --set descriptor=TT --set date=0 --script " + script);
  ASSERT_EQ(run.exit, 0) << run.err;
  EXPECT_NE(run.out.find("\" tag = \"A\"\nsend 18 [tag=\"A\", descriptor=\"TT\", date=0] -> 0\n"), std::string::npos)
      << run.out;
}

// The tag, the descriptor and the message are packed texts: an entry or a reply in lower case is
// held in capitals, and the transcript shows what is held and sent.
TEST(Ddhost, APackedTextHoldsLowerCaseAsCapitals) {
  const auto script = Script(R"({"user": [{"choose": 0}, {"enter": "tt101abc"}, {"choose": 3}],
                                 "device": {"18": [{"values": {"tag": "tt102", "descriptor": "outlet"}}]}})");
  const auto run = Ddhost("run method_configure_device --set descriptor=TT --set date=0 --script " + script);
  ASSERT_EQ(run.exit, 0) << run.err;
  EXPECT_NE(run.out.find("\" tag = \"TT101ABC\"\nsend 18 [tag=\"TT101ABC\", descriptor=\"TT\", date=0] -> 0 "
                         "[tag=\"TT102\", descriptor=\"OUTLET\"]\n"),
            std::string::npos)
      << run.out;
}

// A reply's true or false for a text variable becomes its text as written, as --set and an image
// give it: held in capitals by a packed text.
TEST(Ddhost, AReplysTrueOrFalseForATextIsItsText) {
  const auto script = Script(R"({"user": [{"choose": 0}, "ack", {"choose": 3}],
                                 "device": {"18": [{"values": {"tag": true, "descriptor": false}}]}})");
  const auto run = Ddhost("run method_configure_device --set descriptor=TT --set date=0 --script " + script);
  ASSERT_EQ(run.exit, 0) << run.err;
  EXPECT_NE(run.out.find("send 18 [tag=\"TT101\", descriptor=\"TT\", date=0] -> 0 [tag=\"TRUE\", descriptor=\"FALSE\"]\n"),
            std::string::npos)
      << run.out;
}

// A sparse file of this many bytes: all zeros, none written.
std::string Sparse(std::uintmax_t bytes) {
  const std::string file = ddhost_child::TestFile("sparse");
  std::ofstream{file};
  std::filesystem::resize_file(file, bytes);
  return file;
}

constexpr std::uintmax_t kReadLimit = std::uintmax_t{32} << 20;  // 32 MiB

// A script may come through a pipe, as `--script <(...)` gives it; one past the limit is refused
// as it is read.
TEST(Ddhost, AScriptMayComeThroughAPipe) {
  const auto piped = Ddhost("run return_to_normal --script /dev/stdin", "", "cat " + Script(R"({"user": ["ack"]})"));
  EXPECT_EQ(piped.exit, 0) << piped.err;
  EXPECT_EQ(piped.err, "");
  EXPECT_TRUE(piped.out.ends_with("ACKNOWLEDGE \"NOTE-Loop may be returned to automatic control\"\nstatus 0x00000000\n"))
      << piped.out;
  const auto endless = Ddhost("run return_to_normal --script /dev/stdin", "", "cat /dev/zero");
  EXPECT_EQ(endless.exit, 2);
  EXPECT_EQ(endless.err, "ddhost: cannot read script '/dev/stdin': it is larger than 32 MiB, the most ddhost reads\n");
  EXPECT_EQ(endless.out, "");
}

// The most a script or device image holds is 32 MiB and 1,000,000 values (each number, text,
// true, false, null, list and object), which bound what reading it holds at once: 400 MB, of which
// AddressSanitizer's own bookkeeping takes a share as large again and more.
constexpr std::size_t kValueLimit = 1'000'000;
#if defined(DD_ADDRESS_SANITIZED)
constexpr long kReadingBoundKiB = 3 * 400'000'000L / 1024;
#else
constexpr long kReadingBoundKiB = 400'000'000L / 1024;
#endif

// A file of `open`, then `count` parts (the i-th of `part`) separated by commas, then `close`.
template <class Part>
std::string Listing(const std::string& open, std::size_t count, Part part, const std::string& close) {
  std::string text = open;
  for (std::size_t i = 0; i < count; ++i) {
    if (i > 0) text += ',';
    text += part(i);
  }
  return Script(text + close);
}

// A name of 28 characters with its value: a million of them come just under 32 MiB.
std::string Named28(std::size_t i) {
  const std::string number = std::to_string(i);
  return "\"" + std::string(28 - number.size(), 'v') + number + "\":0";
}
const std::string kFirstNamed28 = std::string(27, 'v') + "0";

// A reading of a file and what it must end in, within the bound.
struct Reading {
  std::string args;
  int exit;
  std::string err;  // what standard error ends with
};
void ExpectWithinTheBound(const Reading& reading) {
  const auto run = Ddhost(reading.args);
  EXPECT_EQ(run.exit, reading.exit) << reading.args.substr(0, 80) << ": " << run.err.substr(0, 300);
  EXPECT_TRUE(run.err.ends_with(reading.err)) << run.err.substr(0, 300);
  EXPECT_LE(run.peakKiB, kReadingBoundKiB) << reading.args.substr(0, 80);
}

// Replies of no field: the script, its device, the list of replies to 40, and `count` replies.
std::string EmptyReplies(std::size_t count) {
  return Listing(R"({"device": {"40": [)", count, [](std::size_t) { return std::string("{}"); }, "]}}");
}

// Scripts at both limits, of the shapes that make ddhost hold the most for each value, are read
// whole within the bound: a reply's values, each under a long name (whose names are checked once
// the file is read), and replies of no field.
TEST(Ddhost, AScriptOfAMillionReplyValuesIsReadWithinItsMemoryBound) {
  // The script, its device, the list of replies to 40, its reply and the reply's values.
  const auto values = Listing(R"({"device": {"40": [{"values": {)", kValueLimit - 5, Named28, "}}]}}");
  ASSERT_LE(std::filesystem::file_size(values), kReadLimit);
  ExpectWithinTheBound({"run return_to_normal --script " + values, 2,
                        "a reply writes '" + kFirstNamed28 + "', but no variable is named so\n"});
}
TEST(Ddhost, AScriptOfAMillionRepliesIsReadWithinItsMemoryBound) {
  ExpectWithinTheBound({"run return_to_normal --script " + EmptyReplies(kValueLimit - 3), 0,
                        "device \"40\": no command took its replies\n"});
}

// One value more is refused as it is read, with one line.
TEST(Ddhost, AScriptOfMoreValuesIsRefusedAsItIsRead) {
  const auto over = EmptyReplies(kValueLimit - 2);
  ExpectWithinTheBound({"run return_to_normal --script " + over, 2,
                        "bad script '" + over + "': more than 1000000 values (numbers, texts, true, false, null, "
                        "lists and objects), the most ddhost reads\n"});
}

// So is a device image of a million values under long names (one value more is refused by the
// same reading as a script's).
TEST(Ddhost, ADeviceImageAtTheLimitsIsReadWithinItsMemoryBound) {
  const auto image = Listing("{", kValueLimit - 1, Named28, "}");
  ASSERT_LE(std::filesystem::file_size(image), kReadLimit);
  ExpectWithinTheBound({"run return_to_normal --device " + image, 2, "no variable is named '" + kFirstNamed28 + "'\n"});
}

// Every class of bad input exits 2 with ddhost's own message; a server that cannot be loaded
// exits 1. Bad input found by a run (an answer a prompt cannot take, a failure asked for that
// never came) comes after the transcript, which ends with the run's status.
TEST(Ddhost, BadInputIsReportedWithANonZeroExit) {
  struct Case {
    std::string args;
    int exit;
    std::string message;
    bool transcript = false;
    std::string input = "";  // typed at the prompts
  };
  const std::string loopTest = "run transmitter_loop_test --script ";
  const std::string notice = "run return_to_normal --script ";
  const std::string overScript = Sparse(kReadLimit + 1);
  const std::string overImage = Sparse(kReadLimit + 1);
  const Case cases[] = {
      // The command line.
      {"", 2, "give a command: info, items, attrs, calls or run"},
      {"frobnicate", 2, "unknown command 'frobnicate'"},
      {"--verbose info", 2, "unknown option '--verbose'"},
      {"attrs tag --verbose", 2, "unknown option '--verbose'"},
      {"attrs", 2, "attrs needs the NAME of an item"},
      {"run", 2, "run needs the name of a METHOD"},
      {"attrs tag extra", 2, "unexpected argument 'extra' to attrs"},
      {"info items", 2, "unexpected argument 'items' to info"},
      {"attrs tag --kind", 2, "--kind needs a value"},
      {"attrs tag --fail x", 2, "bad --fail 'x': give a whole number, counted from 1"},
      {"attrs tag --fail ''", 2, "bad --fail '': give a whole number, counted from 1"},
      {"attrs tag --fail 1 --fail 2", 2, "--fail is given more than once"},
      {"run return_to_normal --max-steps many", 2, "bad --max-steps 'many': give a whole number"},
      {"run return_to_normal --max-steps 0", 2, "bad --max-steps '0': counted from 1"},
      // Items, kinds and values.
      {"attrs no_such_item", 2, "no item is named 'no_such_item'"},
      {"attrs no_such_item --kind VARIABLE", 2, "no item is named 'no_such_item'"},
      {"attrs tag --set tag", 2, "bad --set number 1: write VAR=VALUE"},
      {"attrs tag --set =5", 2, "bad --set number 1: write VAR=VALUE"},
      {"attrs tag --set nothing=5", 2, "bad --set of 'nothing': no variable is named so"},
      // A value the variable's type cannot hold, named by the variable alone.
      {"attrs loopCurrent --set loopCurrent=1e400", 2,
       "bad --set of 'loopCurrent': it holds a number within the range of a single"},
      {"attrs loopCurrent --set loopCurrent=1e39", 2,
       "bad --set of 'loopCurrent': it holds a number within the range of a single"},
      {"attrs loopCurrent --set loopCurrent=four", 2,
       "bad --set of 'loopCurrent': it holds a number within the range of a single"},
      {"attrs current_upper_limit --set current_upper_limit=4.5", 2,
       "bad --set of 'current_upper_limit': it holds a whole number from -128 to 127"},
      // A number has one sign at most.
      {"attrs current_upper_limit --set current_upper_limit=+-5", 2,
       "bad --set of 'current_upper_limit': it holds a whole number from -128 to 127"},
      {"attrs current_upper_limit --set current_upper_limit=-+5", 2,
       "bad --set of 'current_upper_limit': it holds a whole number from -128 to 127"},
      {"attrs loopCurrent --set loopCurrent=++5", 2,
       "bad --set of 'loopCurrent': it holds a number within the range of a single"},
      // A date holds what command 18 carries: three bytes.
      {"attrs date --set date=16777216", 2, "bad --set of 'date': it holds a whole number from 0 to 16777215"},
      {"attrs date --set date=1e39", 2, "bad --set of 'date': it holds a whole number from 0 to 16777215"},
      {"attrs date --set date=" + std::string(65536, '7'), 2,
       "bad --set of 'date': it holds a whole number from 0 to 16777215"},
      {"attrs sensor_1_type --set sensor_1_type=256", 2,
       "bad --set of 'sensor_1_type': it holds a whole number from 0 to 255"},
      {"attrs tag --set tag=ABCDEFGHI", 2, "bad --set of 'tag': it holds a packed text of up to 8 characters"},
      // A packed text holds the 64 characters from space to '_' (and lower-case letters as capitals).
      {"attrs tag --set 'tag=TT~1'", 2,
       "bad --set of 'tag': it holds a packed text of up to 8 characters: letters (lower case held as capitals), digits, space and "
       "!\"#$%&'()*+,-./:;<=>?@[\\]^_"},
      // A whole-number type takes a number whose written value is whole, not one a double rounds to it.
      {"attrs write_protect --set write_protect=0.99999999999999999", 2,
       "bad --set of 'write_protect': it holds a whole number from 0 to 255"},
      {"attrs request_preambles --set request_preambles=255.00000000000001", 2,
       "bad --set of 'request_preambles': it holds a whole number from 0 to 255"},
      {"attrs request_preambles --set request_preambles=1e-400", 2,
       "bad --set of 'request_preambles': it holds a whole number from 0 to 255"},
      // A FLOAT's words are nan, inf and -inf, in that spelling.
      {"attrs loopCurrent --set loopCurrent=Infinity", 2,
       "bad --set of 'loopCurrent': it holds a number within the range of a single"},
      {"attrs loopCurrent --set loopCurrent=NaN", 2,
       "bad --set of 'loopCurrent': it holds a number within the range of a single"},
      {"attrs loopCurrent --set 'loopCurrent=nan(123)'", 2,
       "bad --set of 'loopCurrent': it holds a number within the range of a single"},
      {"attrs loopCurrent --set loopCurrent=-nan", 2,
       "bad --set of 'loopCurrent': it holds a number within the range of a single"},
      {"attrs tag --kind GADGET", 2, "unknown kind 'GADGET'"},
      // Failures that could inject nothing.
      {"attrs tag --fail -1", 2, "bad --fail '-1': counted from 1"},
      {"attrs tag --fail 0", 2, "bad --fail '0': counted from 1"},
      {"attrs tag --fail 18446744073709551616", 2, "bad --fail '18446744073709551616': too large"},
      {"attrs tag --fail 1 --fail-op SetNothing", 2,
       "bad --fail-op 'SetNothing': the request made no host call of SetNothing"},
      {"calls tag --fail-op SetLabel", 2, "--fail-status and --fail-op need --fail N"},
      {"attrs tag --fail 1 --fail-status S_OK", 2, "bad --fail-status"},
      {"run return_to_normal --fail 1000 --script " + Script(R"({"user": ["ack"]})"), 2,
       "bad --fail 1000: the run made ", true},
      // The server.
      {"--server /nonexistent/server.so info", 1, "cannot load server '/nonexistent/server.so'"},
      {std::string("--server ") + DD_PLATFORM_LIBRARY + " info", 1, "is not a device-description server"},
      {"run tag", 2, "no method is named 'tag'"},
      // Device images: a value its variable cannot hold, a name no variable has, a secret, the shape.
      {"run return_to_normal --device /nonexistent/device.json", 2,
       "cannot read device image '/nonexistent/device.json': no such file"},
      {"run return_to_normal --device " + Script(R"({"sensor_1_type": 0.5})"), 2,
       "the value of 'sensor_1_type': it holds a whole number from 0 to 255"},
      {"run return_to_normal --device " + Script(R"({"descriptor": "ABCDEFGHIJKLMNOPQ"})"), 2,
       "the value of 'descriptor': it holds a packed text of up to 16 characters"},
      {"run return_to_normal --device " + Script(R"({"tag": "TT\u0000101"})"), 2,
       "the value of 'tag': it holds a packed text of up to 8 characters"},
      {"run return_to_normal --device " + Script(R"({"sensor_9_type": 1})"), 2, "no variable is named 'sensor_9_type'"},
      {"run return_to_normal --device " + Script(R"({"password_protection": "1234"})"), 2,
       "'password_protection' is a secret, which no file holds: give it with --set password_protection=..."},
      {"run return_to_normal --device " + Script("[1]"), 2, "not a JSON object from variable names to values"},
      {"run return_to_normal --device " + Script(R"({"tag": ["TT101"]})"), 2,
       "the value of 'tag' is a number, a text, true/false or null"},
      // A name not found comes with the nearest names, and where all are listed.
      {"run transmiter_loop_test", 2,
       "no method is named 'transmiter_loop_test'; nearest: transmitter_loop_test; see ddhost items"},
      {"attrs sensor_1_typ", 2, "no item is named 'sensor_1_typ'; nearest: sensor_1_type, sensor_2_type; see ddhost items"},
      // A name from the command line stands escaped as a transcript escapes texts: one line, and
      // nothing the terminal would take as its own.
      {"run 'no\nsuch'", 2, "no method is named 'no\\nsuch'; see ddhost items"},
      {"attrs 'tag\x1b[31m'", 2, "no item is named 'tag\\u001B[31m'; see ddhost items"},
      {"attrs tag --kind 'V\x1b'", 2, "unknown kind 'V\\u001B'"},
      {"attrs tag --set 'no\tthing=1'", 2, "bad --set of 'no\\tthing': no variable is named so"},
      {"attrs tag --fail '\x1b'", 2, "bad --fail '\\u001B': give a whole number"},
      {"attrs tag '\x1b[2J'", 2, "unexpected argument '\\u001B[2J' to attrs"},
      // After a prompt whose answer came from a pipe, unseen: on a line of its own.
      {"run return_to_normal --fail 1000", 2, "bad --fail 1000: the run made ", true, "\n"},
      // Script files and their shape.
      {notice + "/nonexistent/script.json", 2, "cannot read script '/nonexistent/script.json': no such file"},
      // An empty name is no name; a file is read up to 32 MiB (one that never ends too), and a file
      // of exactly that is read whole.
      {"run return_to_normal --script ''", 2, "--script needs a file name; see ddhost --help"},
      {"run return_to_normal --device ''", 2, "--device needs a file name, or none; see ddhost --help"},
      {"run --script '' return_to_normal", 2, "--script needs a file name; see ddhost --help"},
      {"run return_to_normal --script " + Script(R"({"user": ["ack"]})") + " --device ''", 2,
       "--device needs a file name, or none; see ddhost --help"},
      {notice + "/dev/zero", 2, "cannot read script '/dev/zero': it is larger than 32 MiB, the most ddhost reads"},
      {"run return_to_normal --device /dev/zero", 2,
       "cannot read device image '/dev/zero': it is larger than 32 MiB, the most ddhost reads"},
      {"run return_to_normal --device /dev/urandom", 2,
       "cannot read device image '/dev/urandom': it is larger than 32 MiB, the most ddhost reads"},
      {notice + overScript, 2, "cannot read script '" + overScript + "': it is larger than 32 MiB, the most ddhost reads"},
      {"run return_to_normal --device " + overImage, 2,
       "cannot read device image '" + overImage + "': it is larger than 32 MiB, the most ddhost reads"},
      {notice + Sparse(kReadLimit), 2, "a NUL byte at byte 1"},
      {notice + ::testing::TempDir(), 2, "cannot read script '" + ::testing::TempDir() + "': it is a folder"},
      {notice + Script("[]"), 2, "not a JSON object"},
      {notice + Script(R"({"user": ["ack",)"), 2, "parse error at line 1"},
      {notice + Script(R"({"user": ["ack"], "user": ["abort"]})"), 2, "the key \"user\" stands twice"},
      {notice + Script("{\"user\": " + std::string(100000, '[') + std::string(100000, ']') + "}"), 2,
       "nested deeper than 32 levels"},
      {notice + Script(R"({"user": ["yes"]})"), 2, "answer 1 is none of"},
      {notice + Script(R"({"user": [{"enter": [4]}]})"), 2, "answer 1: a value entered is a text or a number"},
      {notice + Script(R"({"device": {"40": [{"values": [4]}]}})"), 2, "the values of reply 1 to 40 map variables"},
      {notice + Script(R"({"device": {"4O": [{"code": 0}]}})"), 2, "the device key \"4O\" is a command number"},
      // A command and a transaction are numbers of 16 bits, as HART numbers them: 0 to 65535.
      {notice + Script(R"({"device": {"65536": [{"code": 0}]}})"), 2,
       "the device key \"65536\" is a command number, or a number and a transaction (\"40\", \"40.1\"), each from 0 "
       "to 65535"},
      {notice + Script(R"({"device": {"40.65536": [{"code": 0}]}})"), 2, "each from 0 to 65535"},
      {notice + Script(R"({"device": {"-1": [{"code": 0}]}})"), 2, "each from 0 to 65535"},
      {notice + Script(R"({"device": {"040": [{"code": 0}]}})"), 2, "each from 0 to 65535"},
      {notice + Script(R"({"device": {"40": [{"values": {"loopCurent": 4}}]}})"), 2,
       "a reply writes 'loopCurent', but no variable is named so"},
      {notice + Script(R"({"device": {"40": [{"values": {"loopCurrent": 1e39}}]}})"), 2,
       "the value of loopCurrent in reply 1 to 40 does not fit: loopCurrent holds a number within the range of a single"},
      {notice + Script(R"({"device": {"40": [{"values": {"loopCurrent": "four"}}]}})"), 2,
       "the value of loopCurrent in reply 1 to 40 does not fit"},
      {notice + Script(R"({"device": {"40": [{"values": {"loopCurrent": "+-5"}}]}})"), 2,
       "the value of loopCurrent in reply 1 to 40 does not fit"},
      {notice + Script(R"({"device": {"48": [{"values": {"sensor_1_type": 3.5}}]}})"), 2,
       "the value of sensor_1_type in reply 1 to 48 does not fit: sensor_1_type holds a whole number from 0 to 255"},
      {notice + Script(R"({"user": ["ack"], "commands": {}})"), 2, "unknown part \"commands\""},
      {notice + Script(R"({"abort": {"DELAYS": 1}})"), 2, "no builtin is named 'DELAYS'"},
      {notice + Script(R"({"abort": {"DELAY": 0}})"), 2, "counted from 1"},
      {notice + Script(R"({"nothing": ["no_such_item"]})"), 2, "no item is named 'no_such_item'"},
      // Numbers are checked before they are narrowed: 2^32 would become 0, 2^53 + 1 a neighbour.
      {notice + Script(R"({"device": {"40": [{"code": 300}]}})"), 2,
       "the code of reply 1 to 40 is a whole number from 0 to 255"},
      {notice + Script(R"({"device": {"40": [{"code": 4294967296}]}})"), 2,
       "the code of reply 1 to 40 is a whole number from 0 to 255"},
      {notice + Script(R"({"device": {"48": [{"data": [0, 4294967296]}]}})"), 2, "a data byte of reply 1 to 48"},
      {notice + Script(R"({"user": [{"choose": 4294967296}]})"), 2,
       "answer 1: a choice is a whole number of 32 bits"},
      {notice + Script(R"({"device": {"48": [{"values": {"sensor_1_type": 0.99999999999999999}}]}})"), 2,
       "the value of sensor_1_type in reply 1 to 48 does not fit: sensor_1_type holds a whole number from 0 to 255"},
      {notice + Script(R"({"device": {"48": [{"values": {"sensor_1_type": 9007199254740993}}]}})"), 2,
       "the value of sensor_1_type in reply 1 to 48 does not fit: sensor_1_type holds a whole number from 0 to 255"},
      {notice + Script(R"({"device": {"40": [{"status": 100000000000000000000}]}})"), 2,
       "the status of reply 1 to 40 is a whole number from 0 to 255"},
      // A reply writes only what its command's reply carries: command 15 reads the output, not the
      // sensor (known once the command is sent, after the run).
      {"run configure_password_method --script " +
           Script(R"({"user": ["abort"], "device": {"15": [{"values": {"write_protect": 1, "sensor_1_type": 5}}]}})"),
       2, "device \"15\": reply 1 gives sensor_1_type, which command 15 does not carry", true},
      // Answers a prompt cannot take.
      {loopTest + Script(R"({"user": ["ack", {"enter": "4"}]})"), 2,
       "answer 2 cannot be taken: SELECT_FROM_LIST \"Choose Analog Output Level:\" "
       "[4 mA|20 mA|Simulate Alarm|Other|Exit] -> no such option",
       true},
      // A person's entry is a finite number: nan and the infinities are words of --set, an image
      // and a reply, and a number too large says so without inviting them.
      {loopTest + Script(R"({"user": ["ack", {"choose": 3}, {"enter": "1e39"}]})"), 2,
       "answer 3 cannot be taken: GET_DEV_VAR_VALUE \"Output:\" loopCurrent -> the value does not fit: the number is "
       "too large for Analog Output Value (loopCurrent), which takes a number within the range of a single (up to "
       "3.4028235e38 either side)",
       true},
      {loopTest + Script(R"({"user": ["ack", {"choose": 3}, {"enter": "1e999"}]})"), 2,
       "answer 3 cannot be taken: GET_DEV_VAR_VALUE \"Output:\" loopCurrent -> the value does not fit: the number is "
       "too large for Analog Output Value (loopCurrent), which takes a number within the range of a single (up to "
       "3.4028235e38 either side)",
       true},
      {loopTest + Script(R"({"user": ["ack", {"choose": 3}, {"enter": "nan"}]})"), 2,
       "answer 3 cannot be taken: GET_DEV_VAR_VALUE \"Output:\" loopCurrent -> the value does not fit: Analog Output "
       "Value (loopCurrent) takes a number, like 4.012",
       true},
      {loopTest + Script(R"({"user": ["ack", {"choose": 3}, {"enter": "-inf"}]})"), 2,
       "answer 3 cannot be taken: GET_DEV_VAR_VALUE \"Output:\" loopCurrent -> the value does not fit: Analog Output "
       "Value (loopCurrent) takes a number, like 4.012",
       true},
      {loopTest + Script(R"({"user": ["ack", {"choose": 3}, {"enter": "four"}]})"), 2,
       "answer 3 cannot be taken: GET_DEV_VAR_VALUE \"Output:\" loopCurrent -> the value does not fit: Analog Output "
       "Value (loopCurrent) takes a number, like 4.012",
       true},
      {notice + Script(R"({"user": [{"choose": 0}]})"), 2,
       "answer 1 cannot be taken: ACKNOWLEDGE \"NOTE-Loop may be returned to automatic control\" -> a choice where "
       "an acknowledgement was asked",
       true},
  };
  for (const auto& c : cases) {
    const auto run = Ddhost(c.args, c.input);
    EXPECT_EQ(run.exit, c.exit) << c.args;
    // One message of ddhost's own, last on standard error, on a line of its own; prompts at the
    // terminal come before it.
    ASSERT_TRUE(run.err.ends_with("\n")) << c.args << ": " << run.err;
    const auto start = run.err.rfind('\n', run.err.size() - 2);
    const std::string message = start == std::string::npos ? run.err : run.err.substr(start + 1);
    EXPECT_TRUE(message.starts_with("ddhost: ")) << c.args << ": " << run.err;
    EXPECT_NE(message.find(c.message), std::string::npos) << c.args << ": " << run.err;
    if (c.input.empty()) {
      EXPECT_EQ(message, run.err) << c.args;  // nothing else on standard error
    }
    if (c.transcript) {
      EXPECT_NE(run.out.find("\nstatus 0x"), std::string::npos) << c.args << ": " << run.out;
    } else {
      EXPECT_TRUE(run.out.empty()) << c.args << ": " << run.out;
    }
  }
}

// --fail reaches the request's last host call; one past it injects nothing and is refused.
TEST(Ddhost, NoInputGetsThroughChangedAndNoMessageShowsAValue) {
  struct Case {
    std::string args;
    int exit;
    std::string message;  // empty: taken
    std::string value;    // what no output of ddhost's own may show
  };
  const std::string notice = "run return_to_normal --script ";
  const std::string replyOf = R"({"device": {"40": [{"values": {)";
  const std::string end = "}}]}}";
  const std::string nul = Script(std::string(R"({"user": ["ack"]})") + '\0' + R"(, "nothing": 5})");
  const Case cases[] = {
      // Invalid UTF-8 in a value, wherever it is given.
      {"attrs tag --set $'tag=A\xffZ'", 2, "bad --set number 1: not valid UTF-8 text", "A\xffZ"},
      {"calls tag --set $'tag=A\xffZ'", 2, "bad --set number 1: not valid UTF-8 text", "A\xffZ"},
      {"run return_to_normal --set $'tag=A\xffZ'", 2, "bad --set number 1: not valid UTF-8 text", "A\xffZ"},
      {notice + Script(replyOf + "\"tag\": \"A\xffZ\"" + end), 2, "invalid string: ill-formed UTF-8 byte", "A\xffZ"},
      // A NUL byte ends nothing early.
      {notice + nul, 2, "a NUL byte at byte 18", ""},
      // A text longer than its variable.
      {"attrs tag --set tag=SIXTEENCHARSLONG", 2, "bad --set of 'tag': it holds a packed text of up to 8 characters",
       "SIXTEENCHARSLONG"},
      {notice + Script(replyOf + R"("tag": "SIXTEENCHARSLONG")" + end), 2,
       "the value of tag in reply 1 to 40 does not fit: tag holds a packed text of up to 8 characters",
       "SIXTEENCHARSLONG"},
      // A number is never silently changed into another one.
      {notice + Script(replyOf + R"("loopCurrent": 1e-999)" + end), 2,
       "the value of loopCurrent in reply 1 to 40 is a number beyond the range of a double", "999"},
      {notice + Script(replyOf + R"("loopCurrent": 1e999)" + end), 2, "a number beyond the range of a double at byte",
       "1e999"},
      // An image names the variable whatever its number is beyond, one the parser cannot read too.
      {"run return_to_normal --device " + Script(R"({"tag": "TT101", "sensor1_damping_value": 1e400})"), 2,
       "': the value of 'sensor1_damping_value' is a number beyond the range of a double", "400"},
      {"run return_to_normal --device " + Script(R"({"sensor1_damping_value": -1e-400})"), 2,
       "': the value of 'sensor1_damping_value' is a number beyond the range of a double", "400"},
      {"run return_to_normal --device " + Script(R"({"sensor1_damping_value": [1e400]})"), 2,
       "': the value of 'sensor1_damping_value' is a number, a text, true/false or null", "400"},
      {"attrs loopCurrent --set loopCurrent=1e-400", 2, "bad --set of 'loopCurrent': it holds a number", "400"},
      {"attrs date --set date=1e-400", 2, "bad --set of 'date': it holds a whole number from 0 to 16777215", "400"},
      // Whole numbers are taken, at any size, where the variable holds them: a FLOAT as the nearest
      // single, a date only within its three bytes.
      {"attrs loopCurrent --set loopCurrent=9223372036854775808", 0, "", ""},
      {notice + Script(replyOf + R"("loopCurrent": 9223372036854775808)" + end), 0, "", ""},
      {notice + Script(replyOf + R"("loopCurrent": 18446744073709551616)" + end), 0, "", ""},
      {"attrs date --set date=18014398509481984", 2, "bad --set of 'date': it holds a whole number from 0 to 16777215",
       "18014398509481984"},
      {notice + Script(replyOf + R"("date": 9007199254740993)" + end), 2,
       "the value of date in reply 1 to 40 does not fit: date holds a whole number from 0 to 16777215",
       "9007199254740993"},
      // Refusals name the variable or the place, never the value, the password's least of all.
      {"attrs password_protection --set password_protection=98765432109876543210987", 2,
       "bad --set of 'password_protection': it holds a text of up to 4 characters", "98765432109876543210987"},
      {notice + Script(replyOf + R"("password_protection": 98765432109876543210987)" + end), 2,
       "the value of password_protection in reply 1 to 40 does not fit: password_protection holds a text of up to 4 "
       "characters",
       "98765432109876543210987"},
      {"run configure_password_method --script " +
           Script(R"({"user": [{"enter": "1"}, {"enter": 98765432109876543210987}]})"),
       2,
       "answer 2 cannot be taken: GET_DEV_VAR_VALUE \"Enter a 4 digit numerical password below.\" password_protection -> "
       "the value does not fit: LOI Password (password_protection) takes a text of up to 4 characters",
       "98765432109876543210987"},
      {notice + Script(R"({"user": [{"choose": 98765432109876543210987}]})"), 2,
       "answer 1: a choice is a whole number of 32 bits", "98765432109876543210987"},
      {notice + Script(R"({"device": {"40": [{"code": 98765432109876543210987}]}})"), 2,
       "the code of reply 1 to 40 is a whole number from 0 to 255", "98765432109876543210987"},
      {notice + Script(R"({"user": [{"enter": 12x}]})"), 2, "parse error at line 1", "12x"},
      // A name is given in full, escaped as the transcript escapes it, on one line.
      {notice + Script(replyOf + R"("tag\u0000x": 1)" + end), 2,
       "a reply writes 'tag\\u0000x', but no variable is named so", ""},
      {notice + Script(R"({"nothing": ["tag\u0000x"]})"), 2, "no item is named 'tag\\u0000x'", ""},
      {notice + Script(R"({"device": {"40": [{"code": 0, "\"co\nde\"": 1}]}})"), 2,
       "a reply has code, status, values and data, not \\\"co\\nde\\\"", ""},
      {"attrs tag --set 4862", 2, "bad --set number 1: write VAR=VALUE", "4862"},
      // Options are taken as written, blanks and all.
      {"attrs tag --fail 1 --fail-status ' 0x80004005'", 2, "bad --fail-status ' 0x80004005'", ""},
      {"attrs tag --fail 1 --fail-status '0x80004005 '", 2, "bad --fail-status '0x80004005 '", ""},
      {"attrs tag --kind ''", 2, "unknown kind ''", ""},
  };
  for (const auto& c : cases) {
    const auto run = Ddhost(c.args);
    EXPECT_EQ(run.exit, c.exit) << c.args << ": " << run.err;
    if (!c.message.empty()) {
      EXPECT_EQ(run.err, "ddhost: " + run.err.substr(8)) << c.args;
      EXPECT_NE(run.err.find(c.message), std::string::npos) << c.args << ": " << run.err;
      EXPECT_EQ(std::count(run.err.begin(), run.err.end(), '\n'), 1) << c.args << ": one line: " << run.err;
    }
    if (!c.value.empty()) {
      EXPECT_EQ(run.err.find(c.value), std::string::npos) << c.args << ": " << run.err;
    }
  }
}

TEST(Ddhost, FailReachesTheLastCallAndNoFurther) {
  const auto plain = Ddhost("calls tag");
  ASSERT_EQ(plain.exit, 0) << plain.err;
  const auto made = static_cast<std::size_t>(std::count(plain.out.begin(), plain.out.end(), '\n')) - 1;
  ASSERT_GT(made, 1u);
  const auto last = Ddhost("calls tag --fail " + std::to_string(made));
  ASSERT_EQ(last.exit, 0) << last.err;
  EXPECT_NE(last.out.find(" -> E_FAIL\nstatus 0x80004005\n"), std::string::npos) << last.out;
  const auto past = Ddhost("calls tag --fail " + std::to_string(made + 1));
  EXPECT_EQ(past.exit, 2);
  EXPECT_EQ(past.err, "ddhost: bad --fail " + std::to_string(made + 1) + ": the request made " + std::to_string(made) +
                          " host calls\n");
  EXPECT_EQ(past.out, "");
}

// The README's script example, run by the command line shown beside it, as written there.
TEST(Ddhost, TheReadmeScriptExampleRuns) {
  std::ifstream readme(DD_README);
  ASSERT_TRUE(readme) << DD_README;
  std::vector<std::string> lines;  // without their indentation
  for (std::string line; std::getline(readme, line);) {
    lines.push_back(line.substr(std::min(line.find_first_not_of(' '), line.size())));
  }
  const auto json = std::find(lines.begin(), lines.end(), "```json");
  ASSERT_NE(json, lines.end()) << "no JSON example";
  const auto jsonEnd = std::find(json, lines.end(), "```");
  ASSERT_NE(jsonEnd, lines.end());
  const auto sh = std::find(jsonEnd, lines.end(), "```sh");
  ASSERT_LT(std::next(sh), lines.end()) << "no command line after the example";
  std::string example;
  for (auto it = std::next(json); it != jsonEnd; ++it) example += *it + "\n";
  std::string command = *std::next(sh);
  const std::string file = "example.json";
  ASSERT_TRUE(command.starts_with("ddhost ")) << command;
  const auto at = command.find(" " + file);
  ASSERT_NE(at, std::string::npos) << command;
  command.replace(at + 1, file.size(), Script(example));

  const auto run = Ddhost(command.substr(std::string("ddhost ").size()));
  EXPECT_EQ(run.exit, 0) << run.err;
  EXPECT_EQ(run.err, "") << "every part of the example is used";
  // The abort at a prompt, then the cancel during a DELAY of the abort methods, which go on.
  const auto aborted = run.out.find("\nuser aborted\n");
  ASSERT_NE(aborted, std::string::npos) << run.out;
  EXPECT_NE(run.out.find("\nuser aborted at DELAY\nDELAY ", aborted), std::string::npos) << run.out;
  EXPECT_TRUE(run.out.ends_with("\nstatus 0x00000000\n")) << run.out;
  // The transcript's lines that the README shows, in their order, from the first line to the last;
  // "..." stands for lines between.
  const auto text = std::find(sh, lines.end(), "```text");
  ASSERT_NE(text, lines.end()) << "no transcript after the command line";
  const auto textEnd = std::find(std::next(text), lines.end(), "```");
  ASSERT_NE(textEnd, lines.end());
  std::size_t from = 0;
  bool adjacent = true;
  for (auto it = std::next(text); it != textEnd; ++it) {
    if (*it == "...") {
      adjacent = false;
      continue;
    }
    const auto found = run.out.find(*it + "\n", from);
    ASSERT_NE(found, std::string::npos) << *it << "\n" << run.out;
    if (adjacent) {
      EXPECT_EQ(found, from) << "right after the line before it: " << *it << "\n" << run.out;
    }
    from = found + it->size() + 1;
    adjacent = true;
  }
  EXPECT_EQ(from, run.out.size()) << "the last line shown is the last";
}

// What a script holds that the run never used is reported after the run, which still succeeds.
TEST(Ddhost, RunReportsWhatTheScriptDidNotUse) {
  const auto script = Script(R"({
    "user": ["ack", {"choose": 0}, "ack", {"choose": 4}, "ack", "ack"],
    "device": {"40": [{"code": 0}, {"code": 0}, {"code": 3}], "40.3": [{"code": 1}], "48": [], "42": [{"code": 0}],
               "65535.65535": [{"code": 0}]},
    "abort": {"DELAY": [2, 3], "PUT_MESSAGE": 1}
  })");
  const auto run = Ddhost("run transmitter_loop_test --script " + script);
  EXPECT_EQ(run.exit, 0) << run.err;
  EXPECT_TRUE(run.out.ends_with("\nstatus 0x00000000\n")) << run.out;
  const std::string in = "ddhost: unused in script '" + script + "': ";
  // Device replies in the script's order, then the cancels by builtin.
  EXPECT_EQ(run.err, in + "answer 6 of 6\n" +                                   //
                         in + "device \"40\": reply 3 of 3\n" +                 //
                         in + "device \"40.3\": no command took its replies\n" +  //
                         in + "device \"48\" lists no replies\n" +                //
                         in + "device \"42\": no command took its replies\n" +    //
                         in + "device \"65535.65535\": no command took its replies\n" +  //
                         in + "abort \"DELAY\": calls 2, 3 never came\n" +        //
                         in + "abort \"PUT_MESSAGE\": call 1 never came\n");
}

}  // namespace ddhost_test
