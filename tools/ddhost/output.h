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

// Writes all of `text` to `fd`, resuming after a signal and after a partial write. Returns 0, or
// the errno of the write that failed.
int WriteAll(int fd, std::string_view text);

// Writes `text` to standard output; an OutputError when it cannot.
void Print(std::string_view text);

// An unbuffered output stream on a file descriptor that writes through WriteAll, so that a prompt
// the user interrupts with Ctrl-C (at a terminal paused with Ctrl-S) is still shown whole.
class FdStream final : public std::ostream {
 public:
  explicit FdStream(int fd) : std::ostream(&buffer_), buffer_(fd) {}

 private:
  class Buffer final : public std::streambuf {
   public:
    explicit Buffer(int fd) : fd_(fd) {}

   protected:
    std::streamsize xsputn(const char* text, std::streamsize size) override;
    int_type overflow(int_type c) override;

   private:
    int fd_;
  };
  Buffer buffer_;
};

// A run's transcript, a line at a time as the run goes. The first write that fails ends it:
// nothing more is written, and the failure is kept for the run's end.
class Transcript {
 public:
  explicit Transcript(int fd) : fd_(fd) {}
  void Line(std::string_view line, std::string_view indent = {});
  bool Failed() const { return error_ != 0; }
  // "cannot write the transcript: <reason>", once Failed().
  std::string Failure() const;

 private:
  int fd_;
  int error_ = 0;
  std::string buffer_;
};

}  // namespace ddhost
