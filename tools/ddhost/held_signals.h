// Signals held while a flag their handlers set is read, and let in only as a wait starts.
#pragma once

#include <signal.h>

#include <span>

namespace ddhost {

// The signals of a set held for as long as it lasts, while a flag their handlers set is read and
// acted on; Wait lets them in, in the same step as it starts to wait (ppoll), so that a signal
// that comes after the flag was read ends the wait instead of being missed by it. Held sets may
// nest: each wait lets in what was let in before the outermost.
class HeldSignals {
 public:
  explicit HeldSignals(std::span<const int> signals);
  ~HeldSignals();
  HeldSignals(const HeldSignals&) = delete;
  HeldSignals& operator=(const HeldSignals&) = delete;

  // Waits until `fd` is ready for `events` (POLLIN, POLLOUT; an error or hang-up counts), or
  // only looks (`now`). False when it is not: a signal came, or nothing was ready now.
  bool Wait(int fd, short events, bool now = false) const;
  // Whether one of the held signals has come, and waits to be let in.
  bool Came() const;
  // The mask every wait lets in, for a call that waits with the signals let in all the same.
  const sigset_t& LetIn() const;

 private:
  sigset_t held_{};
  sigset_t before_{};  // the mask as it was
};

}  // namespace ddhost
