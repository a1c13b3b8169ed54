#include "refhost/values.h"

#include <algorithm>
#include <cfloat>
#include <charconv>
#include <cmath>
#include <cctype>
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

// A whole number of `bytes` bytes, signed or not. The variant's widest integer is a signed one
// of 32 bits: an unsigned value of 4 bytes is held as a double, which holds each of them exactly.
Holding Integer(bool isSigned, std::int32_t bytes) {
  const auto bits = bytes >= 1 && bytes <= 3 ? 8 * bytes : 32;
  if (isSigned) {
    const std::int64_t max = (std::int64_t{1} << (bits - 1)) - 1;
    return WholeOf(bytes == 1 || bytes == 2 ? platform::VT_I2 : platform::VT_I4, -max - 1, max);
  }
  const std::int64_t max = (std::int64_t{1} << bits) - 1;
  return WholeOf(bytes == 1 ? platform::VT_UI1 : bits == 32 ? platform::VT_R8 : platform::VT_I4, 0, max);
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

// A packed text holds the 64 characters from space to '_'.
constexpr char kPackedFirst = ' ';
constexpr char kPackedLast = '_';

// The text a packed text holds for `text`: a lower-case letter as its capital; nullopt for any
// other character outside the 64 (a control character, '~', a byte of a longer UTF-8 character).
std::optional<std::string> Packed(std::string_view text) {
  std::string packed(text);
  for (char& c : packed) {
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
    if (c < kPackedFirst || c > kPackedLast) return std::nullopt;
  }
  return packed;
}

// The marks a packed text holds besides space, digits and capitals, in their order.
std::string PackedMarks() {
  std::string marks;
  for (char c = kPackedFirst + 1; c <= kPackedLast; ++c) {
    if (std::isalnum(static_cast<unsigned char>(c)) == 0) marks += c;
  }
  return marks;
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

// The words a number type takes besides numbers, after Bare: no other spelling ("Infinity",
// "NaN", "nan(1)", "-nan"), which the library's reading would take too.
bool IsNumberWord(std::string_view bare) { return bare == "nan" || bare == "inf" || bare == "-inf"; }

// A number as written for a FLOAT, as the nearest N of the text itself: reading a double first and
// rounding it again can land on the other neighbour.
template <class N>
bool ReadFloat(std::string_view typed, N& out) {
  const auto bare = Bare(typed);
  if (!bare) return false;
  if (IsNumberWord(*bare)) {
    const bool negative = bare->front() == '-';
    out = bare->back() == 'n' ? std::numeric_limits<N>::quiet_NaN()
                              : (negative ? -std::numeric_limits<N>::infinity() : std::numeric_limits<N>::infinity());
    return true;
  }
  // Digits or a point first: the library's words are none of a number's.
  const std::size_t lead = bare->front() == '-' ? 1 : 0;
  if (bare->size() <= lead || !(std::isdigit(static_cast<unsigned char>((*bare)[lead])) || (*bare)[lead] == '.')) {
    return false;
  }
  return ReadNumber(*bare, out);
}

// The value of a decimal number as written ("-12", "3.0", "2.5e1"), when it is whole and within
// 18 digits; nullopt for a number with a fraction ("0.99999999999999999"), a larger one, and
// anything that is not a decimal number.
std::optional<std::int64_t> WrittenWhole(std::string_view bare) {
  const bool negative = !bare.empty() && bare.front() == '-';
  if (negative) bare.remove_prefix(1);
  auto isDigit = [](char c) { return c >= '0' && c <= '9'; };
  std::string digits;
  std::size_t i = 0;
  std::int64_t exponent = 0;
  for (; i < bare.size() && isDigit(bare[i]); ++i) digits += bare[i];
  if (i < bare.size() && bare[i] == '.') {
    for (++i; i < bare.size() && isDigit(bare[i]); ++i, --exponent) digits += bare[i];
  }
  if (digits.empty()) return std::nullopt;
  if (i < bare.size() && (bare[i] == 'e' || bare[i] == 'E')) {
    ++i;
    const bool below = i < bare.size() && bare[i] == '-';
    if (i < bare.size() && (bare[i] == '-' || bare[i] == '+')) ++i;
    if (i == bare.size()) return std::nullopt;
    std::int64_t e = 0;
    // Held up to a bound far beyond the count of digits any text has: past it, digits that are not
    // all 0 leave a fraction or more than 18 digits, as they do at the exponent written.
    constexpr std::int64_t kBeyondAnyText = 100'000'000'000'000'000;
    for (; i < bare.size() && isDigit(bare[i]); ++i) e = std::min(e * 10 + (bare[i] - '0'), kBeyondAnyText);
    exponent += below ? -e : e;
  }
  if (i != bare.size()) return std::nullopt;
  digits.erase(0, std::min(digits.find_first_not_of('0'), digits.size()));
  if (digits.empty()) return 0;
  while (digits.back() == '0') {
    digits.pop_back();
    ++exponent;
  }
  if (exponent < 0 || static_cast<std::int64_t>(digits.size()) + exponent > 18) return std::nullopt;
  std::int64_t value = 0;
  for (const char c : digits) value = value * 10 + (c - '0');
  for (std::int64_t k = 0; k < exponent; ++k) value *= 10;
  return negative ? -value : value;
}

// A whole number written in decimal (digits after an optional "-") as the double that holds it
// exactly; false when no double does (2^53 + 1) or it is beyond a double's range.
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

// A value written where the type says nothing: see ReadText.
Reading ReadAny(std::string_view text, Variant& held) {
  if (text == "true" || text == "false") {
    held = Variant::Bool(text == "true");
    return Reading::Held;
  }
  if (text == "null" || text == "empty") {
    held = text == "null" ? Variant::Null() : Variant();
    return Reading::Held;
  }
  if (const auto unquoted = Unquoted(text); unquoted.size() < text.size()) {
    held = Variant::Str(platform::Bstr(std::string(unquoted)));
    return Reading::Held;
  }
  if (const auto bare = Bare(text); bare && IsWhole(*bare)) {
    std::int64_t whole = 0;
    const bool read = ReadNumber(*bare, whole);
    if (read && whole >= std::numeric_limits<std::int16_t>::min() && whole <= std::numeric_limits<std::int16_t>::max()) {
      held = Variant::I2(static_cast<std::int16_t>(whole));
    } else if (read && whole >= std::numeric_limits<std::int32_t>::min() &&
               whole <= std::numeric_limits<std::int32_t>::max()) {
      held = Variant::I4(static_cast<std::int32_t>(whole));
    } else if (double exact = 0; WholeAsDouble(*bare, exact)) {
      held = Variant::R8(exact);
    } else {
      return Reading::Inexact;
    }
    return Reading::Held;
  }
  if (double number = 0; ReadFloat(text, number)) {
    held = Variant::R8(number);
    return Reading::Held;
  }
  // A number the library reads but not as a double: beyond its range either way.
  if (const auto bare = Bare(text); bare) {
    double ignored = 0;
    const auto r = std::from_chars(bare->data(), bare->data() + bare->size(), ignored);
    if (r.ec == std::errc::result_out_of_range && r.ptr == bare->data() + bare->size()) return Reading::OutOfRange;
  }
  held = Variant::Str(platform::Bstr(std::string(text)));
  return Reading::Held;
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
    case host::VarTypeCode::PACKED_ASCII: {
      Holding text{Kind::Text, platform::VT_BSTR, 0, 0, size > 0 ? static_cast<std::size_t>(size) : 0};
      text.packed = *type.TypeCode() == static_cast<std::int32_t>(host::VarTypeCode::PACKED_ASCII);
      return text;
    }
    case host::VarTypeCode::DATE: {
      // What command 18 carries: the bytes of the day, the month and the year - 1900.
      Holding date = Integer(false, size);
      date.date = true;
      return date;
    }
  }
  return {};
}

std::string FiniteFits(const Holding& holding) {
  switch (holding.kind) {
    case Kind::Single: return "a number within the range of a single (up to 3.4028235e38 either side)";
    case Kind::Double: return "a number within the range of a double (up to 1.7976931348623157e308 either side)";
    default: return WhatFits(holding);
  }
}

std::string WhatFits(const Holding& holding) {
  switch (holding.kind) {
    case Kind::Any: return "a value";
    case Kind::Single: return FiniteFits(holding) + ", nan, inf or -inf";
    case Kind::Double: return "a number";
    case Kind::Whole:
      return "a whole number from " + std::to_string(holding.min) + " to " + std::to_string(holding.max) +
             (holding.date ? " (its bytes, high to low: day, month, year - 1900)" : "");
    case Kind::Text: {
      std::string text = holding.packed ? "a packed text" : "a text";
      if (holding.length != 0) {
        text += " of up to " + std::to_string(holding.length) + (holding.length == 1 ? " character" : " characters");
      }
      return holding.packed ? text + ": letters (lower case held as capitals), digits, space and " + PackedMarks() : text;
    }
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
    if (holding.packed) {
      const auto packed = Packed(view);
      if (!packed) return false;
      if (*packed != view) text = Variant::Str(platform::Bstr(*packed));
    }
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
      switch (holding.vt) {
        case platform::VT_UI1: held = Variant::UI1(static_cast<std::uint8_t>(d)); break;
        case platform::VT_I2: held = Variant::I2(static_cast<std::int16_t>(d)); break;
        case platform::VT_R8: held = Variant::R8(d); break;
        default: held = Variant::I4(static_cast<std::int32_t>(d)); break;
      }
      return true;
    }
    default: return false;
  }
}

