#include "refhost/values.h"

#include <algorithm>
#include <cfloat>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <limits>
#include <utility>

#include "host/codes.h"
#include "refhost/types.h"

namespace refhost {

namespace {

using platform::Variant;
using Kind = Holding::Kind;

Holding WholeOf(std::uint16_t vt, std::int64_t min, std::int64_t max) { return {Kind::Whole, vt, min, max, 0}; }

// A whole number of `bytes` bytes, signed or not. The variant holds up to 32 bits; an unsigned
// value of 4 bytes is held as far as a signed 32-bit integer reaches.
Holding Integer(bool isSigned, std::int32_t bytes) {
  const auto bits = bytes >= 1 && bytes <= 3 ? 8 * bytes : 32;
  if (isSigned) {
    const std::int64_t max = (std::int64_t{1} << (bits - 1)) - 1;
    return WholeOf(bytes == 1 || bytes == 2 ? platform::VT_I2 : platform::VT_I4, -max - 1, max);
  }
  const std::int64_t max = bits == 32 ? std::numeric_limits<std::int32_t>::max() : (std::int64_t{1} << bits) - 1;
  return WholeOf(bytes == 1 ? platform::VT_UI1 : platform::VT_I4, 0, max);
}

bool IsNumber(std::uint16_t vt) {
  return vt == platform::VT_I2 || vt == platform::VT_I4 || vt == platform::VT_UI1 || vt == platform::VT_R4 || vt == platform::VT_R8;
}

// Characters of a well-formed UTF-8 text.
std::size_t Characters(std::string_view text) {
  std::size_t n = 0;
  for (const char c : text) n += (static_cast<unsigned char>(c) & 0xC0) != 0x80 ? 1 : 0;
  return n;
}

// The nearest single; false beyond its range, where the nearest would be an infinity, and for a
// number too small for a single, where it would be 0.
bool ToSingle(double d, float& out) {
  // Half a unit in the last place above the largest single: from there on the nearest is infinity.
  constexpr double kOverflow = static_cast<double>(FLT_MAX) + 0x1p103;
  if (std::isnan(d) || std::isinf(d)) {
    out = static_cast<float>(d);
    return true;
  }
  if (std::fabs(d) >= kOverflow) return false;
  out = std::fabs(d) > FLT_MAX ? static_cast<float>(std::copysign(double{FLT_MAX}, d)) : static_cast<float>(d);
  return d == 0 || out != 0;
}

// A typed number without the blanks around it and without a leading "+"; nullopt where a sign
// follows the "+" ("+-5"): a number has one sign at most.
std::optional<std::string_view> Bare(std::string_view typed) {
  const auto first = typed.find_first_not_of(" \t");
  if (first == std::string_view::npos) return std::nullopt;
  typed = typed.substr(first, typed.find_last_not_of(" \t") - first + 1);
  if (typed.front() == '+') {
    typed.remove_prefix(1);
    if (!typed.empty() && typed.front() == '-') return std::nullopt;
  }
  return typed;
}

// Digits after an optional "-".
bool IsWhole(std::string_view bare) {
  if (!bare.empty() && bare.front() == '-') bare.remove_prefix(1);
  return !bare.empty() && bare.find_first_not_of("0123456789") == std::string_view::npos;
}

// The nearest N of the whole text; false for anything else, and where the nearest would be an
// infinity or a finite number would become 0.
template <class N>
bool ReadNumber(std::string_view bare, N& out) {
  const auto r = std::from_chars(bare.data(), bare.data() + bare.size(), out);
  return !bare.empty() && r.ec == std::errc() && r.ptr == bare.data() + bare.size();
}

// A typed number as the nearest N, read from the text itself: reading a double first and
// rounding it again can land on the other neighbour.
template <class N>
bool ReadTyped(std::string_view typed, N& out) {
  const auto bare = Bare(typed);
  return bare && ReadNumber(*bare, out);
}

}  // namespace

Holding HoldingOf(const VarType& type) {
  if (!type.TypeCode()) return {};
  const auto size = type.Size().value_or(0);
  switch (static_cast<host::VarTypeCode>(*type.TypeCode())) {
    case host::VarTypeCode::FLOAT:
      return size == 8 ? Holding{Kind::Double, platform::VT_R8} : Holding{Kind::Single, platform::VT_R4};
    case host::VarTypeCode::INTEGER: return Integer(true, size);
    case host::VarTypeCode::UNSIGNED_INTEGER:
    case host::VarTypeCode::ENUMERATED:
    case host::VarTypeCode::BIT_ENUMERATED:
    case host::VarTypeCode::INDEX: return Integer(false, size);
    case host::VarTypeCode::ASCII:
    case host::VarTypeCode::PACKED_ASCII:
      return {Kind::Text, platform::VT_BSTR, 0, 0, size > 0 ? static_cast<std::size_t>(size) : 0};
    case host::VarTypeCode::DATE: {
      // What command 18 carries: the bytes of the day, the month and the year - 1900.
      Holding date = Integer(false, size);
      date.date = true;
      return date;
    }
  }
  return {};
}

std::string WhatFits(const Holding& holding) {
  switch (holding.kind) {
    case Kind::Any: return "a value";
    case Kind::Single: return "a number within the range of a single (up to 3.4028235e38 either side), nan, inf or -inf";
    case Kind::Double: return "a number";
    case Kind::Whole:
      return "a whole number from " + std::to_string(holding.min) + " to " + std::to_string(holding.max) +
             (holding.date ? " (its bytes, high to low: day, month, year - 1900)" : "");
    case Kind::Text:
      return holding.length == 0 ? std::string("a text")
                                 : "a text of up to " + std::to_string(holding.length) +
                                       (holding.length == 1 ? " character" : " characters");
  }
  return "a value";
}

bool Fit(const Holding& holding, const Variant& value, Variant& held) {
  const Variant v = value.Deref();
  if (holding.kind == Kind::Any || v.IsEmpty() || v.IsNull()) {
    held = v;
    return true;
  }
  if (holding.kind == Kind::Text) {
    // A number becomes its text, as an assignment of one to a text does.
    Variant text = v;
    if (IsNumber(v.Vt()) && platform::Failed(platform::ChangeType(v, platform::VT_BSTR, text))) return false;
    if (text.Vt() != platform::VT_BSTR) return false;
    const auto view = text.GetStr().View();
    if (!IsUtf8(view) || (holding.length != 0 && Characters(view) > holding.length)) return false;
    held = std::move(text);
    return true;
  }
  if (!IsNumber(v.Vt())) return false;
  double d = 0;
  if (platform::Failed(platform::ToR8(v, d))) return false;
  switch (holding.kind) {
    case Kind::Single: {
      float f = 0;
      if (!ToSingle(d, f)) return false;
      held = Variant::R4(f);
      return true;
    }
    case Kind::Double: held = Variant::R8(d); return true;
    case Kind::Whole: {
      if (!std::isfinite(d) || d != std::trunc(d) || d < static_cast<double>(holding.min) ||
          d > static_cast<double>(holding.max)) {
        return false;
      }
      const auto whole = static_cast<std::int32_t>(d);
      held = holding.vt == platform::VT_UI1 ? Variant::UI1(static_cast<std::uint8_t>(whole))
             : holding.vt == platform::VT_I2 ? Variant::I2(static_cast<std::int16_t>(whole))
                                          : Variant::I4(whole);
      return true;
    }
    default: return false;
  }
}

std::optional<bool> FitTyped(const Holding& holding, std::string_view typed, Variant& held) {
  switch (holding.kind) {
    case Kind::Any: return std::nullopt;
    case Kind::Text: return Fit(holding, Variant::Str(platform::Bstr(std::string(typed))), held);
    case Kind::Single: {
      float f = 0;
      if (!ReadTyped(typed, f)) return false;
      held = Variant::R4(f);
      return true;
    }
    case Kind::Double: {
      double d = 0;
      if (!ReadTyped(typed, d)) return false;
      held = Variant::R8(d);
      return true;
    }
    case Kind::Whole: {
      double d = 0;
      return ParseTypedNumber(typed, d) && Fit(holding, Variant::R8(d), held);
    }
  }
  return false;
}

bool ParseTypedNumber(std::string_view typed, double& out) {
  const auto bare = Bare(typed);
  if (!bare || !ReadNumber(*bare, out)) return false;
  return !IsWhole(*bare) || WholeAsDouble(*bare, out);
}

bool InexactWhole(std::string_view typed) {
  const auto bare = Bare(typed);
  double d = 0;
  return bare && IsWhole(*bare) && !WholeAsDouble(*bare, d);
}

bool WholeAsDouble(std::string_view digits, double& out) {
  if (!ReadNumber(digits, out)) return false;
  // Below 2^53 every whole number is a double; 2^53 + 1 is read as 2^53.
  if (std::fabs(out) < 0x1p53) return true;
  char exact[400];
  const int n = std::snprintf(exact, sizeof exact, "%.0f", out);
  if (n <= 0 || static_cast<std::size_t>(n) >= sizeof exact) return false;
  // Both without sign and leading zeros: "-0009" holds what "-9" holds.
  auto magnitude = [](std::string_view v) {
    const bool negative = !v.empty() && v.front() == '-';
    if (negative) v.remove_prefix(1);
    v.remove_prefix(std::min(v.find_first_not_of('0'), v.size()));
    return std::pair{negative && !v.empty(), v};
  };
  return magnitude(digits) == magnitude(std::string_view(exact, static_cast<std::size_t>(n)));
}

bool IsUtf8(std::string_view text) {
  const auto* p = reinterpret_cast<const unsigned char*>(text.data());
  const auto* end = p + text.size();
  while (p < end) {
    const unsigned c = *p;
    if (c < 0x80) {
      ++p;
      continue;
    }
    std::size_t more = 0;
    std::uint32_t cp = 0;
    std::uint32_t least = 0;
    if ((c & 0xE0) == 0xC0) {
      more = 1, cp = c & 0x1F, least = 0x80;
    } else if ((c & 0xF0) == 0xE0) {
      more = 2, cp = c & 0x0F, least = 0x800;
    } else if ((c & 0xF8) == 0xF0) {
      more = 3, cp = c & 0x07, least = 0x10000;
    } else {
      return false;
    }
    if (static_cast<std::size_t>(end - p) <= more) return false;
    for (std::size_t i = 1; i <= more; ++i) {
      if ((p[i] & 0xC0) != 0x80) return false;
      cp = (cp << 6) | (p[i] & 0x3F);
    }
    // Overlong forms, surrogates and code points beyond Unicode are not UTF-8.
    if (cp < least || (cp >= 0xD800 && cp <= 0xDFFF) || cp > 0x10FFFF) return false;
    p += more + 1;
  }
  return true;
}

}  // namespace refhost
