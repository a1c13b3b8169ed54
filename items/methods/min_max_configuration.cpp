// Min/max tracking configuration: after the write-protect guard the user enables tracking (the
// four slots read back, then the parameter menu, from which one slot or all four get a tracked
// device variable, and Exit, which switches every slot on) or disables it in every slot.
#include <cstdint>
#include <iterator>
#include <string_view>

#include "items/catalogue/methods.h"
#include "items/methods/shared/steps.h"

namespace items::methods {

namespace {

// A tracking slot: the value of min_max_tracking_code_1, transaction n - 1 of commands 201 and 202,
// and the variable that holds the device variable it tracks.
struct Slot {
  std::int16_t n;
  std::string_view prompt;
  std::string_view trackedVariable;
};

constexpr Slot kSlots[] = {
    {1, "|en|Select which variable to track with Min/Max Parameter 1:", "tracked_device_variable_1"},
    {2, "|en|Select which variable to track with Min/Max Parameter 2:", "tracked_device_variable_2"},
    {3, "|en|Select which variable to track with Min/Max Parameter 3:", "tracked_device_variable_3"},
    {4, "|en|Select which variable to track with Min/Max Parameter 4:", "tracked_device_variable_4"},
};

// The device-variable code each option of the variable prompt stands for; the options are not in
// code order.
constexpr std::string_view kVariableOptions =
    "|en|Sensor 1;Sensor 2;Average Temperature;First Good Temperature;Differential Temperature;Terminal Temperature";
constexpr std::int32_t kVariableCodes[] = {2, 3, 4, 5, 0, 1};

constexpr std::int32_t kDisabled = 0;
constexpr std::int32_t kEnabled = 1;

// The steps of the enable path and of the disable path, on the run and the locals they use.
class Configuration {
 public:
  Configuration(MethodRun& run, CharArray& status, CharArray& disp_string1, std::int32_t& choice1,
                std::int32_t& choice2, std::int32_t& i)
      : run_(run), status_(status), disp_string1_(disp_string1), choice1_(choice1), choice2_(choice2), i_(i) {}

  // Enable: the slots as the device holds them, then the menu, which only an abort check leaves.
  [[noreturn]] void Enable() {
    ReadBack();
    for (;;) ParameterMenu();
  }

  void Disable() {
    run_.ACKNOWLEDGE("|en|The Minimum and Maximum Temperature Tracking Feature is Disabled.", NoIds);
    for (const Slot& slot : kSlots) {
      run_.iassign("min_max_tracking_code_1", slot.n);
      run_.iassign("min_max_tracking_mode", kDisabled);
      Send(201, slot.n);
    }
    run_.process_abort();
  }

 private:
  // One transaction of a slot command, then its response code: a refused one ends the run, and
  // where the run goes on the next step follows as after success.
  void Send(std::int16_t command, std::int32_t slot) {
    run_.send_trans(command, Narrow<std::int16_t>(std::int64_t{slot} - 1), status_);
    CommandCheck(run_, command, status_, disp_string1_);
  }

  void ReadBack() {
    for (const Slot& slot : kSlots) {
      run_.iassign("min_max_tracking_code_1", slot.n);
      Send(202, slot.n);
    }
  }

  void ParameterMenu() {
    choice1_ = run_.SELECT_FROM_LIST(
        "|en|Please select the parameters which require Minimum and Maximum Temperature Tracking configuration.",
        NoIds,
        "|en|Configure Min/Max Parameter 1;Configure Min/Max Parameter 2;Configure Min/Max Parameter 3;"
        "Configure Min/Max Parameter 4;Configure All Min/Max Parameters;Exit");
    switch (choice1_) {
      case 0:
      case 1:
      case 2:
      case 3:
        AssignParameter(kSlots[choice1_]);
        break;
      case 4:
        for (const Slot& slot : kSlots) AssignParameter(slot);
        break;
      case 5:
        EnableCommit();
        EnabledNotice();
        break;
      default:  // no such option: the menu again
        break;
    }
  }

  // The slot tracks the chosen device variable and is switched on at once; an index that is no
  // option leaves the tracked variable as it was.
  void AssignParameter(const Slot& slot) {
    choice2_ = run_.SELECT_FROM_LIST(slot.prompt, NoIds, kVariableOptions);
    run_.iassign("min_max_tracking_code_1", slot.n);
    run_.iassign("min_max_tracking_mode", kEnabled);
    if (choice2_ >= 0 && choice2_ < static_cast<std::int32_t>(std::size(kVariableCodes))) {
      run_.iassign(slot.trackedVariable, kVariableCodes[choice2_]);
    }
    Send(201, slot.n);
  }

  // Every slot switched on with the device variable it tracks now; the counter is the local i.
  void EnableCommit() {
    for (i_ = 1; i_ < 5; i_ = Narrow<std::int32_t>(std::int64_t{i_} + 1)) {
      run_.iassign("min_max_tracking_code_1", Narrow<std::int16_t>(i_));
      run_.iassign("min_max_tracking_mode", kEnabled);
      Send(201, i_);
    }
  }

  // Ends the run; where the run goes on (an abort method), the menu comes again.
  void EnabledNotice() {
    run_.ACKNOWLEDGE(
        "|en|The Minimum and Maximum Temperature Tracking Feature is Enabled and tracking temperatures.\r\n\r\n"
        "Locate the Minimum and Maximum Temperatures and reset values in the Service Tools menu, under "
        "Maintenance.",
        NoIds);
    run_.process_abort();
  }

  MethodRun& run_;
  CharArray& status_;
  CharArray& disp_string1_;
  std::int32_t& choice1_;
  std::int32_t& choice2_;
  std::int32_t& i_;
};

void ConfigureMinMax(BodyRun& run) {
  run.Integer("select");
  run.Integer("step");
  run.Longs("ids", 3);
  auto& status = run.Chars("status", 3);
  auto& disp_string1 = run.Chars("disp_string1", 60);
  auto& choice = run.Integer("choice");
  auto& choice1 = run.Integer("choice1");
  auto& choice2 = run.Integer("choice2");
  run.Integer("choice3");
  run.Integer("slen1");
  auto& i = run.Integer("i");
  run.Start();
  run.ResponseHandlingPrologue(Prologue::StatusFirstTwice);
  WriteProtectGuard(run);
  choice = run.SELECT_FROM_LIST(
      "|en|The Configure Min/Max Tracking method allows you to Enable or Disable the Minimum and Maximum "
      "Temperature Tracking Feature.\r\n\r\n"
      "Please choose to Enable or Disable the Minimum and Maximum Temperature Tracking Feature:",
      NoIds, "|en|Enable;Disable");
  Configuration steps(run, status, disp_string1, choice1, choice2, i);
  if (choice == 0) {
    steps.Enable();
  } else if (choice == 1) {
    steps.Disable();
  }
  // Any other choice ends the method at once.
}

}  // namespace

const Method item::METHOD_configure_min_max{
    LabelHelp("Configure Min/Max Tracking",
              "|en|Set up Minimum/Maximum Temperature Tracking to record lifetime high and low process, ambient, "
              "average and differential temperatures."),
    Body<&ConfigureMinMax>{}};

}  // namespace items::methods
