// Variables as data. A variable is an ordered list of operations, each one block of host calls
// (label, help, classes, handling, type code, size, formats, limits, entries, bits, index type,
// validity, edit action, constant unit), run in the order the item's definition gives them; a
// condition on live values chooses between two such lists. The engine makes each block's calls
// exactly, fetching the class set and the type object anew before every call on them.
#pragma once

#include <array>
#include <concepts>
#include <cstdint>
#include <limits>
#include <span>
#include <string_view>

#include "engines/conditions.h"
#include "engines/barrier.h"
#include "engines/context.h"
#include "host/attrs.h"
#include "host/codes.h"

namespace engines::vars {

using host::HandlingFlag;
using host::OutputClassKind;
using host::StatusClass;
using host::VarClass;
using host::VarTypeCode;

enum class OpKind : std::uint8_t {
  Label,
  Help,
  Classes,
  Handling,
  TypeCode,
  Size,
  NumericDefaults,
  DisplayFormat,
  EditFormat,
  MinValue,
  MaxValue,
  LargestEnum,
  LargestBit,
  Entry,
  BitEntry,
  IndexArray,
  Validity,
  EditAction,
  ConstantUnit,
  If,
  HandlingFlags,
};

// A limit as the definition writes it: a whole number within 16 bits goes as a 16-bit integer,
// a larger one as a 32-bit integer, a number with a fraction as a double.
struct Number {
  enum class Kind : std::uint8_t { I2, I4, R8 };
  Kind kind = Kind::I2;
  std::int32_t whole = 0;
  double real = 0;
};
template <std::integral T>
constexpr Number Num(T v) {
  const bool small = v >= std::numeric_limits<std::int16_t>::min() && v <= std::numeric_limits<std::int16_t>::max();
  return {small ? Number::Kind::I2 : Number::Kind::I4, static_cast<std::int32_t>(v), 0};
}
template <std::floating_point T>
constexpr Number Num(T v) {
  return {Number::Kind::R8, 0, static_cast<double>(v)};
}
platform::Variant ToVariant(const Number& n);

// An entry's description: its own text, or the text of the entry of the same value of a
// code-table variable, read at request time.
struct Desc {
  constexpr Desc(const char* literal) : text(literal) {}
  constexpr Desc(std::string_view literal, std::string_view table) : text(literal), copyFrom(table) {}
  std::string_view text{};
  std::string_view copyFrom{};
};
constexpr Desc CopyFrom(std::string_view table) { return Desc({}, table); }

// A status class or an output class of a status bit, in the order the item gives them.
struct StatusItem {
  bool output = false;
  std::int32_t code = 0;
  bool manual = false;
  bool bad = false;
};
constexpr StatusItem SC(StatusClass c) { return {false, host::Code(c), false, false}; }
constexpr StatusItem OC(OutputClassKind k, bool manual, bool bad) { return {true, host::Code(k), manual, bad}; }
template <StatusItem... S>
inline constexpr std::array<StatusItem, sizeof...(S)> Status{S...};

struct Op {
  OpKind kind{};
  std::string_view text{};        // label, help, format, unit, method, array, entry text
  std::string_view copyFrom{};    // entry or bit: code table of its description
  std::string_view help{};        // entry or bit help
  std::int32_t value = 0;         // type code, size, largest value, entry value, bit mask
  Number number{};                // limit
  std::span<const std::int32_t> codes{};  // classes, handling flags
  bool hasStatus = false;         // bit: of a status byte
  std::span<const StatusItem> status{};
  Condition cond{};               // If, Validity
  std::span<const Op> then{};
  std::span<const Op> otherwise{};
};

constexpr std::int32_t ClassCode(VarClass c) { return host::Code(c); }
constexpr std::int32_t ClassCode(int c) { return c; }
template <auto... C>
inline constexpr std::array<std::int32_t, sizeof...(C)> kClassCodes{ClassCode(C)...};
template <HandlingFlag... F>
inline constexpr std::array<std::int32_t, sizeof...(F)> kFlagCodes{host::Code(F)...};

constexpr Op Label(std::string_view text) { return {.kind = OpKind::Label, .text = text}; }
constexpr Op Help(std::string_view text) { return {.kind = OpKind::Help, .text = text}; }
// Class entries by name, or by number for the entries without one (0, 2, 11).
template <auto... C>
inline constexpr Op Classes{.kind = OpKind::Classes, .codes = kClassCodes<C...>};
// The handling flags reset, then those given set True; Handling<> resets alone.
template <HandlingFlag... F>
inline constexpr Op Handling{.kind = OpKind::Handling, .codes = kFlagCodes<F...>};
// Flags set True without a reset: where a condition chooses them after a Handling<>.
template <HandlingFlag... F>
inline constexpr Op HandlingFlags{.kind = OpKind::HandlingFlags, .codes = kFlagCodes<F...>};
// FLOAT and INTEGER get a new type object first.
constexpr Op TypeCode(VarTypeCode code) { return {.kind = OpKind::TypeCode, .value = host::Code(code)}; }
constexpr Op Size(std::int16_t size) { return {.kind = OpKind::Size, .value = size}; }
inline constexpr Op NumericDefaults{.kind = OpKind::NumericDefaults};
constexpr Op DisplayFormat(std::string_view f) { return {.kind = OpKind::DisplayFormat, .text = f}; }
constexpr Op EditFormat(std::string_view f) { return {.kind = OpKind::EditFormat, .text = f}; }
constexpr Op MinValue(Number n) { return {.kind = OpKind::MinValue, .number = n}; }
constexpr Op MaxValue(Number n) { return {.kind = OpKind::MaxValue, .number = n}; }
constexpr Op LargestEnum(std::int32_t v) { return {.kind = OpKind::LargestEnum, .value = v}; }
constexpr Op LargestBit(std::int32_t v) { return {.kind = OpKind::LargestBit, .value = v}; }
constexpr Op Entry(std::int32_t value, Desc d, std::string_view help = "") {
  return {.kind = OpKind::Entry, .text = d.text, .copyFrom = d.copyFrom, .help = help, .value = value};
}
// A bit of a status byte: a status object with its classes, in order.
constexpr Op BitEntry(std::int32_t mask, Desc d, std::string_view help, std::span<const StatusItem> status) {
  return {.kind = OpKind::BitEntry, .text = d.text, .copyFrom = d.copyFrom, .help = help, .value = mask,
          .hasStatus = true, .status = status};
}
// A plain bit: no status object.
constexpr Op PlainBit(std::int32_t mask, Desc d, std::string_view help = "") {
  return {.kind = OpKind::BitEntry, .text = d.text, .copyFrom = d.copyFrom, .help = help, .value = mask};
}
// Indexed array and valid indexes of an INDEX type.
constexpr Op IndexArray(std::string_view array) { return {.kind = OpKind::IndexArray, .text = array}; }
// Valid; with a condition, a second SetValidity gives its result.
constexpr Op Validity(Condition cond = {}) { return {.kind = OpKind::Validity, .cond = cond}; }
constexpr Op EditAction(std::string_view method) { return {.kind = OpKind::EditAction, .text = method}; }
constexpr Op ConstantUnit(std::string_view text) { return {.kind = OpKind::ConstantUnit, .text = text}; }
constexpr Op If(Condition cond, std::span<const Op> then, std::span<const Op> otherwise = {}) {
  return {.kind = OpKind::If, .cond = cond, .then = then, .otherwise = otherwise};
}

using Definition = std::span<const Op>;

// The builder of one variable: fills the host's attribute object Obj and returns it.
using VarBuilder = platform::ComPtr<host::IVarAttrs>(Context context, platform::ComPtr<host::IVarAttrs>& Obj);

// Runs a variable's operations on Obj and returns Obj.
platform::ComPtr<host::IVarAttrs> Build(Definition def, Context context, platform::ComPtr<host::IVarAttrs>& Obj);

}  // namespace engines::vars
