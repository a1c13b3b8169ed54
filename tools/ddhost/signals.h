// The signals of a run: Ctrl-C is the user's cancel, not the end of ddhost (the abort methods
// still run); SIGTERM and SIGHUP end the session the same way before ddhost ends, and a second one
// ends it at once; ddhost going on after a stop is told, for a prompt to be shown again.
#pragma once

#include <signal.h>

#include <algorithm>
#include <array>
#include <string>

#include "tools/ddhost/output.h"

namespace ddhost {

// Whether the user pressed Ctrl-C since last asked.
bool TakeInterrupt();
// The Ctrl-C presses during the run.
int Presses();
// Whether the session ends.
bool SessionEnds();
// Whether nobody answers the run's prompts any more: the session ends, or a second Ctrl-C gave up
// a prompt (or a message) that could not be written, after which none could be seen. From then on
// no write of the run waits.
bool NobodyAnswers();
// A second Ctrl-C gave up a write to where the prompts are shown.
void GiveUpPrompts();
// The signal (SIGTERM or SIGHUP) that ended the session during the last run, or 0: ddhost ends
// with its status, whatever else the run left to say.
int SessionEndedBy();
// "SIGTERM": the signal that ends the session, as the transcript names it; empty for none.
std::string SignalName(int signal);

// Whether ddhost went on after a stop (Ctrl-Z, then fg) since last asked.
bool TakeResume();

// The signals whose handlers set what the run's writes and its prompts' waits look at; a prompt's
// wait looks besides at the end of a stop.
inline constexpr std::array<int, 3> kStopping = {SIGINT, SIGTERM, SIGHUP};
inline constexpr auto kAtAPrompt = [] {
  std::array<int, kStopping.size() + 1> signals{};
  std::copy(kStopping.begin(), kStopping.end(), signals.begin());
  signals.back() = SIGCONT;
  return signals;
}();

// A run's writes give up once nobody answers, or after a second Ctrl-C while one waits: the
// transcript alone, a prompt or a message for the rest of the run.
inline constexpr WriteStops kRunStops{&Presses, &NobodyAnswers, kStopping, nullptr};
inline constexpr WriteStops kPromptStops{&Presses, &NobodyAnswers, kStopping, &GiveUpPrompts};

// For as long as a run lasts, Ctrl-C, SIGTERM and SIGHUP are caught, without SA_RESTART, so that a
// prompt waiting for a line returns at once; a transcript whose reader has gone is a failed write,
// not the end of ddhost, so that the run still ends through its abort methods; and ddhost going on
// after a stop is told, so that the prompt waiting is shown again.
class RunSignals {
 public:
  RunSignals();
  ~RunSignals();
  RunSignals(const RunSignals&) = delete;
  RunSignals& operator=(const RunSignals&) = delete;

  // The run is over: a SIGTERM or SIGHUP from now on is not its own, and ends ddhost at once, by
  // the signal, as a second one does; so does one that came after the run last looked, when the
  // run's end names none (`sessionEnded` false).
  void RunOver(bool sessionEnded);

 private:
  static constexpr std::array<int, 5> kCaught = {SIGINT, SIGTERM, SIGHUP, SIGPIPE, SIGCONT};

  std::array<struct sigaction, kCaught.size()> previous_{};
};

}  // namespace ddhost
