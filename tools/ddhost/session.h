// A reference host with the server's items registered, as every ddhost command starts from.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "refhost/host.h"
#include "tools/ddhost/commands.h"
#include "tools/ddhost/server_library.h"

namespace ddhost {

struct Session {
  explicit Session(const ServerLibrary& server);
  refhost::Host host;
  platform::ComPtr<host::IDDDataModel> model;
  std::size_t armedAt = 0;  // the record's length when the failure was armed
};

// Current values from VAR=VALUE assignments.
void ApplyValues(Session& s, const std::vector<std::string>& values);
// Fails the n-th host call from now on, if one is asked.
void ArmFailure(Session& s, const FailOptions& fail);
// After the request or the run (`what`): a failure asked for that never came is bad input, since
// nothing was injected.
void CheckFailureCame(Session& s, const FailOptions& fail, const std::string& what);

}  // namespace ddhost
