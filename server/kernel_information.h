#pragma once

#include "host/server.h"

namespace server {

// A new KernelInformation object; E_NOINTERFACE for an interface it does not have.
plat::HRESULT CreateKernelInformation(const plat::Guid& riid, void** object);

}  // namespace server
