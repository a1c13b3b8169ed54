// How a variable holds what it is given: a text read into the holding its type describes
// (ReadText), and a value kept by it (Fit), as every path that stores a value reads it.
#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <memory>
#include <optional>
#include <string>

#include "host/codes.h"
#include "platform/comptr.h"
#include "platform/variant.h"
#include "refhost/recorder.h"
#include "refhost/transcript.h"
#include "refhost/types.h"
#include "refhost/values.h"

namespace values_test {

using host::VarTypeCode;
using platform::Bstr;
using platform::Variant;

// The holding of a type of this code and size, as the server would describe it; no code: a type
// that says nothing.
refhost::Holding HoldingOf(std::optional<VarTypeCode> code, std::int16_t size = 0) {
  auto type = platform::Make<refhost::VarType>(std::make_shared<refhost::Recorder>());
  if (code) {
    std::int32_t c = static_cast<std::int32_t>(*code);
    type->SetTypeCode(c);
  }
  if (size != 0) type->SetSize(size);
  return refhost::HoldingOf(*type.Get());
}

// What the text reads as: the value held, or nothing where it does not fit.
std::optional<Variant> Read(const refhost::Holding& holding, const std::string& text) {
  Variant held;
  if (refhost::ReadText(holding, text, held) != refhost::Reading::Held) return std::nullopt;
  return held;
}

std::string Shown(const std::optional<Variant>& value) { return value ? value->Describe() : "refused"; }

struct Row {
  std::optional<VarTypeCode> code;
  std::int16_t size;
  std::string text;
  std::string held;  // as Describe writes it; "refused" where it does not fit
};

template <std::size_t N>
void CheckAll(const Row (&rows)[N]) {
  for (const auto& row : rows) {
    SCOPED_TRACE(row.text.size() > 60 ? row.text.substr(0, 60) + "... (" + std::to_string(row.text.size()) + ")"
                                      : row.text);
    EXPECT_EQ(Shown(Read(HoldingOf(row.code, row.size), row.text)), row.held);
  }
}

// A packed text holds the 64 characters from space to '_': capitals, digits, space and marks;
// a lower-case letter is held as its capital, anything else is refused. A text type of ASCII
// keeps what it is given.
TEST(Values, APackedTextHoldsItsSixtyFourCharacters) {
  constexpr auto packed = VarTypeCode::PACKED_ASCII;
  const Row rows[] = {
      {packed, 8, "tt101abc", R"(BSTR("TT101ABC"))"},
      {packed, 8, R"("tt 101")", R"(BSTR("TT 101"))"},
      {packed, 8, "az", R"(BSTR("AZ"))"},
      {packed, 8, " !\"#$%&'", R"(BSTR(" !\"#$%&'"))"},
      {packed, 8, "()*+,-./", R"(BSTR("()*+,-./"))"},
      {packed, 8, ":;<=>?@[", R"(BSTR(":;<=>?@["))"},
      {packed, 8, "\\]^_09", R"(BSTR("\\]^_09"))"},
      {packed, 8, "", R"(BSTR(""))"},
      {packed, 8, std::string("TT\0" "101", 6), "refused"},
      {packed, 8, "TT\t1", "refused"},
      {packed, 8, "TT`1", "refused"},  // 0x60, past '_'
      {packed, 8, "TT{1", "refused"},
      {packed, 8, "TT~1", "refused"},
      {packed, 8, "TT\x7f", "refused"},
      {packed, 8, "T\xc3\x84", "refused"},  // a letter of two bytes
      {packed, 8, "tt101abcd", "refused"},
      {VarTypeCode::ASCII, 8, "tt~1", R"(BSTR("tt~1"))"},
  };
  CheckAll(rows);
  EXPECT_EQ(refhost::WhatFits(HoldingOf(packed, 8)),
            "a packed text of up to 8 characters: letters (lower case held as capitals), digits, space and !\"#$%&'()*+,-./:;<=>?@[\\]^_");
  EXPECT_EQ(refhost::WhatFits(HoldingOf(VarTypeCode::ASCII, 8)), "a text of up to 8 characters");
}

// A value a host assigns (a reply's, an assignment's) is kept as a packed text holds it.
TEST(Values, APackedTextKeepsWhatIsAssignedInCapitals) {
  const auto packed = HoldingOf(VarTypeCode::PACKED_ASCII, 8);
  const std::pair<Variant, std::string> rows[] = {
      {Variant::Str(Bstr("loop 7")), R"(BSTR("LOOP 7"))"},
      {Variant::R8(4.5), R"(BSTR("4.5"))"},
      {Variant::Str(Bstr("a~")), "refused"},
      {Variant::Str(Bstr(std::string("A\0", 2))), "refused"},
  };
  for (const auto& [value, shown] : rows) {
    Variant held;
    EXPECT_EQ(refhost::Fit(packed, value, held) ? held.Describe() : "refused", shown) << value.Describe();
  }
}

