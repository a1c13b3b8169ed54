// The min/max resets: clearing the recorded minimum and maximum values of one tracking slot or of
// all four with command 204, and the warnings that follow an edit of a sensor's type or
// connection.
#include <cstdint>
#include <string_view>

#include "items/catalogue/methods.h"
#include "items/methods/shared/steps.h"
#include "items/variables/device_variable_texts.h"

namespace items::methods {

namespace {

// A reset: the slots it clears, from `first` to `last` in turn, and the texts around them.
struct Reset {
  std::string_view label;
  std::string_view help;
  std::string_view warning;
  std::int16_t first;
  std::int16_t last;
  std::string_view cleared;
};

// Command 204 clears the slot that min_max_tracking_code_1 names. A refused clear ends the run;
// where the run goes on (an abort method), the next slot follows.
template <const Reset& reset>
void ClearRecordedValues(BodyRun& run) {
  auto& status = run.Chars("status", 3);
  auto& disp_string1 = run.Chars("disp_string1", 60);
  run.Integer("slen1");
  run.Start();
  run.ResponseHandlingPrologue(Prologue::StatusFirstTwice);
  WriteProtectGuard(run);
  run.ACKNOWLEDGE(reset.warning, NoIds);
  for (std::int16_t slot = reset.first; slot <= reset.last; ++slot) {
    run.iassign("min_max_tracking_code_1", slot);
    run.send(204, status);
    CommandCheck(run, 204, status, disp_string1);
  }
  run.ACKNOWLEDGE(reset.cleared, NoIds);
  if (run.ProcessAbortEnds()) return;
}

constexpr Reset kAll{"|en|Reset All Min/Max Values", "|en|Reset All Min/Max Values",
                     "|en|Warning - This method will delete the recorded Minimum and Maximum Temperature Values for "
                     "all variables.",
                     1, 4,
                     "|en|The Minimum and Maximum Temperature Values for all variables have been cleared."};

// The texts name the slot as "N variable", as the device shows them.
#define DD_RESET_PARAMETER(n)                                                                                    \
  constexpr Reset kParameter##n{"Reset Parameter " #n, "|en|Reset Parameter " #n " Values",                    \
                                "|en|Warning - This method will delete the recorded Minimum and Maximum "      \
                                "Temperature Values for " #n " variable.",                                     \
                                n, n,                                                                          \
                                "|en|The Minimum and Maximum Temperature Values for " #n                       \
                                " variable have been cleared."}
DD_RESET_PARAMETER(1);
DD_RESET_PARAMETER(2);
DD_RESET_PARAMETER(3);
DD_RESET_PARAMETER(4);
#undef DD_RESET_PARAMETER

constexpr MethodAttrs Describe(const Reset& reset) { return LabelHelp(reset.label, reset.help); }

// Edit action of the sensors' type and connection: the warning, then the host keeps the values.
void ChangeResetsTracking(BodyRun& run) {
  run.Start();
  run.ACKNOWLEDGE(
      "This will reset any Min/Max values tracking this sensor and any Min/Max values tracking Differential, "
      "Average, or First Good.",
      NoIds);
  run.save_values();
}

}  // namespace

const Method item::METHOD_reset_all_min_max{Describe(kAll), Body<&ClearRecordedValues<kAll>>{}};
const Method item::METHOD_reset_parameter1{Describe(kParameter1), Body<&ClearRecordedValues<kParameter1>>{}};
const Method item::METHOD_reset_parameter2{Describe(kParameter2), Body<&ClearRecordedValues<kParameter2>>{}};
const Method item::METHOD_reset_parameter3{Describe(kParameter3), Body<&ClearRecordedValues<kParameter3>>{}};
const Method item::METHOD_reset_parameter4{Describe(kParameter4), Body<&ClearRecordedValues<kParameter4>>{}};

const Method item::METHOD_change_min_max_type{HelpLabel(device_variables::kUnitsHelp, "|en|Changing Types"),
                                              Body<&ChangeResetsTracking>{}};
const Method item::METHOD_change_min_max_connection{
    HelpLabel(device_variables::kUnitsHelp, "|en|Changing Connections"), Body<&ChangeResetsTracking>{}};

}  // namespace items::methods
