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
  // Taken from the value a variable holds, the type saying nothing (HoldingLike): a whole number
  // no double holds exactly is none of its values, as for Any.
  bool guessed = false;
  // Text: PACKED_ASCII, whose characters are the 64 from space to '_' (a lower-case letter is
  // held as its capital).
  bool packed = false;
};

Holding HoldingOf(const VarType& type);

// What a value for this holding must be, for a hint: "a whole number from 0 to 255".
std::string WhatFits(const Holding& holding);
// The same of a finite number, as a person enters one: a FLOAT's range without nan and the
// infinities ("a number within the range of a single (...)"); WhatFits for any other holding.
std::string FiniteFits(const Holding& holding);

// `value` as a variable of this holding keeps it: a number as a single, a double or a whole number
// in range, or as its text for a text type (a packed text in capitals). Empty and Null (no value)
// are kept as they are. False when the holding cannot keep it.
bool Fit(const Holding& holding, const platform::Variant& value, platform::Variant& held);

// How a text reads for a holding (ReadText).
enum class Reading : std::uint8_t {
  Held,        // the holding keeps the value
  Misfit,      // it cannot: WhatFits says what it can
  Inexact,     // Any: a whole number that no double holds exactly (2^53 + 1), which would become its neighbour
  OutOfRange,  // Any: a number beyond the range of a double
};

// The one reading of a text into a variable's holding, whoever gives it: a value of --set, an
// entry at a prompt, a reply's value, a device image's value. A number is read as written, never
// through a double first, however many digits it has: a FLOAT takes the nearest single (or
// double) of the number as written ("nan", "inf" and "-inf" included, no other word), a
// whole-number type only a number whose written value is whole and in range
// ("0.99999999999999999" is not 1). A text type takes the text without the quotes around it (a
// packed text as Fit keeps it). Where the type says nothing (Any) the text is read as
// written: true/false, null, empty, a quoted text, a whole number (16-bit when it fits, else
// 32-bit, else the double that holds it exactly), another number as a double, else the text.
Reading ReadText(const Holding& holding, std::string_view text, platform::Variant& held);

// The holding an entry takes for a variable the server has not described: the kind of value it
// holds, else a number.
Holding HoldingLike(const platform::Variant& current);

// A typed text without the quotes around it, if it has them: "\"a\"" is the text a.
std::string_view Unquoted(std::string_view typed);

// Whether a text is well-formed UTF-8.
bool IsUtf8(std::string_view text);

}  // namespace refhost
