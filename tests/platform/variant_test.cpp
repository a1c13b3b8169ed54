// The automation variant: comparisons, And/Or/Not, the truth test of an If, and checked conversions.
// Each behaviour is one table; a row names the automation expression it stands for.
#include <cstdint>
#include <string>
#include <utility>
#include <variant>
#include <vector>

#include "platform/variant.h"
#include "test_support.h"

namespace variant_test {

using platform::Bstr;
using platform::CmpOp;
using platform::HRESULT;
using platform::S_OK;
using platform::Variant;
using platform::VariantBool;
using platform_tests::LeakCheckedTest;
using platform_tests::Thing;

// Expected where an operand or source has no usable value: objects, arrays, text that is neither a
// number nor, for a Boolean, True or False, and Null in a conversion. Rows that expect a failure
// give {} as their result, which the loops don't compare.
constexpr HRESULT kMismatch = platform::DISP_E_TYPEMISMATCH;
// Expected where there is a number but it lies outside the target's range. The range applies after
// rounding: 32767.5 rounds to the even 32768, one more than an Integer holds.
constexpr HRESULT kOverflow = platform::DISP_E_OVERFLOW;

// The maker chosen in a row fixes the variant's type: the literal 5 is an Integer in I2(5), a Long
// in I4(5) and a Byte in UI1(5). Many rows turn on that width, so swapping one maker for another
// changes what is tested.
Variant I2(std::int16_t v) { return Variant::I2(v); }
Variant I4(std::int32_t v) { return Variant::I4(v); }
Variant R4(float v) { return Variant::R4(v); }
Variant R8(double v) { return Variant::R8(v); }
Variant UI1(std::uint8_t v) { return Variant::UI1(v); }
// Always makes a real text, possibly of length 0. The row that needs a null string builds it with
// Bstr::Null() instead.
Variant Str(const char* v) { return Variant::Str(Bstr(v)); }
// A default-constructed variant is Empty, so the {} in failing rows and in the second operand of
// Not is this same value, there only as a filler.
const Variant kEmpty;
const Variant kNull = Variant::Null();
const Variant kTrue = Variant::Bool(true);
const Variant kFalse = Variant::Bool(false);

// Values that by-reference variants point at; each test builds its rows after these exist.
struct Pointees {
  // By-reference variants are built from the addresses of these fields. The fields must stay in
  // place, and keep their values, until the last row of a test has run.
  std::int16_t i2Five = 5;
  std::int16_t i2Sixteen = 16;
  std::int32_t i4Seven = 7;
  double r8TwoHalf = 2.5;
  // VARIANT_TRUE is -1, all bits set, not 1. That is why a reference to it compares equal to
  // CInt(-1), and why bitwise Not can turn True into False.
  VariantBool boolTrue = platform::VARIANT_TRUE;
  VariantBool boolFalse = platform::VARIANT_FALSE;
  Bstr text = "abc";
  Bstr trueText = "true";
  // This and the next field are variants reached through another variant, so an operation has to
  // follow the reference and then look at the type it finds there, Null or Double.
  Variant nullVariant = Variant::Null();
  Variant r8FiveVariant = Variant::R8(5.0);
};

class VariantTest : public LeakCheckedTest {
 protected:
  // As a fixture member it is built afresh for each test, before the body runs, and destroyed
  // after the body's locals. A table of by-reference rows therefore never outlives what it points
  // at.
  Pointees at;
};

// ---- comparisons -----------------------------------------------------------------------------

struct CompareCase {
  // Only a label for failure messages; nothing parses it. Keep it in step with the operands by
  // hand when a row changes.
  const char* vb;
  Variant a;
  CmpOp op;
  Variant b;
  HRESULT hr;
  // A Variant rather than a bool because a comparison has three outcomes: True, False, and Null
  // when either side is Null.
  Variant result;
};

// Operands are passed in the order written and a row isn't repeated with its sides swapped. Where
// both orders matter there are two rows, such as 5 < "3" and "3" > 5, which check the
// number-before-text rule from either side.
TEST_F(VariantTest, Compare) {
  auto thing = platform::Make<Thing>();
  // The same object is wrapped here and as an unknown below. Comparing it even with itself is a
  // type mismatch, because = asks for values and not for identity.
  const Variant object = Variant::Dispatch(thing.Get());
  const Variant unknown = Variant::Unknown(thing.Get());
  const Variant array = Variant::ArrayI4({1, 2});
  // A by-reference object variant needs the address of a pointer variable, so the pointer gets a
  // named local. It is declared before the table and so outlives the rows that refer to it.
  platform::IDispatch* thingPointer = thing.Get();
  using enum CmpOp;

  // Several number rows are chosen so that a wrong common type gives a wrong answer. 70000 - 65536
  // is 4464, so cutting the Long to 16 bits would make 70000 and 4464 equal. Byte 200 read as
  // signed would be -56, below 100. -1 read as unsigned would be above 0. True < False holds
  // because -1 < 0. In the text rows "B" (66) sorts before "a" (97), and "10" before "9" because
  // "1" precedes "9".
  const std::vector<CompareCase> cases = {
      // numbers by value, across types
      {"CInt(5) = CDbl(5)", I2(5), Eq, R8(5.0), S_OK, kTrue},
      {"CInt(5) <> CDbl(5)", I2(5), Ne, R8(5.0), S_OK, kFalse},
      {"CInt(5) = CDbl(5.5)", I2(5), Eq, R8(5.5), S_OK, kFalse},
      {"True = CInt(-1)", kTrue, Eq, I2(-1), S_OK, kTrue},
      {"True < False", kTrue, Lt, kFalse, S_OK, kTrue},
      {"CByte(200) > CInt(100)", UI1(200), Gt, I2(100), S_OK, kTrue},
      {"CLng(-1) < CByte(0)", I4(-1), Lt, UI1(0), S_OK, kTrue},
      {"CSng(2.5) < CLng(3)", R4(2.5f), Lt, I4(3), S_OK, kTrue},
      {"CInt(5) >= CDbl(5)", I2(5), Ge, R8(5.0), S_OK, kTrue},
      {"CInt(5) <= CLng(4)", I2(5), Le, I4(4), S_OK, kFalse},
      {"CLng(70000) > CInt(4464)", I4(70000), Gt, I2(4464), S_OK, kTrue},
      // text by its characters: binary, case-sensitive, not numeric
      {"\"abc\" = \"abc\"", Str("abc"), Eq, Str("abc"), S_OK, kTrue},
      {"\"abc\" = \"ABC\"", Str("abc"), Eq, Str("ABC"), S_OK, kFalse},
      {"\"B\" < \"a\"", Str("B"), Lt, Str("a"), S_OK, kTrue},
      {"\"ab\" < \"abc\"", Str("ab"), Lt, Str("abc"), S_OK, kTrue},
      {"\"10\" < \"9\"", Str("10"), Lt, Str("9"), S_OK, kTrue},
      {"\"z\" < \"\u00e9\"", Str("z"), Lt, Str("\u00e9"), S_OK, kTrue},
      {"null string = \"\"", Variant::Str(Bstr::Null()), Eq, Str(""), S_OK, kTrue},
      // a number is less than any text, whatever the text says
      {"CInt(5) < \"3\"", I2(5), Lt, Str("3"), S_OK, kTrue},
      {"\"3\" > CInt(5)", Str("3"), Gt, I2(5), S_OK, kTrue},
      {"CInt(5) = \"5\"", I2(5), Eq, Str("5"), S_OK, kFalse},
      {"1E300 < \"\"", R8(1e300), Lt, Str(""), S_OK, kTrue},
      {"True < \"\"", kTrue, Lt, Str(""), S_OK, kTrue},
      // Empty is 0 against a number and "" against text
      {"Empty = CInt(0)", kEmpty, Eq, I2(0), S_OK, kTrue},
      {"Empty > CInt(-1)", kEmpty, Gt, I2(-1), S_OK, kTrue},
      {"CDbl(0.5) > Empty", R8(0.5), Gt, kEmpty, S_OK, kTrue},
      {"Empty = False", kEmpty, Eq, kFalse, S_OK, kTrue},
      {"Empty = \"\"", kEmpty, Eq, Str(""), S_OK, kTrue},
      {"Empty < \"0\"", kEmpty, Lt, Str("0"), S_OK, kTrue},
      {"\"a\" > Empty", Str("a"), Gt, kEmpty, S_OK, kTrue},
      {"Empty = Empty", kEmpty, Eq, kEmpty, S_OK, kTrue},
      {"Empty <> Empty", kEmpty, Ne, kEmpty, S_OK, kFalse},
      // Null on either side gives Null
      {"Null = CInt(1)", kNull, Eq, I2(1), S_OK, kNull},
      {"CInt(1) <> Null", I2(1), Ne, kNull, S_OK, kNull},
      {"\"x\" < Null", Str("x"), Lt, kNull, S_OK, kNull},
      {"Null = Empty", kNull, Eq, kEmpty, S_OK, kNull},
      {"Null = Null", kNull, Eq, kNull, S_OK, kNull},
      // objects and arrays have no value to compare
      {"object = CInt(1)", object, Eq, I2(1), kMismatch, {}},
      {"\"x\" = object", Str("x"), Eq, object, kMismatch, {}},
      {"object = object", object, Eq, object, kMismatch, {}},
      {"unknown = Empty", unknown, Eq, kEmpty, kMismatch, {}},
      {"array = array", array, Eq, array, kMismatch, {}},
      {"array < CInt(1)", array, Lt, I2(1), kMismatch, {}},
      // by reference: the value pointed at
      {"ByRef CInt(5) = CDbl(5)", Variant::RefI2(&at.i2Five), Eq, R8(5.0), S_OK, kTrue},
      {"CLng(7) = ByRef CLng(7)", I4(7), Eq, Variant::RefI4(&at.i4Seven), S_OK, kTrue},
      {"ByRef \"abc\" = \"abc\"", Variant::RefStr(&at.text), Eq, Str("abc"), S_OK, kTrue},
      {"ByRef CDbl(2.5) < \"\"", Variant::RefR8(&at.r8TwoHalf), Lt, Str(""), S_OK, kTrue},
      {"ByRef True = CInt(-1)", Variant::RefBool(&at.boolTrue), Eq, I2(-1), S_OK, kTrue},
      {"ByRef Variant(CDbl(5)) = CInt(5)", Variant::RefVariant(&at.r8FiveVariant), Eq, I2(5), S_OK, kTrue},
      {"ByRef Variant(Null) = CInt(1)", Variant::RefVariant(&at.nullVariant), Eq, I2(1), S_OK, kNull},
      {"ByRef object = CInt(1)", Variant::RefDispatch(&thingPointer), Eq, I2(1), kMismatch, {}},
  };

  for (const auto& c : cases) {
    // Names the row in any failure inside this pass. The checks are EXPECT rather than ASSERT, so
    // one bad row doesn't hide the ones after it.
    SCOPED_TRACE(c.vb);
    // No row expects this text, so a call that reports success without writing its result fails
    // the comparison below.
    Variant out = Str("untouched");
    EXPECT_HR(platform::VariantCompare(c.a, c.op, c.b, out), c.hr);
    // After a failure only the status is checked; what the call leaves in out is not pinned down
    // by this test.
    if (c.hr == S_OK) {
      EXPECT_EQ(out, c.result);
    }
  }
}

// ---- And, Or, Not ----------------------------------------------------------------------------

enum class Logic { And, Or, Not };

struct LogicCase {
  const char* vb;
  Logic op;
  Variant a;
  // Not rows pass {} here, and the loop leaves it out of the call.
  Variant b;  // unused for Not
  HRESULT hr;
  Variant result;
};

// Null stands for an unknown value, and the result is known only if no value could change it. x
// And 0 is 0 and x Or -1 is -1 for any x, so these give the other operand in its own type: Null
// And False is a Boolean, Null Or CLng(-1) a Long. Null And 5 depends on x and stays Null. Null
// doesn't excuse a bad operand: Null And "abc" is still a mismatch.
TEST_F(VariantTest, AndOrNot) {
  auto thing = platform::Make<Thing>();
  const Variant object = Variant::Dispatch(thing.Get());
  const Variant array = Variant::ArrayI4({1});
  using enum Logic;

  // The values follow from the bits. &HF0 And &H3C is 11110000 with 00111100, which leaves
  // 00110000, &H30. 5 Or 256 is 261, one above what a Byte could hold plus 5. Fractions are first
  // rounded half to even: 2.5 becomes 2, 1.5 becomes 2, and 3.5 becomes 4, so 3.5 And 7 is 4. Not
  // x equals -x - 1 for signed types: Not 16 is -17, and Not 2.5 is Not 2, which is -3. For a Byte
  // it is 255 - x, so Not 0 is 255.
  const std::vector<LogicCase> cases = {
      // Boolean with Boolean stays Boolean, Byte with Byte stays Byte
      {"True And False", And, kTrue, kFalse, S_OK, kFalse},
      {"True And True", And, kTrue, kTrue, S_OK, kTrue},
      {"False Or True", Or, kFalse, kTrue, S_OK, kTrue},
      {"False Or False", Or, kFalse, kFalse, S_OK, kFalse},
      {"CByte(&HF0) And CByte(&H3C)", And, UI1(0xF0), UI1(0x3C), S_OK, UI1(0x30)},
      {"CByte(&HF0) Or CByte(&H0F)", Or, UI1(0xF0), UI1(0x0F), S_OK, UI1(0xFF)},
      // bitwise, not logical: two non-zero operands can give 0
      {"16 And 32", And, I2(16), I2(32), S_OK, I2(0)},
      {"16 Or 32", Or, I2(16), I2(32), S_OK, I2(48)},
      {"-1 And 12", And, I2(-1), I2(12), S_OK, I2(12)},
      // up to Integer width gives Integer
      {"True And 16", And, kTrue, I2(16), S_OK, I2(16)},
      {"16 Or False", Or, I2(16), kFalse, S_OK, I2(16)},
      {"True And CByte(7)", And, kTrue, UI1(7), S_OK, I2(7)},
      {"CByte(5) Or CInt(256)", Or, UI1(5), I2(256), S_OK, I2(261)},
      {"Empty Or CByte(5)", Or, kEmpty, UI1(5), S_OK, I2(5)},
      {"Empty Or True", Or, kEmpty, kTrue, S_OK, I2(-1)},
      {"Empty And Empty", And, kEmpty, kEmpty, S_OK, I2(0)},
      // Long, Single, Double or text gives Long
      {"CLng(12) And 10", And, I4(12), I2(10), S_OK, I4(8)},
      {"CInt(-1) And CLng(65536)", And, I2(-1), I4(65536), S_OK, I4(65536)},
      {"CByte(255) Or CLng(256)", Or, UI1(255), I4(256), S_OK, I4(511)},
      {"True Or CLng(0)", Or, kTrue, I4(0), S_OK, I4(-1)},
      {"CDbl(3.5) And 7", And, R8(3.5), I2(7), S_OK, I4(4)},
      {"CDbl(2.5) Or 0", Or, R8(2.5), I2(0), S_OK, I4(2)},
      {"CSng(1.5) Or CByte(0)", Or, R4(1.5f), UI1(0), S_OK, I4(2)},
      {"\"12\" And 10", And, Str("12"), I2(10), S_OK, I4(8)},
      {"CByte(15) And \" &HFF \"", And, UI1(15), Str(" &HFF "), S_OK, I4(15)},
      {"\"abc\" And 1", And, Str("abc"), I2(1), kMismatch, {}},
      {"\"True\" Or 0", Or, Str("True"), I2(0), kMismatch, {}},
      {"CDbl(3E9) And 1", And, R8(3e9), I2(1), kOverflow, {}},
      {"1 Or \"-3000000000\"", Or, I2(1), Str("-3000000000"), kOverflow, {}},
      {"object And 1", And, object, I2(1), kMismatch, {}},
      {"True Or array", Or, kTrue, array, kMismatch, {}},
      // Null: And with 0 and Or with -1 are decided, otherwise Null
      {"Null And 0", And, kNull, I2(0), S_OK, I2(0)},
      {"0 And Null", And, I2(0), kNull, S_OK, I2(0)},
      {"Null And False", And, kNull, kFalse, S_OK, kFalse},
      {"Null And 5", And, kNull, I2(5), S_OK, kNull},
      {"Null And True", And, kNull, kTrue, S_OK, kNull},
      {"Null Or True", Or, kNull, kTrue, S_OK, kTrue},
      {"True Or Null", Or, kTrue, kNull, S_OK, kTrue},
      {"Null Or -1", Or, kNull, I2(-1), S_OK, I2(-1)},
      {"Null Or CLng(-1)", Or, kNull, I4(-1), S_OK, I4(-1)},
      {"Null Or 0", Or, kNull, I2(0), S_OK, kNull},
      {"Null Or False", Or, kNull, kFalse, S_OK, kNull},
      {"Null Or 5", Or, kNull, I2(5), S_OK, kNull},
      {"Null And Null", And, kNull, kNull, S_OK, kNull},
      {"Null Or Null", Or, kNull, kNull, S_OK, kNull},
      {"Null And \"abc\"", And, kNull, Str("abc"), kMismatch, {}},
      // by reference: the value pointed at
      {"ByRef 16 And 48", And, Variant::RefI2(&at.i2Sixteen), I2(48), S_OK, I2(16)},
      {"ByRef True And ByRef False", And, Variant::RefBool(&at.boolTrue), Variant::RefBool(&at.boolFalse),
       S_OK, kFalse},
      {"ByRef Variant(Null) Or 5", Or, Variant::RefVariant(&at.nullVariant), I2(5), S_OK, kNull},
      // Not is bitwise and keeps the width
      {"Not False", Not, kFalse, {}, S_OK, kTrue},
      {"Not True", Not, kTrue, {}, S_OK, kFalse},
      {"Not 0", Not, I2(0), {}, S_OK, I2(-1)},
      {"Not 16", Not, I2(16), {}, S_OK, I2(-17)},
      {"Not CByte(0)", Not, UI1(0), {}, S_OK, UI1(255)},
      {"Not CByte(&HF0)", Not, UI1(0xF0), {}, S_OK, UI1(0x0F)},
      {"Not CLng(0)", Not, I4(0), {}, S_OK, I4(-1)},
      {"Not Empty", Not, kEmpty, {}, S_OK, I2(-1)},
      {"Not CDbl(2.5)", Not, R8(2.5), {}, S_OK, I4(-3)},
      {"Not \"5\"", Not, Str("5"), {}, S_OK, I4(-6)},
      {"Not \"x\"", Not, Str("x"), {}, kMismatch, {}},
      {"Not CDbl(3E9)", Not, R8(3e9), {}, kOverflow, {}},
      {"Not Null", Not, kNull, {}, S_OK, kNull},
      {"Not object", Not, object, {}, kMismatch, {}},
      {"Not ByRef 16", Not, Variant::RefI2(&at.i2Sixteen), {}, S_OK, I2(-17)},
  };

  for (const auto& c : cases) {
    SCOPED_TRACE(c.vb);
    Variant out = Str("untouched");
    // An operator added to Logic without a case below would leave this at S_OK and out untouched.
    // Its row then fails on the value if success is expected, and on the status otherwise.
    HRESULT hr = S_OK;
    switch (c.op) {
      case And: hr = platform::VariantAnd(c.a, c.b, out); break;
      case Or: hr = platform::VariantOr(c.a, c.b, out); break;
      case Not: hr = platform::VariantNot(c.a, out); break;
    }
    EXPECT_HR(hr, c.hr);
    if (c.hr == S_OK) {
      EXPECT_EQ(out, c.result);
    }
  }
}

// ---- the test of an If -----------------------------------------------------------------------

TEST_F(VariantTest, IsTrue) {
  auto thing = platform::Make<Thing>();
  struct Case {
    const char* vb;
    Variant v;
    HRESULT hr;
    // Compared only when the status is S_OK; the false in the mismatch rows is a filler.
    bool result;
  };
  // An If is more lenient than CBool in one respect: Null counts as false here, while converting
  // Null to a Boolean is a mismatch. Empty is false but the text "" is a mismatch, as it is
  // neither a number nor True or False. The 0.25 row shows that the number isn't rounded to a
  // whole one first, which would make it 0 and false.
  const std::vector<Case> cases = {
      {"If 0", I2(0), S_OK, false},
      {"If 2", I2(2), S_OK, true},
      {"If CByte(0)", UI1(0), S_OK, false},
      {"If CDbl(0.25)", R8(0.25), S_OK, true},
      {"If True", kTrue, S_OK, true},
      {"If Empty", kEmpty, S_OK, false},
      {"If Null", kNull, S_OK, false},
      {"If \"True\"", Str("True"), S_OK, true},
      {"If \"tRUE\"", Str("tRUE"), S_OK, true},
      {"If \"FALSE\"", Str("FALSE"), S_OK, false},
      {"If \"0\"", Str("0"), S_OK, false},
      {"If \" -3.5 \"", Str(" -3.5 "), S_OK, true},
      {"If \"yes\"", Str("yes"), kMismatch, false},
      {"If \"\"", Str(""), kMismatch, false},
      {"If object", Variant::Dispatch(thing.Get()), kMismatch, false},
      {"If ByRef \"true\"", Variant::RefStr(&at.trueText), S_OK, true},
      {"If ByRef Variant(Null)", Variant::RefVariant(&at.nullVariant), S_OK, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.vb);
    // A bool has no third value to mark it as unset, so it starts as the opposite of what the row
    // expects. A call that succeeds without writing it then fails the check.
    bool out = !c.result;
    EXPECT_HR(platform::VariantIsTrue(c.v, out), c.hr);
    if (c.hr == S_OK) {
      EXPECT_EQ(out, c.result);
    }
  }
}

// ---- conversions -----------------------------------------------------------------------------

struct ConversionCase {
  // Names the conversion only, and many rows share it, so the loop adds the source value to tell
  // them apart.
  const char* vb;
  Variant in;
  // The target type. It is passed to ChangeType and also selects the typed function, so one row
  // tests both routes.
  std::uint16_t vt;
  HRESULT hr;
  Variant result;
};

// The typed conversion for a target type, its result wrapped back into a variant.
HRESULT ConvertTyped(const Variant& in, std::uint16_t vt, Variant& out) {
  // Stays in place only if no case matches. No row expects this status, so a target type without a
  // case fails in the caller too, besides the failure added in the default branch.
  HRESULT hr = platform::E_UNEXPECTED;
  switch (vt) {
    // The result is wrapped whether or not the conversion worked, so after a failure out may hold
    // just the starting 0. Callers must look at the returned status before using it. The braces
    // let each case declare its own x.
    case platform::VT_I2: { std::int16_t x = 0; hr = platform::ToI2(in, x); out = Variant::I2(x); break; }
    case platform::VT_I4: { std::int32_t x = 0; hr = platform::ToI4(in, x); out = Variant::I4(x); break; }
    case platform::VT_UI1: { std::uint8_t x = 0; hr = platform::ToUI1(in, x); out = Variant::UI1(x); break; }
    case platform::VT_R4: { float x = 0; hr = platform::ToR4(in, x); out = Variant::R4(x); break; }
    case platform::VT_R8: { double x = 0; hr = platform::ToR8(in, x); out = Variant::R8(x); break; }
    case platform::VT_BSTR: { Bstr x; hr = platform::ToStr(in, x); out = Variant::Str(x); break; }
    case platform::VT_BOOL: {
      VariantBool x = 1;  // neither True nor False, so an unset result shows
      hr = platform::ToBool(in, x);
      // Checked on the raw number, because the next line folds any non-zero value into True and
      // would hide a stray 1. A failed conversion is exempt, since it need not set x.
      EXPECT_TRUE(platform::Failed(hr) || x == platform::VARIANT_TRUE || x == platform::VARIANT_FALSE) << "Boolean " << x;
      out = Variant::Bool(x != 0);
      break;
    }
    default: ADD_FAILURE() << "no typed conversion to " << platform::VarTypeName(vt);
  }
  return hr;
}

// Each row goes through ChangeType and through the typed function of its target type.
void CheckConversions(const std::vector<ConversionCase>& cases) {
  for (const auto& c : cases) {
    // With Describe the label reads, for example, "CInt from I2(5)", which picks out one row among
    // the many that share a name.
    SCOPED_TRACE(std::string(c.vb) + " from " + c.in.Describe());
    Variant out = Str("untouched");
    // The general route, with the target given as a type code. The typed route below must return
    // the same status and, on success, the same value, so the two can't drift apart unnoticed.
    EXPECT_HR(platform::ChangeType(c.in, c.vt, out), c.hr);
    if (c.hr == S_OK) {
      EXPECT_EQ(out, c.result);
    }
    // Starts as Empty and stays so if ConvertTyped has no case for the type.
    Variant typed;
    EXPECT_HR(ConvertTyped(c.in, c.vt, typed), c.hr);
    if (c.hr == S_OK) {
      EXPECT_EQ(typed, c.result);
    }
  }
}

// The limits are tested on both sides of the edge and after rounding. -32768.5 goes to the even
// -32768 and fits an Integer, while 32767.5 goes to 32768 and overflows. For a Byte, 254.5 gives
// 254, -0.5 gives 0, and 255.5 gives 256, which is too large.
TEST_F(VariantTest, Conversions) {
  auto thing = platform::Make<Thing>();
  const Variant object = Variant::Dispatch(thing.Get());
  const Variant array = Variant::ArrayI4({1});
  using platform::VT_BOOL, platform::VT_BSTR, platform::VT_I2, platform::VT_I4, platform::VT_R4, platform::VT_R8, platform::VT_UI1;

  // Hex and octal text is read as a bit pattern whose width follows its size, whatever the target.
  // &HFFFF fits 16 bits and is -1 even as a Long or Double; &H10000 does not and is 65536;
  // &HFFFFFFFF fills 32 bits and is -1 again. Decimal text is rounded like a Double: "25E-1" is
  // 2.5 and gives 2. In the String rows 0.1 + 0.2 is stored as slightly more than 0.3 yet reads
  // "0.3", and a Single 3.3 reads "3.3" without the digits that widening it to a Double would
  // show.
  CheckConversions({
      // Integer: range, rounding half to even, the other types
      {"CInt", I4(32767), VT_I2, S_OK, I2(32767)},
      {"CInt", I4(-32768), VT_I2, S_OK, I2(-32768)},
      {"CInt", I4(32768), VT_I2, kOverflow, {}},
      {"CInt", I4(-32769), VT_I2, kOverflow, {}},
      {"CInt", R8(2.5), VT_I2, S_OK, I2(2)},
      {"CInt", R8(3.5), VT_I2, S_OK, I2(4)},
      {"CInt", R8(-2.5), VT_I2, S_OK, I2(-2)},
      {"CInt", R8(-3.5), VT_I2, S_OK, I2(-4)},
      {"CInt", R8(2.6), VT_I2, S_OK, I2(3)},
      {"CInt", R8(-2.4), VT_I2, S_OK, I2(-2)},
      {"CInt", R8(32767.5), VT_I2, kOverflow, {}},
      {"CInt", R8(-32768.5), VT_I2, S_OK, I2(-32768)},
      {"CInt", R4(1.5f), VT_I2, S_OK, I2(2)},
      {"CInt", UI1(255), VT_I2, S_OK, I2(255)},
      {"CInt", kTrue, VT_I2, S_OK, I2(-1)},
      {"CInt", kFalse, VT_I2, S_OK, I2(0)},
      {"CInt", kEmpty, VT_I2, S_OK, I2(0)},
      {"CInt", kNull, VT_I2, kMismatch, {}},
      {"CInt", object, VT_I2, kMismatch, {}},
      {"CInt", array, VT_I2, kMismatch, {}},
      // Integer from text: blanks, sign, fraction, exponent, &H and &O
      {"CInt", Str("  -12  "), VT_I2, S_OK, I2(-12)},
      {"CInt", Str("+7"), VT_I2, S_OK, I2(7)},
      {"CInt", Str("2.5"), VT_I2, S_OK, I2(2)},
      {"CInt", Str(".5"), VT_I2, S_OK, I2(0)},
      {"CInt", Str("1.5e1"), VT_I2, S_OK, I2(15)},
      {"CInt", Str("1E3"), VT_I2, S_OK, I2(1000)},
      {"CInt", Str("25E-1"), VT_I2, S_OK, I2(2)},
      {"CInt", Str("&HFF"), VT_I2, S_OK, I2(255)},
      {"CInt", Str("&HFFFF"), VT_I2, S_OK, I2(-1)},
      {"CInt", Str("&h8000"), VT_I2, S_OK, I2(-32768)},
      {"CInt", Str("&O17"), VT_I2, S_OK, I2(15)},
      {"CInt", Str("&o177777"), VT_I2, S_OK, I2(-1)},
      {"CInt", Str("40000"), VT_I2, kOverflow, {}},
      {"CInt", Str("abc"), VT_I2, kMismatch, {}},
      {"CInt", Str(""), VT_I2, kMismatch, {}},
      {"CInt", Str("   "), VT_I2, kMismatch, {}},
      {"CInt", Str("12abc"), VT_I2, kMismatch, {}},
      {"CInt", Str("1 2"), VT_I2, kMismatch, {}},
      {"CInt", Str("1e"), VT_I2, kMismatch, {}},
      {"CInt", Str("-"), VT_I2, kMismatch, {}},
      {"CInt", Str("&H"), VT_I2, kMismatch, {}},
      {"CInt", Str("&HG"), VT_I2, kMismatch, {}},
      {"CInt", Str("&O8"), VT_I2, kMismatch, {}},
      {"CInt", Variant::RefI4(&at.i4Seven), VT_I2, S_OK, I2(7)},
      {"CInt", Variant::RefVariant(&at.nullVariant), VT_I2, kMismatch, {}},
      // Long
      {"CLng", R8(2147483647.0), VT_I4, S_OK, I4(2147483647)},
      {"CLng", R8(2147483648.0), VT_I4, kOverflow, {}},
      {"CLng", R8(-2147483648.5), VT_I4, S_OK, I4(-2147483647 - 1)},
      {"CLng", R8(-2147483649.0), VT_I4, kOverflow, {}},
      {"CLng", R8(4.5), VT_I4, S_OK, I4(4)},
      {"CLng", kTrue, VT_I4, S_OK, I4(-1)},
      {"CLng", Str("&HFFFF"), VT_I4, S_OK, I4(-1)},
      {"CLng", Str("&H10000"), VT_I4, S_OK, I4(65536)},
      {"CLng", Str("&H7FFFFFFF"), VT_I4, S_OK, I4(2147483647)},
      {"CLng", Str("&HFFFFFFFF"), VT_I4, S_OK, I4(-1)},
      {"CLng", Str(" 1.5E+5 "), VT_I4, S_OK, I4(150000)},
      {"CLng", kNull, VT_I4, kMismatch, {}},
      // Byte
      {"CByte", I2(255), VT_UI1, S_OK, UI1(255)},
      {"CByte", I2(-1), VT_UI1, kOverflow, {}},
      {"CByte", I2(256), VT_UI1, kOverflow, {}},
      {"CByte", R8(254.5), VT_UI1, S_OK, UI1(254)},
      {"CByte", R8(255.5), VT_UI1, kOverflow, {}},
      {"CByte", R8(-0.5), VT_UI1, S_OK, UI1(0)},
      {"CByte", kFalse, VT_UI1, S_OK, UI1(0)},
      {"CByte", Str("&HFF"), VT_UI1, S_OK, UI1(255)},
      {"CByte", Str("&HFFFF"), VT_UI1, kOverflow, {}},
      {"CByte", Str("x"), VT_UI1, kMismatch, {}},
      // Single and Double
      {"CSng", I2(5), VT_R4, S_OK, R4(5.0f)},
      {"CSng", Str("2.5"), VT_R4, S_OK, R4(2.5f)},
      {"CSng", kTrue, VT_R4, S_OK, R4(-1.0f)},
      {"CSng", R8(1e300), VT_R4, kOverflow, {}},
      {"CSng", R8(-1e300), VT_R4, kOverflow, {}},
      {"CSng", Str("1e39"), VT_R4, kOverflow, {}},
      {"CSng", kNull, VT_R4, kMismatch, {}},
      {"CDbl", I2(5), VT_R8, S_OK, R8(5.0)},
      {"CDbl", UI1(200), VT_R8, S_OK, R8(200.0)},
      {"CDbl", R4(0.5f), VT_R8, S_OK, R8(0.5)},
      {"CDbl", kTrue, VT_R8, S_OK, R8(-1.0)},
      {"CDbl", kEmpty, VT_R8, S_OK, R8(0.0)},
      {"CDbl", Str(" 1.25E+2 "), VT_R8, S_OK, R8(125.0)},
      {"CDbl", Str("-0.75"), VT_R8, S_OK, R8(-0.75)},
      {"CDbl", Str("&HFFFF"), VT_R8, S_OK, R8(-1.0)},
      {"CDbl", Variant::RefR8(&at.r8TwoHalf), VT_R8, S_OK, R8(2.5)},
      {"CDbl", object, VT_R8, kMismatch, {}},
      // Boolean: any non-zero number is True (-1); text is True/False in any case, or a number
      {"CBool", I2(0), VT_BOOL, S_OK, kFalse},
      {"CBool", I2(5), VT_BOOL, S_OK, kTrue},
      {"CBool", R8(0.1), VT_BOOL, S_OK, kTrue},
      {"CBool", UI1(1), VT_BOOL, S_OK, kTrue},
      {"CBool", kEmpty, VT_BOOL, S_OK, kFalse},
      {"CBool", Str("True"), VT_BOOL, S_OK, kTrue},
      {"CBool", Str("tRuE"), VT_BOOL, S_OK, kTrue},
      {"CBool", Str("false"), VT_BOOL, S_OK, kFalse},
      {"CBool", Str("0"), VT_BOOL, S_OK, kFalse},
      {"CBool", Str(" 2 "), VT_BOOL, S_OK, kTrue},
      {"CBool", Str("yes"), VT_BOOL, kMismatch, {}},
      {"CBool", kNull, VT_BOOL, kMismatch, {}},
      {"CBool", object, VT_BOOL, kMismatch, {}},
      {"CBool", Variant::RefBool(&at.boolTrue), VT_BOOL, S_OK, kTrue},
      // String
      {"CStr", kTrue, VT_BSTR, S_OK, Str("True")},
      {"CStr", kFalse, VT_BSTR, S_OK, Str("False")},
      {"CStr", kEmpty, VT_BSTR, S_OK, Str("")},
      {"CStr", I2(5), VT_BSTR, S_OK, Str("5")},
      {"CStr", I4(-70000), VT_BSTR, S_OK, Str("-70000")},
      {"CStr", UI1(255), VT_BSTR, S_OK, Str("255")},
      {"CStr", R8(3.3), VT_BSTR, S_OK, Str("3.3")},
      {"CStr", R8(-0.5), VT_BSTR, S_OK, Str("-0.5")},
      {"CStr", R8(2.0), VT_BSTR, S_OK, Str("2")},
      {"CStr", R8(0.1 + 0.2), VT_BSTR, S_OK, Str("0.3")},
      {"CStr", R4(3.3f), VT_BSTR, S_OK, Str("3.3")},
      {"CStr", Str("x"), VT_BSTR, S_OK, Str("x")},
      {"CStr", Variant::RefStr(&at.text), VT_BSTR, S_OK, Str("abc")},
      {"CStr", Variant::RefI2(&at.i2Five), VT_BSTR, S_OK, Str("5")},
      {"CStr", kNull, VT_BSTR, kMismatch, {}},
      {"CStr", object, VT_BSTR, kMismatch, {}},
      {"CStr", array, VT_BSTR, kMismatch, {}},
  });
}

// Text that is a number too large for any type overflows; it is not "no number".
TEST_F(VariantTest, TextNumberBeyondAnyRangeOverflows) {
  using platform::VT_I2, platform::VT_I4, platform::VT_R8;
  // 1e400 is past the largest Double, about 1.8e308, so it overflows even before the target's own
  // range matters. &H100000000 is 2 to the power 32 and needs 33 bits, one more than a Long has.
  // Text such as "abc" gives a mismatch instead, so the two failures stay distinguishable.
  CheckConversions({
      {"CDbl", Str("1e400"), VT_R8, kOverflow, {}},
      {"CDbl", Str("-1e400"), VT_R8, kOverflow, {}},
      {"CInt", Str("1e400"), VT_I2, kOverflow, {}},
      {"CLng", Str("&H100000000"), VT_I4, kOverflow, {}},
  });
}

// ---- values as such -------------------------------------------------------------------------

// A variant of every kind copied, assigned over one of every other kind, moved and dropped: each
// keeps its type and value, an object lives exactly as long as a variant holds it, and a raw
// accessor of another kind refuses.
TEST_F(VariantTest, CopiesAndAssignmentsKeepTypeValueAndObjects) {
  // Taken before the object is made, so the checks below measure only what this test adds,
  // whatever else is alive.
  const long before = platform::LiveObjects();
  {
    auto thing = platform::Make<Thing>();
    // The two texts differ in length to cover both a short one and one that needs storage of its
    // own. Dispatch and Unknown hold the same object, so copying the table adds references but no
    // objects.
    const std::vector<Variant> kinds = {
        kEmpty, kNull, I2(-2), I4(70000), R4(1.5F), R8(-2.25), kTrue, UI1(200), Str("short"),
        Str("a text too long to be held in the string itself"), Variant::Dispatch(thing.Get()),
        Variant::Unknown(thing.Get()), Variant::ArrayI4({1, 2, 3}), Variant::Error(platform::E_FAIL),
        Variant::RefI4(&at.i4Seven)};
    for (const auto& original : kinds) {
      SCOPED_TRACE(original.Describe());
      Variant copy(original);
      EXPECT_EQ(copy, original);
      EXPECT_EQ(copy.Vt(), original.Vt());
      // Pairs each kind with all kinds, itself included, so an assignment has to drop an old value
      // of any type before or while taking the new one.
      for (const auto& other : kinds) {
        Variant assigned(other);
        assigned = original;
        EXPECT_EQ(assigned, original);
        // The temporary on the right can be moved from, whereas the assignment above must copy and
        // leave original intact for the next pass.
        assigned = Variant(other);
        EXPECT_EQ(assigned, other);
      }
      // The alias turns the next line into a self-assignment. An assignment that released its old
      // value before reading the new one would lose the text, array or object here.
      const Variant& same = copy;
      copy = same;
      EXPECT_EQ(copy, original) << "assigned to itself";
      Variant moved(std::move(copy));
      EXPECT_EQ(moved, original);
      // Reading copy after the move is deliberate. Only its type is promised; the value left in it
      // is not checked.
      EXPECT_EQ(copy.Vt(), original.Vt()) << "a variant moved from keeps its type";
    }
    // One object is expected although thing and several variants refer to it, since objects are
    // counted and not references. A reference leaked in the loop would not show here, as thing is
    // still alive.
    EXPECT_EQ(platform::LiveObjects(), before + 1) << "the variants hold no object beyond their own life";
    // The stored value is a Long, and the raw accessor doesn't convert it as ToR8 would; it
    // throws. The cast to void discards the result that is never produced.
    EXPECT_THROW((void)I4(1).GetR8(), std::bad_variant_access);
    EXPECT_EQ(kTrue.GetI2(), platform::VARIANT_TRUE) << "a Boolean is kept as an Integer";
    EXPECT_EQ(Variant::Error(platform::E_FAIL).GetI4(), platform::E_FAIL) << "an error as a Long";
  }
  // By now thing and the table are gone. A single reference too many, left by any copy, assignment
  // or move above, would keep the object alive and the count one higher.
  EXPECT_EQ(platform::LiveObjects(), before);
}

// Failure labels in the conversion tests are built from this text, so it must show the type as
// well as the value: I2(5) and R8(5) would otherwise look alike. Empty and Null have no value and
// show only their names.
TEST(VariantDescribe, ShowsTypeAndValue) {
  const struct {
    Variant v;
    const char* text;
  } cases[] = {
      {I2(5), "I2(5)"},
      {R8(3.3), "R8(3.3)"},
      {Str("x"), "BSTR(\"x\")"},
      {kTrue, "BOOL(True)"},
      {kFalse, "BOOL(False)"},
      {kEmpty, "EMPTY"},
      {kNull, "NULL"},
  };
  for (const auto& c : cases) EXPECT_EQ(c.v.Describe(), c.text);
}

}  // namespace variant_test
