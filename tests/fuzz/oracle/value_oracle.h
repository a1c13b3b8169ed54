// What a variable holds for a text written for it, worked out from ddhost's rules for values and
// nothing of the reader's: a number by its digits and its exponent, the nearest single or double
// by big integers of its own, a text by its characters. The fuzz targets judge the reader by it,
// so it is kept plain enough to be checked by reading it.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace oracle {

// A variable's type as the server describes it: a type code (one no type has says nothing of the
// value, as no code does) and a size in bytes.
struct Type {
  std::optional<std::int32_t> code;
  std::optional<std::int32_t> size;
};

// What a variable holds: no value (Empty, Null), a Boolean, a whole number of 2 or 4 bytes or an
// unsigned byte, a single, a double, a text; or nothing, where the text is refused.
enum class Held : std::uint8_t { Refused, Empty, Null, Bool, I2, I4, UI1, R4, R8, Text };

struct Value {
  Held held = Held::Refused;
  std::int64_t whole = 0;  // Bool (0 or 1), I2, I4, UI1
  double number = 0;       // R4 (a single's value, exactly), R8
  std::string text;        // Text
};

// "I2(5)", "R4(0x1p+0)", "Text(\"a\")", "refused": for a message.
std::string Describe(const Value& value);

// Whether two values are the same: numbers bit for bit (-0 is not 0), any NaN as any NaN.
bool Same(const Value& a, const Value& b);

// A text read for a variable of this type, as an entry at a prompt is.
Value Read(const Type& type, std::string_view text);

// A text read for a variable the server has not described, which holds a value of this kind
// (Empty: none; Bool: as if the type said nothing).
Value ReadLike(Held current, std::string_view text);

// How a value came from outside the run: a word of --set, a file's number, text, Boolean or null.
enum class Written : std::uint8_t { Typed, Number, Text, Boolean, Null };

// A value written so (a Boolean's text is "true" or "false") for a variable of this type.
Value ReadWritten(const Type& type, Written kind, std::string_view text);

// Where a number as written stands against the range of a double: within it, beyond it (its
// nearest double an infinity) or below it (not 0, its nearest double 0); nothing for a text
// that is no number.
enum class DoubleRange : std::uint8_t { Within, Beyond, Below };
std::optional<DoubleRange> RangeOf(std::string_view number);

// The bytes of the well-formed UTF-8 character `text` starts with; 0 where it starts with none.
std::size_t Utf8Length(std::string_view text);

}  // namespace oracle
