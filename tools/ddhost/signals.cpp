#include "tools/ddhost/signals.h"

#include <atomic>

#include "tools/ddhost/echo.h"

namespace ddhost {

namespace {

// Each is a lock-free atomic that a handler changes in one step, so that a signal between a read
// and a clear is not lost.
std::atomic<int> presses{0};  // Ctrl-C presses during the run
std::atomic<int> untaken{0};  // 1 while a press has not been taken (by the run or a prompt)
std::atomic<int> ending{0};   // the signal that ends the session; 0 while none has come
std::atomic<int> resumed{0};  // 1 once ddhost goes on after a stop (Ctrl-Z, then fg)
std::atomic<int> givenUp{0};  // 1 once a second Ctrl-C gave up a prompt or a message
std::atomic<int> runOver{0};  // 1 once the run has ended: the session's end is no longer its own
static_assert(std::atomic<int>::is_always_lock_free);

extern "C" void OnInterrupt(int /*signal*/) {
  untaken.store(1);
  presses.fetch_add(1);
}

extern "C" void OnResume(int /*signal*/) { resumed.store(1); }

// The session ends: the run goes to its end through its abort methods; a second such signal, or
// one once the run is over, ends ddhost at once.
extern "C" void OnSessionEnd(int signal) {
  int none = 0;
  if (runOver.load() != 0 || !ending.compare_exchange_strong(none, signal)) RestoreEchoAndEnd(signal);
}

}  // namespace

bool TakeInterrupt() { return untaken.exchange(0) != 0; }
int Presses() { return presses.load(); }
bool SessionEnds() { return ending.load() != 0; }
int SessionEndedBy() { return ending.load(); }
bool NobodyAnswers() { return ending.load() != 0 || givenUp.load() != 0; }
void GiveUpPrompts() { givenUp.store(1); }

std::string SignalName(int signal) {
  switch (signal) {
    case 0: return {};
    case SIGTERM: return "SIGTERM";
    case SIGHUP: return "SIGHUP";
    default: return "signal " + std::to_string(signal);
  }
}

bool TakeResume() { return resumed.exchange(0) != 0; }

RunSignals::RunSignals() {
  untaken.store(0);
  presses.store(0);
  ending.store(0);
  resumed.store(0);
  givenUp.store(0);
  runOver.store(0);
  for (std::size_t i = 0; i < kCaught.size(); ++i) {
    struct sigaction action {};
    switch (kCaught[i]) {
      case SIGINT: action.sa_handler = OnInterrupt; break;
      case SIGPIPE: action.sa_handler = SIG_IGN; break;
      case SIGCONT:
        action.sa_handler = OnResume;
        // A prompt's wait (ppoll) ends all the same; any other call goes on as if none came.
        action.sa_flags = SA_RESTART;
        break;
      default: action.sa_handler = OnSessionEnd;
    }
    sigemptyset(&action.sa_mask);
    sigaction(kCaught[i], &action, &previous_[i]);
  }
}

void RunSignals::RunOver(bool sessionEnded) {
  runOver.store(1);
  if (const int signal = ending.load(); signal != 0 && !sessionEnded) RestoreEchoAndEnd(signal);
}

RunSignals::~RunSignals() {
  for (std::size_t i = 0; i < kCaught.size(); ++i) sigaction(kCaught[i], &previous_[i], nullptr);
}

}  // namespace ddhost