Reading ReadText(const Holding& holding, std::string_view text, Variant& held) {
  auto fits = [](bool ok) { return ok ? Reading::Held : Reading::Misfit; };
  if (const auto bare = Bare(text); holding.guessed && bare && IsWhole(*bare)) {
    if (double exact = 0; !WholeAsDouble(*bare, exact)) return Reading::Misfit;
  }
  switch (holding.kind) {
    case Kind::Any: return ReadAny(text, held);
    case Kind::Text: return fits(Fit(holding, Variant::Str(platform::Bstr(std::string(Unquoted(text)))), held));
    case Kind::Single: {
      float f = 0;
      if (!ReadFloat(text, f)) return Reading::Misfit;
      held = Variant::R4(f);
      return Reading::Held;
    }
    case Kind::Double: {
      double d = 0;
      if (!ReadFloat(text, d)) return Reading::Misfit;

      held = Variant::R8(d);
      return Reading::Held;
    }
    case Kind::Whole: {
      const auto bare = Bare(text);
      const auto whole = bare ? WrittenWhole(*bare) : std::nullopt;
      return fits(whole && Fit(holding, Variant::R8(static_cast<double>(*whole)), held));
    }
  }
  return Reading::Misfit;
}

Holding HoldingLike(const Variant& current) {
  Holding like;
  switch (current.Vt()) {
    case platform::VT_BSTR: like = {Kind::Text, platform::VT_BSTR}; break;
    case platform::VT_R4: like = {Kind::Single, platform::VT_R4}; break;
    case platform::VT_UI1: like = Integer(false, 1); break;
    case platform::VT_I2: like = Integer(true, 2); break;
    case platform::VT_I4: like = Integer(true, 4); break;
    case platform::VT_BOOL: return {};
    default: like = {Kind::Double, platform::VT_R8}; break;
  }
  like.guessed = true;
  return like;
}

std::string_view Unquoted(std::string_view typed) {
  if (typed.size() >= 2 && typed.front() == '"' && typed.back() == '"') return typed.substr(1, typed.size() - 2);
  return typed;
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
