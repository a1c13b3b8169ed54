// A sensor input as the device's commands address it: sensor N goes as transaction N - 1, and its
// variables end or begin with its number.
#pragma once

#include <string>

namespace testing_support {

// The transaction of sensor `sensor` (1 or 2).
inline std::string TransactionOf(int sensor) { return std::to_string(sensor - 1); }

struct Sensor {
  int n;  // 1 or 2

  std::string N() const { return std::to_string(n); }
  std::string T() const { return TransactionOf(n); }
  // The script's key of the command sent for this sensor, "206.0".
  std::string Key(int command) const { return std::to_string(command) + "." + T(); }
  // The command sent for this sensor with its number alone in the request, as the transcript shows it.
  std::string Sent(int command, int code, const std::string& replied = "") const {
    return "send_trans " + Key(command) + " [" + T() + "] -> " + std::to_string(code) +
           (replied.empty() ? "" : " [" + replied + "]");
  }
};

}  // namespace testing_support
