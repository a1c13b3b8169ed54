// Where a module's own file lies.
#pragma once

#include <string>

#include "platform/bstr.h"
#include "platform/status.h"

namespace platform {

// Absolute path of the file (shared object or program) that holds the given address.
HRESULT ModuleFileOf(const void* address, std::string& path);
// Its folder, without a trailing separator.
HRESULT ModuleFolderOf(const void* address, Bstr& folder);

}  // namespace platform
