#include "items/methods/shared/cvd_coefficients.h"

#include <array>
#include <cmath>
#include <string_view>

namespace items::methods {

void RequireValidEntry(float R0, float first, float second, float third) {
  const bool finite = std::isfinite(R0) && std::isfinite(first) && std::isfinite(second) && std::isfinite(third);
  if (!finite) throw HostFailure{kInvalidCoefficients};
}

void RequireValidAlpha(float alpha) {
  // Zero of either sign, or unordered: not a number.
  if (!std::islessgreater(alpha, 0.0F)) throw HostFailure{kInvalidCoefficients};
}

void CvdAbcToAlphaBetaDelta(float A, float B, float C, float& alpha, float& beta, float& delta) {
  alpha = ToSingle(FpAdd(FpMul(100.0, B), A));
  if (!std::islessgreater(alpha, 0.0F)) {
    delta = 0.0F;
    beta = 0.0F;
    return;
  }
  delta = ToSingle(FpMul(FpDiv(B, alpha), -10000.0));
  const double q = FpDiv(C, alpha);
  beta = ToSingle(FpMul(q, -100000000.0));
}

void CvdAlphaBetaDeltaToAbc(float alpha, float beta, float delta, float& A, float& B, float& C) {
  RequireValidAlpha(alpha);
  A = ToSingle(FpMul(FpAdd(FpDiv(delta, 100.0), 1.0), alpha));
  B = ToSingle(-FpDiv(FpMul(alpha, delta), 10000.0));
  const double p = FpMul(alpha, beta);
  C = ToSingle(-FpDiv(p, 100000000.0));
}

CoefficientLocals DeclareCoefficientLocals(MethodRun& run) {
  // Braced initialisers run in order: the locals are declared A, B, C, R0, alpha, delta, beta.
  return {run.Float("A"),     run.Float("B"),     run.Float("C"),   run.Float("R0"),
          run.Float("alpha"), run.Float("delta"), run.Float("beta")};
}

void AssignAlphaBetaDelta(MethodRun& run, const CoefficientVariables& vars, const CoefficientLocals& k) {
  run.fassign(vars.alpha, k.alpha);
  run.fassign(vars.beta, k.beta);
  run.fassign(vars.delta, k.delta);
}

void DeriveAlphaBetaDelta(MethodRun& run, const CoefficientVariables& vars, const CoefficientLocals& k) {
  k.A = ToSingle(run.fvar_value(vars.a));
  k.B = ToSingle(run.fvar_value(vars.b));
  k.C = ToSingle(run.fvar_value(vars.c));
  CvdAbcToAlphaBetaDelta(k.A, k.B, k.C, k.alpha, k.beta, k.delta);
  AssignAlphaBetaDelta(run, vars, k);
}

namespace {

// One value of an entered form: its prompt, its variable and the local it is read back into.
struct Entered {
  std::string_view prompt;
  std::string_view variable;
  float& local;
};

// R0 and the form's three coefficients asked in turn, then read back into their locals in the
// same order; the check comes before anything is converted or assigned.
void EnterForm(MethodRun& run, const std::array<Entered, 4>& form) {
  for (const Entered& e : form) run.GET_DEV_VAR_VALUE(e.prompt, NoIds, e.variable);
  for (const Entered& e : form) e.local = ToSingle(run.fvar_value(e.variable));
  RequireValidEntry(form[0].local, form[1].local, form[2].local, form[3].local);
}

}  // namespace

void EnterAbc(MethodRun& run, const CoefficientVariables& vars, const CoefficientLocals& k) {
  EnterForm(run, {{{"|en|Enter 'R0' value:", vars.r0, k.R0},
                   {"|en|Enter 'A' value:", vars.a, k.A},
                   {"|en|Enter 'B' value:", vars.b, k.B},
                   {"|en|Enter 'C' value:", vars.c, k.C}}});
  CvdAbcToAlphaBetaDelta(k.A, k.B, k.C, k.alpha, k.beta, k.delta);
  RequireValidAlpha(k.alpha);
}

void EnterAlphaBetaDelta(MethodRun& run, const CoefficientVariables& vars, const CoefficientLocals& k) {
  DeriveAlphaBetaDelta(run, vars, k);
  EnterForm(run, {{{"|en|Enter 'R0' value:", vars.r0, k.R0},
                   {"|en|Enter Alpha 'a' value:", vars.alpha, k.alpha},
                   {"|en|Enter Beta '\xC3\x9F' value:", vars.beta, k.beta},
                   {"|en|Enter Delta 'd' value:", vars.delta, k.delta}}});
  CvdAlphaBetaDeltaToAbc(k.alpha, k.beta, k.delta, k.A, k.B, k.C);
  run.fassign(vars.a, k.A);
  run.fassign(vars.b, k.B);
  run.fassign(vars.c, k.C);
}

}  // namespace items::methods
