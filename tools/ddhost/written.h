// A value given for a variable from outside the run, as written, and its reading once the
// variable's type is known.
#pragma once

#include <cstdint>
#include <string>

#include "platform/variant.h"
#include "refhost/values.h"
#include "tools/ddhost/usage_error.h"

namespace ddhost {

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

}  // namespace ddhost
