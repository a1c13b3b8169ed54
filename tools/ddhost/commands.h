// The commands of ddhost, each writing JSON to the stream it is given.
#pragma once

#include <ostream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "platform/variant.h"
#include "tools/ddhost/server_library.h"

namespace ddhost {

// Bad input from the command line: reported as given, with a non-zero exit.
struct UsageError : std::runtime_error {
  using std::runtime_error::runtime_error;
};

// A value written on the command line: an integer (16-bit when it fits, else 32-bit), a number
// with a fraction or exponent, true/false, null, empty, "quoted text" or bare text.
plat::Variant ParseValue(const std::string& text);

struct RequestOptions {
  std::string name;
  std::string kind;                 // empty: the kind the item is registered under
  std::vector<std::string> values;  // VAR=VALUE
  std::uint64_t failCall = 0;       // fail the n-th host call of the request
  std::string failStatus = "E_FAIL";
  std::string failOp;
};

nlohmann::ordered_json Info(const ServerLibrary& server);
nlohmann::ordered_json Items(const ServerLibrary& server);
nlohmann::ordered_json Attrs(const ServerLibrary& server, const RequestOptions& options);
std::vector<std::string> Calls(const ServerLibrary& server, const RequestOptions& options);

}  // namespace ddhost
