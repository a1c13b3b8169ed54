// The steps that many method bodies share: response-handling prologues, the checks after a
// command, sending until the device accepts, references resolved inside a body, and checked
// floating-point arithmetic.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "items/methods/shared/steps.h"
#include "items/sources.h"
#include "tests/support/method_lines.h"
#include "tests/support/runtime_fixture.h"

namespace runtime_helpers_test {

using namespace testing_support;
using engines::Ref;
using engines::methods::BodyRun;
using engines::methods::NoIds;
using engines::methods::Prologue;
using Strings = std::vector<std::string>;

class SharedSteps : public RuntimeTest {
 protected:
  // The name a body handed to VARID, quoted as the host recorded it.
  std::string NameGiven() const {
    for (const auto& call : host->Rec().Calls()) {
      if (call.op == "VARID") return call.args.at(0);
    }
    return "(no VARID)";
  }
};

// --- Response handling ------------------------------------------------------------------------

template <Prologue P>
void PrologueOnly(BodyRun& run) {
  run.Start();
  run.ResponseHandlingPrologue(P);
}

TEST_F(SharedSteps, ResponseHandlingProloguesSetEverythingToIgnoreInTheMethodsOrder) {
  struct Case {
    const char* order;
    items::methods::Steps steps;
    Strings expected;
  };
  const Case cases[] = {
      {"StatusFirst", &PrologueOnly<Prologue::StatusFirst>, kStatusFirstSettings},
      {"CodesFirst", &PrologueOnly<Prologue::CodesFirst>, kCodesFirstSettings},
      {"StatusFirstTwice", &PrologueOnly<Prologue::StatusFirstTwice>, kStatusFirstTwiceSettings},
      {"CodesFirstTwice", &PrologueOnly<Prologue::CodesFirstTwice>, Join({kCodesFirstSettings, kAgainSettings})},
  };
  for (const auto& [order, steps, expected] : cases) {
    ASSERT_EQ(RunSteps(steps, {}).status, platform::S_OK);
    Strings settings;
    for (const auto& line : Transcript()) {
      if (line.find("Action(") != std::string::npos) settings.push_back(line.substr(line.find('.') + 1));
    }
    EXPECT_EQ(settings, expected) << order;
  }
}

// --- The checks after a command ---------------------------------------------------------------

enum class Check { Command, Stopping, Reporting };
template <Check C>
void SendAndCheck(BodyRun& run) {
  auto& status = run.Chars("status", 3);
  auto& disp_string1 = run.Chars("disp_string1", 60);
  run.Start();
  run.add_abort_method("return_to_normal");
  run.send(40, status);
  switch (C) {
    case Check::Command: items::methods::CommandCheck(run, 40, status, disp_string1); break;
    case Check::Stopping: run.StoppingCheck(40, status); break;
    case Check::Reporting: run.ReportingCheck(40, status); break;
  }
  run.PUT_MESSAGE("next step", NoIds);
}

TEST_F(SharedSteps, ChecksAfterACommandShowTheCodeAndStopOrGoOnAsTheirKindSays) {
  struct Case {
    const char* check;
    items::methods::Steps steps;
    std::uint8_t code;
    Strings shown;  // what the host shows after the command
  };
  constexpr auto kCommand = &SendAndCheck<Check::Command>;
  constexpr auto kStopping = &SendAndCheck<Check::Stopping>;
  constexpr auto kReporting = &SendAndCheck<Check::Reporting>;
  const std::string text = "display_response_status 40 7";
  const Case cases[] = {
      {"CommandCheck", kCommand, 7, {text, kErrorNotice, "process_abort", "method return_to_normal"}},
      {"StoppingCheck", kStopping, 7, {text, "process_abort", "method return_to_normal"}},
      {"ReportingCheck", kReporting, 7, {text, "PUT_MESSAGE \"next step\""}},
      {"CommandCheck", kCommand, 0, {"PUT_MESSAGE \"next step\""}},
      {"StoppingCheck", kStopping, 0, {"PUT_MESSAGE \"next step\""}},
      {"ReportingCheck", kReporting, 0, {"PUT_MESSAGE \"next step\""}},
  };
  for (const auto& c : cases) {
    device.Script("40", {Code(c.code)});
    const auto out = RunSteps(c.steps, {Ack()});
    ASSERT_EQ(out.status, platform::S_OK);
    Strings shown;
    for (const auto& line : Only(out.transcript, {"display_response_status", "DELAY", "process_abort", "method r",
                                                  "PUT_MESSAGE"})) {
      // The code's text, as the command gives it, follows the code.
      shown.push_back(line.rfind(text, 0) == 0 ? text : line);
    }
    EXPECT_EQ(shown, c.shown) << c.check << " code " << int(c.code);
    // The code is read once for the test, and once more for its text.
    const auto lines = Transcript();
    const auto reads = std::count(lines.begin(), lines.end(), "CharArray@1.GetElement(0)");
    EXPECT_EQ(reads, c.code == 0 ? 1 : 2);
  }
}

// --- Sending until the device accepts ---------------------------------------------------------

// After the loop, the body says whether the device accepted.
void SendTrimCommandUntilAccepted(BodyRun& run) {
  auto& status = run.Chars("status", 3);
  run.Start();
  const bool accepted = run.SendUntilAccepted(40, std::int16_t{1}, status);
  run.PUT_MESSAGE(accepted ? "accepted" : "not accepted", NoIds);
}

TEST_F(SharedSteps, SendUntilAcceptedShowsEachRefusalAndSendsAgain) {
  // Busy once, then accepted: the text of 32 is shown once and the command goes twice.
  device.Script("40.1", {Code(32), Code(0)});
  auto out = RunSteps(&SendTrimCommandUntilAccepted, {});
  ASSERT_EQ(out.status, platform::S_OK);
  auto sends = Only(out.transcript, {"send"});
  EXPECT_EQ(sends.size(), 2u);
  EXPECT_EQ(Only(out.transcript, {"display_response_status"}).size(), 1u);
  EXPECT_EQ(Only(out.transcript, {"PUT_MESSAGE"}), Strings{"PUT_MESSAGE \"accepted\""});

  // Nothing but the device can end this loop, so it gives up after the retry bound.
  device.Script("40.1", {Code(32)});
  out = RunSteps(&SendTrimCommandUntilAccepted, {});
  ASSERT_EQ(out.status, platform::S_OK);
  sends = Only(out.transcript, {"send"});
  EXPECT_EQ(sends.size(), static_cast<std::size_t>(engines::methods::kRetryBound));
  EXPECT_EQ(Only(out.transcript, {"display_response_status"}).size(),
            static_cast<std::size_t>(engines::methods::kRetryBound));
  EXPECT_EQ(Only(out.transcript, {"PUT_MESSAGE"}), Strings{"PUT_MESSAGE \"not accepted\""});
}

// --- References inside a body -----------------------------------------------------------------

// The analog value as the variable summary finds it: dynamic_variables[0].DAQ.ANALOG_VALUE, at
// line 7395, columns 43, 49 and 53.
constexpr Ref kAnalogValue{.array = "dynamic_variables",
                           .member = "DAQ",
                           .member2 = "ANALOG_VALUE",
                           .pos = {items::kMethodsSource, 7395, 43},
                           .memberColumn = 49,
                           .member2Column = 53};
// The body hands the name it reached on to a builtin, as the variable summary does.
void ResolveAnalogValue(BodyRun& run) {
  run.Start();
  run.VARID(run.ReferenceName(kAnalogValue));
}

TEST_F(SharedSteps, ABodyReferenceFollowsTheItemsStepByStep) {
  // The collections the host fills on the way reach the device variables through the mapping.
  ASSERT_TRUE(host->SetValue("primary_variable_code", platform::Variant::UI1(2)));
  ASSERT_EQ(RunSteps(&ResolveAnalogValue, {}).status, platform::S_OK);
  EXPECT_EQ(NameGiven(), "\"loopCurrent\"");
  EXPECT_EQ(host->Log().Messages(), Strings{});
  Strings steps;
  for (const auto& line : Transcript()) {
    if (line.rfind("MethodRun", 0) != 0 && line.rfind("ComponentModel", 0) != 0) steps.push_back(line);
  }
  EXPECT_EQ(steps, (Strings{
                       "new ItemRef@1",
                       "ItemRef@1.Init(\"dynamic_variables\", 8)",
                       "Kernel@1.ResolveItemArray(ItemRef@1)",
                       "Kernel@1.ResolveElement(ArrayAttrs@1, I2(0))",
                       "CollectionAttrs@1.GetItemRef()",
                       "ItemRef@2.GetKind()",
                       "CollectionAttrs@1.GetCollectionAttrs()",
                       "Kernel@1.ResolveMember(CollectionAttrs@1, BSTR(\"DAQ\"))",
                       "CollectionAttrs@2.GetItemRef()",
                       "ItemRef@3.GetKind()",
                       "CollectionAttrs@2.GetCollectionAttrs()",
                       "Kernel@1.ResolveMember(CollectionAttrs@2, BSTR(\"ANALOG_VALUE\"))",
                       "VarAttrs@1.GetItemRef()",
                       "ItemRef@4.GetKind()",
                       "VarAttrs@1.GetItemRef()",
                       "ItemRef@4.GetName()",
                   }));
}

TEST_F(SharedSteps, AFailedReferenceStepReportsOnceAndYieldsNothing) {
  const auto cases = AnalogValueFaults("7C3D0801/7C3D0801methods.dd:7395, ", 43, 49, 53);
  for (const auto& c : cases) {
    Restart();
    c.stage(*host);
    ASSERT_EQ(RunSteps(&ResolveAnalogValue, {}).status, platform::S_OK) << c.what;
    EXPECT_EQ(NameGiven(), "\"!Nothing!\"") << c.what;
    EXPECT_EQ(MethodReferenceMessages(), c.messages) << c.what;
  }
}

// An index read from a variable, only once the array is found.
constexpr Ref kPrimaryUnits{.array = "deviceVariables",
                            .indexVariable = "primary_variable_code",
                            .member = "DIGITAL_UNITS",
                            .pos = {items::kMethodsSource, 3221, 124},
                            .memberColumn = 160};
void ResolvePrimaryUnits(BodyRun& run) {
  run.Start();
  run.VARID(run.ReferenceName(kPrimaryUnits));
}

TEST_F(SharedSteps, AReferenceIndexIsReadOnceTheArrayIsFound) {
  ASSERT_TRUE(host->SetValue("primary_variable_code", platform::Variant::UI1(3)));
  ASSERT_EQ(RunSteps(&ResolvePrimaryUnits, {}).status, platform::S_OK);
  EXPECT_EQ(NameGiven(), "\"sensor2_digital_units\"");
  const auto lines = Transcript();
  const auto array = std::find_if(lines.begin(), lines.end(),
                                  [](const std::string& l) { return l.find("ResolveItemArray") != std::string::npos; });
  ASSERT_NE(array, lines.end());
  EXPECT_EQ(*(array + 1), "MethodRun@1.ivar_value(\"primary_variable_code\")");
  EXPECT_EQ(*(array + 2), "Kernel@1.ResolveElement(ArrayAttrs@1, I2(3))");
}

// --- Checked arithmetic -----------------------------------------------------------------------

TEST(CheckedArithmetic, FailsOnInvalidOperationDivisionByZeroAndOverflowOnly) {
  using namespace engines::methods;
  constexpr double inf = std::numeric_limits<double>::infinity();
  constexpr double nan = std::numeric_limits<double>::quiet_NaN();
  constexpr double max = std::numeric_limits<double>::max();
  auto status = [](auto op) {
    return engines::Boundary([&] { (void)op(); });
  };
  EXPECT_EQ(status([&] { return FpMul(max, 2.0); }), platform::DISP_E_OVERFLOW);
  EXPECT_EQ(status([&] { return FpDiv(1.0, 0.0); }), platform::DISP_E_DIVBYZERO);
  EXPECT_EQ(status([&] { return FpDiv(-1.0, -0.0); }), platform::DISP_E_DIVBYZERO);
  EXPECT_EQ(status([&] { return FpDiv(0.0, 0.0); }), platform::DISP_E_OVERFLOW) << "invalid operation";
  EXPECT_EQ(status([&] { return FpSub(inf, inf); }), platform::DISP_E_OVERFLOW) << "invalid operation";
  EXPECT_EQ(status([&] { return FpMul(0.0, inf); }), platform::DISP_E_OVERFLOW) << "invalid operation";
  // A NaN operand goes through quietly, an infinity operand gives no overflow, underflow passes.
  EXPECT_TRUE(std::isnan(FpAdd(nan, 1.0)));
  EXPECT_TRUE(std::isnan(FpDiv(nan, 0.0)));
  EXPECT_EQ(FpAdd(inf, 1.0), inf);
  EXPECT_EQ(FpMul(1e-300, 1e-300), 0.0);
  // Zeros keep the sign the arithmetic gives them.
  EXPECT_TRUE(std::signbit(FpMul(-0.0, 5.0)));
  EXPECT_FALSE(std::signbit(FpAdd(-0.0, 0.0)));
  // A result beyond single precision fails only when it is stored as a single.
  EXPECT_EQ(FpMul(3.0e38, 10.0), 3.0e39);
  EXPECT_EQ(status([&] { return ToSingle(3.0e39); }), platform::DISP_E_OVERFLOW);
}

// --- Method attributes ------------------------------------------------------------------------

TEST_F(SharedSteps, MethodAttributesFollowTheMethodsOwnOrderOfLabelAndHelp) {
  using namespace engines::methods;
  constexpr std::int32_t kClasses[] = {10, 3};
  struct Case {
    MethodAttrs attrs;
    Strings calls;
  };
  const Case cases[] = {
      // Label alone, even an empty one.
      {Label(""), {"SetLabel(\"\")"}},
      // Label, then an explicitly empty help.
      {LabelHelp("Change HART Rev", ""), {"SetLabel(\"Change HART Rev\")", "SetHelp(\"\")"}},
      // Help first.
      {HelpLabel("Device Driver Revision", "Device Driver Revision"),
       {"SetHelp(\"Device Driver Revision\")", "SetLabel(\"Device Driver Revision\")"}},
      // Classes: all cleared, then each entry set on the set fetched anew.
      {LabelHelp("L", "H", kClasses),
       {"SetLabel(\"L\")", "SetHelp(\"H\")", "GetClassSet()", "SetClass(0, False)", "SetClass(1, False)",
        "SetClass(2, False)", "SetClass(3, False)", "SetClass(4, False)", "SetClass(5, False)", "SetClass(6, False)",
        "SetClass(7, False)", "SetClass(8, False)", "SetClass(9, False)", "SetClass(10, False)", "GetClassSet()",
        "SetClass(10, True)", "GetClassSet()", "SetClass(3, True)"}},
  };
  for (const auto& c : cases) {
    auto obj = host->FreshAttrs(host::ItemKind::METHOD, "m").TryAs<host::IMethodAttrs>();
    host->Rec().ClearCalls();
    ASSERT_EQ(engines::Boundary([&] { (void)Build(c.attrs, {host->KernelObject(), host->Model()}, obj); }),
              platform::S_OK);
    Strings calls;
    for (const auto& line : Transcript()) calls.push_back(line.substr(line.find('.') + 1));
    EXPECT_EQ(calls, c.calls) << c.attrs.label;
  }
}

}  // namespace runtime_helpers_test
