/*
 * Creates the server's data model, registers it with the host and only then calls FillOnDemand; a
 * failed creation or registration throws.
 */
#include "tools/ddhost/registered_host.h"

#include <stdexcept>

namespace ddhost {

RegisteredHost::RegisteredHost(const ServerLibrary& server) : model(server.Create<host::IDDDataModel>(host::CLSID_DDDataModel)) {
  if (platform::HRESULT hr = host.RegisterAll(model.Get()); platform::Failed(hr)) {
    throw std::runtime_error("registration failed: " + platform::StatusName(hr));
  }
  host.FillOnDemand(model.Get());
}

}  // namespace ddhost
