#include "tools/ddhost/output.h"

#include <unistd.h>

#include <cerrno>
#include <system_error>

namespace ddhost {

namespace {

std::string Reason(int error) { return std::generic_category().message(error); }

bool promptLineOpen = false;  // standard error's last line: a prompt's, waiting for its answer

}  // namespace

int WriteAll(int fd, std::string_view text, const WriteStops* stops) {
  const int pressed = stops != nullptr ? stops->presses() : 0;
  auto givenUp = [&] { return stops != nullptr && (stops->presses() - pressed >= 2 || stops->ending()); };
  while (!text.empty()) {
    const ssize_t n = ::write(fd, text.data(), text.size());
    if (n < 0) {
      // Ctrl-C while standard output is full (a reader that does not read, a terminal paused):
      // the run takes the signal, the write goes on, until its stops give it up.
      if (errno != EINTR) return errno;
      if (givenUp()) return EINTR;
      continue;
    }
    // Nothing taken and no error: asking again would only spin.
    if (n == 0) return EIO;
    text.remove_prefix(static_cast<std::size_t>(n));
    // A signal may end a write that took part of the text, and the rest would wait again.
    if (!text.empty() && givenUp()) return EINTR;
  }
  return 0;
}

void Print(std::string_view text) {
  if (const int error = WriteAll(STDOUT_FILENO, text); error != 0) {
    throw OutputError("cannot write the output: " + Reason(error));
  }
}

void Say(std::string_view message) {
  std::string line = promptLineOpen ? "\nddhost: " : "ddhost: ";
  promptLineOpen = false;
  line.append(message).push_back('\n');
  (void)WriteAll(STDERR_FILENO, line);  // nowhere left to tell a failure
}

void PromptLineOpen(bool open) { promptLineOpen = open; }

std::streamsize FdStream::Buffer::xsputn(const char* text, std::streamsize size) {
  return WriteAll(fd_, std::string_view(text, static_cast<std::size_t>(size)), stops_) == 0 ? size : 0;
}

FdStream::Buffer::int_type FdStream::Buffer::overflow(int_type c) {
  if (traits_type::eq_int_type(c, traits_type::eof())) return traits_type::not_eof(c);
  const char one = traits_type::to_char_type(c);
  return xsputn(&one, 1) == 1 ? c : traits_type::eof();
}

void Transcript::Line(std::string_view line, std::string_view indent) {
  if (Failed()) return;
  buffer_.assign(indent);
  buffer_.append(line);
  buffer_.push_back('\n');
  error_ = WriteAll(fd_, buffer_, stops_);
}

std::string Transcript::Failure() const {
  if (error_ == EINTR) return "cannot write the transcript: given up while it waited for its reader";
  return "cannot write the transcript: " + Reason(error_);
}

}  // namespace ddhost
