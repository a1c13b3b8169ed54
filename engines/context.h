// What the host hands a request besides its item: the kernel that every value, reference and method
// is resolved through, and the component model that gives the error log, the items and the method
// contexts. A request passes it on whole, to every engine and step it runs; two pointers, it goes in
// registers.
#pragma once

#include "host/attrs.h"

namespace engines {

struct Context {
  host::IKernel* Kernel;
  host::IComponentModel* ComponentModel;
};

}  // namespace engines
