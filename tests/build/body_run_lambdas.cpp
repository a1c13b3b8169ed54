// What the body-run check refuses within a body: an end that returns from a lambda or from a
// local class's function, after which the body would go on, whatever the lambda's form (handed the
// run as a template, its brace on the line after its captures, captures that hold an initializer,
// called where it stands); beside a body that ends in its own frame from within every statement
// that frame holds, which it takes. The refusal test scans this file as though it were one of the
// items'.
#include "items/methods/shared/steps.h"

namespace items::methods {

constexpr std::int32_t kLimits[] = {3, 5};

void HandsItsRunToATemplate(BodyRun& run) {
  const auto ends = [&]<class Run>(Run& r) {
    if (r.ProcessAbortEnds()) return;
  };
  ends(run);
  run.Start();
}

void OpensTheLambdaOnTheNextLine(BodyRun& run) {
  const auto ends = [&run]
  {
    if (run.ProcessAbortEnds()) return;
  };
  ends();
  run.Start();
}

void CapturesAnInitializer(BodyRun& run) {
  const auto ends = [&run, limit = kLimits[0]] {
    if (limit > 0 && run.ProcessAbortEnds()) return;
  };
  ends();
  run.Start();
}

void KeepsTheRunInALocalClass(BodyRun& run) {
  struct Later {
    decltype(run) kept;
    void End() const {
      if (kept.ProcessAbortEnds()) return;
    }
  };
  Later{run}.End();
  run.Start();
}

void CallsTheLambdaWhereItStands(BodyRun& run) {
  run.Start();
  [&run] {
    if (run.ProcessAbortEnds()) return;
  }();
  run.Start();
}

void EndsInEveryStatement(BodyRun& run) {
  auto& choice = run.Integer("choice");
  auto& status = run.Chars("status", 3);
  run.Start();
  const auto show = [&run, &status] { run.ShowResponse(48, status); };
  for (const std::int32_t limit : kLimits) {
    if (choice == limit)
    {
      if (run.ProcessAbortEnds()) return;
    } else if (status[0] < limit) {
      show();
      if (run.ProcessAbortEnds()) return;
    }
    else
    {
      if (run.ProcessAbortEnds()) return;
    }
  }
  switch (choice) {
    case 1: {
      if (run.ProcessAbortEnds()) return;
      break;
    }
    default:
      if (run.ProcessAbortEnds()) return;
  }
  do {
    if (run.ProcessAbortEnds()) return;
  } while (choice == 0);
  try {
    if (run.ProcessAbortEnds()) return;
  } catch (const BodyEnded&) {
    if (run.ProcessAbortEnds()) return;
  }
  {
    const MethodRun::Wait wait{1, "|en|Wait"};
    run.DELAY(wait.seconds, wait.text, NoIds);
    if (run.ProcessAbortEnds()) return;
  }
  if constexpr (sizeof(choice) == 4) {
    if (run.ProcessAbortEnds()) return;
  }
  while (CodeIsNoneOf(status, {0})) {
    if (run.ProcessAbortEnds()) return;
  }
}

const Method kBodies[] = {{Label("template"), Body<&HandsItsRunToATemplate>{}},
                          {Label("next line"), Body<&OpensTheLambdaOnTheNextLine>{}},
                          {Label("initializer"), Body<&CapturesAnInitializer>{}},
                          {Label("local class"), Body<&KeepsTheRunInALocalClass>{}},
                          {Label("called at once"), Body<&CallsTheLambdaWhereItStands>{}},
                          {Label("every statement"), Body<&EndsInEveryStatement>{}}};

}  // namespace items::methods
