// ddhost as a person runs it: JSON on standard output, a message and a non-zero exit for bad input.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <array>
#include <cstdio>
#include <fstream>
#include <nlohmann/json.hpp>
#include <string>

namespace {

using nlohmann::ordered_json;

struct Run {
  int exit = -1;
  std::string out;
  std::string err;
};

// ddhost with these arguments, and this text on its standard input.
Run Ddhost(const std::string& args, const std::string& input = "") {
  // Test processes may run side by side: their files must not meet.
  const std::string tag = std::to_string(getpid());
  const std::string errFile = ::testing::TempDir() + "ddhost-stderr-" + tag;
  const std::string inFile = ::testing::TempDir() + "ddhost-stdin-" + tag;
  std::ofstream(inFile) << input;
  const std::string command = std::string(DD_DDHOST) + " " + args + " <" + inFile + " 2>" + errFile;
  Run run;
  FILE* pipe = popen(command.c_str(), "r");
  if (pipe == nullptr) return run;
  std::array<char, 4096> buf{};
  while (std::size_t n = fread(buf.data(), 1, buf.size(), pipe)) run.out.append(buf.data(), n);
  const int status = pclose(pipe);
  run.exit = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  if (FILE* err = fopen(errFile.c_str(), "r")) {
    while (std::size_t n = fread(buf.data(), 1, buf.size(), err)) run.err.append(buf.data(), n);
    fclose(err);
  }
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

TEST(Ddhost, CallsEndWithTheStatus) {
  const auto run = Ddhost("calls sensor_1_type");
  ASSERT_EQ(run.exit, 0) << run.err;
  EXPECT_EQ(run.out.substr(run.out.rfind("status")), "status 0x00000000\n");
}

// A script file with this text.
std::string Script(const std::string& text) {
  static int serial = 0;
  const std::string file =
      ::testing::TempDir() + "ddhost-script-" + std::to_string(getpid()) + "-" + std::to_string(++serial) + ".json";
  std::ofstream(file) << text;
  return file;
}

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
  // Choices by number from 1; a typed value for Other; the end of input leaves the last prompt
  // without an answer, which ends the run. The prompts go to standard error, the transcript alone
  // to standard output.
  const auto run = Ddhost("run transmitter_loop_test --set loopCurrent=12.0 --language de", "\n4\n7.25\n\n");
  ASSERT_EQ(run.exit, 0) << run.err;
  EXPECT_NE(run.err.find("  4. Other\n"), std::string::npos) << run.err;
  EXPECT_EQ(run.out.find("  4. Other\n"), std::string::npos) << run.out;
  EXPECT_NE(run.err.find("loopCurrent [12; Enter: keep, a: abort] "), std::string::npos) << run.err;
  EXPECT_NE(run.out.find("GET_DEV_VAR_VALUE \"Output:\" loopCurrent = 7.25\n"), std::string::npos) << run.out;
  EXPECT_NE(run.out.find("ACKNOWLEDGE \"Field device output is fixed at 7.25 mA.\"\n"), std::string::npos);
  EXPECT_EQ(run.out.substr(run.out.rfind("status")), "status 0x80004004\n");
}

TEST(Ddhost, RunShowsTextsInTheLanguageAsked) {
  const auto run = Ddhost("run return_to_normal --language fr --script " + Script(R"({"user": ["ack"]})"));
  ASSERT_EQ(run.exit, 0) << run.err;
  EXPECT_NE(run.out.find("ACKNOWLEDGE \"NOTA- La boucle peut ?tre remise en mode automatique\""), std::string::npos)
      << run.out;
}

TEST(Ddhost, BadInputIsReportedWithANonZeroExit) {
  struct Case {
    std::string args;
    int exit;
    std::string message;
  };
  const Case cases[] = {
      {"attrs no_such_item", 2, "no item is named 'no_such_item'"},
      {"attrs tag --set tag", 2, "bad --set 'tag'"},
      {"attrs tag --set =5", 2, "bad --set '=5'"},
      {"attrs tag --set nothing=5", 2, "no variable is named 'nothing'"},
      {"attrs tag --kind GADGET", 2, "unknown kind 'GADGET'"},
      {"attrs tag --fail 1 --fail-status S_OK", 2, "bad --fail-status"},
      {"--server /nonexistent/server.so info", 1, "cannot load server '/nonexistent/server.so'"},
      {std::string("--server ") + DD_PLATFORM_LIBRARY + " info", 1, "is not a device-description server"},
      {"run tag", 2, "no method is named 'tag'"},
      {"run return_to_normal --script /nonexistent/script.json", 2, "cannot read script"},
      {"run return_to_normal --script " + Script(R"({"user": ["yes"]})"), 2, "an answer is"},
      {"run return_to_normal --script " + Script(R"({"device": {"40": [{"code": 300}]}})"), 2, "code is a number"},
      {"run return_to_normal --script " + Script(R"({"commands": {"no_such_command": {"number": 40}}})"), 2,
       "no command is named 'no_such_command'"},
  };
  for (const auto& c : cases) {
    const auto run = Ddhost(c.args);
    EXPECT_EQ(run.exit, c.exit) << c.args;
    EXPECT_NE(run.err.find(c.message), std::string::npos) << c.args << ": " << run.err;
    EXPECT_TRUE(run.out.empty()) << c.args;
  }
}

}  // namespace
