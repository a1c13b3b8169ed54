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
  std::uint64_t failCall = 0;
  std::string failStatus = "E_FAIL";
  std::string failOp;
  bool calls = false;  // every host call too, indented, between the events
  std::uint64_t maxSteps = refhost::kDefaultMaxSteps;
};

// Runs the method; prompts go to `prompts` and answers come from `answers` when the script has
// no user part. The transcript goes to `out` a line at a time as the run goes, the last line
// being "status 0x…".
void RunMethod(const ServerLibrary& server, const RunOptions& options, std::istream& answers, std::ostream& prompts,
               std::ostream& out);

}  // namespace ddhost
