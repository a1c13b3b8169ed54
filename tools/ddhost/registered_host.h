// A reference host with the server's items registered, as every ddhost command starts from.
#pragma once

#include "host/server.h"
#include "platform/comptr.h"
#include "refhost/host.h"
#include "tools/ddhost/server_library.h"

namespace ddhost {

struct RegisteredHost {
  explicit RegisteredHost(const ServerLibrary& server);
  refhost::Host host;
  platform::ComPtr<host::IDDDataModel> model;
};

}  // namespace ddhost
