#include "tools/ddhost/terminal_user.h"

#include <poll.h>
#include <termios.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cctype>
#include <cerrno>
#include <charconv>
#include <utility>

#include "tools/ddhost/echo.h"
#include "tools/ddhost/held_signals.h"

namespace ddhost {

namespace {

using refhost::Answer;

std::string Trim(std::string s) {
  const auto first = s.find_first_not_of(" \t\r");
  if (first == std::string::npos) return {};
  return s.substr(first, s.find_last_not_of(" \t\r") - first + 1);
}

// "a" or "abort", in any letter case.
bool IsAbort(const std::string& line) {
  std::string lower = line;
  std::transform(lower.begin(), lower.end(), lower.begin(), [](unsigned char c) { return std::tolower(c); });
  return lower == "a" || lower == "abort";
}

}  // namespace

void TerminalUser::Refused(const std::string& event) { Keep("the answer cannot be taken: " + event); }

std::optional<Answer> TerminalUser::Acknowledge(const std::string& prompt, refhost::Asked asked) {
  if (asked == refhost::Asked::First) Write() << prompt << "\n";
  Keys() << "[Enter: OK, a: abort] ";
  const auto line = Line();
  if (!line || IsAbort(*line)) return Answer{Answer::Kind::Abort, 0, {}};
  if (!line->empty()) return Answer{Answer::Kind::Enter, 0, *line};
  return Answer{};
}

std::optional<Answer> TerminalUser::Choose(const std::string& prompt, const std::vector<std::string>& options,
                                           refhost::Asked asked) {
  if (asked == refhost::Asked::First) {
    Write() << prompt << "\n";
    for (std::size_t i = 0; i < options.size(); ++i) out_ << "  " << i + 1 << ". " << options[i] << "\n";
  }
  Keys() << "[1-" << options.size() << ", a: abort] ";
  const auto line = Line();
  if (!line || IsAbort(*line)) return Answer{Answer::Kind::Abort, 0, {}};
  int n = 0;
  const auto r = std::from_chars(line->data(), line->data() + line->size(), n);
  if (line->empty() || r.ec != std::errc() || r.ptr != line->data() + line->size()) {
    return Answer{Answer::Kind::Enter, 0, *line};
  }
  return Answer{Answer::Kind::Choose, n - 1, {}};
}

std::optional<Answer> TerminalUser::Enter(const std::string& prompt, const refhost::EntryField& field,
                                          refhost::Asked asked) {
  if (asked == refhost::Asked::First) {
    Write() << prompt << "\n";
    for (const auto& [value, text] : field.entries) out_ << "  " << value << ": " << text << "\n";
    for (const auto& [mask, text] : field.bits) out_ << "  " << mask << ": " << text << "\n";
    if (!field.bits.empty()) out_ << "  (the sum of those that apply; 0 for none)\n";
    if (const auto ranges = field.RangesShown(); !ranges.empty()) out_ << "  " << ranges << "\n";
    // a alone aborts: the letter itself is entered quoted.
    if (field.TakesText()) out_ << "  (a text; \"a\" in quotes enters the letter a)\n";
  }
  // Echo off before the prompt shows: nothing typed for a secret is ever seen.
  std::optional<Unechoed> unseen;
  if (field.secret) unseen.emplace(in_);
  Keys() << field.Named() << " [";
  if (field.current) {
    out_ << *field.current;
    if (!field.unit.empty()) out_ << " " << field.unit;
    out_ << "; Enter: keep, a: abort] ";
  } else {
    out_ << "no value; type a value" << (field.unit.empty() ? "" : " in " + field.unit) << ", a: abort] ";
  }
  const auto line = Line();
  unseen.reset();
  if (!line || IsAbort(*line)) return Answer{Answer::Kind::Abort, 0, {}};
  if (line->empty()) return Answer{};
  return Answer{Answer::Kind::Enter, 0, *line};
}

bool TerminalUser::AskAcknowledgementAgain() {
  Write() << "not offered: press Enter for OK, or type a to abort\n";
  return true;
}

bool TerminalUser::AskValueAgain() {
  Write() << "no value to keep: type one, or a to abort\n";
  return true;
}

bool TerminalUser::AskChoiceAgain(std::size_t options) {
  Write() << "not offered: type a number from 1 to " << options << ", or a to abort\n";
  return true;
}

bool TerminalUser::AskEntryAgain(const std::string& whatFits) {
  Write() << "does not fit: " << whatFits << "\n";
  return true;
}

void TerminalUser::Show(const std::string& prompt, std::int16_t seconds) {
  Write() << prompt;
  if (seconds > 0) out_ << " (" << seconds << " s)";
  out_ << "\n";
}

std::ostream& TerminalUser::Write() {
  out_.clear();
  out_.Forget();
  PromptLineOpen(false);
  return out_;
}

std::ostream& TerminalUser::Keys() {
  out_.KeepFromHere();
  (void)looks_.resumed();  // a stop before now: the prompt is shown whole after it
  PromptLineOpen(true);
  return out_;
}

std::optional<std::string> TerminalUser::Line() {
  for (;;) {
    // Held while the flags are read and the keys taken: a signal after the look ends the wait
    // that follows, and one that came with the keys or after them (Ctrl-C drops what was typed)
    // is taken before any read, which never waits.
    const HeldSignals held(looks_.signals);
    if (looks_.pressed() || looks_.unanswered() || ended_) break;
    if (const auto end = typed_.find('\n'); end != std::string::npos) {
      std::string line = typed_.substr(0, end);
      typed_.erase(0, end + 1);
      // The terminal ended the prompt's line as it showed the answer.
      if (Echoes()) PromptLineOpen(false);
      return Trim(std::move(line));
    }
    // Going on after Ctrl-Z: the line the answer is typed on is shown again, with the echo
    // as the prompt set it (off again for a secret).
    if (looks_.resumed()) {
      out_.clear();
      (void)out_.WriteKeptAgain();
    }
    if (!held.Wait(keys_.Waited(), POLLIN) || held.Came()) continue;
    std::array<char, 256> buf{};
    const ssize_t n = keys_.Read(buf, held);
    if (n > 0) {
      typed_.append(buf.data(), static_cast<std::size_t>(n));
    } else if (n == 0 || (errno != EINTR && errno != EAGAIN && errno != EWOULDBLOCK)) {
      // The end of input (a read that gives nothing; Ctrl-D at the start of a line), or input
      // that fails: what stands after the last line break is the last line.
      ended_ = true;
      if (!typed_.empty()) return Trim(std::exchange(typed_, {}));
    }
  }
  // The prompt's line ends with the abort; a prompt whose writing was given up (a second Ctrl-C
  // while it waited) is left as it stands, so that its abort does not wait in turn.
  if (out_.good()) Write() << "\n";
  return std::nullopt;
}

bool TerminalUser::Echoes() const {
  termios settings{};
  return isatty(in_) && tcgetattr(in_, &settings) == 0 && (settings.c_lflag & (ECHO | ECHONL)) != 0;
}

}  // namespace ddhost
