// A reference host with the server's items registered, as every ddhost command starts from.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "refhost/host.h"
#include "tools/ddhost/commands.h"
#include "tools/ddhost/script.h"
#include "tools/ddhost/server_library.h"

namespace ddhost {

struct Session {
  explicit Session(const ServerLibrary& server);
  refhost::Host host;
  platform::ComPtr<host::IDDDataModel> model;
  std::size_t armedAt = 0;  // the record's length when the failure was armed
};

// "no method is named 'NAME'" (`what`: method, item), the name escaped as a transcript escapes a
// text, with the nearest names of the kind (any kind: nullopt) and where every name is listed.
std::string UnknownName(const Session& s, std::string_view what, std::string_view name,
                        std::optional<host::ItemKind> kind);

// A value given to a variable before the request or the run, with the words that begin a refusal
// of it ("bad --set of 'tag': ").
struct Assignment {
  refhost::VarAttrs* variable;
  Written value;
  std::string refused;
};
// The values of VAR=VALUE words, each of a variable the host holds.
std::vector<Assignment> SetValues(Session& s, const std::vector<std::string>& values);
// The values of a device image, each of a variable the host holds and none a secret.
std::vector<Assignment> ImageValues(Session& s, const DeviceImage& image);
// Gives the variables their values, in order: a later value of a variable over an earlier one. A
// value its variable cannot hold is a UsageError.
void Assign(Session& s, const std::vector<Assignment>& assignments);
// Current values from VAR=VALUE assignments.
void ApplyValues(Session& s, const std::vector<std::string>& values);
// Fails the n-th host call from now on, if one is asked.
void ArmFailure(Session& s, const FailOptions& fail);
// After the request or the run (`what`): a failure asked for that never came is bad input, since
// nothing was injected.
void CheckFailureCame(Session& s, const FailOptions& fail, const std::string& what);

}  // namespace ddhost
