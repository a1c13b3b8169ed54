#include "refhost/user.h"

#include <algorithm>
#include <cfloat>
#include <charconv>
#include <cmath>
#include <cstdlib>

namespace refhost {

namespace {

// A limit as its type gives it, shortest: 3.3, not 3.2999999999999998.
std::string Limit(double value) {
  char text[32];
  const auto r = std::to_chars(text, text + sizeof text, value);
  return std::string(text, r.ptr);
}

std::string Listed(const std::vector<std::pair<std::int32_t, std::string>>& values) {
  std::string listed;
  for (std::size_t i = 0; i < values.size(); ++i) listed += (i == 0 ? " " : ", ") + std::to_string(values[i].first);
  return listed;
}

}  // namespace

std::string EntryField::RangesShown() const {
  std::string shown;
  for (const auto& range : ranges) {
    if (!shown.empty()) shown += " or ";
    if (range.min && range.max) {
      shown += "from " + Limit(*range.min) + " to " + Limit(*range.max);
    } else if (range.min) {
      shown += "from " + Limit(*range.min) + " up";
    } else if (range.max) {
      shown += "up to " + Limit(*range.max);
    }
  }
  if (!shown.empty() && !unit.empty()) shown += " " + unit;
  return shown;
}

std::string EntryField::Named() const { return label.empty() ? variable : label + " (" + variable + ")"; }

namespace {

// What a typed text is as a number, read as written where the type says nothing.
enum class Typed : std::uint8_t { NotANumber, Whole, Fraction };

Typed AsNumber(std::string_view typed) {
  Variant v;
  switch (ReadText(Holding{}, typed, v)) {
    case Reading::Inexact: return Typed::Whole;     // beyond 2^53: whole, and larger than any size
    case Reading::OutOfRange: return Typed::Whole;  // beyond a double: larger than any size
    case Reading::Misfit: return Typed::NotANumber;
    case Reading::Held: break;
  }
  switch (v.Vt()) {
    case platform::VT_I2:
    case platform::VT_I4: return Typed::Whole;
    // nan and the infinities are words, no number a person enters.
    case platform::VT_R8:
      if (!std::isfinite(v.GetR8())) return Typed::NotANumber;
      return v.GetR8() == std::trunc(v.GetR8()) ? Typed::Whole : Typed::Fraction;
    default: return Typed::NotANumber;
  }
}

// Of a number a FLOAT cannot hold: whether it is beyond its range, not too close to 0.
bool TooLarge(std::string_view typed, const Holding& holding) {
  const double d = std::fabs(std::strtod(std::string(typed).c_str(), nullptr));
  return holding.kind == Holding::Kind::Single ? d > FLT_MAX : d > DBL_MAX;
}

}  // namespace

std::string EntryField::WhatFits(std::string_view typed) const {
  const std::string takes = Named() + " takes ";
  if (!entries.empty()) return takes + "one of the numbers listed:" + Listed(entries);
  if (!bits.empty()) return takes + "a sum of the numbers listed (0 for none):" + Listed(bits);
  const bool whole = holding.kind == Holding::Kind::Whole;
  if (!ranges.empty()) return takes + (whole ? "a whole number " : "a number ") + RangesShown();
  // A number where the type holds numbers: what it cannot hold is beyond its limits, which are
  // then said; anything else is told what to type.
  const auto number = AsNumber(typed);
  switch (holding.kind) {
    case Holding::Kind::Single:
    case Holding::Kind::Double: {
      if (number == Typed::NotANumber) return takes + "a number, like 4.012";
      if (TooLarge(typed, holding)) return "the number is too large for " + Named() + ", which takes " + FiniteFits(holding);
      // The smallest each holds besides 0, as the shortest text that reads back as it.
      const char* smallest = holding.kind == Holding::Kind::Single ? "1e-45" : "5e-324";
      return "the number is too close to 0 for " + Named() + ", which takes 0 or a number from " + smallest + " either side";
    }
    case Holding::Kind::Whole:
      if (!holding.date && number != Typed::Whole) return takes + "a whole number";
      break;
    case Holding::Kind::Any:
    case Holding::Kind::Text: break;
  }
  return takes + refhost::WhatFits(holding);
}

bool EntryField::Takes(const Variant& value) const {
  // A person enters a number a reading can be: nan and the infinities are for values given to
  // the host (--set, an image, a reply), where the methods' own checks of them are tried.
  if ((value.Vt() == platform::VT_R4 && !std::isfinite(value.GetR4())) ||
      (value.Vt() == platform::VT_R8 && !std::isfinite(value.GetR8()))) {
    return false;
  }
  std::int32_t n = 0;
  if (!entries.empty()) {
    return platform::Succeeded(platform::ToI4(value, n)) &&
           std::any_of(entries.begin(), entries.end(), [n](const auto& e) { return e.first == n; });
  }
  if (!bits.empty()) {
    std::int32_t all = 0;
    for (const auto& bit : bits) all |= bit.first;
    return platform::Succeeded(platform::ToI4(value, n)) && (n & ~all) == 0;
  }
  if (ranges.empty()) return true;
  double d = 0;
  if (platform::Failed(platform::ToR8(value, d))) return false;
  // 0.01 as a single is a little below 0.01: a single's limit is the single nearest it.
  const bool single = holding.kind == Holding::Kind::Single;
  auto limit = [single](double l) { return single && std::fabs(l) <= FLT_MAX ? double{static_cast<float>(l)} : l; };
  return std::any_of(ranges.begin(), ranges.end(), [&](const Range& r) {
    return (!r.min || d >= limit(*r.min)) && (!r.max || d <= limit(*r.max));
  });
}

}  // namespace refhost
