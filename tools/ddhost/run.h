// ddhost run: a method run on the reference host, with the user at the terminal or in a script
// file, and the device's replies from the script file.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "refhost/methods.h"
#include "tools/ddhost/failures.h"
#include "tools/ddhost/server_library.h"

namespace ddhost {

// The device image a run starts from when none is named: the one beside ddhost.
std::string DefaultDeviceImage();
// The device image that stands for none: the host holds no value when the run starts.
inline constexpr std::string_view kNoDevice = "none";

struct RunOptions {
  std::string method;
  std::string script;               // file; empty: the user answers on standard input
  std::string device = DefaultDeviceImage();  // the device image file, or kNoDevice
  std::vector<std::string> values;  // VAR=VALUE
  std::string language = "en";
  bool inAbort = false;
  FailOptions fail;
  bool calls = false;  // every host call too, indented, between the events
  std::uint64_t maxSteps = refhost::kDefaultMaxSteps;
};

struct RunResult {
  // Warnings, a line each: what the script holds that the run did not use, and how to give a
  // secret a request could not go out without.
  std::vector<std::string> notices;
  bool interrupted = false;         // the user pressed Ctrl-C during the run
};

// Runs the method; prompts go to the file descriptor `prompts` and answers come from `answers`
// when the script has no user part. The transcript goes to the file descriptor `transcript` a
// line at a time as the run goes, the last line being "status 0x…", after "run aborted by the
// user" when the user aborted it ("run ended by SIGTERM" when the signal came during it), as the
// run's outcome tells. Bad input, found
// before the run or by it (an answer a prompt cannot take, a failure asked for that never came),
// is a UsageError after that line. A
// transcript that cannot be written stops there and cancels the run as Ctrl-C does; once the run
// is over that is an OutputError. While the run lasts, Ctrl-C cancels it, and SIGTERM and SIGHUP
// end it through its abort methods.
RunResult RunMethod(const ServerLibrary& server, const RunOptions& options, int answers, int prompts,
                    int transcript);

}  // namespace ddhost
