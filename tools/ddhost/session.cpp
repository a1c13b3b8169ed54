/*
 * Makes the server's data model, registers it with the host and then calls FillOnDemand, which a
 * failed registration never reaches.
 */
#include "tools/ddhost/session.h"

#include <stdexcept>

namespace ddhost {

Session::Session(const ServerLibrary& server) : model(server.Create<host::IDDDataModel>(host::CLSID_DDDataModel)) {
  if (platform::HRESULT hr = host.RegisterAll(model.Get()); platform::Failed(hr)) {
    throw std::runtime_error("registration failed: " + platform::StatusName(hr));
  }
  host.FillOnDemand(model.Get());
}

}  // namespace ddhost
