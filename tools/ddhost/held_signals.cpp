#include "tools/ddhost/held_signals.h"

#include <poll.h>

#include <cerrno>
#include <ctime>

namespace ddhost {

namespace {

// The held sets in force, and the mask from before the outermost: what every wait lets in.
int heldSets = 0;
sigset_t letIn;

}  // namespace

HeldSignals::HeldSignals(std::span<const int> signals) {
  sigemptyset(&held_);
  for (const int signal : signals) sigaddset(&held_, signal);
  pthread_sigmask(SIG_BLOCK, &held_, &before_);
  if (heldSets++ == 0) letIn = before_;
}

HeldSignals::~HeldSignals() {
  --heldSets;
  pthread_sigmask(SIG_SETMASK, &before_, nullptr);
}

bool HeldSignals::Wait(int fd, short events, bool now) const {
  pollfd p{fd, events, 0};
  const timespec none{0, 0};
  const int ready = ppoll(&p, 1, now ? &none : nullptr, &letIn);
  // A failure of the wait itself lets the write or read that follows tell what is wrong.
  return ready > 0 || (ready < 0 && errno != EINTR);
}

bool HeldSignals::Came() const {
  sigset_t pending;
  sigset_t came;
  return sigpending(&pending) == 0 && sigandset(&came, &pending, &held_) == 0 && sigisemptyset(&came) == 0;
}

const sigset_t& HeldSignals::LetIn() const { return letIn; }

}  // namespace ddhost
