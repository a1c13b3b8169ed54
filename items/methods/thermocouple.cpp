#include "items/methods/thermocouple.h"

namespace items::methods::thermocouple {

namespace {

// The wait for a new baseline ends here whatever the device still reports.
constexpr std::int32_t kPolls = 12;

constexpr std::string_view kCalculating =
    "Calculating the Baseline Resistance value. This may take several seconds.";
constexpr std::string_view kNotCalculated =
    "|en|The Baseline Resistance value could not be calculated. Check the sensor wiring of the thermocouple.";

}  // namespace

Locals Begin(MethodRun& run, std::size_t idCount) {
  run.Integer("select");
  auto& step = run.Integer("step");
  auto& ids = run.Longs("ids", idCount);
  auto& status = run.Chars("status", 3);
  auto& disp_string1 = run.Chars("disp_string1", 60);
  auto& choice = run.Integer("choice");
  auto& choice1 = run.Integer("choice1");
  auto& choice2 = run.Integer("choice2");
  auto& choice3 = run.Integer("choice3");
  run.Integer("slen1");
  run.Start();
  return {step, ids, status, disp_string1, choice, choice1, choice2, choice3};
}

bool RecalculateBaseline(MethodRun& run, const Sensor& sensor, Locals& locals) {
  // A device that refuses to start would not be learning, and its old baseline would pass for a
  // new one: the refusal ends the method instead.
  run.send_trans(208, sensor.transaction, locals.status);
  if (CommandCheck(run, 208, locals.status, locals.disp_string1)) return false;
  locals.step = 0;
  do {
    run.PUT_MESSAGE(kCalculating, NoIds);
    run.send_trans(207, sensor.transaction, locals.status);
    run.DELAY(2, "", NoIds);
    locals.step = locals.step + 1;
    const std::int16_t polled = run.ivar_value(sensor.status);
    if ((polled & kLearning) == 0) locals.step = kPolls;
  } while (locals.step < kPolls);
  const std::int16_t learning = run.ivar_value(sensor.status);
  const std::int16_t detecting = run.ivar_value(sensor.status);
  if ((learning & kLearning) == 0 && (detecting & kDetecting) != 0) return true;
  run.ACKNOWLEDGE(kNotCalculated, NoIds);
  return false;
}

}  // namespace items::methods::thermocouple
