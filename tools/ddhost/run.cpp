#include "tools/ddhost/run.h"

#include <termios.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cctype>
#include <charconv>
#include <csignal>
#include <cstdio>
#include <memory>
#include <optional>
#include <utility>

#include "refhost/host.h"
#include "refhost/secrets.h"
#include "tools/ddhost/output.h"
#include "tools/ddhost/script.h"
#include "tools/ddhost/session.h"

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

// A user whose answer a prompt may refuse: the first refusal is kept, to be reported as bad input
// once the run is over.
class AnsweringUser : public refhost::User {
 public:
  const std::optional<std::string>& Refusal() const { return refusal_; }

 protected:
  void Keep(std::string refusal) {
    if (!refusal_) refusal_ = std::move(refusal);
  }

 private:
  std::optional<std::string> refusal_;
};

// Ctrl-C during a run is the user's abort, not the end of ddhost: the abort methods still run.
volatile std::sig_atomic_t interrupted = 0;  // since last asked
volatile std::sig_atomic_t pressed = 0;      // at all during the run
extern "C" void OnInterrupt(int /*signal*/) {
  interrupted = 1;
  pressed = 1;
}

// Whether the user pressed Ctrl-C since last asked.
bool TakeInterrupt() {
  const bool was = interrupted != 0;
  interrupted = 0;
  return was;
}

// For as long as a run lasts, Ctrl-C is caught, without SA_RESTART, so that a prompt waiting for
// a line returns at once; and a transcript whose reader has gone is a failed write, not the end
// of ddhost, so that the run still ends through its abort methods.
class RunSignals {
 public:
  RunSignals() {
    interrupted = 0;
    pressed = 0;
    struct sigaction action {};
    action.sa_handler = OnInterrupt;
    sigemptyset(&action.sa_mask);
    sigaction(SIGINT, &action, &previousInterrupt_);
    struct sigaction ignore {};
    ignore.sa_handler = SIG_IGN;
    sigemptyset(&ignore.sa_mask);
    sigaction(SIGPIPE, &ignore, &previousPipe_);
  }
  ~RunSignals() {
    sigaction(SIGINT, &previousInterrupt_, nullptr);
    sigaction(SIGPIPE, &previousPipe_, nullptr);
  }
  RunSignals(const RunSignals&) = delete;
  RunSignals& operator=(const RunSignals&) = delete;

  bool Pressed() const { return pressed != 0; }

 private:
  struct sigaction previousInterrupt_ {};
  struct sigaction previousPipe_ {};
};

// The terminal's settings to put back, and where, while a secret is typed with its echo off.
volatile std::sig_atomic_t unechoedFd = -1;
termios echoed{};

// A signal that ends ddhost while a secret is typed: the echo back first, then the end it brings.
extern "C" void RestoreEchoAndEnd(int signal) {
  tcsetattr(unechoedFd, TCSANOW, &echoed);
  std::signal(signal, SIG_DFL);
  std::raise(signal);
}

// The terminal's echo off while a secret is typed, and back as it was on every way out of the read:
// the answer, Ctrl-C, the end of input, an exception, and a signal that ends ddhost meanwhile.
class Unechoed {
 public:
  explicit Unechoed(int fd) {
    if (!isatty(fd) || tcgetattr(fd, &echoed) != 0) return;
    termios quiet = echoed;
    quiet.c_lflag &= ~static_cast<tcflag_t>(ECHO | ECHOE | ECHOK);
    quiet.c_lflag |= ECHONL;
    unechoedFd = fd;
    struct sigaction action {};
    action.sa_handler = RestoreEchoAndEnd;
    sigemptyset(&action.sa_mask);
    for (std::size_t i = 0; i < kEnding.size(); ++i) sigaction(kEnding[i], &action, &previous_[i]);
    if (tcsetattr(fd, TCSANOW, &quiet) != 0) Restore();
  }
  ~Unechoed() { Restore(); }
  Unechoed(const Unechoed&) = delete;
  Unechoed& operator=(const Unechoed&) = delete;

 private:
  // The signals that end ddhost by their default action and that a terminal or its user sends.
  static constexpr std::array<int, 3> kEnding = {SIGHUP, SIGQUIT, SIGTERM};

  void Restore() {
    if (unechoedFd < 0) return;
    tcsetattr(unechoedFd, TCSANOW, &echoed);
    unechoedFd = -1;
    for (std::size_t i = 0; i < kEnding.size(); ++i) sigaction(kEnding[i], &previous_[i], nullptr);
  }

