// Flags are cleared before an item's own are set.
#pragma once

#include "engines/barrier.h"
#include "engines/context.h"
#include "host/attrs.h"

namespace engines {

// All 13 class entries of a variable to False, 0 to 12.
void ResetClassSet(Context context, ComPtr<host::IClassSet>& ClassSet);
// WRITE, then READ, to False.
void ResetHandling(Context context, ComPtr<host::IVarAttrs>& Var);
// All 11 class entries of a method to False, 0 to 10.
void ResetMethodClassSet(Context context, ComPtr<host::IMethodClassSet>& ClassSet);

}  // namespace engines
