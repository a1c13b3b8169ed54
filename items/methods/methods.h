// The methods of the device description: attribute builders and bodies.
#pragma once

#include "items/methods/runtime.h"
#include "server/catalogue.h"

namespace items::methods {

using MethodAttrsBuilder = plat::ComPtr<host::IMethodAttrs>(host::IKernel* Kernel, host::IComponentModel* ComponentModel,
                                                            plat::ComPtr<host::IMethodAttrs>& Obj);
using MethodSteps = void(MethodRun& run);

// Standard methods of the common-practice library.
MethodAttrsBuilder MethodAttrs_return_to_normal;
MethodAttrsBuilder MethodAttrs_warning_message;
MethodAttrsBuilder MethodAttrs_device_master_reset;
MethodAttrsBuilder MethodAttrs_transmitter_loop_test;
MethodAttrsBuilder MethodAttrs_leave_fixed_current_mode;
MethodAttrsBuilder MethodAttrs_transmitter_dac_trim;
MethodSteps return_to_normal;
MethodSteps warning_message;
MethodSteps device_master_reset;
MethodSteps transmitter_loop_test;
MethodSteps leave_fixed_current_mode;
MethodSteps transmitter_dac_trim;

// How often leave_fixed_current_mode sends command 40 as an abort method before it gives up.
inline constexpr int kFixedCurrentExitAttempts = 10;

}  // namespace items::methods
