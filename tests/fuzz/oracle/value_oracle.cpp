#include "tests/fuzz/oracle/value_oracle.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <limits>
#include <vector>

namespace oracle {

namespace {

// ---- Big natural numbers: just what the nearest float needs.

class Big {
 public:
  // From decimal digits.
  explicit Big(std::string_view digits) {
    for (std::size_t at = 0; at < digits.size(); at += 9) {
      const auto chunk = digits.substr(at, 9);
      std::uint32_t scale = 1;
      std::uint32_t value = 0;
      for (const char c : chunk) {
        scale *= 10;
        value = value * 10 + static_cast<std::uint32_t>(c - '0');
      }
      MulAdd(scale, value);
    }
  }

  // *this = *this * m + a
  void MulAdd(std::uint32_t m, std::uint32_t a) {
    std::uint64_t carry = a;
    for (auto& limb : limbs_) {
      const std::uint64_t t = std::uint64_t{limb} * m + carry;
      limb = static_cast<std::uint32_t>(t);
      carry = t >> 32;
    }
    if (carry != 0) limbs_.push_back(static_cast<std::uint32_t>(carry));
  }

  void MulPow10(std::int64_t n) {
    for (; n >= 9; n -= 9) MulAdd(1'000'000'000, 0);
    for (; n > 0; --n) MulAdd(10, 0);
  }

  // *this = *this * 2^bits
  void Shl(std::int64_t bits) {
    if (IsZero() || bits == 0) return;
    limbs_.insert(limbs_.begin(), static_cast<std::size_t>(bits / 32), 0);
    const int rest = static_cast<int>(bits % 32);
    if (rest == 0) return;
    std::uint32_t carry = 0;
    for (auto& limb : limbs_) {
      const std::uint32_t next = limb >> (32 - rest);
      limb = (limb << rest) | carry;
      carry = next;
    }
    if (carry != 0) limbs_.push_back(carry);
  }

  // *this = *this / 2
  void Half() {
    for (std::size_t i = 0; i < limbs_.size(); ++i) {
      limbs_[i] = (limbs_[i] >> 1) | (i + 1 < limbs_.size() ? limbs_[i + 1] << 31 : 0);
    }
    if (!limbs_.empty() && limbs_.back() == 0) limbs_.pop_back();
  }

  // *this -= b, where b <= *this
  void Sub(const Big& b) {
    std::int64_t borrow = 0;
    for (std::size_t i = 0; i < limbs_.size(); ++i) {
      std::int64_t t = std::int64_t{limbs_[i]} - borrow - (i < b.limbs_.size() ? std::int64_t{b.limbs_[i]} : 0);
      borrow = t < 0 ? 1 : 0;
      if (t < 0) t += std::int64_t{1} << 32;
      limbs_[i] = static_cast<std::uint32_t>(t);
    }
    while (!limbs_.empty() && limbs_.back() == 0) limbs_.pop_back();
  }

  bool IsZero() const { return limbs_.empty(); }

  // The number of bits, without leading zeros: 0 for 0.
  std::int64_t Bits() const {
    if (limbs_.empty()) return 0;
    std::int64_t bits = 32 * static_cast<std::int64_t>(limbs_.size() - 1);
    for (std::uint32_t top = limbs_.back(); top != 0; top >>= 1) ++bits;
    return bits;
  }

  friend int Compare(const Big& a, const Big& b) {
    if (a.limbs_.size() != b.limbs_.size()) return a.limbs_.size() < b.limbs_.size() ? -1 : 1;
    for (std::size_t i = a.limbs_.size(); i-- > 0;) {
      if (a.limbs_[i] != b.limbs_[i]) return a.limbs_[i] < b.limbs_[i] ? -1 : 1;
    }
    return 0;
  }

 private:
  std::vector<std::uint32_t> limbs_;  // least significant first, no zero limb on top
};

// ---- Numbers as written.

std::string_view Trimmed(std::string_view text) {
  constexpr std::string_view kBlanks = " \t";
  const auto first = text.find_first_not_of(kBlanks);
  if (first == std::string_view::npos) return {};
  return text.substr(first, text.find_last_not_of(kBlanks) - first + 1);
}

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

// A decimal number as written: its value is digits * 10^exponent, the digits without a zero at
// either end (none at all for 0).
struct Decimal {
  bool negative = false;
  std::string digits;
  std::int64_t exponent = 0;
  bool plain = false;  // written as digits only: no point, no exponent
};

// Blanks around, one sign at most, digits with a point among or around them, an exponent.
std::optional<Decimal> DecimalOf(std::string_view text) {
  text = Trimmed(text);
  Decimal d;
  std::size_t i = 0;
  if (i < text.size() && (text[i] == '+' || text[i] == '-')) d.negative = text[i++] == '-';
  std::string all;
  std::int64_t afterPoint = 0;
  bool point = false;
  for (; i < text.size() && IsDigit(text[i]); ++i) all += text[i];
  if (i < text.size() && text[i] == '.') {
    point = true;
    for (++i; i < text.size() && IsDigit(text[i]); ++i, ++afterPoint) all += text[i];
  }
  if (all.empty()) return std::nullopt;
  std::int64_t e = 0;
  bool exponent = false;
  if (i < text.size() && (text[i] == 'e' || text[i] == 'E')) {
    exponent = true;
    ++i;
    bool below = false;
    if (i < text.size() && (text[i] == '+' || text[i] == '-')) below = text[i++] == '-';
    const std::size_t first = i;
    // An exponent past 10^15 is as good as infinite: no text has that many digits.
    constexpr std::int64_t kFarOut = 1'000'000'000'000'000;
    for (; i < text.size() && IsDigit(text[i]); ++i) e = std::min<std::int64_t>(e * 10 + (text[i] - '0'), kFarOut);
    if (i == first) return std::nullopt;
    if (below) e = -e;
  }
  if (i != text.size()) return std::nullopt;
  d.plain = !point && !exponent;
  const auto lead = all.find_first_not_of('0');
  if (lead == std::string::npos) return d;
  const auto last = all.find_last_not_of('0');
  d.digits = all.substr(lead, last - lead + 1);
  d.exponent = e - afterPoint + static_cast<std::int64_t>(all.size() - 1 - last);
  return d;
}

// The value, where it is a whole number of at most 18 digits.
std::optional<std::int64_t> WholeOf(const Decimal& d) {
  if (d.digits.empty()) return 0;
  if (d.exponent < 0 || static_cast<std::int64_t>(d.digits.size()) + d.exponent > 18) return std::nullopt;
  std::int64_t value = 0;
  for (const char c : d.digits) value = value * 10 + (c - '0');
  for (std::int64_t k = 0; k < d.exponent; ++k) value *= 10;
  return d.negative ? -value : value;
}

// A binary floating-point format: a number is q * 2^k, q below 2^precision, k from lowest to
// highest (a q below 2^(precision-1) only at the lowest k).
struct Format {
  int precision;
  int lowest;
  int highest;
};
constexpr Format kSingle{24, -149, 127 - 23};
constexpr Format kDouble{53, -1074, 1023 - 52};

struct Nearest {
  double value;
  bool exact;
};

// The value of the format nearest the decimal, ties to the even q; nothing where that would be
// an infinity, or 0 for a number that is not.
std::optional<Nearest> NearestOf(const Decimal& d, const Format& f) {
  if (d.digits.empty()) return Nearest{d.negative ? -0.0 : 0.0, true};
  // The value is at least 10^(magnitude - 1) and below 10^magnitude; 2^3 < 10. Far enough out
  // it is an infinity or 0 without working it out.
  const std::int64_t magnitude = static_cast<std::int64_t>(d.digits.size()) + d.exponent;
  if (magnitude > 0 && 3 * (magnitude - 1) >= f.highest + f.precision) return std::nullopt;
  if (magnitude <= 0 && 3 * magnitude < f.lowest - 1) return std::nullopt;
  // value = num / den
  Big num(d.digits);
  Big den("1");
  if (d.exponent >= 0) {
    num.MulPow10(d.exponent);
  } else {
    den.MulPow10(-d.exponent);
  }
  // num / den is below 2^(num bits - den bits + 1): at this k, q is below 2^(precision + 1).
  std::int64_t k = std::max<std::int64_t>(num.Bits() - den.Bits() - f.precision, f.lowest);
  for (;;) {
    // q = num / (den * 2^k), bit by bit, with what is left over in `rest`.
    Big rest = num;
    Big unit = den;
    if (k < 0) rest.Shl(-k);
    if (k > 0) unit.Shl(k);
    std::uint64_t q = 0;
    Big part = unit;  // unit * 2^bit
    part.Shl(f.precision);
    for (int bit = f.precision; bit >= 0; --bit, part.Half()) {
      if (Compare(rest, part) >= 0) {
        rest.Sub(part);
        q |= std::uint64_t{1} << bit;
      }
    }
    if (q >> f.precision != 0) {
      ++k;  // a bit more than the format holds: the next place up
      continue;
    }
    const bool exact = rest.IsZero();
    rest.Shl(1);
    const int half = Compare(rest, unit);
    if (half > 0 || (half == 0 && (q & 1) != 0)) ++q;
    if (q >> f.precision != 0) {
      q >>= 1;
      ++k;
    }
    if (k > f.highest || q == 0) return std::nullopt;
    const double magnitudeOf = std::ldexp(static_cast<double>(q), static_cast<int>(k));
    return Nearest{d.negative ? -magnitudeOf : magnitudeOf, exact};
  }
}

// The words a FLOAT takes, one "+" allowed, no other spelling.
std::optional<double> WordOf(std::string_view text) {
  text = Trimmed(text);
  if (text == "nan" || text == "+nan") return std::numeric_limits<double>::quiet_NaN();
  if (text == "inf" || text == "+inf") return std::numeric_limits<double>::infinity();
  if (text == "-inf") return -std::numeric_limits<double>::infinity();
  return std::nullopt;
}

// ---- Values.

Value Refused() { return {}; }
Value Whole(Held held, std::int64_t n) { return {held, n, 0, {}}; }
Value Number(Held held, double n) { return {held, 0, n, {}}; }
Value TextOf(std::string text) { return {Held::Text, 0, 0, std::move(text)}; }

std::string_view Unquoted(std::string_view text) {
  if (text.size() >= 2 && text.front() == '"' && text.back() == '"') return text.substr(1, text.size() - 2);
  return text;
}

// The characters of well-formed UTF-8, or nothing.
std::optional<std::size_t> Utf8Characters(std::string_view text) {
  std::size_t characters = 0;
  for (std::size_t i = 0; i < text.size(); ++characters) {
    const std::size_t length = Utf8Length(text.substr(i));
    if (length == 0) return std::nullopt;
    i += length;
  }
  return characters;
}

// A text type: the text without the quotes around it, of up to `length` characters (0: any).
// A packed text holds the 64 characters from space to '_', a lower-case letter as its capital.
Value TextTyped(std::string_view written, std::size_t length, bool packed) {
  std::string text(Unquoted(written));
  std::optional<std::size_t> characters;
  if (packed) {
    for (char& c : text) {
      if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
      if (c < ' ' || c > '_') return Refused();
    }
    characters = text.size();
  } else {
    characters = Utf8Characters(text);
  }
  if (!characters || (length != 0 && *characters > length)) return Refused();
  return TextOf(std::move(text));
}

// A whole-number type of `bytes` bytes: the number as written, whole and in range. The variant
// has no unsigned type wider than a byte: an unsigned one of 2 or 3 bytes is held in 4, one of
// 4 as a double; a signed one of 1 byte is held in 2.
Value WholeTyped(std::string_view written, int bytes, bool isSigned) {
  const auto d = DecimalOf(written);
  if (!d) return Refused();
  const auto n = WholeOf(*d);
  const std::int64_t span = std::int64_t{1} << (8 * bytes);
  const std::int64_t min = isSigned ? -span / 2 : 0;
  const std::int64_t max = isSigned ? span / 2 - 1 : span - 1;
  if (!n || *n < min || *n > max) return Refused();
  if (isSigned) return Whole(bytes <= 2 ? Held::I2 : Held::I4, *n);
  if (bytes == 1) return Whole(Held::UI1, *n);
  return bytes == 4 ? Number(Held::R8, static_cast<double>(*n)) : Whole(Held::I4, *n);
}

Value FloatTyped(std::string_view written, const Format& f) {
  const Held held = &f == &kSingle ? Held::R4 : Held::R8;
  if (const auto word = WordOf(written)) return Number(held, *word);
  const auto d = DecimalOf(written);
  if (!d) return Refused();
  const auto nearest = NearestOf(*d, f);
  return nearest ? Number(held, nearest->value) : Refused();
}

// A type that says nothing of its value: the value as written.
Value Untyped(std::string_view written) {
  if (written == "true" || written == "false") return Whole(Held::Bool, written == "true" ? 1 : 0);
  if (written == "null") return {Held::Null, 0, 0, {}};
  if (written == "empty") return {Held::Empty, 0, 0, {}};
  if (Unquoted(written).size() != written.size()) return TextOf(std::string(Unquoted(written)));
  if (const auto d = DecimalOf(written)) {
    // A whole number: in 2 bytes where it fits, else in 4, else as the double that is it.
    const auto n = d->plain ? WholeOf(*d) : std::nullopt;
    if (n && *n >= -32768 && *n <= 32767) return Whole(Held::I2, *n);
    if (n && *n >= -2147483648LL && *n <= 2147483647) return Whole(Held::I4, *n);
    const auto nearest = NearestOf(*d, kDouble);
    if (!nearest || (d->plain && !nearest->exact)) return Refused();
    return Number(Held::R8, nearest->value);
  }
  if (const auto word = WordOf(written)) return Number(Held::R8, *word);
  return TextOf(std::string(written));
}

enum class Code : std::int32_t {
  FLOAT = 0, INTEGER = 2, UNSIGNED_INTEGER = 3, ENUMERATED = 4, BIT_ENUMERATED = 5, INDEX = 6,
  ASCII = 7, PACKED_ASCII = 8, DATE = 11,
};

// The type's code; none where it has none, or one no type has: the type says nothing.
std::optional<Code> CodeOf(const Type& type) {
  constexpr Code kCodes[] = {Code::FLOAT, Code::INTEGER, Code::UNSIGNED_INTEGER, Code::ENUMERATED, Code::BIT_ENUMERATED,
                             Code::INDEX, Code::ASCII,   Code::PACKED_ASCII,     Code::DATE};
  for (const Code code : kCodes) {
    if (type.code == static_cast<std::int32_t>(code)) return code;
  }
  return std::nullopt;
}

}  // namespace

Value Read(const Type& type, std::string_view text) {
  const std::int32_t size = type.size.value_or(0);
  // A whole number of 1 to 3 bytes is of its size; of any other, of 4.
  const int bytes = size >= 1 && size <= 3 ? size : 4;
  const auto code = CodeOf(type);
  if (!code) return Untyped(text);
  switch (*code) {
    case Code::FLOAT: return FloatTyped(text, size == 8 ? kDouble : kSingle);
    case Code::INTEGER: return WholeTyped(text, bytes, true);
    case Code::UNSIGNED_INTEGER:
    case Code::ENUMERATED:
    case Code::BIT_ENUMERATED:
    case Code::INDEX:
    case Code::DATE: return WholeTyped(text, bytes, false);
    case Code::ASCII:
    case Code::PACKED_ASCII:
      return TextTyped(text, size > 0 ? static_cast<std::size_t>(size) : 0, *code == Code::PACKED_ASCII);
  }
  return Refused();
}

Value ReadLike(Held current, std::string_view text) {
  if (current == Held::Bool) return Untyped(text);
  // The type is not known: a whole number that no double is exactly is none of its values.
  if (const auto d = DecimalOf(text); d && d->plain) {
    const auto nearest = NearestOf(*d, kDouble);
    if (!nearest || !nearest->exact) return Refused();
  }
  switch (current) {
    case Held::Text: return TextTyped(text, 0, false);
    case Held::R4: return FloatTyped(text, kSingle);
    case Held::UI1: return WholeTyped(text, 1, false);
    case Held::I2: return WholeTyped(text, 2, true);
    case Held::I4: return WholeTyped(text, 4, true);
    default: return FloatTyped(text, kDouble);
  }
}

Value ReadWritten(const Type& type, Written kind, std::string_view text) {
  switch (kind) {
    case Written::Typed:
      if (text == "null") return {Held::Null, 0, 0, {}};
      if (text == "empty") return {Held::Empty, 0, 0, {}};
      return Read(type, text);
    case Written::Number: return Read(type, text);
    // A file's text is a text where the type says nothing; a number type reads it as typed.
    case Written::Text: return !CodeOf(type) ? TextOf(std::string(text)) : Read(type, text);
    // true and false as --set would give them: a Boolean, a text of a text type.
    case Written::Boolean: return Read(type, text);
    case Written::Null: return {Held::Empty, 0, 0, {}};
  }
  return Refused();
}

std::optional<DoubleRange> RangeOf(std::string_view number) {
  const auto d = DecimalOf(number);
  if (!d) return std::nullopt;
  if (NearestOf(*d, kDouble)) return DoubleRange::Within;
  // Not 0: a number of 1 or more is too large, one below 1 too small.
  return static_cast<std::int64_t>(d->digits.size()) + d->exponent >= 1 ? DoubleRange::Beyond : DoubleRange::Below;
}

std::size_t Utf8Length(std::string_view text) {
  // The byte sequences Unicode allows: the first byte's range, the second's, and how many bytes.
  struct Form {
    unsigned char leadFrom, leadTo, secondFrom, secondTo;
    std::size_t length;
  };
  static constexpr Form kForms[] = {
      {0x00, 0x7F, 0, 0, 1},       {0xC2, 0xDF, 0x80, 0xBF, 2}, {0xE0, 0xE0, 0xA0, 0xBF, 3},
      {0xE1, 0xEC, 0x80, 0xBF, 3}, {0xED, 0xED, 0x80, 0x9F, 3}, {0xEE, 0xEF, 0x80, 0xBF, 3},
      {0xF0, 0xF0, 0x90, 0xBF, 4}, {0xF1, 0xF3, 0x80, 0xBF, 4}, {0xF4, 0xF4, 0x80, 0x8F, 4},
  };
  if (text.empty()) return 0;
  const auto byte = [&](std::size_t at) { return static_cast<unsigned char>(text[at]); };
  for (const Form& f : kForms) {
    if (byte(0) < f.leadFrom || byte(0) > f.leadTo) continue;
    if (text.size() < f.length) return 0;
    if (f.length > 1 && (byte(1) < f.secondFrom || byte(1) > f.secondTo)) return 0;
    for (std::size_t more = 2; more < f.length; ++more) {
      if (byte(more) < 0x80 || byte(more) > 0xBF) return 0;
    }
    return f.length;
  }
  return 0;
}

std::string Describe(const Value& value) {
  char number[64];
  std::snprintf(number, sizeof number, "%a", value.number);
  switch (value.held) {
    case Held::Refused: return "refused";
    case Held::Empty: return "Empty";
    case Held::Null: return "Null";
    case Held::Bool: return value.whole != 0 ? "Bool(true)" : "Bool(false)";
    case Held::I2: return "I2(" + std::to_string(value.whole) + ")";
    case Held::I4: return "I4(" + std::to_string(value.whole) + ")";
    case Held::UI1: return "UI1(" + std::to_string(value.whole) + ")";
    case Held::R4: return std::string("R4(") + number + ")";
    case Held::R8: return std::string("R8(") + number + ")";
    case Held::Text: return "Text(\"" + value.text + "\")";
  }
  return "?";
}

bool Same(const Value& a, const Value& b) {
  if (a.held != b.held) return false;
  switch (a.held) {
    case Held::R4:
    case Held::R8:
      return (std::isnan(a.number) && std::isnan(b.number)) ||
             std::memcmp(&a.number, &b.number, sizeof a.number) == 0;
    case Held::Text: return a.text == b.text;
    default: return a.whole == b.whole;
  }
}

}  // namespace oracle
