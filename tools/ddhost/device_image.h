// The device image ddhost reads before a run: the device as a host holds it after reading it.
#pragma once

#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "tools/ddhost/written.h"

namespace ddhost {

// A value for each variable, in the file's order. The file is a JSON object from variable name to
// value (a number, a text, true/false, or null for no value); what the names and values must be
// is checked against the server when applied.
struct DeviceImage {
  std::string file;
  std::vector<std::pair<std::string, Written>> values;
};

// Reads the device image file; an empty name gives an empty image.
DeviceImage LoadDeviceImage(const std::string& file);
// The same for an image's content; `file` names it in messages.
DeviceImage ParseDeviceImage(const std::string& file, std::string_view content);

// "bad device image 'FILE': WHY", as UsageError.
[[noreturn]] void BadImage(const std::string& file, const std::string& why);

}  // namespace ddhost
