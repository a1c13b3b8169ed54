// Lines that method runs of several suites show alike: the shared notices and prompts, the
// abort methods that several methods put on their lists as their runs show them, the response
// settings of the prologues, and the pieces of the variable-mapping dialogue.
#pragma once

#include <string>

#include "tests/support/lines.h"
#include "tests/support/method_fixture.h"

namespace testing_support {

inline std::string Select(const std::string& prompt, const std::string& options, const std::string& result) {
  return "SELECT_FROM_LIST \"" + prompt + "\" [" + options + "] -> " + result;
}
inline std::string Entry(const std::string& prompt, const std::string& variable, const std::string& value) {
  return "GET_DEV_VAR_VALUE \"" + prompt + "\" " + variable + " = " + value;
}
inline std::string Retry(const std::string& r) {
  return Select("Do you want to try again?", "Yes|No - Abort method", r);
}
// A response code shown by the host, with its text where the command gives one.
inline std::string ResponseShown(int command, int code, const std::string& text = {}) {
  std::string line = "display_response_status " + std::to_string(command) + " " + std::to_string(code);
  return text.empty() ? line : line + " \"" + text + "\"";
}
inline std::string Assign(const std::string& variable, int code) {
  return "iassign " + variable + " = " + std::to_string(code);
}

// ---- Notices --------------------------------------------------------------------------------

inline const std::string kGuard = "send_command 15 -> 0";
inline const std::string kWriteProtectedNotice =
    Shown("Aborting - Write Protection is enabled, it must be disabled prior to this operation.");
inline const std::string kErrorNotice = "DELAY 2 \"Aborting method due to last error\"";
inline const std::string kPause = "DELAY 1 \"\"";
inline const std::string kNotUsedNotice =
    Shown("Aborting - Sensor type is 'Not Used'. Must have valid Sensor type prior to this operation.");
inline const std::string kManualNotice =
    Shown("Warning - Pressing OK will change device output. Put loop in manual.");
inline const std::string kLoopWarning = Shown("Warning - Loop should be removed from automatic control.");
inline const std::string kOutputWarning =
    Shown("Warning - Pressing OK will change device output.\\r\\nPlease remove loop from automatic control.");
inline const std::string kLoopNotice = Shown("Warning - Return control loop to automatic control.");
inline const std::string kReturnNote = Shown("Note - Loop may be returned to automatic control.");

// ---- Abort methods as the abort list runs them ----------------------------------------------

inline const Lines kAutoLoopRun = {"method auto_loop_msg", kLoopNotice};
inline const Lines kReturnToNormalRun = {"method return_to_normal",
                                         Shown("NOTE-Loop may be returned to automatic control")};
// leave_fixed_current_mode, the device taking command 40 at once.
inline const Lines kLeaveFixedRun = {"method leave_fixed_current_mode", "assign_float loopCurrent = 0",
                                     "DELAY 3 \"Returning field device to original output.\"",
                                     "send 40 [loopCurrent=0] -> 0", kReturnNote};
inline const Lines kMethodCompleteRun = {"method method_complete", "DELAY 1 \"Method Complete\""};

// ---- Response settings of the prologues, in the order the run sets them ---------------------

inline const Lines kStatusFirstSettings = {"SetDeviceStatusAction(255, IGNORE)", "SetAllResponseCodesAction(IGNORE)",
                                           "SetXmtrDeviceStatusAction(255, IGNORE)",
                                           "SetXmtrAllResponseCodesAction(IGNORE)"};
inline const Lines kCodesFirstSettings = {"SetAllResponseCodesAction(IGNORE)", "SetDeviceStatusAction(255, IGNORE)",
                                          "SetXmtrDeviceStatusAction(255, IGNORE)",
                                          "SetXmtrAllResponseCodesAction(IGNORE)"};
// The two settings a second prologue repeats.
inline const Lines kAgainSettings = {"SetAllResponseCodesAction(IGNORE)", "SetDeviceStatusAction(255, IGNORE)"};
inline const Lines kStatusFirstTwiceSettings = Join({kStatusFirstSettings, kAgainSettings});

// ---- Variable mapping -----------------------------------------------------------------------

using setups::Mapping;

inline const Lines kPrimaryData = {"DELAY 2 \"\"", "send_command 15 -> 0", "send_command 14 -> 0"};
inline const Lines kReReadRun = {"method AM_re_read_mapping", "send_command 50 -> 0", "send_command 15 -> 0",
                                 "send_command 14 -> 0"};

inline const std::string kBothList =
    "Sensor 1 Temperature|Sensor 2 Temperature|Differential Temperature|Average Temperature|First Good Temperature|"
    "Terminal Temperature|Not Used";
inline const std::string kSensor1List = "Sensor 1 Temperature|Terminal Temperature|Not Used";
inline const std::string kSensor2List = "Sensor 2 Temperature|Terminal Temperature|Not Used";

// The primary variable chosen from all five measurements.
inline std::string Five(const std::string& r) {
  return Select("Select Primary Variable:",
                "Sensor 1 Temperature|Sensor 2 Temperature|Differential Temperature|Average Temperature|"
                "First Good Temperature",
                r);
}

// The choice of slot 1, 2 or 3 and its assignment.
inline const char* const kSlotPrompts[] = {"Select Second Variable:", "Select Third Variable:",
                                           "Select Fourth Variable:"};
inline const char* const kSlotVariables[] = {"secondary_variable_code", "tertiary_variable_code",
                                             "quaternary_variable_code"};
inline Lines Slot(int slot, const std::string& list, const std::string& r, int code) {
  return {Select(kSlotPrompts[slot - 1], list, r), Assign(kSlotVariables[slot - 1], code)};
}

// Command 51 with the four codes.
inline std::string MappingWrite(int pv, int sv, int tv, int qv, int code = 0) {
  return "send 51 [primary_variable_code=" + std::to_string(pv) + ", secondary_variable_code=" + std::to_string(sv) +
         ", tertiary_variable_code=" + std::to_string(tv) + ", quaternary_variable_code=" + std::to_string(qv) +
         "] -> " + std::to_string(code);
}

// ---- Thermocouple diagnostic ----------------------------------------------------------------

inline const std::string kBaselineProgress =
    "PUT_MESSAGE \"Calculating the Baseline Resistance value. This may take several seconds.\"";
inline const std::string kBaselineNotCalculated =
    Shown("The Baseline Resistance value could not be calculated. Check the sensor wiring of the thermocouple.");

}  // namespace testing_support
