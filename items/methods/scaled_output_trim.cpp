// The scaled output trim: the analog output trimmed at 4 and at 20 mA against a reference meter
// whose reading the user enters in a scale of his own; each reading is converted back to
// milliamperes before the trim command carries it.
#include <cmath>

#include "items/catalogue/methods.h"
#include "items/methods/shared/steps.h"

namespace items::methods {

namespace {

constexpr std::string_view kLow = "low_local";
constexpr std::string_view kHigh = "high_local";

// The analog output value, reached anew at every use through the primary variable's analog
// output; a step that fails gives "!Nothing!". The body names it at a line and element column of
// its source, the member columns following at fixed distances.
constexpr Ref AnalogValue(std::int32_t line, std::int32_t column) {
  return {.array = "dynamic_variables",
          .member = "DAQ",
          .member2 = "ANALOG_VALUE",
          .pos = {kMethodsSource, line, column},
          .memberColumn = column + 6,
          .member2Column = column + 10};
}

// What differs between the two trim points.
struct Point {
  // 4 mA: the meter notice before it, the way out of fixed current listed once the device took
  // the output, and the reading kept in tmp_av; at 20 mA the reading is read within the conversion.
  bool first;
  std::string_view setting;
  float output;
  std::int16_t trimCommand;
  std::string_view scaleEnd;  // the value each entry starts from, listed in v_id before the question
  std::int32_t idElement;
  std::string_view question;
  Ref fix, prefill, entry, target, reading;
};

constexpr Point kPoints[] = {
    {true, "|en|Setting field device output to 4.000 mA.", 4.0F, 45, kLow, 0,
     "|en|Scaled Output: %[.3f]{low_val} mA equal readout device?", AnalogValue(1512, 39), AnalogValue(1525, 38),
     AnalogValue(1526, 91), AnalogValue(1528, 43), AnalogValue(1527, 50)},
    {false, "|en|Setting field device output to 20.000 mA.", 20.0F, 46, kHigh, 1,
     "|en|Scaled Output: %[.3f]{high_val} mA equal readout device?", AnalogValue(1548, 39), AnalogValue(1558, 38),
     AnalogValue(1559, 90), AnalogValue(1560, 43), AnalogValue(1560, 155)},
};

struct Trim {
  MethodRun& run;
  std::int32_t& retry;
  CharArray& status;
  CharArray& disp_string1;
  CharArray& disp_string2;
  float& tmp_av;
  float& low_val;
  float& high_val;
  LongArray& v_id;
};

// Neither less nor greater than 0: zero of either sign, or not a number.
bool CountsAsZero(double d) { return !std::islessgreater(d, 0.0); }

// The reading in the user's scale as milliamperes: 16 / (high − low) · (reading − low) + 4. Every
// step is checked, and so is the rounding to single: a current beyond single range, an infinite
// reading's included, is no current to send.
float ToMilliamps(double high, double low1, double reading, double low2) {
  const double d = FpSub(high, low1);
  const double q = FpDiv(16.0, d);
  const double e = FpSub(reading, low2);
  const double m = FpMul(q, e);
  const double milliamps = FpAdd(m, 4.0);
  if (std::isinf(milliamps)) throw HostFailure{platform::DISP_E_OVERFLOW};
  return ToSingle(milliamps);
}

// Both ends of the scale entered until they differ; the scale prompt shows them once accepted.
void EnterScale(Trim& t) {
  for (;;) {
    t.run.GET_DEV_VAR_VALUE("|en|Set Scale - Low Output value:", NoIds, kLow);
    t.run.GET_DEV_VAR_VALUE("|en|Set Scale - High Output value:", NoIds, kHigh);
    const double low = t.run.fvar_value(kLow);
    const double high = t.run.fvar_value(kHigh);
    if (CountsAsZero(FpSub(high, low))) t.run.ACKNOWLEDGE("|en|High - Low = 0 is invalid.", NoIds);
    const double high2 = t.run.fvar_value(kHigh);
    const double low2 = t.run.fvar_value(kLow);
    if (CountsAsZero(FpSub(high2, low2))) continue;
    t.low_val = ToSingle(t.run.fvar_value(kLow));
    t.high_val = ToSingle(t.run.fvar_value(kHigh));
    return;
  }
}

// The scale prompt until the user proceeds; any answer but the first changes the scale.
void ScaleDialogue(Trim& t) {
  do {
    t.v_id[0] = t.run.VARID(kLow);
    t.v_id[1] = t.run.VARID(kHigh);
    t.run.DictionaryText(t.disp_string2, "Proceed;Change|fr|Ex?cuter;Modifier|de|Weiter;Aendern|kt|tudukeru;hennkou");
    t.retry = t.run.SELECT_FROM_LIST("|en|Calibration will be scaled from %[.3f]{low_val} mA to %[.3f]{high_val} mA.",
                                     t.v_id, t.disp_string2);
    if (t.retry != 0) EnterScale(t);
  } while (t.retry != 0);
}

// One trim point: the output fixed, then readings trimmed until the user confirms the output.
void TrimPoint(Trim& t, const Point& p) {
  MethodRun& run = t.run;
  if (p.first) run.ACKNOWLEDGE("|en|Connect reference meter.", NoIds);
  run.ACKNOWLEDGE(p.setting, NoIds);
  run.assign_float(run.ReferenceName(p.fix), p.output);
  run.send(40, t.status);
  CommandCheck(run, 40, t.status, t.disp_string1);
  if (p.first) {
    run.remove_abort_method("return_to_normal");
    run.add_abort_method("leave_fixed_current_mode");
  }
  do {
    run.vassign(run.ReferenceName(p.prefill), p.scaleEnd);
    run.GET_DEV_VAR_VALUE("|en|Enter Reference Meter value:", NoIds, run.ReferenceName(p.entry));
    float milliamps = 0.0F;
    Bstr target;
    if (p.first) {
      t.tmp_av = ToSingle(run.fvar_value(run.ReferenceName(p.reading)));
      target = run.ReferenceName(p.target);
      const double high = run.fvar_value(kHigh);
      const double low1 = run.fvar_value(kLow);
      const double low2 = run.fvar_value(kLow);
      milliamps = ToMilliamps(high, low1, t.tmp_av, low2);
    } else {
      target = run.ReferenceName(p.target);
      Bstr readingName = run.ReferenceName(p.reading);
      const double high = run.fvar_value(kHigh);
      const double low1 = run.fvar_value(kLow);
      const double reading = run.fvar_value(std::move(readingName));
      const double low2 = run.fvar_value(kLow);
      milliamps = ToMilliamps(high, low1, reading, low2);
    }
    run.assign_float(std::move(target), milliamps);
    run.send(p.trimCommand, t.status);
    if (CodeIsOneOf(t.status, {3, 4})) {
      run.ShowResponse(p.trimCommand, t.status);
      t.retry = 1;
    } else if (CodeIsNoneOf(t.status, {0})) {
      ErrorExit(run, p.trimCommand, t.status, t.disp_string1);
    } else {
      run.DictionaryText(t.disp_string2, "Yes;No|fr|Oui;Non|de|Ja;Nein|kt|.b.Yes;No.e.");
      t.v_id[p.idElement] = run.VARID(p.scaleEnd);
      t.retry = run.SELECT_FROM_LIST(p.question, t.v_id, t.disp_string2);
    }
  } while (t.retry != 0);
}

}  // namespace

const Method item::scaled_dac_trim{
    LabelHelp("|en|Scaled Trim", "|en|Scaled Trim"), [](BodyRun& run) {
      run.Integer("choice");
      auto& retry = run.Integer("retry");
      auto& status = run.Chars("status", 3);
      run.Longs("var_ids", 2);
      auto& disp_string1 = run.Chars("disp_string1", 60);
      auto& disp_string2 = run.Chars("disp_string2", 60);
      auto& tmp_av = run.Float("tmp_av");
      auto& low_val = run.Float("low_val");
      auto& high_val = run.Float("high_val");
      auto& slen1 = run.Integer("slen1");
      auto& slen2 = run.Integer("slen2");
      auto& v_id = run.Longs("v_id", 2);
      run.Start();
      slen1 = 60;
      slen2 = 60;
      Trim t{run, retry, status, disp_string1, disp_string2, tmp_av, low_val, high_val, v_id};

      run.ResponseHandlingPrologue(Prologue::StatusFirst);
      run.fassign(kLow, 4.0F);
      run.fassign(kHigh, 20.0F);
      low_val = ToSingle(run.fvar_value(kLow));
      high_val = ToSingle(run.fvar_value(kHigh));
      run.ACKNOWLEDGE("|en|Warning - Loop should be removed from automatic control.", NoIds);
      run.add_abort_method("return_to_normal");

      ScaleDialogue(t);
      for (const Point& point : kPoints) TrimPoint(t, point);

      // The end of a run is an abort: the way out of fixed current on the list takes the output back.
      if (run.ProcessAbortEnds()) return;
    }};

}  // namespace items::methods
