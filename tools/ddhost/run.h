// ddhost run: a method run on the reference host, with the user at the terminal or in a script
// file, and the device's replies from the script file.
#pragma once

#include <istream>
#include <ostream>
#include <string>
#include <vector>

#include "refhost/methods.h"
#include "tools/ddhost/commands.h"

namespace ddhost {

struct RunOptions {
  std::string method;
  std::string script;               // file; empty: the user answers on standard input
  std::vector<std::string> values;  // VAR=VALUE
  std::string language = "en";
  bool inAbort = false;
  FailOptions fail;
  bool calls = false;  // every host call too, indented, between the events
  std::uint64_t maxSteps = refhost::kDefaultMaxSteps;
};

// Runs the method; prompts go to `prompts` and answers come from `answers` when the script has
// no user part. The transcript goes to `out` a line at a time as the run goes, the last line
// being "status 0x…". Bad input, found before the run or by it (an answer a prompt cannot take, a
// failure asked for that never came), is a UsageError after that line. Returns what the script
// holds that the run did not use, a line each.
std::vector<std::string> RunMethod(const ServerLibrary& server, const RunOptions& options, std::istream& answers,
                                   std::ostream& prompts, std::ostream& out);

}  // namespace ddhost
