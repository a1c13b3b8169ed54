// What the methods of the thermocouple diagnostic share: the ten locals every body hands over,
// one sensor's transaction, variables and texts, and the wait for a new baseline.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>

#include "items/catalogue/methods.h"
#include "items/methods/shared/steps.h"

namespace items::methods::thermocouple {

// Bits of a sensor's diagnostic status.
inline constexpr std::int16_t kDetecting = 0x01;
inline constexpr std::int16_t kLearning = 0x08;
inline constexpr std::int16_t kEnabled = 0x80;

// One sensor input: the transaction of its commands, its variables and the texts that name it.
struct Sensor {
  std::int16_t transaction;
  std::size_t resetIds;  // elements of ids in the baseline reset of this sensor
  std::string_view type;
  std::string_view status;
  std::string_view value;
  std::string_view threshold;
  std::string_view thresholdCode;
  std::string_view baseline;
  std::string_view modeCode;
  // The baseline reset.
  std::string_view resetIntroduction;
  std::string_view notEnabled;
  std::string_view resetReport;
  // The diagnostic configuration.
  std::string_view notThermocouple;
  std::string_view enableOrDisable;
  std::string_view changeTrigger;
  std::string_view triggerPrompt;
  std::string_view report;
  std::string_view disabled;
  std::string_view resetQuestion;
};

#define DD_TC_SENSOR(N, RESET_IDS)                                                                               \
  Sensor {                                                                                                       \
    N - 1, RESET_IDS, "sensor_" #N "_type", "tc_resistance_status_" #N, "tc_resistance_value_" #N,               \
        "tc_resistance_threshold_" #N, "tc_resistance_threshold_code_" #N, "tc_resistance_baseline_" #N,         \
        "tc_resistance_mode_code_" #N,                                                                           \
        "|en|This method will reset the thermocouple baseline resistance value for the Thermocouple Diagnostic " \
        "for Sensor " #N ".",                                                                                    \
        "|en|The Thermocouple Diagnostic for Sensor " #N                                                         \
        " is not enabled. Please use the 'Configure Thermocouple Diagnostic' method, located in the Guided "     \
        "Setup menu under the Diagnostics tab, to enable this feature.",                                         \
        "The Baseline Value has been calculated.\r\n\r\n"                                                        \
        "The new Baseline Value for Sensor " #N " is %[4.3f]{0} Ohms.\r\n"                                       \
        "The Trigger Level for Sensor " #N " is %[4.3f]{1} Ohms.",                                               \
        "|en|Sensor " #N " is not configured as a thermocouple sensor type.\r\n"                                 \
        "Proceed to Guided Setup or Manual Setup to configure Sensor " #N " as a thermocouple.\r\n\r\n"          \
        "Thermocouple Diagnostic for Sensor " #N " is Disabled.",                                                \
        "|en|Please choose to Enable or Disable Thermocouple Diagnostic for Sensor " #N ".",                     \
        "|en|Would you like to change the Trigger Level of Sensor " #N "?",                                      \
        "|en|Select the Trigger Level for Sensor " #N                                                            \
        ". This will be the resistance at which a Maintenance Alert is generated.",                              \
        "The Trigger Level for Sensor " #N " is %[4.3f]{0} Ohms.\r\n"                                            \
        "The Baseline Value for Sensor " #N " is %[4.3f]{1} Ohms.\r\n"                                           \
        "The real-time Sensor " #N " Resistance Value is %[4.3f]{2} Ohms.",                                      \
        "|en|The Thermocouple Diagnostic for Sensor " #N " has been Disabled.",                                  \
        "|en|The Baseline Resistance is the current resistance of the thermocouple loop, which includes the "    \
        "thermocouple, the sensor wiring, and any sensor terminations. It is recommended that you perform this " \
        "method upon device installation, or thermocouple sensor or wiring replacement.\r\n"                     \
        "Would you like to reset the Baseline Resistance Value for Sensor " #N "?"                               \
  }

// The baseline reset of sensor 1 hands over two ids, that of sensor 2 three.
inline constexpr Sensor kSensor1 = DD_TC_SENSOR(1, 2);
inline constexpr Sensor kSensor2 = DD_TC_SENSOR(2, 3);

#undef DD_TC_SENSOR

// The locals every body of the diagnostic hands over, in this order: select, step, ids, status,
// disp_string1, choice, choice1, choice2, choice3, slen1.
struct Locals {
  std::int32_t& step;
  LongArray& ids;
  CharArray& status;
  CharArray& disp_string1;
  std::int32_t& choice;
  std::int32_t& choice1;
  std::int32_t& choice2;
  std::int32_t& choice3;
};

// Declares the locals, `ids` with its number of elements, and starts the run.
Locals Begin(MethodRun& run, std::size_t idCount);

// Asks the device for a new baseline of the sensor and waits while it learns, at most 12 polls.
// True when the baseline has been calculated; otherwise the user has been told why not.
bool RecalculateBaseline(MethodRun& run, const Sensor& sensor, Locals& locals);

}  // namespace items::methods::thermocouple
