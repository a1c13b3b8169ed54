// The fuzz targets' oracle of values, on ddhost's own examples and limits: a fault of the oracle
// shows here, apart from the reader it judges.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>

#include "tests/fuzz/oracle/value_oracle.h"

namespace value_oracle_test {

using oracle::Held;
using oracle::Type;
using oracle::Value;
using oracle::Written;

Type Float(int size) { return {0, size}; }
Type Signed(int size) { return {2, size}; }
Type Unsigned(int size) { return {3, size}; }
Type Enumerated(int size) { return {4, size}; }
Type Date(int size) { return {11, size}; }
Type Ascii(int size) { return {7, size}; }
Type Packed(int size) { return {8, size}; }
const Type kSaysNothing{};

const Value kRefused{};
Value I2(std::int64_t n) { return {Held::I2, n, 0, {}}; }
Value I4(std::int64_t n) { return {Held::I4, n, 0, {}}; }
Value UI1(std::int64_t n) { return {Held::UI1, n, 0, {}}; }
Value R4(double n) { return {Held::R4, 0, n, {}}; }
Value R8(double n) { return {Held::R8, 0, n, {}}; }
Value Text(std::string text) { return {Held::Text, 0, 0, std::move(text)}; }
Value Bool(bool b) { return {Held::Bool, b ? 1 : 0, 0, {}}; }
const Value kEmpty{Held::Empty, 0, 0, {}};
const Value kNull{Held::Null, 0, 0, {}};
constexpr double kNan = std::numeric_limits<double>::quiet_NaN();
constexpr double kInf = std::numeric_limits<double>::infinity();

struct Row {
  Type type;
  std::string text;
  Value expected;
};

std::string Shortened(const std::string& text) {
  return text.size() > 60 ? text.substr(0, 60) + "... (" + std::to_string(text.size()) + ")" : text;
}

void Expect(const Value& got, const Value& expected, const std::string& text) {
  EXPECT_TRUE(oracle::Same(got, expected))
      << Shortened(text) << ": " << oracle::Describe(got) << ", not " << oracle::Describe(expected);
}

template <std::size_t N>
void CheckAll(const Row (&rows)[N]) {
  for (const auto& row : rows) Expect(oracle::Read(row.type, row.text), row.expected, row.text);
}

const std::string kTen = "0." + std::string(99999, '0') + "1e100001";

// A number as written: one sign at most, blanks around, any number of digits, and exponents of
// any length; a whole-number type takes it when its value is whole and in the range of its size.
TEST(ValueOracle, AWholeNumberTypeTakesAWholeValueInItsRange) {
  const Row rows[] = {
      {Unsigned(1), "255", UI1(255)},
      {Unsigned(1), "256", kRefused},
      {Unsigned(1), "0", UI1(0)},
      {Unsigned(1), "-0", UI1(0)},
      {Unsigned(1), "-1", kRefused},
      {Unsigned(1), "+7", UI1(7)},
      {Unsigned(1), " 7\t", UI1(7)},
      {Unsigned(1), "+-5", kRefused},
      {Unsigned(1), "--5", kRefused},
      {Unsigned(1), "3.0", UI1(3)},
      {Unsigned(1), "2.5e1", UI1(25)},
      {Unsigned(1), "2.5E+1", UI1(25)},
      {Unsigned(1), "250e-1", UI1(25)},
      {Unsigned(1), "5.", UI1(5)},
      {Unsigned(1), ".5e1", UI1(5)},
      {Unsigned(1), ".", kRefused},
      {Unsigned(1), "1e", kRefused},
      {Unsigned(1), "1e+", kRefused},
      {Unsigned(1), "", kRefused},
      {Unsigned(1), "0x10", kRefused},
      {Unsigned(1), "nan", kRefused},
      {Unsigned(1), "0.99999999999999999", kRefused},
      {Unsigned(1), "255.00000000000001", kRefused},
      {Unsigned(1), kTen, UI1(10)},
      {Unsigned(1), "1" + std::string(100001, '0') + "e-100001", UI1(1)},
      {Unsigned(1), "0e99999999999999999999", UI1(0)},
      {Unsigned(1), "1e-99999999999999999999", kRefused},
      {Unsigned(1), "1e99999999999999999999", kRefused},
      {Signed(1), "-128", I2(-128)},
      {Signed(1), "-129", kRefused},
      {Signed(1), "127", I2(127)},
      {Signed(1), "128", kRefused},
      {Signed(2), "-32768", I2(-32768)},
      {Signed(2), "32768", kRefused},
      {Signed(3), "-8388608", I4(-8388608)},
      {Signed(3), "8388608", kRefused},
      {Signed(4), "-2147483648", I4(-2147483648LL)},
      {Signed(4), "2147483648", kRefused},
      {Unsigned(2), "65535", I4(65535)},
      {Unsigned(2), "65536", kRefused},
      {Enumerated(1), "255", UI1(255)},
      {Date(3), "16777215", I4(16777215)},
      {Date(3), "16777216", kRefused},
      {Unsigned(4), "4294967295", R8(4294967295.0)},
      {Unsigned(4), "4.294967295e9", R8(4294967295.0)},
      {Unsigned(4), "4294967296", kRefused},
      {Unsigned(4), "-1", kRefused},
  };
  CheckAll(rows);
}

// A FLOAT holds the single nearest the number as written (of 8 bytes the nearest double), ties to
// even, whole numbers beyond 2^53 included, and the words nan, inf and -inf; not a number beyond
// its range, nor one whose nearest is 0.
TEST(ValueOracle, AFloatHoldsTheNearestSingleOrDouble) {
  const Row rows[] = {
      {Float(4), "4.5", R4(4.5)},
      {Float(4), "-5", R4(-5)},
      {Float(4), "+5", R4(5)},
      {Float(4), "-0", R4(-0.0)},
      {Float(4), "0.1", R4(0x1.99999ap-4)},
      {Float(8), "0.1", R8(0.1)},
      {Float(4), kTen, R4(10)},
      {Float(8), kTen, R8(10)},
      // Halfway between 1 and the next single, and either side of it by a digit far out; a double
      // first would make the one above the half itself, then the even single 1.
      {Float(4), "1.000000059604644775390625", R4(1)},
      {Float(4), "1.00000005960464477539062500000001", R4(0x1.000002p+0)},
      {Float(4), "1.00000005960464477539062499999999", R4(1)},
      {Float(4), "16777217", R4(16777216)},
      {Float(4), "16777219", R4(16777220)},
      {Float(8), "9007199254740993", R8(9007199254740992.0)},
      {Float(8), "9007199254740995", R8(9007199254740996.0)},
      {Float(4), "340282346638528859811704183484516925440", R4(0x1.fffffep+127)},
      {Float(4), "340282356779733661637539395458142568447", R4(0x1.fffffep+127)},
      {Float(4), "340282356779733661637539395458142568448", kRefused},
      {Float(4), "1e39", kRefused},
      {Float(8), "1e39", R8(1e39)},
      {Float(8), "1e309", kRefused},
      {Float(4), "1e-45", R4(0x1p-149)},
      {Float(4), "7.00649232162408535461864791644958065640130970938257885878534141944895541342930300743319094181060791015625e-46",
       kRefused},
      {Float(4), "7.006492321624085354618647916449580656401309709382578858785341419448955413429303007433190941810607910156251e-46",
       R4(0x1p-149)},
      {Float(4), "1e-46", kRefused},
      {Float(8), "5e-324", R8(0x1p-1074)},
      {Float(8), "2.4703282292062328e-324", R8(0x1p-1074)},
      {Float(8), "2.4703282292062327e-324", kRefused},
      {Float(4), "0e-999999", R4(0)},
      {Float(4), "nan", R4(kNan)},
      {Float(4), " +nan ", R4(kNan)},
      {Float(4), "inf", R4(kInf)},
      {Float(4), "+inf", R4(kInf)},
      {Float(8), "-inf", R8(-kInf)},
      {Float(4), "+-inf", kRefused},
      {Float(4), "-nan", kRefused},
      {Float(4), "NaN", kRefused},
      {Float(4), "Infinity", kRefused},
      {Float(4), "nan(1)", kRefused},
      {Float(4), "4.5 mA", kRefused},
  };
  CheckAll(rows);
}

// A text type takes a text of up to its size in characters, valid UTF-8, without the quotes around
// it; a packed text the 64 characters from space to '_', a lower-case letter as its capital.
TEST(ValueOracle, ATextTypeTakesATextOfItsSizeAndCharacters) {
  const Row rows[] = {
      {Ascii(8), "\"tag\"", Text("tag")},
      {Ascii(8), "\"tag", Text("\"tag")},
      {Ascii(8), "\"", Text("\"")},
      {Ascii(8), "1e5", Text("1e5")},
      {Ascii(2), "\xC3\xA9\xE2\x82\xAC", Text("\xC3\xA9\xE2\x82\xAC")},
      {Ascii(2), "abc", kRefused},
      {Ascii(0), std::string(300, 'x'), Text(std::string(300, 'x'))},
      {Ascii(8), "\xF0\x9F\x98\x80", Text("\xF0\x9F\x98\x80")},
      {Ascii(8), "\xC0\xAF", kRefused},          // an overlong '/'
      {Ascii(8), "\xE0\x80\xAF", kRefused},      // the same in three bytes
      {Ascii(8), "\xF0\x80\x80\xAF", kRefused},  // and in four
      {Ascii(8), "\xED\xA0\x80", kRefused},      // a surrogate
      {Ascii(8), "\xF4\x90\x80\x80", kRefused},  // beyond U+10FFFF
      {Ascii(8), "\xE2\x82", kRefused},          // cut short
      {Ascii(8), "\x80", kRefused},
      {Packed(8), "tt101abc", Text("TT101ABC")},
      {Packed(8), "\"tt 101\"", Text("TT 101")},
      {Packed(8), " !\"#$%&'()*+,-./:;<=>?@[\\]^_", kRefused},  // more than 8
      {Packed(32), " !\"#$%&'()*+,-./:;<=>?@[\\]^_", Text(" !\"#$%&'()*+,-./:;<=>?@[\\]^_")},
      {Packed(8), "tt101abcd", kRefused},
      {Packed(8), "TT~1", kRefused},
      {Packed(8), "TT`1", kRefused},
      {Packed(8), "TT\t1", kRefused},
      {Packed(8), "\xC3\xA9", kRefused},
  };
  CheckAll(rows);
}

// Where the type says nothing, the value is taken as written: a whole number in 2 bytes, else 4,
// else as the double that is it (refused where no double is); another number a double; true,
// false, null, empty; a quoted text; any other text as it is.
TEST(ValueOracle, AVariableWhoseTypeSaysNothingTakesTheValueAsWritten) {
  const Row rows[] = {
      {kSaysNothing, "5", I2(5)},
      {kSaysNothing, "-32768", I2(-32768)},
      {kSaysNothing, "40000", I4(40000)},
      {kSaysNothing, "2147483648", R8(2147483648.0)},
      {kSaysNothing, "9007199254740992", R8(9007199254740992.0)},
      {kSaysNothing, "9007199254740993", kRefused},
      {kSaysNothing, std::string(100000, '0') + "7", I2(7)},
      {kSaysNothing, "4.5", R8(4.5)},
      {kSaysNothing, "3.0", R8(3)},
      {kSaysNothing, "-0.0", R8(-0.0)},
      {kSaysNothing, "1e999", kRefused},
      {kSaysNothing, "1e-999", kRefused},
      {kSaysNothing, "inf", R8(kInf)},
      {kSaysNothing, "true", Bool(true)},
      {kSaysNothing, "false", Bool(false)},
      {kSaysNothing, "null", kNull},
      {kSaysNothing, "empty", kEmpty},
      {kSaysNothing, "\"quoted text\"", Text("quoted text")},
      {kSaysNothing, "\"5\"", Text("5")},
      {kSaysNothing, "bare text", Text("bare text")},
      {kSaysNothing, "+-5", Text("+-5")},
      {kSaysNothing, "Infinity", Text("Infinity")},
      {kSaysNothing, "", Text("")},
      {Type{9, 1}, "5", I2(5)},
  };
  CheckAll(rows);
}

// A variable the server has not described takes the kind of value it holds, else a number; its
// type not known, a whole number that no double is exactly is refused.
TEST(ValueOracle, AVariableNotDescribedTakesTheKindOfItsValue) {
  struct LikeRow {
    Held current;
    std::string text;
    Value expected;
  };
  const LikeRow rows[] = {
      {Held::Text, "5", Text("5")},
      {Held::Text, "12345678901234567891", kRefused},
      {Held::R4, "0.1", R4(0x1.99999ap-4)},
      {Held::R4, "16777217", R4(16777216)},
      {Held::R4, "9007199254740993", kRefused},
      {Held::UI1, "256", kRefused},
      {Held::I2, "-32768", I2(-32768)},
      {Held::I4, "40000", I4(40000)},
      {Held::R8, "0.1", R8(0.1)},
      {Held::Empty, "7", R8(7)},
      {Held::Empty, "seven", kRefused},
      {Held::Bool, "true", Bool(true)},
      {Held::Bool, "seven", Text("seven")},
  };
  for (const auto& row : rows) Expect(oracle::ReadLike(row.current, row.text), row.expected, row.text);
}

// A value from outside the run: null and empty are no value in any type as --set words, a file's
// text stays a text where the type says nothing and is read as typed by any other, true and false
// are read as --set reads them, and a file's null is no value.
TEST(ValueOracle, AWrittenValueIsReadAsItsKindSays) {
  struct WrittenRow {
    Type type;
    Written kind;
    std::string text;
    Value expected;
  };
  const WrittenRow rows[] = {
      {Float(4), Written::Typed, "null", kNull},
      {Unsigned(1), Written::Typed, "empty", kEmpty},
      {Packed(8), Written::Typed, "null", kNull},
      {Packed(8), Written::Number, "1e5", Text("1E5")},
      {Unsigned(1), Written::Number, "2.5e1", UI1(25)},
      {kSaysNothing, Written::Number, "4.5", R8(4.5)},
      {kSaysNothing, Written::Text, "\"4.5\"", Text("\"4.5\"")},
      {kSaysNothing, Written::Text, "null", Text("null")},
      {Float(4), Written::Text, "nan", R4(kNan)},
      {Float(4), Written::Text, "4.5", R4(4.5)},
      {Packed(8), Written::Text, "null", Text("NULL")},
      {kSaysNothing, Written::Boolean, "true", Bool(true)},
      {Ascii(8), Written::Boolean, "false", Text("false")},
      {Unsigned(1), Written::Boolean, "true", kRefused},
      {Float(4), Written::Null, "", kEmpty},
      {kSaysNothing, Written::Null, "", kEmpty},
  };
  for (const auto& row : rows) Expect(oracle::ReadWritten(row.type, row.kind, row.text), row.expected, row.text);
}

}  // namespace value_oracle_test
