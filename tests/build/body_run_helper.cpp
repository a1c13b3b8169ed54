// What the body-run check refuses under items/, as it would stand there: a step over the body's
// run, a body that another body calls as a step, a lambda over the run kept to be called, and the
// run cast back from a step's; a template and a generic lambda that a body hands its run to, which
// name no BodyRun, and a lambda within a body that ends by returning from itself; beside bodies of
// both forms, which it takes. The refusal test scans this file as though it were one of the items'.
#include "items/methods/shared/steps.h"

namespace items::methods {

void EndsWhereItStands(BodyRun& run) {
  if (run.ProcessAbortEnds()) return;
}

void Called(BodyRun& run) { EndsWhereItStands(run); }

void Calling(BodyRun& run) {
  Called(run);
  kept(run);
}

constexpr auto kept = [](BodyRun& run) { (void)run.ProcessAbortEnds(); };

void CastsBack(MethodRun& run) { (void)static_cast<BodyRun&>(run).ProcessAbortEnds(); }

template <class Run>
void EndsOverAnyRun(Run& run) {
  if (run.ProcessAbortEnds()) return;
}

constexpr auto keptOverAny = [](auto& run) { (void)run.ProcessAbortEnds(); };

void Handing(BodyRun& run) {
  EndsOverAnyRun(run);
  keptOverAny(run);
  const auto within = [&run] {
    if (run.ProcessAbortEnds()) return;
  };
  within();
  if (run.ProcessAbortEnds()) return;
}

const Method kBodies[] = {{Label("called"), Body<&Called>{}},
                          {Label("calling"), Body<&Calling>{}},
                          {Label("handing"), Body<&Handing>{}},
                          {Label("lambda"), [](BodyRun& run) {
                             run.Start();
                             if (run.ProcessAbortEnds()) return;
                           }}};

}  // namespace items::methods
