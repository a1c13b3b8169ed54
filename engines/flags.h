// Flags are cleared before an item's own are set.
#pragma once

#include "engines/barrier.h"
#include "host/attrs.h"

namespace engines {

// All 13 class entries of a variable to False, 0 to 12.
void ResetClassSet(host::IKernel* Kernel, host::IComponentModel* ComponentModel,
                   ComPtr<host::IClassSet>& ClassSet);
// WRITE, then READ, to False.
void ResetHandling(host::IKernel* Kernel, host::IComponentModel* ComponentModel,
                   ComPtr<host::IVarAttrs>& Var);
// All 11 class entries of a method to False, 0 to 10.
void ResetMethodClassSet(host::IKernel* Kernel, host::IComponentModel* ComponentModel,
                         ComPtr<host::IMethodClassSet>& ClassSet);

}  // namespace engines
