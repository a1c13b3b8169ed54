// What bodies_inlined.cmake refuses: a function over a body's run, standing apart from the frame
// that runs it, and no frame.
#include "engines/runtime.h"

namespace probe {

[[gnu::noinline]] void StandsApart(engines::methods::BodyRun& run) { run.Start(); }

}  // namespace probe
