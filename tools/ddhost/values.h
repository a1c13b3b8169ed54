// The values a command gives the host's variables before the request or the run: those of --set
// and of a device image, each read into its variable's type.
#pragma once

#include <string>
#include <vector>

#include "refhost/attrs.h"
#include "tools/ddhost/device_image.h"
#include "tools/ddhost/registered_host.h"
#include "tools/ddhost/written.h"

namespace ddhost {

// A value given to a variable before the request or the run, with the words that begin a refusal
// of it ("bad --set of 'tag': ").
struct Assignment {
  refhost::VarAttrs* variable;
  Written value;
  std::string refused;
};
// The values of VAR=VALUE words, each of a variable the host holds.
std::vector<Assignment> SetValues(RegisteredHost& s, const std::vector<std::string>& values);
// The values of a device image, each of a variable the host holds and none a secret.
std::vector<Assignment> ImageValues(RegisteredHost& s, const DeviceImage& image);
// What Assign leaves: every value given stands in its variable. What is read as those values
// stand (the type of a variable the server describes on demand) takes it, so that it cannot be
// read before.
class Assigned {
  friend Assigned Assign(RegisteredHost& s, const std::vector<Assignment>& assignments);
  Assigned() = default;
};
// Gives the variables their values, in order: a later value of a variable over an earlier one. A
// value its variable cannot hold is a UsageError.
Assigned Assign(RegisteredHost& s, const std::vector<Assignment>& assignments);
// Current values from VAR=VALUE assignments.
void ApplyValues(RegisteredHost& s, const std::vector<std::string>& values);

}  // namespace ddhost
