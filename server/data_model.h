#pragma once

#include "host/server.h"

namespace server {

// A new DDDataModel object; E_NOINTERFACE for an interface it does not have.
platform::HRESULT CreateDataModel(const platform::Guid& riid, void** object);

}  // namespace server