// A number is read as written however long it is: a fraction of 99,999 zeros before its 1 with
// an exponent of 100,001 is 10, and 1 with 100,001 zeros and an exponent of -100,001 is 1, for a
// whole-number type, a FLOAT and a type that says nothing alike. Exponents past any text's length
// still leave a fraction, or a number too large, as they are.
TEST(Values, ANumberWrittenLongIsReadAsWritten) {
  const std::string ten = "0." + std::string(99999, '0') + "1e100001";
  const std::string one = "1" + std::string(100001, '0') + "e-100001";
  // Just above the midpoint between 1 and the next single, by a digit 200,000 places on.
  const std::string aboveHalf = "1.000000059604644775390625" + std::string(200000, '0') + "1";
  const std::string belowHalf = "1.000000059604644775390624" + std::string(200000, '9');
  constexpr auto whole = VarTypeCode::UNSIGNED_INTEGER;
  constexpr auto real = VarTypeCode::FLOAT;
  const Row rows[] = {
      {whole, 1, ten, "UI1(10)"},
      {whole, 1, one, "UI1(1)"},
      {whole, 1, "-" + ten, "refused"},
      {VarTypeCode::INTEGER, 1, "-" + ten, "I2(-10)"},
      {whole, 1, "1e-99999999999999999999", "refused"},
      {whole, 1, "1e99999999999999999999", "refused"},
      {whole, 1, "0e99999999999999999999", "UI1(0)"},
      {whole, 1, "2" + std::string(100000, '0') + "e-99999999999999999999", "refused"},
      {real, 4, ten, "R4(10)"},
      {real, 4, one, "R4(1)"},
      {real, 4, aboveHalf, "R4(1.0000001)"},
      {real, 4, belowHalf, "R4(1)"},
      {real, 8, ten, "R8(10)"},
      {real, 8, one, "R8(1)"},
      {std::nullopt, 0, ten, "R8(10)"},
      {std::nullopt, 0, one, "R8(1)"},
      {std::nullopt, 0, std::string(100000, '0') + "7", "I2(7)"},
  };
  CheckAll(rows);
}

// A FLOAT's only words are nan, inf and -inf (one "+" allowed before a number or inf): no other
// spelling, which a library's own reading of numbers would take.
TEST(Values, AFloatTakesOnlyItsThreeWords) {
  constexpr auto real = VarTypeCode::FLOAT;
  const Row rows[] = {
      {real, 4, "nan", "R4(nan)"},     {real, 4, "inf", "R4(inf)"},      {real, 4, "-inf", "R4(-inf)"},
      {real, 4, "+inf", "R4(inf)"},    {real, 4, "Infinity", "refused"}, {real, 4, "-Infinity", "refused"},
      {real, 4, "NaN", "refused"},     {real, 4, "nan(1)", "refused"},   {real, 4, "-nan", "refused"},
      {real, 4, "INF", "refused"},     {real, 4, "+-inf", "refused"},    {real, 4, "infinity", "refused"},
      {real, 8, "Infinity", "refused"}, {real, 8, "NaN", "refused"},     {real, 8, "nan(123)", "refused"},
  };
  CheckAll(rows);
}

// An unsigned type of 4 bytes holds its whole range, 0 to 4294967295, as a double (the variant's
// 4-byte integer is signed), and shows each value as the whole number it is.
TEST(Values, AnUnsignedNumberOfFourBytesHoldsItsWholeRange) {
  constexpr auto unsigned4 = VarTypeCode::UNSIGNED_INTEGER;
  const Row rows[] = {
      {unsigned4, 4, "4294967295", "R8(4294967295)"},
      {unsigned4, 4, "2147483648", "R8(2147483648)"},
      {unsigned4, 4, "0", "R8(0)"},
      {unsigned4, 4, "4.294967295e9", "R8(4294967295)"},
      {unsigned4, 4, "4294967296", "refused"},
      {unsigned4, 4, "4.294967296e9", "refused"},
      {unsigned4, 4, "18446744073709551615", "refused"},
      {unsigned4, 4, "4294967295.0", "R8(4294967295)"},
      {unsigned4, 4, "-1", "refused"},
      {unsigned4, 4, "-1e0", "refused"},
      {unsigned4, 4, "-0", "R8(0)"},
      {VarTypeCode::INTEGER, 4, "2147483647", "I4(2147483647)"},
      {VarTypeCode::INTEGER, 4, "2147483648", "refused"},
  };
  CheckAll(rows);
  const auto holding = HoldingOf(unsigned4, 4);
  EXPECT_EQ(refhost::WhatFits(holding), "a whole number from 0 to 4294967295");
  const auto largest = Read(holding, "4294967295");
  ASSERT_TRUE(largest);
  // The transcript, the server's conversion to text and an assignment of it again.
  EXPECT_EQ(refhost::ShowValue(*largest), "4294967295");
  Bstr text;
  ASSERT_EQ(platform::ToStr(*largest, text), platform::S_OK);
  EXPECT_EQ(text.Str(), "4294967295");
  Variant held;
  ASSERT_TRUE(refhost::Fit(holding, *largest, held));
  EXPECT_EQ(held.Describe(), "R8(4294967295)");
  ASSERT_TRUE(refhost::Fit(holding, Variant::I4(std::numeric_limits<std::int32_t>::max()), held));
  EXPECT_EQ(held.Describe(), "R8(2147483647)");
  EXPECT_FALSE(refhost::Fit(holding, Variant::R8(4294967296.0), held));
  EXPECT_FALSE(refhost::Fit(holding, Variant::I4(-1), held));
}

}  // namespace values_test
