#pragma once

#include "host/server.h"

namespace server {

// A new KernelInformation object; E_NOINTERFACE for an interface it does not have.
platform::HRESULT CreateKernelInformation(const platform::Guid& riid, void** object);

}  // namespace server
