/*
 * Converts resistance sensor coefficients between the A, B, C form and the alpha, beta, delta
 * form, and runs the prompts that take either form from the user. Each entry routine prompts,
 * reads the device variables back into the method's locals, checks them, then converts. Entered A,
 * B, C leave alpha, beta, delta in the locals only, to be stored with AssignAlphaBetaDelta;
 * entered alpha, beta, delta are converted and stored as A, B, C at once.
 */
#include "items/methods/cvd_coefficients.h"

#include <cmath>

namespace items::methods {

void RequireValidEntry(float R0, float first, float second, float third) {
  const bool finite = std::isfinite(R0) && std::isfinite(first) && std::isfinite(second) && std::isfinite(third);
  if (!finite) throw HostFailure{kInvalidCoefficients};
}

void RequireValidAlpha(float alpha) {
  // Zero of either sign, or unordered: not a number.
  if (!std::islessgreater(alpha, 0.0F)) throw HostFailure{kInvalidCoefficients};
}

// Delta and beta divide by alpha after it is narrowed to single. With A = 0.0039083, B = -5.775e-7
// and C = -4.183e-12, alpha is 0.00385055, delta about 1.4998 and beta about 0.1086.
void CvdAbcToAlphaBetaDelta(float A, float B, float C, float& alpha, float& beta, float& delta) {
  alpha = ToSingle(FpAdd(FpMul(100.0, B), A));
  // A zero or NaN alpha stays as it is for the caller to test; only the divisions are skipped.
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

// The members refer to the run's own locals, which is why functions taking a const
// CoefficientLocals can still assign through it.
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

// No validity check here: a zero alpha is stored with zero beta and delta.
void DeriveAlphaBetaDelta(MethodRun& run, const CoefficientVariables& vars, const CoefficientLocals& k) {
  k.A = ToSingle(run.fvar_value(vars.a));
  k.B = ToSingle(run.fvar_value(vars.b));
  k.C = ToSingle(run.fvar_value(vars.c));
  CvdAbcToAlphaBetaDelta(k.A, k.B, k.C, k.alpha, k.beta, k.delta);
  AssignAlphaBetaDelta(run, vars, k);
}

void EnterAbc(MethodRun& run, const CoefficientVariables& vars, const CoefficientLocals& k) {
  run.GET_DEV_VAR_VALUE("|en|Enter 'R0' value:", NoIds, vars.r0);
  run.GET_DEV_VAR_VALUE("|en|Enter 'A' value:", NoIds, vars.a);
  run.GET_DEV_VAR_VALUE("|en|Enter 'B' value:", NoIds, vars.b);
  run.GET_DEV_VAR_VALUE("|en|Enter 'C' value:", NoIds, vars.c);
  k.R0 = ToSingle(run.fvar_value(vars.r0));
  k.A = ToSingle(run.fvar_value(vars.a));
  k.B = ToSingle(run.fvar_value(vars.b));
  k.C = ToSingle(run.fvar_value(vars.c));
  RequireValidEntry(k.R0, k.A, k.B, k.C);
  CvdAbcToAlphaBetaDelta(k.A, k.B, k.C, k.alpha, k.beta, k.delta);
  RequireValidAlpha(k.alpha);
}

// Alpha, beta and delta are first refreshed from the present A, B, C, so the prompts start from
// matching values.
void EnterAlphaBetaDelta(MethodRun& run, const CoefficientVariables& vars, const CoefficientLocals& k) {
  DeriveAlphaBetaDelta(run, vars, k);
  run.GET_DEV_VAR_VALUE("|en|Enter 'R0' value:", NoIds, vars.r0);
  run.GET_DEV_VAR_VALUE("|en|Enter Alpha 'a' value:", NoIds, vars.alpha);
  run.GET_DEV_VAR_VALUE("|en|Enter Beta '\xC3\x9F' value:", NoIds, vars.beta);
  run.GET_DEV_VAR_VALUE("|en|Enter Delta 'd' value:", NoIds, vars.delta);
  k.R0 = ToSingle(run.fvar_value(vars.r0));
  k.alpha = ToSingle(run.fvar_value(vars.alpha));
  k.beta = ToSingle(run.fvar_value(vars.beta));
  k.delta = ToSingle(run.fvar_value(vars.delta));
  RequireValidEntry(k.R0, k.alpha, k.beta, k.delta);
  // Throws on a zero alpha before A, B, C are stored, so a rejected entry leaves those three
  // variables unchanged.
  CvdAlphaBetaDeltaToAbc(k.alpha, k.beta, k.delta, k.A, k.B, k.C);
  run.fassign(vars.a, k.A);
  run.fassign(vars.b, k.B);
  run.fassign(vars.c, k.C);
}

}  // namespace items::methods
