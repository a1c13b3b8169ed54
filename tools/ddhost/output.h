// What ddhost writes to standard output: all of it, or the failure told.
#pragma once

#include <fcntl.h>

#include <optional>
#include <ostream>
#include <span>
#include <stdexcept>
#include <streambuf>
#include <string>
#include <string_view>

#include "tools/ddhost/held_signals.h"
#include "tools/ddhost/unwaiting.h"

namespace ddhost {

// Standard output could not take what ddhost wrote: one message, and exit 1.
struct OutputError : std::runtime_error {
  using std::runtime_error::runtime_error;
};

// What gives up a write that cannot go on (standard output a full pipe nobody reads, a terminal
// paused): a second Ctrl-C while the same write waits, or the end of the session. A first Ctrl-C
// lets it go on, so that a reader who comes back misses nothing. Once the session is ending, a
// write takes what its file takes at once and gives up the rest: it never waits.
struct WriteStops {
  int (*presses)();  // the Ctrl-C presses so far
  bool (*ending)();  // the session ends
  // The signals whose handlers change what the two answer: held while they are asked, let in
  // only as a write waits, so that one that comes after they were asked still ends the wait.
  std::span<const int> signals;
  // Told when the presses gave a write up, where nothing written to that file could be seen from
  // then on; none where the file is given up alone.
  void (*givenUp)() = nullptr;
};

// A file written without ever waiting inside write(2), where a signal could come too late to
// stop it (Unwaiting); where the file may make a write wait, a piece no larger than the room a
// wait (ppoll) found.
class Outlet {
 public:
  explicit Outlet(int fd) : file_(fd, O_WRONLY) {}

  // Writes all of `text`, waiting for room while `stops` let it; partial writes and signals go
  // on. Returns 0, or the errno of the write that failed (EINTR: given up).
  int Write(std::string_view text, const WriteStops& stops) const;

 private:
  // One try, taking what the file takes now: the count taken, or -1 and errno (EAGAIN: no room).
  ssize_t Try(std::string_view text, const HeldSignals& held, bool last) const;

  Unwaiting file_;
};

// Writes all of `text` to `fd`, resuming after a signal and after a partial write, for as long as
// it takes (a command's output, outside a run). Returns 0, or the errno of the write that failed.
int WriteAll(int fd, std::string_view text);

// Writes `text` to standard output; an OutputError when it cannot.
void Print(std::string_view text);

// "ddhost: MESSAGE" on standard error, on a line of its own: a prompt may wait on the line before
// it, its answer unseen (read from a pipe).
void Say(std::string_view message);
// Whether a prompt has left standard error's last line open.
void PromptLineOpen(bool open);
// The stops of ddhost's messages from now on (a run's): once its session has ended, a message
// takes what standard error takes at once.
void MessagesStopAt(const WriteStops& stops);

// An unbuffered output stream on a file descriptor that writes through an Outlet, so that a prompt
// the user interrupts with Ctrl-C (at a terminal paused with Ctrl-S) is still shown whole. It can
// keep what it writes from a point on (the line a prompt's answer is typed on), to write it again.
class FdStream final : public std::ostream {
 public:
  FdStream(int fd, const WriteStops& stops) : std::ostream(&buffer_), buffer_(fd, stops) {}

  // What is written from now on is kept, until Forget; what was kept before is dropped.
  void KeepFromHere() { buffer_.kept.emplace(); }
  void Forget() { buffer_.kept.reset(); }
  // Writes what was kept again, keeping it as it was; false when it cannot be written.
  bool WriteKeptAgain();

 private:
  class Buffer final : public std::streambuf {
   public:
    Buffer(int fd, const WriteStops& stops) : stops_(stops), outlet_(fd) {}
    bool Put(std::string_view text) const;

    std::optional<std::string> kept;

   protected:
    std::streamsize xsputn(const char* text, std::streamsize size) override;
    int_type overflow(int_type c) override;

   private:
    WriteStops stops_;
    Outlet outlet_;
  };
  Buffer buffer_;
};

// A run's transcript, a line at a time as the run goes. The first write that fails, or that its
// stops give up, ends it: nothing more is written, and the failure is kept for the run's end.
class Transcript {
 public:
  Transcript(int fd, const WriteStops& stops) : stops_(stops), outlet_(fd) {}
  void Line(std::string_view line, std::string_view indent = {});
  bool Failed() const { return error_ != 0; }
  // "cannot write the transcript: <reason>", once Failed().
  std::string Failure() const;

 private:
  WriteStops stops_;
  Outlet outlet_;
  int error_ = 0;
  std::string buffer_;
};

}  // namespace ddhost