  std::array<struct sigaction, kEnding.size()> previous_{};
};

// The user at a terminal: prompts written out, answers read a line each. Ctrl-C at a prompt and
// the end of input are the user's abort; an answer the prompt cannot take is asked again, with
// what it takes.
class TerminalUser final : public AnsweringUser {
 public:
  TerminalUser(std::istream& in, std::ostream& out) : in_(in), out_(out) {}

  void Refused(const std::string& event) override { Keep("the answer cannot be taken: " + event); }

  // Enter is OK and a aborts; anything else is asked again.
  std::optional<Answer> Acknowledge(const std::string& prompt) override {
    if (!std::exchange(again_, false)) out_ << prompt << "\n";
    out_ << "[Enter: OK, a: abort] " << std::flush;
    const auto line = Line();
    if (!line || IsAbort(*line)) return Answer{Answer::Kind::Abort, 0, {}};
    if (!line->empty()) return Answer{Answer::Kind::Enter, 0, *line};
    return Answer{};
  }

  std::optional<Answer> Choose(const std::string& prompt, const std::vector<std::string>& options) override {
    if (!std::exchange(again_, false)) {
      out_ << prompt << "\n";
      for (std::size_t i = 0; i < options.size(); ++i) out_ << "  " << i + 1 << ". " << options[i] << "\n";
    }
    out_ << "[1-" << options.size() << ", a: abort] " << std::flush;
    const auto line = Line();
    if (!line || IsAbort(*line)) return Answer{Answer::Kind::Abort, 0, {}};
    int n = 0;
    const auto r = std::from_chars(line->data(), line->data() + line->size(), n);
    if (line->empty() || r.ec != std::errc() || r.ptr != line->data() + line->size()) {
      return Answer{Answer::Kind::Enter, 0, *line};
    }
    return Answer{Answer::Kind::Choose, n - 1, {}};
  }

  // The variable by its label, the entries it takes, and the value it holds, which Enter keeps.
  std::optional<Answer> Enter(const std::string& prompt, const refhost::EntryField& field) override {
    if (!std::exchange(again_, false)) {
      out_ << prompt << "\n";
      for (const auto& [value, text] : field.entries) out_ << "  " << value << ": " << text << "\n";
      for (const auto& [mask, text] : field.bits) out_ << "  " << mask << ": " << text << "\n";
      if (!field.bits.empty()) out_ << "  (the sum of those that apply; 0 for none)\n";
      if (const auto ranges = field.RangesShown(); !ranges.empty()) out_ << "  " << ranges << "\n";
    }
    // Echo off before the prompt shows: nothing typed for a secret is ever seen.
    std::optional<Unechoed> unseen;
    if (field.secret) unseen.emplace(STDIN_FILENO);
    out_ << (field.label.empty() ? field.variable : field.label + " (" + field.variable + ")") << " [";
    if (field.current) {
      out_ << *field.current;
      if (!field.unit.empty()) out_ << " " << field.unit;
      out_ << "; Enter: keep, a: abort] " << std::flush;
    } else {
      out_ << "no value; type a value" << (field.unit.empty() ? "" : " in " + field.unit) << ", a: abort] " << std::flush;
    }
    const auto line = Line();
    unseen.reset();
    if (!line || IsAbort(*line)) return Answer{Answer::Kind::Abort, 0, {}};
    if (line->empty()) return Answer{};
    return Answer{Answer::Kind::Enter, 0, *line};
  }

  bool AskAcknowledgementAgain() override {
    out_ << "not offered: press Enter for OK, or type a to abort\n";
    again_ = true;
    return true;
  }

  bool AskValueAgain() override {
    out_ << "no value to keep: type one, or a to abort\n";
    again_ = true;
    return true;
  }

  bool AskChoiceAgain(std::size_t options) override {
    out_ << "not offered: type a number from 1 to " << options << ", or a to abort\n";
    again_ = true;
    return true;
  }

  bool AskEntryAgain(const std::string& whatFits) override {
    out_ << "does not fit: " << whatFits << "\n";
    again_ = true;
    return true;
  }

  void Show(const std::string& prompt, std::int16_t seconds) override {
    out_ << prompt;
    if (seconds > 0) out_ << " (" << seconds << " s)";
    out_ << "\n";
  }

