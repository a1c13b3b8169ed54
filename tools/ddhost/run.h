// ddhost run: a method run on the reference host, with the user at the terminal or in a script
// file, and the device's replies from the script file.
#pragma once

#include <istream>
#include <ostream>
#include <string>
#include <vector>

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
};

// Runs the method; prompts go to `prompts` and answers come from `answers` when the script has
// no user part. Returns the transcript lines, the last being "status 0x…".
std::vector<std::string> RunMethod(const ServerLibrary& server, const RunOptions& options, std::istream& answers,
                                   std::ostream& prompts);

}  // namespace ddhost
