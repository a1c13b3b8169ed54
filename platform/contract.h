// What a caller promises and the code relies on without a test where it ships: a debug or a
// sanitized build checks it, and a broken promise ends the process with what was promised and where.
#pragma once

#include <cstdio>
#include <cstdlib>

#include "platform/sanitized.h"

#if !defined(NDEBUG) || defined(DD_ADDRESS_SANITIZED)
#define DD_CHECKED 1
#else
#define DD_CHECKED 0
#endif

namespace platform {

[[noreturn]] inline void BrokenPromise(const char* promise, const char* file, int line) {
  std::fprintf(stderr, "broken promise at %s:%d: %s\n", file, line, promise);
  std::abort();
}

}  // namespace platform

// The condition is compiled in every build and evaluated only where the build checks.
#define DD_EXPECTS(condition, promise) \
  ((DD_CHECKED && !(condition)) ? ::platform::BrokenPromise(promise, __FILE__, __LINE__) : (void)0)
