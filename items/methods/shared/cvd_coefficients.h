// The Callendar-Van Dusen coefficient set of a sensor input in its two forms, R0, A, B, C and R0,
// alpha, beta, delta, and the conversions between them, for every body that reads, enters or shows
// the coefficients.
#pragma once

#include <string_view>

#include "items/engines.h"

namespace items::methods {

// The seven variables of one sensor input's set: the device holds R0, A, B and C (commands 174 and
// 175 carry them), the host alone alpha, beta and delta.
struct CoefficientVariables {
  std::string_view r0, a, b, c, alpha, beta, delta;
};

inline constexpr CoefficientVariables kSensor1Coefficients{
    "sensor_1_special_snsr_coeff_r0",    "sensor_1_special_snsr_coeff_a",    "sensor_1_special_snsr_coeff_b",
    "sensor_1_special_snsr_coeff_c",     "sensor_1_special_snsr_coeff_alpha", "sensor_1_special_snsr_coeff_beta",
    "sensor_1_special_snsr_coeff_delta"};
inline constexpr CoefficientVariables kSensor2Coefficients{
    "sensor_2_special_snsr_coeff_r0",    "sensor_2_special_snsr_coeff_a",    "sensor_2_special_snsr_coeff_b",
    "sensor_2_special_snsr_coeff_c",     "sensor_2_special_snsr_coeff_alpha", "sensor_2_special_snsr_coeff_beta",
    "sensor_2_special_snsr_coeff_delta"};

// The status a run ends with when the user's coefficients are no set a sensor can have: an entry
// that is not a finite number, or an alpha of 0 or not a number. Writing such a set would leave
// the device with nothing to measure by.
inline constexpr platform::HRESULT kInvalidCoefficients = platform::E_INVALIDARG;

// alpha = A + 100·B, delta = −10⁴·B / alpha, beta = −10⁸·C / alpha, stored in that order. Each
// result is worked out in double from the single inputs and rounded to single once, when stored;
// the arithmetic and that rounding are checked as all body arithmetic is (a result beyond single
// range ends the run). An alpha of 0 or not a number divides nothing: delta and beta become +0.
void CvdAbcToAlphaBetaDelta(float A, float B, float C, float& alpha, float& beta, float& delta);
// A = alpha·(1 + delta/100), B = −alpha·delta·10⁻⁴, C = −alpha·beta·10⁻⁸, the same way. An alpha
// of 0 or not a number ends the run with kInvalidCoefficients before anything is computed.
void CvdAlphaBetaDeltaToAbc(float alpha, float beta, float delta, float& A, float& B, float& C);

// Ends the run with kInvalidCoefficients when one of the values the user entered, R0 and the three
// of the form, is not a finite number. Made before the entered form is converted: an infinity
// would reach the conversion's arithmetic, a NaN its results.
void RequireValidEntry(float R0, float first, float second, float third);
// Ends the run with kInvalidCoefficients when the user's coefficients give an alpha of 0 or not a
// number; for the A, B, C form, after its conversion.
void RequireValidAlpha(float alpha);

// The coefficient locals of a body, in the order the coefficient methods declare them.
struct CoefficientLocals {
  float& A;
  float& B;
  float& C;
  float& R0;
  float& alpha;
  float& delta;
  float& beta;
};
CoefficientLocals DeclareCoefficientLocals(MethodRun& run);

// The locals' alpha, beta and delta assigned to the sensor's variables, in that order.
void AssignAlphaBetaDelta(MethodRun& run, const CoefficientVariables& vars, const CoefficientLocals& k);

// A, B and C read from the sensor's variables into the locals, converted, and the sensor's alpha,
// beta and delta assigned from the results: the alpha form of the coefficients the host holds.
void DeriveAlphaBetaDelta(MethodRun& run, const CoefficientVariables& vars, const CoefficientLocals& k);

// The coefficients in the A, B, C form as the user enters them, read back and converted into the
// locals; a set that is no valid one ends the run before anything is assigned.
void EnterAbc(MethodRun& run, const CoefficientVariables& vars, const CoefficientLocals& k);

// The coefficients in the alpha form, the prompts starting from the values the variables' A, B and
// C give; converted back and assigned to the variables' A, B and C, unless the set is no valid one.
void EnterAlphaBetaDelta(MethodRun& run, const CoefficientVariables& vars, const CoefficientLocals& k);
}  // namespace items::methods
