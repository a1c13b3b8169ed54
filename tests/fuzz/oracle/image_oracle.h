// A device image read by its rules alone, for the image's fuzz target: one JSON object in UTF-8
// (no NUL byte, no key twice in one object, nested at most 32 levels) from variable name to
// value, where a number beyond a double's range is refused as the value of the variable it stands
// in. What each value gives its variable is the value oracle's to say.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "tests/fuzz/oracle/value_oracle.h"

namespace oracle {

struct ImageValue {
  std::string name;
  // How the value is written; none for one that no variable takes (an array, an object, a
  // number too small for a double).
  std::optional<Written> kind;
  std::string text;  // a number as written, a text as it reads, "true" or "false"
};

struct Image {
  // The first fault: none, one of JSON (the file breaks its rules as JSON), a document that is
  // no object, or a number beyond a double's range in the value of the variable `beyond` names.
  enum class Fault : std::uint8_t { None, Json, NotAnObject, Beyond };
  Fault fault = Fault::None;
  std::vector<ImageValue> values;  // the object's members, in the file's order
  std::string beyond;
};

Image ReadImage(std::string_view content);

}  // namespace oracle
