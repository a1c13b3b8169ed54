// How a method run ended, as the run knows it: kept as a value while it goes, from what the run
// itself does (an abort, a cancel a prompt takes, the step limit, the session's end), so that a
// host tells it without reading the transcript back.
#pragma once

#include <algorithm>
#include <cstdint>
#include <string>
#include <string_view>

namespace refhost {

class RunEnd {
 public:
  // From the weakest to the strongest: a run that several ended is said to end by the strongest.
  enum class How : std::uint8_t {
    Completed,        // the body (and any abort methods it ran) returned on its own, whatever its status
    AbortedByMethod,  // abort, process_abort, a response code set to abort, a command not sent
    StepLimit,        // the step limit stopped it
    AbortedByUser,    // the user aborted at a prompt, or a prompt took the user's cancel
    EndedBySignal,    // the session ended while it ran (SIGTERM, SIGHUP): Signal() names it
  };

  How Is() const { return how_; }
  // Whether the run is marked aborted (what GetAborted answers): by the method, the user or the
  // session's end, at a prompt that took it.
  bool Aborted() const { return aborted_; }
  // What ended the session, as its host names it ("SIGTERM"); empty for a host that does not tell.
  const std::string& Signal() const { return signal_; }
  // Whether the session's end has come to the run.
  bool SessionEnded() const { return how_ == How::EndedBySignal; }

  void AbortedByMethod() { Aborts(How::AbortedByMethod); }
  void AbortedByUser() { Aborts(How::AbortedByUser); }
  void StepLimitReached() { Reaches(How::StepLimit); }
  // The session ends, named so: the first name stands.
  void EndedBy(std::string_view signal) {
    if (!SessionEnded()) signal_ = signal;
    Reaches(How::EndedBySignal);
  }
  // A prompt took the session's end: the run is marked aborted there.
  void AbortedBySessionEnd(std::string_view signal) {
    EndedBy(signal);
    aborted_ = true;
  }

 private:
  void Aborts(How how) {
    aborted_ = true;
    Reaches(how);
  }
  void Reaches(How how) { how_ = std::max(how_, how); }

  How how_ = How::Completed;
  bool aborted_ = false;
  std::string signal_;
};

}  // namespace refhost
