// A shared step takes the run as every step does. It cannot end its body by returning, which would
// let the body go on, not even through the run cast back to the body's, nor make a body's run of its
// own.
#include "items/methods/shared/steps.h"

namespace items::methods {

void ReturnsWhereTheRunEnds(MethodRun& run) {
  if (run.ProcessAbortEnds()) return;
}

void CastsBackToTheBodysRun(MethodRun& run) {
  if (static_cast<BodyRun&>(run).ProcessAbortEnds()) return;
}

void MakesABodysRun(BodyDispatcher dispatch, Bstr& Name, platform::VariantBool& InAbort) {
  BodyRun run(dispatch, {{nullptr, nullptr}, Name, 1, InAbort});
}

}  // namespace items::methods