 private:
  // The line typed, trimmed; nullopt when the user pressed Ctrl-C or the input ended.
  std::optional<std::string> Line() {
    std::string line;
    const bool read = static_cast<bool>(std::getline(in_, line));
    const bool cancelled = TakeInterrupt();
    if (read && !cancelled) return Trim(line);
    out_ << "\n" << std::flush;
    if (cancelled) {
      // Interrupted while waiting, not the end of input: the next prompt reads on.
      in_.clear();
      std::clearerr(stdin);
    }
    return std::nullopt;
  }

  std::istream& in_;
  std::ostream& out_;
  bool again_ = false;  // the prompt is on the screen already: only its answer line again
};

// The user of a script: its answers in order, one to each prompt that asks.
class ScriptUser final : public AnsweringUser {
 public:
  ScriptUser(std::vector<Answer> answers, std::string file) : answers_(std::move(answers)), file_(std::move(file)) {}

  std::optional<Answer> Acknowledge(const std::string&) override { return Next(); }
  std::optional<Answer> Choose(const std::string&, const std::vector<std::string>&) override { return Next(); }
  std::optional<Answer> Enter(const std::string&, const refhost::EntryField&) override { return Next(); }
  void Refused(const std::string& event) override {
    Keep("bad script '" + file_ + "': answer " + std::to_string(next_) + " cannot be taken: " + event);
  }

  std::size_t Given() const { return next_; }
  std::size_t Total() const { return answers_.size(); }

 private:
  std::optional<Answer> Next() {
    if (next_ == answers_.size()) return std::nullopt;
    return answers_[next_++];
  }
  std::vector<Answer> answers_;
  std::string file_;
  std::size_t next_ = 0;
};

// "answer 5 of 5", "replies 2 to 3 of 3": the part of a list from `first` (1-based) on.
std::string Rest(const std::string& one, const std::string& many, std::size_t first, std::size_t total) {
  if (first == total) return one + " " + std::to_string(first) + " of " + std::to_string(total);
  return many + " " + std::to_string(first) + " to " + std::to_string(total) + " of " + std::to_string(total);
}

// What the script holds that the run did not use: answers never asked for, replies never given,
// cancels at calls that never came.
std::vector<std::string> Unused(const Script& script, const ScriptUser* user, const refhost::RunOutcome& outcome) {
  std::vector<std::string> unused;
  const std::string in = "unused in script '" + script.file + "': ";
  if (user != nullptr && user->Given() < user->Total()) {
    unused.push_back(in + Rest("answer", "answers", user->Given() + 1, user->Total()));
  }
  for (const auto& [key, replies] : script.replies) {
    const std::size_t count = replies.size();
    const std::size_t given = script.device.Given(key);
    if (count == 0) {
      unused.push_back(in + "device \"" + key + "\" lists no replies");
    } else if (given == 0) {
      unused.push_back(in + "device \"" + key + "\": no command took its replies");
    } else if (given < count) {
      unused.push_back(in + "device \"" + key + "\": " + Rest("reply", "replies", given + 1, count));
    }
  }
  for (const auto& [builtin, calls] : script.cancelAt) {
    // Each call at which the user cancels leaves one event, in the order of the calls.
    const auto came = static_cast<std::size_t>(
        std::count(outcome.transcript.begin(), outcome.transcript.end(), "user aborted at " + builtin));
    if (came >= calls.size()) continue;
    std::string missed;
    for (auto n = std::next(calls.begin(), static_cast<std::ptrdiff_t>(came)); n != calls.end(); ++n) {
      missed += (missed.empty() ? "" : ", ") + std::to_string(*n);
    }
    unused.push_back(in + "abort \"" + builtin + "\": " + (calls.size() - came == 1 ? "call " : "calls ") + missed +
                     " never came");
  }
  return unused;
}

// Whether the user aborted the run: at a prompt (`a`, Ctrl-C, the end of input, a script's
// "abort") or during a builtin.
bool UserAborted(const std::vector<std::string>& transcript) {
  return std::any_of(transcript.begin(), transcript.end(), [](const std::string& line) {
    return line == "user aborted" || line.starts_with("user aborted at ");
  });
}

