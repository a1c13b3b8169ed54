// The commands of ddhost, each writing JSON to the stream it is given.
#pragma once

#include <cstdint>
#include <ostream>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

#include "platform/variant.h"
#include "refhost/values.h"
#include "tools/ddhost/server_library.h"

namespace ddhost {

// Bad input from the command line: reported as given, with a non-zero exit.
struct UsageError : std::runtime_error {
  using std::runtime_error::runtime_error;
};

// A value given for a variable from outside the run: a word of --set, or a value a file writes (a
// script's reply, a device image). What it stands for is known only with its variable's type.
struct Written {
  enum class Kind : std::uint8_t {
    Typed,    // a word as typed (--set): read as an entry is; "null" and "empty" are no value
    Number,   // a file's number, as written
    Text,     // a file's text: a number type reads it as typed ("nan"), any other keeps the text
    Boolean,  // "true" or "false"
    Null,     // no value
  };
  Kind kind = Kind::Typed;
  std::string text;
};

// A written value as its variable holds it (`holding`), read as every path reads it
// (refhost::ReadText). False when the variable cannot hold it; a UsageError, saying why, for a
// number that no value holds as written where the type says nothing. Messages name no value: it
// may be the password.
bool ReadWritten(const refhost::Holding& holding, const Written& written, platform::Variant& value);

// A count given to an option, as typed: a whole number from 1.
std::uint64_t CountOf(const std::string& option, const std::string& text);

// The host call to fail, as typed: none when `call` is empty.
struct FailOptions {
  std::string call;  // the n-th host call, counted from 1
  std::string status = "E_FAIL";
  std::string op;  // count only calls of this operation ("SetLabel", "ItemRefList#1.Add")
};

struct RequestOptions {
  std::string name;
  std::string kind;                 // empty: the kind the item is registered under
  std::vector<std::string> values;  // VAR=VALUE
  FailOptions fail;
};

nlohmann::ordered_json Info(const ServerLibrary& server);
nlohmann::ordered_json Items(const ServerLibrary& server);
nlohmann::ordered_json Attrs(const ServerLibrary& server, const RequestOptions& options);
std::vector<std::string> Calls(const ServerLibrary& server, const RequestOptions& options);

}  // namespace ddhost
