// The value reader: a text written for a variable (a value of --set, a prompt's entry, a reply's
// or a device image's value) read into each kind of holding a variable's type gives. The first byte chooses the type
// code (or none, or a code no type has; its top bit: no size), the second the size; the rest is
// the text. A value taken is one the holding keeps; anything refused is refused as bad input.
#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>

#include "platform/comptr.h"
#include "refhost/recorder.h"
#include "refhost/types.h"
#include "refhost/values.h"
#include "tests/fuzz/own_thread.h"
#include "tools/ddhost/commands.h"
#include "tools/ddhost/script.h"

namespace {

using platform::Variant;
using Kind = refhost::Holding::Kind;

refhost::Holding HoldingFrom(std::uint8_t code, std::uint8_t size) {
  // No type code, the codes of the types, and one no type has.
  constexpr std::int32_t kCodes[] = {-1, 0, 2, 3, 4, 5, 6, 7, 8, 11, 9};
  auto type = platform::Make<refhost::VarType>(std::make_shared<refhost::Recorder>());
  if (std::int32_t c = kCodes[(code & 0x7f) % std::size(kCodes)]; c >= 0) type->SetTypeCode(c);
  if ((code & 0x80) == 0) {
    std::int16_t bytes = static_cast<std::int8_t>(size);
    type->SetSize(bytes);
  }
  return refhost::HoldingOf(*type.Get());
}

std::size_t Characters(std::string_view text) {
  std::size_t n = 0;
  for (const char c : text) n += (static_cast<unsigned char>(c) & 0xC0) != 0x80;
  return n;
}

// No value, or a value of the holding's own type within its range.
bool Keeps(const refhost::Holding& holding, const Variant& value) {
  if (value.IsEmpty() || value.IsNull() || holding.kind == Kind::Any) return true;
  if (value.Vt() != holding.vt) return false;
  switch (holding.kind) {
    case Kind::Whole: {
      // An unsigned value of 4 bytes is held as a double: a whole one.
      const double n = value.Vt() == platform::VT_UI1  ? value.GetUI1()
                       : value.Vt() == platform::VT_I2 ? value.GetI2()
                       : value.Vt() == platform::VT_R8 ? value.GetR8()
                                                       : value.GetI4();
      return n == std::trunc(n) && n >= static_cast<double>(holding.min) && n <= static_cast<double>(holding.max);
    }
    case Kind::Text: {
      const auto text = value.GetStr().View();
      // A packed text: the 64 characters from space to '_', no lower-case letter among them.
      const bool packed = std::all_of(text.begin(), text.end(), [](char c) { return c >= 0x20 && c <= 0x5F; });
      return refhost::IsUtf8(text) && (holding.length == 0 || Characters(text) <= holding.length) &&
             (!holding.packed || packed);
    }
    default: return true;
  }
}

void Taken(const refhost::Holding& holding, const Variant& value, const char* by) {
  Variant again;
  if (Keeps(holding, value) && refhost::Fit(holding, value, again) && again.Vt() == value.Vt()) return;
  std::fprintf(stderr, "%s took %s, which the holding does not keep\n", by, value.Describe().c_str());
  std::abort();
}

void Read(std::uint8_t code, std::uint8_t size, const std::string& text) {
  const refhost::Holding holding = HoldingFrom(code, size);
  Variant value;
  if (refhost::ReadText(holding, text, value) == refhost::Reading::Held) Taken(holding, value, "ReadText");
  // An entry for a variable the server has not described takes the kind of value it holds.
  if (Variant held; holding.kind != Kind::Any && refhost::Fit(holding, Variant::I2(1), held)) {
    const auto like = refhost::HoldingLike(held);
    if (refhost::ReadText(like, text, value) == refhost::Reading::Held) Taken(like, value, "ReadText like a value held");
  }
  for (const auto kind : {ddhost::Written::Kind::Typed, ddhost::Written::Kind::Number, ddhost::Written::Kind::Text}) {
    try {
      if (ddhost::ReadWritten(holding, {kind, text}, value)) Taken(holding, value, "ReadWritten");
    } catch (const ddhost::UsageError&) {
    }
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size < 2) return 0;
  const std::string text(reinterpret_cast<const char*>(data) + 2, size - 2);
  fuzz::OnItsOwnThread([&] { Read(data[0], data[1], text); });
  return 0;
}
