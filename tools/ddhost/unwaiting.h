// A file read or written without ever waiting inside read(2) or write(2), where a signal could
// come too late to stop the call.
#pragma once

#include <sys/types.h>

#include <span>
#include <string_view>

#include "tools/ddhost/held_signals.h"

namespace ddhost {

// A file used through a description of its own of the same file, opened non-blocking (a pipe, a
// terminal; the shared description, which the shell and others use, keeps its flags),
// a socket used without waiting, a regular file as it is (it never waits). A file that cannot be
// opened again is used once a wait (ppoll) said it is ready, with the signals let in.
class Unwaiting {
 public:
  // `access`: O_RDONLY or O_WRONLY, the way the file is used.
  Unwaiting(int fd, int access);
  ~Unwaiting();
  Unwaiting(const Unwaiting&) = delete;
  Unwaiting& operator=(const Unwaiting&) = delete;

  // Whether a call may wait, so that it is made only once the file is ready.
  bool WaitsFirst() const { return way_ == Way::AfterReady; }
  // The descriptor a wait for the file to be ready looks at.
  int Waited() const { return way_ == Way::Own ? own_ : fd_; }

  // One call, taking or giving what the file has now: the count, or -1 and errno (EAGAIN: not
  // ready). Where it may wait, the signals `held` holds are let in for it.
  ssize_t Write(std::string_view text, const HeldSignals& held) const;
  ssize_t Read(std::span<char> into, const HeldSignals& held) const;

 private:
  enum class Way : unsigned char { AsItIs, Own, Socket, AfterReady };

  int fd_;
  int own_ = -1;  // the description of its own, for Way::Own
  Way way_ = Way::AsItIs;
};

}  // namespace ddhost
