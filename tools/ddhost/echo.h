// The terminal's echo while a secret is typed: off for the read, and back as it was on every way
// out of it.
#pragma once

#include <signal.h>

#include <array>

namespace ddhost {

// A signal that ends ddhost at once: the echo back first, then the end the signal brings, here
// (let in at once, held as it may be while a handler of its own runs or a write looks at its stops).
extern "C" void RestoreEchoAndEnd(int signal);

// The terminal's echo off while a secret is typed, and back as it was on every way out of the
// read: the answer, Ctrl-C, the end of input, an exception, a signal that ends ddhost meanwhile;
// and while ddhost is stopped (Ctrl-Z).
class Unechoed {
 public:
  explicit Unechoed(int fd);
  ~Unechoed() { Restore(); }
  Unechoed(const Unechoed&) = delete;
  Unechoed& operator=(const Unechoed&) = delete;

 private:
  // Ctrl-\, which ends ddhost by its default action, and Ctrl-Z; a run catches SIGTERM and SIGHUP
  // itself (RunSignals).
  static constexpr std::array<int, 2> kHandled = {SIGQUIT, SIGTSTP};

  void Restore();

  std::array<struct sigaction, kHandled.size()> previous_{};
};

}  // namespace ddhost