// What the script names must exist on the host: items to resolve to Nothing, variables the
// device's replies write.
void CheckScriptNames(Session& s, const Script& script) {
  const std::string bad = "bad script '" + script.file + "': ";
  for (const auto& name : script.nothing) {
    if (!s.host.ResolveToNothing(name)) throw UsageError(bad + "no item is named '" + Named(name) + "'");
  }
  for (const auto& reply : script.replyValues) {
    if (s.host.Variable(reply.variable) == nullptr) {
      throw UsageError(bad + "a reply writes '" + Named(reply.variable) + "', but no variable is named so");
    }
  }
}

// Each value a reply writes is read into its variable's type, as a value of --set is, and must be
// one the variable can hold; then the replies go to the device. Read once the values of --set
// stand, since a variable the server describes on demand is described as the values then are.
void CheckReplyValues(Session& s, Script& script) {
  for (const auto& reply : script.replyValues) {
    const auto holding = s.host.HoldingOf(*s.host.Variable(reply.variable));
    auto& value = script.replies[reply.list].second[reply.reply].values[reply.index].second;
    bool fits = false;
    try {
      fits = ReadWritten(holding, reply.value, value);
    } catch (const UsageError& e) {
      BadScript(script.file, reply.where + ": " + e.what());
    }
    if (!fits) {
      BadScript(script.file,
                reply.where + " does not fit: " + Named(reply.variable) + " holds " + refhost::WhatFits(holding));
    }
  }
  for (const auto& [key, replies] : script.replies) script.device.Script(key, replies);
}

}  // namespace

std::string DefaultDeviceImage() { return (ProgramFolder() / "ddhost-device.json").string(); }

RunResult RunMethod(const ServerLibrary& server, const RunOptions& options, std::istream& answers,
                    std::ostream& prompts, int transcriptFd) {
  Script script = LoadScript(options.script);
  const DeviceImage image = LoadDeviceImage(options.device == kNoDevice ? std::string() : options.device);
  Session s(server);
  if (s.host.Items().KindOf(options.method) != host::ItemKind::METHOD) {
    throw UsageError("no method is named '" + options.method + "'");
  }
  CheckScriptNames(s, script);
  // The host has read the device before the run; what --set gives stands over it.
  auto assignments = ImageValues(s, image);
  for (auto& set : SetValues(s, options.values)) assignments.push_back(std::move(set));
  Assign(s, assignments);
  CheckReplyValues(s, script);
  ArmFailure(s, options.fail);

  std::unique_ptr<AnsweringUser> user;
  ScriptUser* scripted = nullptr;
  if (script.user) {
    auto owned = std::make_unique<ScriptUser>(*script.user, script.file);
    scripted = owned.get();
    user = std::move(owned);
  } else {
    user = std::make_unique<TerminalUser>(answers, prompts);
  }
  Transcript transcript(transcriptFd);
  const RunSignals signals;
  refhost::RunSettings settings;
  settings.language = options.language;
  settings.maxSteps = options.maxSteps;
  settings.cancelAt = script.cancelAt;
  // A transcript that can no longer be written cancels the run as Ctrl-C does, once.
  bool cancelledForTranscript = false;
  settings.interrupted = [&transcript, &cancelledForTranscript] {
    const bool pressedNow = TakeInterrupt();
    const bool broken = transcript.Failed() && !std::exchange(cancelledForTranscript, true);
    return pressedNow || broken;
  };
  // Each line goes out as it happens, so that a piped run can be followed.
  settings.onEvent = [&transcript](const std::string& line) { transcript.Line(line); };
  if (options.calls) settings.onCall = [&transcript](const std::string& line) { transcript.Line(line, "  "); };
  const auto outcome =
      s.host.RunMethod(s.model.Get(), options.method, *user, script.device, options.inAbort, settings);
  if (UserAborted(outcome.transcript)) transcript.Line("run aborted by the user");
  transcript.Line("status " + platform::StatusHex(outcome.status));
  if (transcript.Failed()) throw OutputError(transcript.Failure());
  if (user->Refusal()) throw UsageError(*user->Refusal());
  if (script.device.Refusal()) BadScript(script.file, *script.device.Refusal());
  CheckFailureCame(s, options.fail, "run");
  auto notices = Unused(script, scripted, outcome);
  // A secret stands in no device image: the user gives it for the run.
  for (const auto& name : outcome.notSent) {
    if (refhost::IsSecret(name)) {
      notices.push_back(name + " is a secret that the host holds only when given: give it with --set " + name + "=...");
    }
  }
  return {std::move(notices), signals.Pressed()};
}

}  // namespace ddhost
