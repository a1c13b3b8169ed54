// Item references made at request time: to read a variable, name a code table, an item array or
// an edit-action method.
#pragma once

#include <string_view>

#include "engines/barrier.h"
#include "host/attrs.h"
#include "host/classes.h"
#include "host/codes.h"

namespace engines {

using platform::ComPtr;

// A new ItemRef, Init with the name and kind.
ComPtr<host::IItemRef> NewRef(std::string_view name, host::ItemKind kind);

// The variable's attribute object through the kernel; an unknown variable ends the request.
ComPtr<host::IVarAttrs> ResolveVariable(host::IKernel* Kernel, std::string_view name);

// The current value of a variable: a new reference, its resolution and GetValue, every time.
platform::Variant ReadVariable(host::IKernel* Kernel, std::string_view name);

}  // namespace engines
