// The value reader: a text written for a variable (a value of --set, a prompt's entry, a reply's
// or a device image's value) read into the holding a variable's type gives, judged by the oracle
// of values, which works out from the rules alone what the variable holds. The first byte chooses
// the type: no type code, the code of each type, a code no type has, a variable not described
// that holds a value of some kind, or a FLOAT given a number near the midpoint of two of its
// values (below); its top bit: no size (near a midpoint: a double). The second byte is the size,
// the rest the text.
//
// A number near a midpoint is where reading through a double first goes wrong, and the fuzzer
// would seldom write one: there the bytes after the second are the pattern of a single (or of a
// double), and the text is the exact decimal midpoint between it and its neighbour away from 0,
// to as many digits as the second byte says, with the bytes after the pattern before its
// exponent (digits added move it off the midpoint by little).
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <memory>
#include <optional>
#include <string>
#include <utility>

#include "platform/comptr.h"
#include "refhost/recorder.h"
#include "refhost/types.h"
#include "refhost/values.h"
#include "tests/fuzz/oracle/value_oracle.h"
#include "tests/fuzz/oracle_terms.h"
#include "tests/fuzz/own_thread.h"
#include "tools/ddhost/written.h"

namespace {

using platform::Variant;
using oracle::Held;

// What the first byte chooses.
struct Case {
  std::optional<std::int32_t> code;  // a type described by the server
  Held like = Held::Refused;         // not described: holding a value of this kind
  bool midpoint = false;             // a FLOAT given a number near a midpoint
};
constexpr Case kCases[] = {
    {},      {0},  {2},  {3},  {4},  {5},  {6},  {7},  {8},  {11}, {9},  // no code, each type's, one no type has
    {std::nullopt, Held::Text}, {std::nullopt, Held::R4},  {std::nullopt, Held::UI1}, {std::nullopt, Held::I2},
    {std::nullopt, Held::I4},   {std::nullopt, Held::Bool}, {std::nullopt, Held::R8}, {std::nullopt, Held::Empty},
    {0, Held::Refused, true},
};

refhost::Holding HoldingFrom(const oracle::Type& type) {
  auto described = platform::Make<refhost::VarType>(std::make_shared<refhost::Recorder>());
  if (std::int32_t code = type.code.value_or(0); type.code) described->SetTypeCode(code);
  if (auto size = static_cast<std::int16_t>(type.size.value_or(0)); type.size) described->SetSize(size);
  return refhost::HoldingOf(*described.Get());
}

// A value of each kind, for a variable not described to hold.
Variant OfKind(Held kind) {
  switch (kind) {
    case Held::Text: return Variant::Str(platform::Bstr("a"));
    case Held::R4: return Variant::R4(1);
    case Held::UI1: return Variant::UI1(1);
    case Held::I2: return Variant::I2(1);
    case Held::I4: return Variant::I4(1);
    case Held::Bool: return Variant::Bool(true);
    case Held::R8: return Variant::R8(1);
    default: return Variant();
  }
}

[[noreturn]] void Fault(const char* by, const std::string& text, const std::string& got,
                        const oracle::Value& expected) {
  std::fprintf(stderr, "%s of '%s': %s, where the rules give %s\n", by, text.c_str(), got.c_str(),
               oracle::Describe(expected).c_str());
  std::abort();
}

// A reading: taken as the oracle's value, which the holding keeps as it is; or refused where the
// oracle refuses.
void Judge(const char* by, const std::string& text, const refhost::Holding& holding, bool taken, const Variant& value,
           const oracle::Value& expected) {
  if (!taken) {
    if (expected.held != Held::Refused) Fault(by, text, "refused", expected);
    return;
  }
  if (!oracle::Same(fuzz::InOracleTerms(value), expected)) Fault(by, text, value.Describe(), expected);
  Variant again;
  if (!refhost::Fit(holding, value, again) || !oracle::Same(fuzz::InOracleTerms(again), expected)) {
    Fault("Fit of what ReadText took", text, again.Describe(), expected);
  }
}

void ReadDescribed(const oracle::Type& type, const std::string& text) {
  const auto holding = HoldingFrom(type);
  Variant value;
  const bool taken = refhost::ReadText(holding, text, value) == refhost::Reading::Held;
  Judge("ReadText", text, holding, taken, value, oracle::Read(type, text));
  using Kind = ddhost::Written::Kind;
  const std::pair<Kind, oracle::Written> kinds[] = {{Kind::Typed, oracle::Written::Typed},
                                                    {Kind::Number, oracle::Written::Number},
                                                    {Kind::Text, oracle::Written::Text},
                                                    {Kind::Null, oracle::Written::Null}};
  for (const auto& [kind, as] : kinds) {
    value = Variant();
    bool read = false;
    try {
      read = ddhost::ReadWritten(holding, {kind, text}, value);
    } catch (const ddhost::UsageError&) {
    }
    Judge("ReadWritten", text, holding, read, value, oracle::ReadWritten(type, as, text));
  }
  for (const char* boolean : {"true", "false"}) {
    value = Variant();
    Judge("ReadWritten of a Boolean", boolean, holding,
          ddhost::ReadWritten(holding, {Kind::Boolean, boolean}, value), value,
          oracle::ReadWritten(type, oracle::Written::Boolean, boolean));
  }
}

void ReadLike(Held kind, const std::string& text) {
  const auto holding = refhost::HoldingLike(OfKind(kind));
  Variant value;
  const bool taken = refhost::ReadText(holding, text, value) == refhost::Reading::Held;
  Judge("ReadText for a variable not described", text, holding, taken, value, oracle::ReadLike(kind, text));
}

// The positive FLOAT of this pattern (the largest for an infinity or NaN), and how far its
// neighbour away from 0 is (for the largest, where the next would be: 2^lastPlace on).
template <class F>
std::pair<long double, long double> Neighbours(std::uint64_t bits, int lastPlace) {
  F f = 0;
  std::memcpy(&f, &bits, sizeof f);
  if (!std::isfinite(f)) f = std::numeric_limits<F>::max();
  f = std::fabs(f);
  if (f == std::numeric_limits<F>::max()) return {f, std::ldexp(1.0L, lastPlace)};
  return {f, std::nextafter(f, std::numeric_limits<F>::infinity()) - f};
}

// The exact decimal midpoint between the FLOAT of this pattern (a single of 4 bytes, a double of
// 8) and its neighbour away from 0, to `digits` digits after the first, `more` before the
// exponent.
std::string NearMidpoint(const std::string& bytes, int size, int digits, const std::string& more) {
  std::uint64_t bits = 0;
  std::memcpy(&bits, bytes.data(), std::min<std::size_t>(bytes.size(), 8));
  const auto [low, ulp] = size == 4 ? Neighbours<float>(bits, 104) : Neighbours<double>(bits, 971);
  char decimal[400];
  std::snprintf(decimal, sizeof decimal, "%s%.*Le", (bits >> (8 * size - 1) & 1) != 0 ? "-" : "", digits,
                low + ulp / 2);
  std::string text(decimal);
  return text.insert(text.find('e'), more);
}

void Read(std::uint8_t choice, std::uint8_t size, const std::string& text) {
  const Case& chosen = kCases[(choice & 0x7f) % std::size(kCases)];
  const bool sized = (choice & 0x80) == 0;
  if (chosen.midpoint) {
    const int bytes = sized ? 4 : 8;
    const oracle::Type type{0, bytes};
    const auto pattern = static_cast<std::size_t>(bytes);
    const std::string more = text.size() > pattern ? text.substr(pattern) : "";
    ReadDescribed(type, NearMidpoint(text.substr(0, pattern), bytes, size, more));
  } else if (chosen.like != Held::Refused) {
    ReadLike(chosen.like, text);
  } else {
    const auto bytes = sized ? std::optional<std::int32_t>(static_cast<std::int8_t>(size)) : std::nullopt;
    ReadDescribed({chosen.code, bytes}, text);
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size < 2) return 0;
  const std::string text(reinterpret_cast<const char*>(data) + 2, size - 2);
  fuzz::OnItsOwnThread([&] { Read(data[0], data[1], text); });
  return 0;
}
