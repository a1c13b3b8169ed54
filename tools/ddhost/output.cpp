#include "tools/ddhost/output.h"

#include <unistd.h>

#include <cerrno>
#include <system_error>

namespace ddhost {

namespace {

std::string Reason(int error) { return std::generic_category().message(error); }

}  // namespace

int WriteAll(int fd, std::string_view text) {
  while (!text.empty()) {
    const ssize_t n = ::write(fd, text.data(), text.size());
    if (n < 0) {
      // Ctrl-C while standard output is full (a reader that does not read, a terminal paused):
      // the run takes the signal, the write goes on.
      if (errno == EINTR) continue;
      return errno;
    }
    text.remove_prefix(static_cast<std::size_t>(n));
  }
  return 0;
}

void Print(std::string_view text) {
  if (const int error = WriteAll(STDOUT_FILENO, text); error != 0) {
    throw OutputError("cannot write the output: " + Reason(error));
  }
}

std::streamsize FdStream::Buffer::xsputn(const char* text, std::streamsize size) {
  return WriteAll(fd_, std::string_view(text, static_cast<std::size_t>(size))) == 0 ? size : 0;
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
  error_ = WriteAll(fd_, buffer_);
}

std::string Transcript::Failure() const { return "cannot write the transcript: " + Reason(error_); }

}  // namespace ddhost
