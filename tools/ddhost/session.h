// A reference host with the server's items registered, as every ddhost command starts from.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "refhost/host.h"
#include "tools/ddhost/server_library.h"

namespace ddhost {

struct Session {
  explicit Session(const ServerLibrary& server);
  refhost::Host host;
  plat::ComPtr<host::IDDDataModel> model;
};

// Current values from VAR=VALUE assignments.
void ApplyValues(Session& s, const std::vector<std::string>& values);
// Fails the n-th host call from now on (none for 0).
void ArmFailure(Session& s, std::uint64_t n, const std::string& status, const std::string& op);

}  // namespace ddhost
