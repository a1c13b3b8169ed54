// What ddhost writes to standard output: all of it, or the failure told.
#pragma once

#include <ostream>
#include <stdexcept>
#include <streambuf>
#include <string>
#include <string_view>

namespace ddhost {

// Standard output could not take what ddhost wrote: one message, and exit 1.
struct OutputError : std::runtime_error {
  using std::runtime_error::runtime_error;
};

// What gives up a write that cannot go on (standard output a full pipe nobody reads, a terminal
// paused): a second Ctrl-C while the same write waits, or the end of the session. A first Ctrl-C
// lets it go on, so that a reader who comes back misses nothing.
struct WriteStops {
  int (*presses)();  // the Ctrl-C presses so far
  bool (*ending)();  // the session ends
};

// Writes all of `text` to `fd`, resuming after a signal and after a partial write, until `stops`
// (if any) give it up. Returns 0, or the errno of the write that failed (EINTR: given up).
int WriteAll(int fd, std::string_view text, const WriteStops* stops = nullptr);

// Writes `text` to standard output; an OutputError when it cannot.
void Print(std::string_view text);

// "ddhost: MESSAGE" on standard error, on a line of its own: a prompt may wait on the line before
// it, its answer unseen (read from a pipe).
void Say(std::string_view message);
// Whether a prompt has left standard error's last line open.
void PromptLineOpen(bool open);

// An unbuffered output stream on a file descriptor that writes through WriteAll, so that a prompt
// the user interrupts with Ctrl-C (at a terminal paused with Ctrl-S) is still shown whole.
class FdStream final : public std::ostream {
 public:
  explicit FdStream(int fd, const WriteStops* stops = nullptr) : std::ostream(&buffer_), buffer_(fd, stops) {}

 private:
  class Buffer final : public std::streambuf {
   public:
    Buffer(int fd, const WriteStops* stops) : fd_(fd), stops_(stops) {}

   protected:
    std::streamsize xsputn(const char* text, std::streamsize size) override;
    int_type overflow(int_type c) override;

   private:
    int fd_;
    const WriteStops* stops_;
  };
  Buffer buffer_;
};

// A run's transcript, a line at a time as the run goes. The first write that fails, or that its
// stops give up, ends it: nothing more is written, and the failure is kept for the run's end.
class Transcript {
 public:
  explicit Transcript(int fd, const WriteStops* stops = nullptr) : fd_(fd), stops_(stops) {}
  void Line(std::string_view line, std::string_view indent = {});
  bool Failed() const { return error_ != 0; }
  // "cannot write the transcript: <reason>", once Failed().
  std::string Failure() const;

 private:
  int fd_;
  const WriteStops* stops_;
  int error_ = 0;
  std::string buffer_;
};

}  // namespace ddhost
