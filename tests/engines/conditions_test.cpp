// Conditions on live values: every term reads anew, automation comparison and bitwise And/Or/Not.
#include <gtest/gtest.h>

#include <vector>

#include "engines/conditions.h"
#include "tests/support/server_fixture.h"

namespace conditions_test {

using engines::AND;
using engines::BitTest;
using engines::Cmp;
using engines::CondNode;
using engines::Is;
using engines::NOT;
using engines::OR;
using platform::Variant;

// Evaluates conditions against the host the base fixture supplies. SetUp registers the model's
// variables, and Eval stores both operands in the host before it hands the condition to the
// engine. The operands are not passed to Evaluate, so a result depends on what the terms read back
// from the host by name.
class Conditions : public testing_support::ServerTest {
 protected:
  // The sensor names can only be resolved once the variables are registered. A fatal failure here
  // makes gtest skip the test body.
  void SetUp() override { ASSERT_EQ(model->InitVariables(host->Model(), nullptr, nullptr), platform::S_OK); }

  // The value of a condition over sensor_1_type (a) and sensor_2_type (b).
  platform::HRESULT Eval(std::vector<CondNode> cond, const Variant& a, const Variant& b, Variant& out) {
    host->SetValue("sensor_1_type", a);
    host->SetValue("sensor_2_type", b);
    // The lambda returns nothing, so Boundary gives S_OK once it finishes, whatever the
    // condition's value is. If Evaluate throws, the assignment does not happen and out keeps what
    // it held, so check the status before reading out.
    return engines::Boundary([&] { out = engines::Evaluate(cond, host->KernelObject()); });
  }
};

constexpr std::string_view A = "sensor_1_type";
constexpr std::string_view B = "sensor_2_type";

TEST_F(Conditions, TableOfCases) {
  const Variant kTrue = Variant::Bool(true);
  const Variant kFalse = Variant::Bool(false);
  struct Case {
    const char* text;
    // Postfix order: operands first, then their operator. "a = 1 And b = 2" is the two terms
    // followed by AND, and NOT follows its single operand.
    std::vector<CondNode> cond;
    Variant a, b;
    Variant expected;
  };
  // True is -1 in automation, all bits set, so a mask combined with a comparison keeps the mask:
  // with a = 48 and b = 1, 48 And 16 gives 16, and 16 And -1 is still 16. Not flips every bit, so
  // 16 becomes -17 and 1 becomes -2. Null is not False: True Or Null is True because the unknown
  // side cannot change it, while True And Null stays Null.
  const Case cases[] = {
      {"a = 5 (16-bit)", {Is(A, Cmp::EQ, 5)}, Variant::I2(5), {}, kTrue},
      {"a = 5 (32-bit value)", {Is(A, Cmp::EQ, 5)}, Variant::I4(5), {}, kTrue},
      {"a = 5 (double value)", {Is(A, Cmp::EQ, 5)}, Variant::R8(5.0), {}, kTrue},
      {"a = 5 (byte value)", {Is(A, Cmp::EQ, 5)}, Variant::UI1(5), {}, kTrue},
      {"a = 5 with a = 6", {Is(A, Cmp::EQ, 5)}, Variant::I2(6), {}, kFalse},
      {"a <> 5", {Is(A, Cmp::NE, 5)}, Variant::I2(6), {}, kTrue},
      {"a <= 16 at 16", {Is(A, Cmp::LE, 16)}, Variant::I2(16), {}, kTrue},
      {"a >= 128 at 127", {Is(A, Cmp::GE, 128)}, Variant::I2(127), {}, kFalse},
      {"a < 0 at -1", {Is(A, Cmp::LT, 0)}, Variant::I2(-1), {}, kTrue},
      {"a > 0 at 0", {Is(A, Cmp::GT, 0)}, Variant::I2(0), {}, kFalse},
      {"empty = 0", {Is(A, Cmp::EQ, 0)}, Variant(), {}, kTrue},
      {"null = 0 is Null", {Is(A, Cmp::EQ, 0)}, Variant::Null(), {}, Variant::Null()},
      {"text \"5\" = 5: a number is less than text", {Is(A, Cmp::EQ, 5)}, Variant::Str("5"), {}, kFalse},
      {"text > any number", {Is(A, Cmp::GT, 32767)}, Variant::Str("1"), {}, kTrue},
      {"a And 16 gives the masked value", {BitTest(A, 16)}, Variant::I2(48), {}, Variant::I2(16)},
      {"a And 16 over a 32-bit value", {BitTest(A, 16)}, Variant::I4(48), {}, Variant::I4(16)},
      {"a And 16 clear", {BitTest(A, 16)}, Variant::I2(32), {}, Variant::I2(0)},
      {"a = 1 And b = 2", {Is(A, Cmp::EQ, 1), Is(B, Cmp::EQ, 2), AND}, Variant::I2(1), Variant::I2(2), kTrue},
      {"a = 1 And b = 2, b wrong", {Is(A, Cmp::EQ, 1), Is(B, Cmp::EQ, 2), AND}, Variant::I2(1), Variant::I2(3), kFalse},
      {"a = 1 Or b = 2", {Is(A, Cmp::EQ, 1), Is(B, Cmp::EQ, 2), OR}, Variant::I2(0), Variant::I2(2), kTrue},
      {"Not a = 1", {Is(A, Cmp::EQ, 1), NOT}, Variant::I2(0), {}, kTrue},
      {"(a And 16) And b = 1 stays bitwise", {BitTest(A, 16), Is(B, Cmp::EQ, 1), AND}, Variant::I2(48),
       Variant::I2(1), Variant::I2(16)},
      {"(a And 16) Or (b And 1) stays bitwise", {BitTest(A, 16), BitTest(B, 1), OR}, Variant::I2(16),
       Variant::I2(1), Variant::I2(17)},
      // Two different bits both set: their bitwise And would be 0; taken as both set.
      {"(a And 16) And (a And 32), both set", {BitTest(A, 16), BitTest(A, 32), AND}, Variant::I2(48), {}, kTrue},
      {"(a And 16) And (a And 32), one set", {BitTest(A, 16), BitTest(A, 32), AND}, Variant::I2(16), {}, kFalse},
      {"Null Or a = 1", {Is(A, Cmp::EQ, 1), Is(B, Cmp::EQ, 1), OR}, Variant::I2(1), Variant::Null(), kTrue},
      {"a = 1 And Null is Null", {Is(A, Cmp::EQ, 1), Is(B, Cmp::EQ, 1), AND}, Variant::I2(1), Variant::Null(),
       Variant::Null()},
      {"a And 16 over a byte value is 16-bit", {BitTest(A, 16)}, Variant::UI1(48), {}, Variant::I2(16)},
      {"Not (a And 16) keeps the width", {BitTest(A, 16), NOT}, Variant::I2(48), {}, Variant::I2(-17)},
      {"Not (a And 1) over a 32-bit value", {BitTest(A, 1), NOT}, Variant::I4(1), {}, Variant::I4(-2)},
  };
  for (const auto& c : cases) {
    Variant out;
    ASSERT_EQ(Eval(c.cond, c.a, c.b, out), platform::S_OK) << c.text;
    EXPECT_EQ(out, c.expected) << c.text << ": got " << out.Describe();
  }
}

TEST_F(Conditions, NullAndZeroDoNotHold) {
  for (const Variant& v : {Variant::Null(), Variant::I2(0), Variant()}) {
    host->SetValue("sensor_1_type", v);
    // Starts as true, so the check below passes only if Holds really answered false.
    bool holds = true;
    ASSERT_EQ(engines::Boundary([&] {
                // Null And 1 is Null, 0 And 1 is 0, and an empty value counts as 0, so none of the
                // three gives a nonzero number.
                const CondNode cond[] = {BitTest(A, 1)};
                holds = engines::Holds(cond, host->KernelObject());
              }),
              platform::S_OK);
    EXPECT_FALSE(holds) << v.Describe();
  }
}

TEST_F(Conditions, EveryTermReadsItsVariableAnew) {
  host->SetValue("sensor_1_type", Variant::I2(1));
  host->Rec().ClearCalls();
  // Stands for (a = 1 Or a = 2) And b >= 0. With a at 1 the first term already settles the Or, yet
  // the second is still read: there is no short circuit and no reuse of the value just fetched.
  const CondNode cond[] = {Is(A, Cmp::EQ, 1), Is(A, Cmp::EQ, 2), OR, Is(B, Cmp::GE, 0), AND};
  ASSERT_EQ(engines::Boundary([&] { (void)engines::Evaluate(cond, host->KernelObject()); }), platform::S_OK);
  std::vector<std::string> kinds;
  for (const auto& call : host->Rec().Calls()) kinds.push_back(call.op == "new" ? "new" : call.op);
  // new reference, Init, ResolveVariable, GetValue for each of the three terms, left to right.
  const std::vector<std::string> term{"new", "Init", "ResolveVariable", "GetValue"};
  std::vector<std::string> expected;
  for (int i = 0; i < 3; ++i) expected.insert(expected.end(), term.begin(), term.end());
  EXPECT_EQ(kinds, expected);
  const auto& calls = host->Rec().Calls();
  // With four calls to a term, the Init calls sit at 1, 5 and 9. The list compared above holds
  // operation names only, so the variable each term asks for is checked here.
  EXPECT_EQ(calls[1].args[0], "\"sensor_1_type\"");
  EXPECT_EQ(calls[5].args[0], "\"sensor_1_type\"");
  EXPECT_EQ(calls[9].args[0], "\"sensor_2_type\"");
}

TEST_F(Conditions, AnUnknownVariableEndsTheRequestWithoutALogEntry) {
  const CondNode cond[] = {Is("no_such_variable", Cmp::EQ, 1)};
  // The result is discarded and the lambda returns nothing, so E_POINTER can only come from an
  // exception that Boundary turned into a status.
  EXPECT_EQ(engines::Boundary([&] { (void)engines::Evaluate(cond, host->KernelObject()); }), platform::E_POINTER);
  EXPECT_TRUE(host->Log().Messages().empty());
}

}  // namespace conditions_test
