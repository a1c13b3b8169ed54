// The Callendar-Van Dusen coefficient conversions, the coefficient entry and view methods of both
// sensor inputs, the factory calibration restore and the clean-up methods of an interrupted trim
// or calibration, run against a scripted user and device and judged by what the host saw.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <cstring>
#include <limits>
#include <string>
#include <vector>

#include "engines/runtime.h"
#include "items/methods/shared/cvd_coefficients.h"
#include "tests/support/method_lines.h"
#include "tests/support/scripted_runs.h"
#include "tests/support/sensor.h"

namespace sensor_calibration_support_test {

using namespace testing_support;

// Prints nine significant digits, enough to tell any two different singles apart, so comparing
// this text is as strict as comparing the values. The summaries of the methods use the same
// notation, which lets the expected strings be read against each other.
std::string Exp(float value) {
  char buf[64];
  std::snprintf(buf, sizeof buf, "%.8E", static_cast<double>(value));
  return buf;
}

// Compares by representation instead of by ==, because 0.0F == -0.0F holds while the two differ in
// the sign bit. The conversions do produce negative zeros, and a row expecting -0.0F must fail
// when it gets 0.0F. The copy through memcpy is the well-defined way to read the bits of a float.
std::uint32_t Bits(float value) {
  std::uint32_t bits = 0;
  std::memcpy(&bits, &value, sizeof bits);
  return bits;
}

constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();

// ---- The conversions ---------------------------------------------------------------------------

class CvdConversion : public MethodTest {};

// One conversion from A, B and C. The three expected results count only when status is S_OK; in a
// row that expects a failure they are placeholders and are not compared.
struct Forward {
  const char* name;
  float A, B, C;
  float alpha, beta, delta;  // compared bit for bit; a NaN alpha as NaN
  platform::HRESULT status;
};

// The worked example and the zero branch, signs of zero included; a beta beyond single range.
TEST_F(CvdConversion, ToAlphaBetaDelta) {
  // The expected values follow alpha = A + 100*B, beta = -1E8*C/alpha and delta = -1E4*B/alpha. In
  // the first row 50 + 100*(-0.5) is 0, so a division by alpha must not happen and beta and delta
  // are plain zeros although C is 7. With B and C at 0 and alpha 0.00385 the division does run,
  // and the minus sign gives -0. In the last row beta would be 3E46/1E-30 = 3E76, far above the
  // largest single of about 3.4E38.
  const Forward rows[] = {
      {"AlphaZeroDividesNothing", 50.0F, -0.5F, 7.0F, 0.0F, 0.0F, 0.0F, platform::S_OK},
      {"NoBOrCGivesNegativeZeros", 0.00385F, 0.0F, 0.0F, 0.00385F, -0.0F, -0.0F, platform::S_OK},
      {"AllZero", 0.0F, 0.0F, 0.0F, 0.0F, 0.0F, 0.0F, platform::S_OK},
      {"NaNInATakesTheZeroBranch", kNaN, -5.775E-07F, -4.183E-12F, kNaN, 0.0F, 0.0F, platform::S_OK},
      {"NaNInBTakesTheZeroBranch", 3.9083E-03F, kNaN, -4.183E-12F, kNaN, 0.0F, 0.0F, platform::S_OK},
      {"BetaBeyondSingleRange", 1.0E-30F, 0.0F, -3.0E+38F, 0, 0, 0, platform::DISP_E_OVERFLOW},
  };
  for (const auto& row : rows) {
    // The outputs start at 1, a value no successful row expects, so a conversion that left one of
    // them untouched would not pass for one that wrote a zero.
    float alpha = 1, beta = 1, delta = 1;
    platform::HRESULT status = platform::S_OK;
    try {
      // A failure arrives as a thrown HostFailure, not as a return value. The status stays S_OK
      // when nothing is thrown, so one comparison covers both a missing failure and an unexpected
      // one.
      items::methods::CvdAbcToAlphaBetaDelta(row.A, row.B, row.C, alpha, beta, delta);
    } catch (const engines::HostFailure& failure) {
      status = failure.status;
    }
    EXPECT_EQ(status, row.status) << row.name;
    if (row.status != platform::S_OK) continue;
    // A NaN has many bit patterns and the one that comes out depends on the arithmetic, so only
    // its being a NaN is checked. Beta and delta are still compared by bits in these rows, where
    // positive zeros are expected.
    if (std::isnan(row.alpha)) {
      EXPECT_TRUE(std::isnan(alpha)) << row.name;
    } else {
      EXPECT_EQ(Bits(alpha), Bits(row.alpha)) << row.name;
    }
    EXPECT_EQ(Bits(beta), Bits(row.beta)) << row.name;
    EXPECT_EQ(Bits(delta), Bits(row.delta)) << row.name;
  }
}

// Traced by hand: alpha = 3.9083E-03 - 5.775E-05 = 3.85055E-03, beta = 4.183E-04/3.85055E-03 =
// 0.108634 and delta = 5.775E-03/3.85055E-03 = 1.49979. The strings show more digits because they
// print the nearest singles.
TEST_F(CvdConversion, WorkedExampleAndItsExactRoundTrip) {
  const float A = 3.9083E-03F, B = -5.775E-07F, C = -4.183E-12F;
  float alpha = 0, beta = 0, delta = 0;
  items::methods::CvdAbcToAlphaBetaDelta(A, B, C, alpha, beta, delta);
  EXPECT_EQ(Exp(alpha), "3.85054993E-03");
  EXPECT_EQ(Exp(beta), "1.08633831E-01");
  EXPECT_EQ(Exp(delta), "1.49978566E+00");
  float a = 0, b = 0, c = 0;
  // The way back uses A = alpha*(1 + delta/100), B = -alpha*delta/1E4 and C = -alpha*beta/1E8.
  // That the rounded singles lead back to the very same bits is what lets the alpha form cases
  // further down expect an unchanged write after keeping the offered values.
  items::methods::CvdAlphaBetaDeltaToAbc(alpha, beta, delta, a, b, c);
  EXPECT_EQ(Bits(a), Bits(A));
  EXPECT_EQ(Bits(b), Bits(B));
  EXPECT_EQ(Bits(c), Bits(C));
}

// An alpha of 0 or not a number is no coefficient set: it is refused, not turned into zeros; a
// result beyond single range ends the run as an overflow.
TEST_F(CvdConversion, ToAbcRefusals) {
  struct Row {
    const char* name;
    float alpha, beta, delta;
    platform::HRESULT status;
  };
  // Negative zero compares equal to zero and is refused like it, whatever beta and delta hold. In
  // the overflow row alpha itself is an ordinary single, but A = 1E30*(1 + 1E30/100) is about
  // 1E58, so the failure comes from the result and carries a different status than a refusal.
  const Row rows[] = {
      {"AlphaZero", 0.0F, 0.0F, 0.0F, items::methods::kInvalidCoefficients},
      {"AlphaNegativeZero", -0.0F, 0.1F, 1.5F, items::methods::kInvalidCoefficients},
      {"AlphaNaN", kNaN, 0.1F, 1.5F, items::methods::kInvalidCoefficients},
      {"AOverflows", 1.0E+30F, 0.0F, 1.0E+30F, platform::DISP_E_OVERFLOW},
  };
  for (const auto& row : rows) {
    float A = 7, B = 7, C = 7;
    platform::HRESULT status = platform::S_OK;
    try {
      items::methods::CvdAlphaBetaDeltaToAbc(row.alpha, row.beta, row.delta, A, B, C);
    } catch (const engines::HostFailure& failure) {
      status = failure.status;
    }
    EXPECT_EQ(status, row.status) << row.name;
  }
}

// ---- Shared transcript pieces ------------------------------------------------------------------

// The worked example as the host holds it, with R0 100 and the sensor's type and connection.
Values Coefficients(int sensor) {
  const std::string p = "sensor_" + std::to_string(sensor) + "_";
  // The order of the entries is relied upon: the cases with an alpha of 0 replace elements 1 and 2
  // by index to change A and B. An entry inserted before them would make those cases alter the
  // wrong coefficient. Type 8 and connection 4 come back in the expected command 141.
  return {{p + "special_snsr_coeff_r0", Single(100.0F)},
          {p + "special_snsr_coeff_a", Single(3.9083E-03F)},
          {p + "special_snsr_coeff_b", Single(-5.775E-07F)},
          {p + "special_snsr_coeff_c", Single(-4.183E-12F)},
          {p + "type", Byte(8)},
          {p + "connection", Byte(4)}};
}

// Builds the full value name from its ending: r0, a, b and c for what is written to the device,
// alpha, beta and delta for the converted form. Coefficient(2, "a") gives
// sensor_2_special_snsr_coeff_a.
std::string Coefficient(int sensor, const std::string& ending) {
  return "sensor_" + std::to_string(sensor) + "_special_snsr_coeff_" + ending;
}

// ---- Coefficient entry ---------------------------------------------------------------------------

const std::string kOpening = Shown(
    "Note - This method will change device output and sensor calibration.\\r\\n\\r\\nWarning - Remove loop from "
    "automatic control.");

// The result is the index of the chosen entry as text, 0 for the A form, 1 for the alpha form and
// 2 for Exit, or "abort" when the user cancels at the list.
std::string FormChoice(int sensor, const std::string& result) {
  return "SELECT_FROM_LIST \"Please select which set of coefficients you would like to enter for Sensor " +
         std::to_string(sensor) + ":\" [R0, A, B, C|R0, Alpha, Beta, Delta ( R0, a, ß, d)| Exit] -> " + result;
}
// The transaction number picks the sensor, 0 for sensor 1 and 1 for sensor 2, and is also sent as
// the request's data. The code is the device's reply, with 0 as a plain acceptance.
std::string Read(int sensor, int code = 0) {
  return "send_trans 174." + TransactionOf(sensor) + " [" + TransactionOf(sensor) + "] -> " + std::to_string(code);
}
// Command 175 with R0, A, B and C as given.
std::string Write(int sensor, const std::string& r0, const std::string& a, const std::string& b, const std::string& c,
                  int code = 0) {
  // The values appear in the transcript's short number form, not in the nine digits of the
  // summaries: A is 0.0039083 here and 3.90829984E-03 there, and both stand for the same single.
  return "send_trans 175." + TransactionOf(sensor) + " [" + TransactionOf(sensor) + ", " + Coefficient(sensor, "r0") + "=" + r0 + ", " +
         Coefficient(sensor, "a") + "=" + a + ", " + Coefficient(sensor, "b") + "=" + b + ", " +
         Coefficient(sensor, "c") + "=" + c + "] -> " + std::to_string(code);
}
// These are the coefficients the host held from the start, so after a pass in which the values
// were kept this line shows that neither the entry nor a conversion there and back has altered
// one.
std::string WriteExample(int sensor, int code = 0) { return Write(sensor, "100", "0.0039083", "-5.775e-07", "-4.183e-12", code); }
std::string Completion(int sensor) {
  return "DELAY 2 \"The method for setting CVD Coefficients for Sensor " + std::to_string(sensor) +
         " is complete.\\r\\n\\r\\nWarning - Loop may be returned to automatic control.\"";
}
// The type and connection are those from the host's values, sent back unchanged. The command
// follows the completion notice, so a case that stops at the refused write contains neither.
std::string Configuration(int sensor, int code = 0) {
  const std::string s = std::to_string(sensor);
  return "send_trans 141." + TransactionOf(sensor) + " [" + TransactionOf(sensor) + ", sensor_" + s + "_type=8, sensor_" + s +
         "_connection=4] -> " + std::to_string(code);
}
// The order alpha, beta, delta is part of the expectation, as transcripts are compared line by
// line. It differs from the order of the methods' locals, where delta stands before beta.
Lines AssignAlphaBetaDelta(int sensor, const std::string& alpha, const std::string& beta, const std::string& delta) {
  return {"fassign " + Coefficient(sensor, "alpha") + " = " + alpha,
          "fassign " + Coefficient(sensor, "beta") + " = " + beta,
          "fassign " + Coefficient(sensor, "delta") + " = " + delta};
}
// Only the alpha form assigns these three: there the user entered alpha, beta and delta, and A, B
// and C must be computed before command 175 can send them. In the A form they are already what the
// user entered.
Lines AssignAbc(int sensor, const std::string& a, const std::string& b, const std::string& c) {
  return {"fassign " + Coefficient(sensor, "a") + " = " + a, "fassign " + Coefficient(sensor, "b") + " = " + b,
          "fassign " + Coefficient(sensor, "c") + " = " + c};
}
// The example's alpha, beta and delta, as assigned.
Lines AssignExample(int sensor) { return AssignAlphaBetaDelta(sensor, "0.00385055", "0.10863383", "1.4997857"); }

// The four A-form entries, each kept as the host holds it.
Lines KeptAbc(int sensor) {
  // The word "kept" marks an entry the user acknowledged without typing; a typed value appears
  // alone. Typing 100 over a held 100 thus gives "100", not "100 kept", and the two kinds of
  // answer stay distinguishable in the transcript.
  return {Entry("Enter 'R0' value:", Coefficient(sensor, "r0"), "100 kept"),
          Entry("Enter 'A' value:", Coefficient(sensor, "a"), "0.0039083 kept"),
          Entry("Enter 'B' value:", Coefficient(sensor, "b"), "-5.775e-07 kept"),
          Entry("Enter 'C' value:", Coefficient(sensor, "c"), "-4.183e-12 kept")};
}
// R0 is shown with three decimals, the others with nine significant digits. 3.90829984E-03 is the
// single nearest to 3.9083E-03, so the odd last digits are rounding and not an error in the
// conversion.
const std::string kAbcSummary = Shown(
    "R0=100.000\\r\\nA=3.90829984E-03\\r\\nB=-5.77499975E-07\\r\\nC=-4.18299987E-12\\r\\n\\r\\nComputed values "
    "are:\\r\\n\\r\\nAlpha=3.85054993E-03\\r\\nBeta=1.08633831E-01\\r\\nDelta=1.49978566E+00");
const std::string kAlphaSummary = Shown(
    "R0=100.000\\r\\nAlpha=3.85054993E-03\\r\\nBeta=1.08633831E-01\\r\\nDelta=1.49978566E+00\\r\\n\\r\\nComputed "
    "values are:\\r\\n\\r\\nA=3.90829984E-03\\r\\nB=-5.77499975E-07\\r\\nC=-4.18299987E-12");

// One pass in the A form with every value kept.
Lines AbcPass(int sensor) {
  // Covers the pass up to the summary and leaves the write out, so a case can append an accepted
  // or a refused write itself. The assignments come after the entries here; in the alpha form the
  // same three lines come before them.
  return Join({{FormChoice(sensor, "0"), Read(sensor)}, KeptAbc(sensor), AssignExample(sensor), {kAbcSummary}});
}
// Four answers go to the entries and the fifth to the summary. The count suits either form, since
// each asks for R0 and three coefficients.
std::vector<Answer> KeepAll() { return {Ack(), Ack(), Ack(), Ack(), Ack()}; }

// Pairs a run with the method it is for, because one table holds cases for the methods of both
// sensors.
struct NamedRun {
  std::string method;
  ScriptedCase run;
};
// GoogleTest requires these names to be unique within the suite and made of letters, digits and
// underscores. The tables therefore put the sensor in front of names that are added once for each
// sensor.
std::string NamedRunName(const testing::TestParamInfo<NamedRun>& info) { return info.param.run.name; }
// GoogleTest finds this overload by argument lookup and prints the case name in its messages
// instead of a dump of the object's bytes.
void PrintTo(const NamedRun& c, std::ostream* os) { *os << c.run.name; }

// The row's transcript follows the line that names the method run.
ScriptedCase Headed(const std::string& method, ScriptedCase c) {
  // Works on its own copy of the case, since the test parameter is const, and lets the tables
  // leave out a first line that follows from the method's name.
  c.transcript.insert(c.transcript.begin(), "method " + method);
  return c;
}

class EnterCoefficients : public ScriptedMethodTest, public testing::WithParamInterface<NamedRun> {};
TEST_P(EnterCoefficients, Run) { RunAndCompare(GetParam().method, Headed(GetParam().method, GetParam().run)); }

std::vector<NamedRun> EnterCoefficientsCases() {
  std::vector<NamedRun> cases;
  // The same cases run for both sensors; only the method name, the transaction and the value names
  // differ. A change made to one of the two methods alone shows up as one sensor's cases failing.
  for (int s : {1, 2}) {
    const std::string method = "set_cvd_s" + std::to_string(s);
    const std::string n = "Sensor" + std::to_string(s);
    const std::string t = TransactionOf(s);
    auto add = [&](ScriptedCase c) { cases.push_back({method, std::move(c)}); };
    // The A form as entered, a warning from command 141 shown, then Exit, which still reads.
    add({n + "AFormEntered", Coefficients(s), {{"141." + t, {Code(8)}}},
         {Ack(), Choose(0), Enter("100"), Enter("3.9083E-03"), Enter("-5.775E-07"), Enter("-4.183E-12"), Ack(),
          Choose(2)},
         Join({{kOpening, FormChoice(s, "0"), Read(s)},
               {Entry("Enter 'R0' value:", Coefficient(s, "r0"), "100"),
                Entry("Enter 'A' value:", Coefficient(s, "a"), "0.0039083"),
                Entry("Enter 'B' value:", Coefficient(s, "b"), "-5.775e-07"),
                Entry("Enter 'C' value:", Coefficient(s, "c"), "-4.183e-12")},
               AssignExample(s),
               {kAbcSummary, WriteExample(s), Completion(s), Configuration(s, 8),
                "display_response_status 141 8 \"Unit, 4 & 20 mA set to new sensor limits\"", FormChoice(s, "2"),
                Read(s), "process_abort"}})});
    // The alpha form starts from the device's coefficients; the A, B and C written are those
    // converted back, here the same singles.
    add({n + "AlphaFormKeptWritesTheSameCoefficients", Coefficients(s), {},
         Concat<Answer>({{Ack(), Choose(1)}, KeepAll(), {Choose(2)}}),
         Join({{kOpening, FormChoice(s, "1"), Read(s)}, AssignExample(s),
               {Entry("Enter 'R0' value:", Coefficient(s, "r0"), "100 kept"),
                Entry("Enter Alpha 'a' value:", Coefficient(s, "alpha"), "0.00385055 kept"),
                Entry("Enter Beta 'ß' value:", Coefficient(s, "beta"), "0.10863383 kept"),
                Entry("Enter Delta 'd' value:", Coefficient(s, "delta"), "1.4997857 kept")},
               AssignAbc(s, "0.0039083", "-5.775e-07", "-4.183e-12"),
               {kAlphaSummary, WriteExample(s), Completion(s), Configuration(s), FormChoice(s, "2"), Read(s),
                "process_abort"}})});
    // Exit is acted on only after command 174 has been sent. The closing process_abort is how the
    // method normally ends, so it does not mean that anything went wrong.
    add({n + "ExitFirstStillReads", Coefficients(s), {}, {Ack(), Choose(2)},
         {kOpening, FormChoice(s, "2"), Read(s), "process_abort"}});
    // Its checks never end the body: Exit goes on through the write, the notice and command 141.
    add({n + "InAbortExitGoesOnThroughTheWrite", Coefficients(s), {}, {Ack(), Choose(2)},
         {kOpening, FormChoice(s, "2"), Read(s), "process_abort", WriteExample(s), Completion(s), Configuration(s),
          "process_abort"},
         {}, true});
    // Code 16 stops the run before the first entry, as its text is shown and process_abort
    // follows. That is why the script holds no answers beyond the opening warning and the choice.
    add({n + "ReadRefused", Coefficients(s), {{"174." + t, {Code(16)}}}, {Ack(), Choose(0)},
         {kOpening, FormChoice(s, "0"), Read(s, 16), "display_response_status 174 16 \"Access restricted\"",
          "process_abort"}});
    // Both sensors stop on a refused write: the coefficients are not reported as set.
    add({n + "WriteRefusedStopsBeforeTheNotice", Coefficients(s), {{"175." + t, {Code(7)}}},
         Concat<Answer>({{Ack(), Choose(0)}, KeepAll()}),
         Join({{kOpening}, AbcPass(s),
               {WriteExample(s, 7), "display_response_status 175 7 \"In write protect mode\"", "process_abort"}})});
    // A cancel by the user ends the run with "user aborted" and without process_abort. No read is
    // expected, in contrast to the Exit entry of the same list.
    add({n + "AbortAtTheFormChoice", Coefficients(s), {}, {Ack(), AbortHere()},
         {kOpening, FormChoice(s, "abort"), "user aborted"}});
  }
  // A device whose A and B give alpha 0 offers zeros; an alpha entered then is converted and written.
  Values zeroAlpha = Coefficients(1);
  // Elements 1 and 2 are A and B. With 50 and -0.5, alpha is 50 + 100*(-0.5) = 0, exactly and
  // without rounding, so the zero branch is certain to be taken.
  zeroAlpha[1].second = Single(50.0F);
  zeroAlpha[2].second = Single(-0.5F);
  // The user replaces only alpha and keeps the zeros for beta and delta. With 0.004 the conversion
  // gives A = 0.004*(1 + 0/100) = 0.004, while B and C are a negated product with zero and so come
  // out as -0, in the assignment, the summary and the write alike. The summary prints
  // 4.00000019E-03, the single nearest to 0.004.
  cases.push_back({"set_cvd_s1",
                   {"DeviceAlphaZeroOffersZeros", zeroAlpha, {},
                    {Ack(), Choose(1), Ack(), Enter("0.004"), Ack(), Ack(), Ack(), Choose(2)},
                    Join({{kOpening, FormChoice(1, "1"), Read(1)}, AssignAlphaBetaDelta(1, "0", "0", "0"),
                          {Entry("Enter 'R0' value:", Coefficient(1, "r0"), "100 kept"),
                           Entry("Enter Alpha 'a' value:", Coefficient(1, "alpha"), "0.004"),
                           Entry("Enter Beta 'ß' value:", Coefficient(1, "beta"), "0 kept"),
                           Entry("Enter Delta 'd' value:", Coefficient(1, "delta"), "0 kept")},
                          AssignAbc(1, "0.004", "-0", "-0"),
                          {Shown("R0=100.000\\r\\nAlpha=4.00000019E-03\\r\\nBeta=0.00000000E+00\\r\\nDelta=0.00000000E+"
                                 "00\\r\\n\\r\\nComputed values are:\\r\\n\\r\\nA=4.00000019E-03\\r\\nB=-0.00000000E+"
                                 "00\\r\\nC=-0.00000000E+00"),
                           Write(1, "100", "0.004", "-0", "-0"), Completion(1), Configuration(1), FormChoice(1, "2"),
                           Read(1), "process_abort"}})}});
  // The user's coefficients with an alpha of 0 are refused before anything is assigned or written.
  cases.push_back({"set_cvd_s1",
                   {"EnteredAlphaZeroIsRefused", Coefficients(1), {}, {Ack(), Choose(1), Ack(), Enter("0"), Ack(), Ack()},
                    Join({{kOpening, FormChoice(1, "1"), Read(1)}, AssignExample(1),
                          {Entry("Enter 'R0' value:", Coefficient(1, "r0"), "100 kept"),
                           Entry("Enter Alpha 'a' value:", Coefficient(1, "alpha"), "0"),
                           Entry("Enter Beta 'ß' value:", Coefficient(1, "beta"), "0.10863383 kept"),
                           Entry("Enter Delta 'd' value:", Coefficient(1, "delta"), "1.4997857 kept")}}),
                    {}, false, items::methods::kInvalidCoefficients}});
  // The same A and B as in the case of the device with alpha 0, but here the user typed them.
  // Coefficients held by the device are shown as zeros so that they can be replaced, while entered
  // ones end the run with kInvalidCoefficients. The transcript stops after the fourth entry, so
  // neither an assignment nor a write took place.
  cases.push_back({"set_cvd_s2",
                   {"EnteredAbcWithAlphaZeroIsRefused", Coefficients(2), {},
                    {Ack(), Choose(0), Ack(), Enter("50"), Enter("-0.5"), Ack()},
                    {kOpening, FormChoice(2, "0"), Read(2),
                     Entry("Enter 'R0' value:", Coefficient(2, "r0"), "100 kept"),
                     Entry("Enter 'A' value:", Coefficient(2, "a"), "50"),
                     Entry("Enter 'B' value:", Coefficient(2, "b"), "-0.5"),
                     Entry("Enter 'C' value:", Coefficient(2, "c"), "-4.183e-12 kept")},
                    {}, false, items::methods::kInvalidCoefficients}});
  // A beyond single range: the run fails at once, nothing of the conversion is assigned.
  cases.push_back({"set_cvd_s2",
                   {"ConversionOverflowEndsTheRun", Coefficients(2), {},
                    {Ack(), Choose(1), Ack(), Enter("1e30"), Ack(), Enter("1e30")},
                    Join({{kOpening, FormChoice(2, "1"), Read(2)}, AssignExample(2),
                          {Entry("Enter 'R0' value:", Coefficient(2, "r0"), "100 kept"),
                           Entry("Enter Alpha 'a' value:", Coefficient(2, "alpha"), "1e+30"),
                           Entry("Enter Beta 'ß' value:", Coefficient(2, "beta"), "0.10863383 kept"),
                           Entry("Enter Delta 'd' value:", Coefficient(2, "delta"), "1e+30")}}),
                    {}, false, platform::DISP_E_OVERFLOW}});
  // A value that is not a finite number, in either form, kept as the host holds it (a person
  // enters only finite numbers): the run ends at the conversion's door, before anything is
  // assigned or written.
  constexpr float inf = std::numeric_limits<float>::infinity();
  // The shown list must hold exactly four texts in the order of the form's prompts, R0 first,
  // because the loop below reads it by index.
  struct NonFinite {
    const char* name;
    int sensor, form;
    std::string coefficient;  // the one the host holds as not finite
    float held;
    Lines shown;  // the four entries as the host took them
  };
  // Both alpha form rows put the bad value into R0. R0 takes no part in converting A, B and C, so
  // the numbers offered for alpha, beta and delta remain those of the worked example. A bad A, B
  // or C would already change the assignments that come before the entries.
  const NonFinite nonFinite[] = {
      {"AFormInfiniteC", 1, 0, "c", inf, {"100 kept", "0.0039083 kept", "-5.775e-07 kept", "inf kept"}},
      {"AlphaFormR0NotANumber", 1, 1, "r0", kNaN,
       {"nan kept", "0.00385055 kept", "0.10863383 kept", "1.4997857 kept"}},
      {"AFormR0NegativeInfinity", 2, 0, "r0", -inf,
       {"-inf kept", "0.0039083 kept", "-5.775e-07 kept", "-4.183e-12 kept"}},
      {"AlphaFormInfiniteR0", 2, 1, "r0", inf, {"inf kept", "0.00385055 kept", "0.10863383 kept", "1.4997857 kept"}},
  };
  for (const auto& row : nonFinite) {
    const int s = row.sensor;
    const bool alphaForm = row.form == 1;
    const std::vector<std::string> prompts =
        alphaForm ? std::vector<std::string>{"Enter 'R0' value:", "Enter Alpha 'a' value:", "Enter Beta 'ß' value:",
                                             "Enter Delta 'd' value:"}
                  : std::vector<std::string>{"Enter 'R0' value:", "Enter 'A' value:", "Enter 'B' value:",
                                             "Enter 'C' value:"};
    // Runs parallel to the prompts above and to the row's shown texts: element i of each describes
    // the same entry. A reordering in one of them has to be made in the others too.
    const std::vector<std::string> endings =
        alphaForm ? std::vector<std::string>{"r0", "alpha", "beta", "delta"} : std::vector<std::string>{"r0", "a", "b", "c"};
    Lines entries;
    for (std::size_t i = 0; i < 4; ++i) entries.push_back(Entry(prompts[i], Coefficient(s, endings[i]), row.shown[i]));
    // The held value replaces one coefficient of the worked example, and the four entries are only
    // acknowledged, which is how a non-finite value gets past them. The alpha form has its
    // assignments before the entries, the A form has none at all, since its conversion would run
    // afterwards and is refused.
    cases.push_back({"set_cvd_s" + std::to_string(s),
                     {std::string("Sensor") + std::to_string(s) + row.name,
                      With(Coefficients(s), {{Coefficient(s, row.coefficient), Single(row.held)}}), {},
                      Concat<Answer>({{Ack(), Choose(row.form)}, {Ack(), Ack(), Ack(), Ack()}}),
                      Join({{kOpening, FormChoice(s, std::to_string(row.form)), Read(s)},
                            alphaForm ? AssignExample(s) : Lines{}, entries}),
                      {}, false, items::methods::kInvalidCoefficients}});
  }
  return cases;
}

// A full test name reads Coefficients/EnterCoefficients.Run/Sensor1AFormEntered. The view cases
// use the same prefix, which does not clash because their suite has another name.
INSTANTIATE_TEST_SUITE_P(Coefficients, EnterCoefficients, testing::ValuesIn(EnterCoefficientsCases()), NamedRunName);

// ---- Coefficient view --------------------------------------------------------------------------

std::string Notice(int sensor, const std::string& form, const std::string& lines) {
  // R0=100.000 is fixed in the text, so this helper fits only cases in which the host holds R0 as
  // 100. The cases of this suite do, including the one with an alpha of 0.
  return Shown("The Callendar-Van Dusen coefficients for Sensor " + std::to_string(sensor) + " are:\\r\\n\\r\\n" +
               form + "\\r\\nR0=100.000\\r\\n" + lines);
}
std::string AlphaNotice(int sensor) {
  return Notice(sensor, "a, ß, d values:", "Alpha=3.85054993E-03\\r\\nBeta=1.08633831E-01\\r\\nDelta=1.49978566E+00");
}
std::string AbcNotice(int sensor) {
  return Notice(sensor, "A,B,C values:", "A=3.90829984E-03\\r\\nB=-5.77499975E-07\\r\\nC=-4.18299987E-12");
}

class ViewCoefficients : public ScriptedMethodTest, public testing::WithParamInterface<NamedRun> {};
TEST_P(ViewCoefficients, Run) { RunAndCompare(GetParam().method, Headed(GetParam().method, GetParam().run)); }

std::vector<NamedRun> ViewCoefficientsCases() {
  std::vector<NamedRun> cases;
  for (int s : {1, 2}) {
    const std::string method = "method_view_cvd_s" + std::to_string(s);
    const std::string n = "Sensor" + std::to_string(s);
    const std::string t = TransactionOf(s);
    auto add = [&](ScriptedCase c) { cases.push_back({method, std::move(c)}); };
    // The method reads, converts, assigns the three results and then shows two notices, the alpha
    // form first. It ends in process_abort even when nothing was refused.
    add({n + "ShowsBothForms", Coefficients(s), {}, {Ack(), Ack()},
         Join({{Read(s)}, AssignExample(s), {AlphaNotice(s), AbcNotice(s), "process_abort"}})});
    // The refusal ends the run before a notice appears, so the list of answers is empty.
    add({n + "ReadRefusedShowsNothing", Coefficients(s), {{"174." + t, {Code(5)}}}, {},
         {Read(s, 5), "display_response_status 174 5 \"Too few data bytes received\"", "process_abort"}});
    // Run as an abort method, process_abort is recorded but does not end the body. The method goes
    // on with the coefficients the host already holds, so both notices appear after a failed read,
    // and process_abort is recorded a second time at the end.
    add({n + "InAbortReadRefusedGoesOn", Coefficients(s), {{"174." + t, {Code(32)}}}, {Ack(), Ack()},
         Join({{Read(s, 32), "display_response_status 174 32 \"Busy\"", "process_abort"}, AssignExample(s),
               {AlphaNotice(s), AbcNotice(s), "process_abort"}}),
         {}, true});
    // The conversion's results were assigned before the first notice, so a cancel there leaves
    // them in place. The second notice and the closing process_abort are missing.
    add({n + "AbortAtTheAlphaNoticeSkipsTheRest", Coefficients(s), {}, {AbortHere()},
         Join({{Read(s)}, AssignExample(s), {AbortedAt(AlphaNotice(s)), "user aborted"}})});
  }
  // Alpha 0 from the device: beta and delta are 0, shown and assigned, and nothing fails.
  Values zeroAlpha = Coefficients(2);
  // Sets A to 50 and B to -0.5, as in the entry cases, for an alpha of exactly 0. C keeps its
  // value, so it is the one coefficient here whose beta would be a division by zero of something
  // other than zero's neighbour B.
  zeroAlpha[1].second = Single(50.0F);
  zeroAlpha[2].second = Single(-0.5F);
  // The second notice shows A, B and C as the device gave them, C still at -4.18299987E-12. Only
  // the derived values fall to 0, and they do so without the status that an entered set with the
  // same A and B ends with.
  cases.push_back({"method_view_cvd_s2",
                   {"DeviceAlphaZeroShowsZeros", zeroAlpha, {}, {Ack(), Ack()},
                    Join({{Read(2)}, AssignAlphaBetaDelta(2, "0", "0", "0"),
                          {Notice(2, "a, ß, d values:",
                                  "Alpha=0.00000000E+00\\r\\nBeta=0.00000000E+00\\r\\nDelta=0.00000000E+00"),
                           Notice(2, "A,B,C values:", "A=5.00000000E+01\\r\\nB=-5.00000000E-01\\r\\nC=-4.18299987E-12"),
                           "process_abort"}})}});
  return cases;
}

INSTANTIATE_TEST_SUITE_P(Coefficients, ViewCoefficients, testing::ValuesIn(ViewCoefficientsCases()), NamedRunName);

// Both inputs' trim units as command 146 read them last: the trim read-backs carry them.
class TrimUnitsHeld : public ScriptedMethodTest {
 protected:
  void SetUp() override {
    ScriptedMethodTest::SetUp();
    // The two units differ so that a read-back carrying the other sensor's unit shows in the
    // transcript. This 32 is a unit and has nothing to do with the Code(32) of the device scripts,
    // which is the Busy reply.
    SetValues({{"sensor_1_upper_lower_trim_units", Byte(32)}, {"sensor_2_upper_lower_trim_units", Byte(33)}});
  }
};

// Serves the tests that look at the locals or at a whole abort list, for which comparing one table
// row's transcript is not enough.
class CoefficientMethods : public TrimUnitsHeld {};

// R0 is shown through the ids, element 0 of var_id; the local R0 is never set.
TEST_F(CoefficientMethods, ViewShowsR0ThroughItsId) {
  const auto out = RunScripted("method_view_cvd_s2", {"", Coefficients(2), {}, {Ack(), Ack()}});
  ASSERT_EQ(out.status, platform::S_OK);
  // The locals are captured once for each notice the user sees, so the two sets belong to the
  // alpha notice and to the A, B, C notice.
  ASSERT_EQ(out.locals.size(), 2U);
  const auto id = host->VariableId(Coefficient(2, "r0"));
  // Has to be an ASSERT, because the id is dereferenced below and an empty optional must end the
  // test first.
  ASSERT_TRUE(id.has_value());
  std::vector<std::string> names;
  for (const auto& local : out.locals[0]) names.push_back(local.name + ":" + local.type);
  EXPECT_EQ(names, (std::vector<std::string>{"var_id:ARRAY I4", "status:DISPATCH", "A:R4", "B:R4", "C:R4", "R0:R4",
                                             "alpha:R4", "delta:R4", "beta:R4"}));
  for (const auto& locals : out.locals) {
    // Element 0 holds the id of sensor 2's R0 and the other six stay 0, at the first notice as
    // well as at the second.
    EXPECT_EQ(locals[0].value, std::to_string(*id) + ",0,0,0,0,0,0");
    // Index 5 counts in the order of the names checked above. The host holds 100 for R0, so a 0
    // here shows that the displayed value does not come from this local.
    EXPECT_EQ(locals[5].value, "0") << "the local R0";
  }
}

// The entry method hands over its fourteen locals in order, the unused ones included.
TEST_F(CoefficientMethods, EntryHandsOverItsLocalsInOrder) {
  const auto out = RunScripted("set_cvd_s1", {"", Coefficients(1), {}, {Ack(), Choose(2)}});
  ASSERT_EQ(out.status, platform::S_OK);
  ASSERT_EQ(out.locals.size(), 2U);
  std::vector<std::string> names;
  // Set 0 belongs to the opening warning and set 1 to the list of forms. The second is used, and
  // choosing Exit there keeps the run short.
  for (const auto& local : out.locals[1]) names.push_back(local.name + ":" + local.type);
  EXPECT_EQ(names, (std::vector<std::string>{"status:DISPATCH", "v_id:ARRAY I4", "which_sensor:I4",
                                             "which_dev_var:I4", "sensor_choice:I4", "orig_snsr:I4",
                                             "calvandu_type:I4", "A:R4", "B:R4", "C:R4", "R0:R4", "alpha:R4",
                                             "delta:R4", "beta:R4"}));
}

// ---- Factory calibration restore ---------------------------------------------------------------

std::string SensorChoice(const std::string& result) {
  // The result is a list index and not a sensor number: 0 is sensor 1, 1 is sensor 2 and 2 is
  // Exit.
  return "SELECT_FROM_LIST \"Select Sensor to Revert to Factory Trim:\" [Sensor 1|Sensor 2|Exit] -> " + result;
}
// The code has no default, unlike in the helpers for commands 174, 175 and 141, because repeated
// sends with different replies are the point of these cases.
std::string Mode(int sensor, int code) {
  return "send_trans 145." + TransactionOf(sensor) + " [" + TransactionOf(sensor) + ", sensor_" + std::to_string(sensor) +
         "_calibration_mode=0] -> " + std::to_string(code);
}
// Gives ten notices, from 10 to 100 percent, each with its own two second delay. The caller's text
// must end in the dots that directly precede the number.
Lines Progress(const std::string& text) {
  Lines out;
  for (int p = 10; p <= 100; p += 10) out.push_back("DELAY 2 \"" + text + std::to_string(p) + " percent complete.\"");
  return out;
}
const Lines kReverting = Progress("Reverting to factory calibration....");
// Command 142 goes out for both sensors before command 146 does. This differs from the abort
// methods, which read back a single sensor with 142 followed by 146.
const Lines kReadBackBoth = {"send_command_trans 142.0 [0, sensor_1_upper_lower_trim_units=32] -> 0",
                             "send_command_trans 142.1 [1, sensor_2_upper_lower_trim_units=33] -> 0",
                             "send_command_trans 146.0 [0] -> 0", "send_command_trans 146.1 [1] -> 0"};
// One pass through the list for one sensor whose mode is finally accepted. The mode is assigned
// once, before the first send, and the retries in the given sends do not repeat it. Both sensors
// are read back whichever of them was restored.
Lines Restore(int sensor, Lines sends) {
  return Join({{SensorChoice(std::to_string(sensor - 1)),
                "iassign sensor_" + std::to_string(sensor) + "_calibration_mode = 0"},
               sends, kReverting, kReadBackBoth});
}
// Each refused send is followed by its own response text before the next attempt. The restore
// method also sends again after code 12, whereas the abort methods repeat only on 32 and give up
// at once on code 7.
Lines Refused(int sensor, int code, const std::string& text, int times) {
  Lines out;
  for (int i = 0; i < times; ++i) {
    out.push_back(Mode(sensor, code));
    out.push_back("display_response_status 145 " + std::to_string(code) + " \"" + text + "\"");
  }
  return out;
}

class RestoreFactoryCalibration : public TrimUnitsHeld, public testing::WithParamInterface<ScriptedCase> {};
TEST_P(RestoreFactoryCalibration, Run) {
  RunAndCompare("METHOD_sensor_trim_factory", Headed("METHOD_sensor_trim_factory", GetParam()));
}

// The rows rely on how the scripted device answers: it takes the codes of a list in turn and
// repeats the last one, so a single Code(12) refuses as many sends as the retry bound allows. In
// the last row cancelAt picks the second DELAY, which is why two progress notices are recorded
// before the cancel and no read-back follows.
std::vector<ScriptedCase> RestoreCases() {
  return {
      {"WriteProtectedIsRefused", kWriteProtect, {}, {Ack()}, {kGuard, kWriteProtectedNotice, "process_abort"}},
      {"InAbortWriteProtectedGoesOn", kWriteProtect, {}, {Ack(), Ack(), Choose(2), Ack()},
       {kGuard, kWriteProtectedNotice, "process_abort", kManualNotice, SensorChoice("2"), kLoopNotice,
        "process_abort"}, {}, true},
      {"ExitFirstSendsNothingMore", {}, {}, {Ack(), Choose(2), Ack()},
       {kGuard, kManualNotice, SensorChoice("2"), kLoopNotice, "process_abort"}},
      {"Sensor2BusyOnce", {}, {{"145.1", {Code(32), Code(0)}}}, {Ack(), Choose(1), Choose(2), Ack()},
       Join({{kGuard, kManualNotice}, Restore(2, Join({Refused(2, 32, "Busy", 1), {Mode(2, 0)}})),
             {SensorChoice("2"), kLoopNotice, "process_abort"}})},
      {"BothSensorsInOneRun", {}, {}, {Ack(), Choose(0), Choose(1), Choose(2), Ack()},
       Join({{kGuard, kManualNotice}, Restore(1, {Mode(1, 0)}), Restore(2, {Mode(2, 0)}),
             {SensorChoice("2"), kLoopNotice, "process_abort"}})},
      // A device that never takes the mode: after the retry bound the run is aborted, and the
      // sensor is not reported as reverted.
      {"NeverAcceptedEndsAfterTheBound", {}, {{"145.0", {Code(12)}}}, {Ack(), Choose(0)},
       Join({{kGuard, kManualNotice, SensorChoice("0"), "iassign sensor_1_calibration_mode = 0"},
             Refused(1, 12, "Invalid Calibration Mode", engines::methods::kRetryBound), {"process_abort"}})},
      // As an abort method the run goes on after the bound: no progress, the read-back, the list again.
      {"InAbortNeverAcceptedGoesOnWithoutProgress", {}, {{"145.0", {Code(12)}}}, {Ack(), Choose(0), Choose(2), Ack()},
       Join({{kGuard, kManualNotice, SensorChoice("0"), "iassign sensor_1_calibration_mode = 0"},
             Refused(1, 12, "Invalid Calibration Mode", engines::methods::kRetryBound), {"process_abort"},
             kReadBackBoth, {SensorChoice("2"), kLoopNotice, "process_abort"}}),
       {}, true},
      {"AbortDuringTheProgressLeavesTheReadBackUnsent", {}, {}, {Ack(), Choose(0)},
       {kGuard, kManualNotice, SensorChoice("0"), "iassign sensor_1_calibration_mode = 0", Mode(1, 0), kReverting[0],
        kReverting[1], "user aborted at DELAY"},
       {}, false, platform::S_OK, {.cancelAt = {{"DELAY", {2}}}}},
  };
}

INSTANTIATE_TEST_SUITE_P(Factory, RestoreFactoryCalibration, testing::ValuesIn(RestoreCases()), CaseName);

// percent_counter and percentDone as the progress notices and the next list see them.
TEST_F(CoefficientMethods, RestoreProgressLocals) {
  const auto out = RunScripted("METHOD_sensor_trim_factory", {"", {}, {}, {Ack(), Choose(0), Choose(2), Ack()}});
  ASSERT_EQ(out.status, platform::S_OK);
  // Warning, list, ten notices, list, closing warning.
  ASSERT_EQ(out.locals.size(), 14U);
  // Indexes 3 and 4 are percent_counter and percentDone, as the two name checks below confirm. If
  // the method's locals were reordered, those checks would fail and explain the wrong numbers.
  auto counters = [&](std::size_t at) { return out.locals[at][3].value + "/" + out.locals[at][4].value; };
  EXPECT_EQ(out.locals[2][3].name, "percent_counter");
  EXPECT_EQ(out.locals[2][4].name, "percentDone");
  // At the first notice the counter is still 0 while the percentage is already 10, so the
  // percentage is raised before a notice and the counter after it. The tenth notice, at index 11,
  // accordingly has 9 and 100, and the list that follows the loop sees 10 and 100.
  EXPECT_EQ(counters(2), "0/10");
  EXPECT_EQ(counters(11), "9/100");
  EXPECT_EQ(counters(12), "10/100");
  EXPECT_EQ(out.locals[12][1].value, "0") << "which_sensor";
}

// ---- Factory trim abort methods ----------------------------------------------------------------

const std::string kNotDone = "DELAY 2 \"Trim was not done.\"";
const Lines kRevertingTrim = Progress("Sensor trim reverting to Factory Setting...");

// The units 32 and 33 are those the fixture holds for the two sensors, so the helper works only
// for tests built on it.
Lines ReadBack(int sensor) {
  const std::string t = TransactionOf(sensor);
  return {"send_command_trans 142." + t + " [" + t + ", sensor_" + std::to_string(sensor) +
              "_upper_lower_trim_units=" + (sensor == 1 ? "32" : "33") + "] -> 0",
          "send_command_trans 146." + t + " [" + t + "] -> 0"};
}
// "Trim was not done." follows each send, the accepted one with code 0 included. The line is
// therefore no sign of a refusal; what tells success apart is the progress that comes after it.
Lines Sends(int sensor, std::initializer_list<int> codes) {
  Lines out;
  for (int code : codes) {
    out.push_back(Mode(sensor, code));
    out.push_back(kNotDone);
  }
  return out;
}

class AbortTrimToFactory : public TrimUnitsHeld, public testing::WithParamInterface<NamedRun> {};
TEST_P(AbortTrimToFactory, Run) { RunAndCompare(GetParam().method, Headed(GetParam().method, GetParam().run)); }

// The cases with an abort flag follow one course: assign the mode, send until the reply is
// something other than busy or the bound is reached, show progress or the response text, read back
// this sensor and close with the loop notice. That notice takes the single Ack.
std::vector<NamedRun> AbortTrimCases() {
  std::vector<NamedRun> cases;
  for (int s : {1, 2}) {
    const std::string method = "METHOD_abort_sensor_" + std::to_string(s) + "_trim_factory";
    const std::string n = "Sensor" + std::to_string(s);
    const std::string t = TransactionOf(s);
    const std::string mode = "iassign sensor_" + std::to_string(s) + "_calibration_mode = 0";
    auto add = [&](ScriptedCase c) { cases.push_back({method, std::move(c)}); };
    // Two busy replies and an acceptance make three sends, without a response text for the busy
    // ones. The text appears only for the reply at which the sending stops.
    add({n + "BusyTwiceThenAccepted", {}, {{"145." + t, {Code(32), Code(32), Code(0)}}}, {Ack()},
         Join({{mode}, Sends(s, {32, 32, 0}), kRevertingTrim, ReadBack(s), {kLoopNotice}}), {}, true});
    // Code 7 is not retried. The progress notices are left out, yet the sensor is read back and
    // the loop notice shown just as after a success.
    add({n + "RefusedShowsTheTextAndReadsBack", {}, {{"145." + t, {Code(7)}}}, {Ack()},
         Join({{mode}, Sends(s, {7}), {"display_response_status 145 7 \"In write protect mode\""}, ReadBack(s),
               {kLoopNotice}}),
         {}, true});
    // Busy for ever: after the retry bound the method goes on as for any other refusal.
    Lines busy = {mode};
    // Builds the expected sends from the same kRetryBound the method uses, so a changed bound does
    // not need a new transcript here.
    for (int i = 0; i < engines::methods::kRetryBound; ++i) busy = Join({busy, Sends(s, {32})});
    add({n + "BusyForEverEndsAtTheBound", {}, {{"145." + t, {Code(32)}}}, {Ack()},
         Join({busy, {"display_response_status 145 32 \"Busy\""}, ReadBack(s), {kLoopNotice}}), {}, true});
  }
  // Run by the host itself, the user can end it at the first notice: nothing is read back.
  cases.push_back({"METHOD_abort_sensor_1_trim_factory",
                   {"DirectRunAbortedAtTheFirstNotice", {}, {}, {},
                    {"iassign sensor_1_calibration_mode = 0", Mode(1, 0), kNotDone, "user aborted at DELAY"},
                    {}, false, platform::S_OK, {.cancelAt = {{"DELAY", {1}}}}}});
  return cases;
}

INSTANTIATE_TEST_SUITE_P(Factory, AbortTrimToFactory, testing::ValuesIn(AbortTrimCases()), NamedRunName);

// The locals before the first notice and before the last progress notice.
TEST_F(CoefficientMethods, AbortTrimLocals) {
  // Twelve sets are one for the notice after the send, ten for the progress and one for the
  // closing loop notice. The device is not scripted, and its acceptance at the first send keeps
  // that count fixed.
  const auto out = Run("METHOD_abort_sensor_2_trim_factory", {Ack()}, true);
  ASSERT_EQ(out.status, platform::S_OK);
  ASSERT_EQ(out.locals.size(), 12U);
  auto counters = [&](std::size_t at) { return out.locals[at][1].value + "/" + out.locals[at][2].value; };
  // Index 0 is the notice after the send, before the progress loop has started, so both values are
  // 0. Index 10 is the tenth progress notice, where the counter has yet to be raised to 10.
  EXPECT_EQ(counters(0), "0/0");
  EXPECT_EQ(counters(10), "9/100");
}

// ---- Calibrator turn-off and the abort list ----------------------------------------------------

TEST_F(CoefficientMethods, CalibratorOffIgnoresTheReplyAndShowsNothing) {
  // The busy reply would show up as a retry or a response text if the method looked at it. The
  // transcript expects one assignment and one send, and no locals, since they are captured only
  // where the user is shown something.
  device.Script("181", {Code(32)});
  const auto out = Run("Abort_turn_off_calibrator_method", {}, true);
  ASSERT_EQ(out.status, platform::S_OK);
  EXPECT_EQ(out.transcript, (Lines{"method Abort_turn_off_calibrator_method", "iassign calibrator_mode = 1",
                                   "send_command 181 [calibrator_mode=1] -> 32"}));
  EXPECT_TRUE(out.locals.empty());
}

// A calibration that puts both clean-up methods on its list: an abort runs them in list order.
void CalibrationAbortedAtAPrompt(engines::methods::BodyRun& run) {
  // The two clean-up methods are added before the prompt, because the cancel happens there and an
  // abort can run only what is on the list by then.
  run.Start();
  run.add_abort_method("Abort_turn_off_calibrator_method");
  run.add_abort_method("METHOD_abort_sensor_2_trim_factory");
  run.ACKNOWLEDGE("a prompt the user cancels", engines::methods::NoIds);
}

TEST_F(CoefficientMethods, CleanUpMethodsRunFromAnAbortList) {
  // Of the two answers the first cancels the prompt and the second acknowledges the loop notice of
  // the trim method. The trim method runs after the calibrator is off, meets one busy reply and
  // retries, so its retrying is covered inside an abort as well as when it is run by itself.
  device.Script("145.1", {Code(32), Code(0)});
  const auto out = RunSteps(&CalibrationAbortedAtAPrompt, {AbortHere(), Ack()});
  ASSERT_EQ(out.status, platform::S_OK);
  EXPECT_EQ(out.transcript,
            Join({{"method test_method", "add_abort_method Abort_turn_off_calibrator_method",
                   "add_abort_method METHOD_abort_sensor_2_trim_factory",
                   AbortedAt(Shown("a prompt the user cancels")), "user aborted",
                   "method Abort_turn_off_calibrator_method", "iassign calibrator_mode = 1",
                   "send_command 181 [calibrator_mode=1] -> 0", "method METHOD_abort_sensor_2_trim_factory",
                   "iassign sensor_2_calibration_mode = 0"},
                  Sends(2, {32, 0}), kRevertingTrim, ReadBack(2), {kLoopNotice}}));
  EXPECT_EQ(left, 0U);
}

// ---- Failing host calls ------------------------------------------------------------------------

class FailingCalls : public ScriptedMethodTest {};

TEST_F(FailingCalls, EachCallOfARepresentativeRun) {
  // The runs are chosen to reach different host calls: sensor 1 goes through the alpha form and
  // sensor 2 through the A form with a warning from command 141, while the trim methods meet a
  // busy retry and a plain refusal. They give neither a case name nor a transcript, unlike the
  // table rows above.
  const NamedRun runs[] = {
      {"set_cvd_s1", {"", Coefficients(1), {}, Concat<Answer>({{Ack(), Choose(1)}, KeepAll(), {Choose(2)}})}},
      {"set_cvd_s2", {"", Coefficients(2), {{"141.1", {Code(8)}}}, Concat<Answer>({{Ack(), Choose(0)}, KeepAll(), {Choose(2)}})}},
      {"method_view_cvd_s1", {"", Coefficients(1), {}, {Ack(), Ack()}}},
      {"method_view_cvd_s2", {"", Coefficients(2), {}, {Ack(), Ack()}}},
      {"METHOD_sensor_trim_factory", {"", {}, {{"145.1", {Code(32), Code(0)}}}, {Ack(), Choose(1), Choose(2), Ack()}}},
      {"METHOD_abort_sensor_1_trim_factory", {"", {}, {{"145.0", {Code(32), Code(0)}}}, {Ack()}, {}, {}, true}},
      {"METHOD_abort_sensor_2_trim_factory", {"", {}, {{"145.1", {Code(7)}}}, {Ack()}, {}, {}, true}},
      {"Abort_turn_off_calibrator_method", {"", {}, {}, {}, {}, {}, true}},
  };
  // Handles each run by itself, with its own method, values and device script, so a new method is
  // covered by adding one row.
  for (const auto& r : runs) FailEachCall(r.method, r.run);
}

}  // namespace sensor_calibration_support_test
