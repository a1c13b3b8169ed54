#include "tools/ddhost/values.h"

#include <cstddef>
#include <unordered_map>
#include <utility>

#include "refhost/secrets.h"
#include "refhost/values.h"
#include "tools/ddhost/names.h"
#include "tools/ddhost/usage_error.h"

namespace ddhost {

using platform::Bstr;
using platform::Variant;

std::vector<Assignment> SetValues(RegisteredHost& s, const std::vector<std::string>& values) {
  std::vector<Assignment> assignments;
  for (std::size_t n = 1; const auto& assignment : values) {
    // Messages name the variable, never the value: it may be the password.
    const std::string which = "bad --set number " + std::to_string(n++) + ": ";
    if (!refhost::IsUtf8(assignment)) throw UsageError(which + "not valid UTF-8 text");
    const auto eq = assignment.find('=');
    if (eq == std::string::npos || eq == 0) throw UsageError(which + "write VAR=VALUE");
    const std::string variable = assignment.substr(0, eq);
    auto* var = s.host.Variable(variable);
    if (var == nullptr) throw UsageError("bad --set of '" + Named(variable) + "': no variable is named so");
    assignments.push_back({var, {Written::Kind::Typed, assignment.substr(eq + 1)}, "bad --set of '" + Named(variable) + "': "});
  }
  return assignments;
}

std::vector<Assignment> ImageValues(RegisteredHost& s, const DeviceImage& image) {
  std::vector<Assignment> assignments;
  for (const auto& [name, value] : image.values) {
    auto* var = s.host.Variable(name);
    if (var == nullptr) BadImage(image.file, "no variable is named '" + Named(name) + "'");
    // A secret is given for the run it is needed in, never kept in a file.
    if (refhost::IsSecret(name)) {
      BadImage(image.file, "'" + name + "' is a secret, which no file holds: give it with --set " + name + "=...");
    }
    assignments.push_back({var, value, "bad device image '" + image.file + "': the value of '" + Named(name) + "': "});
  }
  return assignments;
}

Assigned Assign(RegisteredHost& s, const std::vector<Assignment>& assignments) {
  // Only the last value given to a variable stands; the others are checked all the same.
  std::unordered_map<const refhost::VarAttrs*, std::size_t> last;
  for (std::size_t i = 0; i < assignments.size(); ++i) last[assignments[i].variable] = i;
  // Every value stands as written first, so that a variable the server describes on demand is
  // described with all of them in place; then each takes its variable's type.
  for (std::size_t i = 0; i < assignments.size(); ++i) {
    const auto& [var, written, refused] = assignments[i];
    if (last[var] != i) continue;
    Variant value;
    switch (written.kind) {
      case Written::Kind::Typed:
      case Written::Kind::Number:
        if (refhost::ReadText({}, written.text, value) != refhost::Reading::Held) value = Variant::Str(Bstr(written.text));
        break;
      case Written::Kind::Text: value = Variant::Str(Bstr(written.text)); break;
      case Written::Kind::Boolean: value = Variant::Bool(written.text == "true"); break;
      case Written::Kind::Null: break;
    }
    var->SetCurrentValue(std::move(value));
  }
  for (std::size_t i = 0; i < assignments.size(); ++i) {
    const auto& [var, written, refused] = assignments[i];
    Variant value;
    try {
      const auto holding = s.host.HoldingOf(*var);
      Variant held;
      if (ReadWritten(holding, written, value) &&
          (last[var] == i ? s.host.Hold(*var, value) : refhost::Fit(holding, value, held))) {
        continue;
      }
    } catch (const UsageError& e) {
      throw UsageError(refused + e.what());
    }
    throw UsageError(refused + "it holds " + WhatFits(s.host.HoldingOf(*var)));
  }
  return {};
}

void ApplyValues(RegisteredHost& s, const std::vector<std::string>& values) { (void)Assign(s, SetValues(s, values)); }

}  // namespace ddhost
