#pragma once

#include "host/server.h"

namespace server {

// A new DDDataModel object; E_NOINTERFACE for an interface it does not have.
plat::HRESULT CreateDataModel(const plat::Guid& riid, void** object);

}  // namespace server
