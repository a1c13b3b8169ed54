// Flags are cleared before an item's own are set.
#pragma once

#include "host/barrier.h"
#include "host/attrs.h"

namespace host {

// All 13 class entries of a variable to False, 0 to 12.
void ResetClassSet(IKernel* Kernel, IComponentModel* ComponentModel,
                   ComPtr<IClassSet>& ClassSet);
// WRITE, then READ, to False.
void ResetHandling(IKernel* Kernel, IComponentModel* ComponentModel,
                   ComPtr<IVarAttrs>& Var);
// All 11 class entries of a method to False, 0 to 10.
void ResetMethodClassSet(IKernel* Kernel, IComponentModel* ComponentModel,
                         ComPtr<IMethodClassSet>& ClassSet);

}  // namespace host
