// How a variable holds its value: the kind of value its type code and size describe. Whatever the
// host stores for a variable (a value set from outside, a device's reply, a prompt's entry, an
// assignment) goes through here, so that a FLOAT holds a single, an integer type a whole number in
// its range and a text type a text of its size. A value the type cannot hold is refused, never
// changed into another one.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "platform/variant.h"

namespace refhost {

class VarType;

struct Holding {
  enum class Kind : std::uint8_t {
    Any,     // the type does not say (not described yet): kept as given
    Single,  // FLOAT of 4 bytes
    Double,  // FLOAT of 8 bytes
    Whole,   // the integer, enumerated, index and date types
    Text,    // ASCII and PACKED_ASCII
  };
  Kind kind = Kind::Any;
  std::uint16_t vt = platform::VT_EMPTY;  // the variant type held; VT_EMPTY for Any
  std::int64_t min = 0;               // Whole
  std::int64_t max = 0;
  std::size_t length = 0;             // Text: characters, 0 when the size is not known
  bool date = false;                  // Whole: a DATE, its bytes day, month and year - 1900
};

Holding HoldingOf(const VarType& type);

// What a value for this holding must be, for a hint: "a whole number from 0 to 255".
std::string WhatFits(const Holding& holding);

// `value` as a variable of this holding keeps it: a number as a single, a double or a whole number
// in range, or as its text for a text type. Empty and Null (no value) are kept as they are. False
// when the holding cannot keep it.
bool Fit(const Holding& holding, const platform::Variant& value, platform::Variant& held);

// A value as a user types it, for a variable of this holding: a number ("nan", "inf" and "-inf"
// included) for a number type, the text as typed for a text type. A FLOAT takes the nearest single
// (or double) of the number as written, not of a double read first. For Any, nullopt: the caller
// decides how to read it.
std::optional<bool> FitTyped(const Holding& holding, std::string_view typed, platform::Variant& held);

// A number as a user types it: blanks around it, one sign ("+" or "-"), "nan", "inf" and "-inf"
// included; false for anything else, for a number beyond the range of a double, and for a whole
// number that no double holds exactly (2^53 + 1), which would become its neighbour.
bool ParseTypedNumber(std::string_view typed, double& out);

// Whether a typed text is a whole number that no double holds exactly: where a type does not say
// what its variable holds, such a number is refused, never taken as its neighbour.
bool InexactWhole(std::string_view typed);

// A whole number written in decimal (digits after an optional "-") as the double that holds it
// exactly; false when no double does (2^53 + 1) or it is beyond a double's range.
bool WholeAsDouble(std::string_view digits, double& out);

// Whether a text is well-formed UTF-8.
bool IsUtf8(std::string_view text);

}  // namespace refhost
