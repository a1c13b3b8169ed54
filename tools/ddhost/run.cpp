#include "tools/ddhost/run.h"

#include <poll.h>
#include <termios.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <atomic>
#include <cctype>
#include <cerrno>
#include <charconv>
#include <csignal>
#include <iterator>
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

// Ctrl-C during a run is the user's cancel, not the end of ddhost: the abort methods still run.
// SIGTERM and SIGHUP end the run the same way before ddhost ends. Each is a lock-free atomic that
// a handler changes in one step, so that a signal between a read and a clear is not lost.
std::atomic<int> presses{0};  // Ctrl-C presses during the run
std::atomic<int> untaken{0};  // 1 while a press has not been taken (by the run or a prompt)
std::atomic<int> ending{0};   // the signal that ends the session; 0 while none has come
std::atomic<int> resumed{0};  // 1 once ddhost goes on after a stop (Ctrl-Z, then fg)
static_assert(std::atomic<int>::is_always_lock_free);

extern "C" void OnInterrupt(int /*signal*/) {
  untaken.store(1);
  presses.fetch_add(1);
}

extern "C" void OnResume(int /*signal*/) { resumed.store(1); }

// The terminal's settings to put back, and where, while a secret is typed with its echo off; and
// the settings it is typed with.
volatile std::sig_atomic_t unechoedFd = -1;
termios echoed{};
termios unechoed{};

// A signal that ends ddhost at once: the echo back first, then the end the signal brings, here
// (let in at once, held as it may be while a handler of its own runs or a write looks at its stops).
extern "C" void RestoreEchoAndEnd(int signal) {
  if (unechoedFd >= 0) tcsetattr(unechoedFd, TCSANOW, &echoed);
  std::signal(signal, SIG_DFL);
  std::raise(signal);
  sigset_t now;
  sigemptyset(&now);
  sigaddset(&now, signal);
  sigprocmask(SIG_UNBLOCK, &now, nullptr);
}

// The session ends: the run goes to its end through its abort methods; a second such signal ends
// ddhost at once.
extern "C" void OnEnding(int signal) {
  int none = 0;
  if (!ending.compare_exchange_strong(none, signal)) RestoreEchoAndEnd(signal);
}

// Whether the user pressed Ctrl-C since last asked.
bool TakeInterrupt() { return untaken.exchange(0) != 0; }
int Presses() { return presses.load(); }
bool Ending() { return ending.load() != 0; }

// "SIGTERM": the signal that ends the session, as the transcript names it; empty for none.
std::string SignalName(int signal) {
  switch (signal) {
    case 0: return {};
    case SIGTERM: return "SIGTERM";
    case SIGHUP: return "SIGHUP";
    default: return "signal " + std::to_string(signal);
  }
}

// The signals whose handlers set what the run's writes and its prompts' waits look at; a prompt's
// wait looks besides at the end of a stop.
constexpr std::array<int, 3> kStopping = {SIGINT, SIGTERM, SIGHUP};
constexpr auto kAtAPrompt = [] {
  std::array<int, kStopping.size() + 1> signals{};
  std::copy(kStopping.begin(), kStopping.end(), signals.begin());
  signals.back() = SIGCONT;
  return signals;
}();

// A run's writes give up as the session ends, or after a second Ctrl-C while one waits.
constexpr WriteStops kRunStops{&Presses, &Ending, kStopping};

// For as long as a run lasts, Ctrl-C, SIGTERM and SIGHUP are caught, without SA_RESTART, so that a
// prompt waiting for a line returns at once; a transcript whose reader has gone is a failed write,
// not the end of ddhost, so that the run still ends through its abort methods; and ddhost going on
// after a stop is told, so that the prompt waiting is shown again.
class RunSignals {
 public:
  RunSignals() {
    untaken.store(0);
    presses.store(0);
    ending.store(0);
    resumed.store(0);
    for (std::size_t i = 0; i < kCaught.size(); ++i) {
      struct sigaction action {};
      switch (kCaught[i]) {
        case SIGINT: action.sa_handler = OnInterrupt; break;
        case SIGPIPE: action.sa_handler = SIG_IGN; break;
        case SIGCONT:
          action.sa_handler = OnResume;
          // A prompt's wait (ppoll) ends all the same; any other call goes on as if none came.
          action.sa_flags = SA_RESTART;
          break;
        default: action.sa_handler = OnEnding;
      }
      sigemptyset(&action.sa_mask);
      sigaction(kCaught[i], &action, &previous_[i]);
    }
  }
  ~RunSignals() {
    for (std::size_t i = 0; i < kCaught.size(); ++i) sigaction(kCaught[i], &previous_[i], nullptr);
  }
  RunSignals(const RunSignals&) = delete;
  RunSignals& operator=(const RunSignals&) = delete;

  bool Pressed() const { return presses.load() != 0; }

 private:
  static constexpr std::array<int, 5> kCaught = {SIGINT, SIGTERM, SIGHUP, SIGPIPE, SIGCONT};

  std::array<struct sigaction, kCaught.size()> previous_{};
};

// Ctrl-Z while a secret is typed: the echo back while ddhost is stopped, and off again once it
// goes on.
extern "C" void StopEchoed(int /*signal*/) {
  const int saved = errno;
  tcsetattr(unechoedFd, TCSANOW, &echoed);
  struct sigaction stop {};
  stop.sa_handler = SIG_DFL;
  sigemptyset(&stop.sa_mask);
  struct sigaction own {};
  sigaction(SIGTSTP, &stop, &own);
  std::raise(SIGTSTP);
  sigset_t pending;
  sigemptyset(&pending);
  sigaddset(&pending, SIGTSTP);
  sigprocmask(SIG_UNBLOCK, &pending, nullptr);  // ddhost stops here, and goes on from here
  sigaction(SIGTSTP, &own, nullptr);
  tcsetattr(unechoedFd, TCSANOW, &unechoed);
  errno = saved;
}

// The terminal's echo off while a secret is typed, and back as it was on every way out of the
// read: the answer, Ctrl-C, the end of input, an exception, a signal that ends ddhost meanwhile;
// and while ddhost is stopped (Ctrl-Z).
class Unechoed {
 public:
  explicit Unechoed(int fd) {
    if (!isatty(fd) || tcgetattr(fd, &echoed) != 0) return;
    unechoed = echoed;
    unechoed.c_lflag &= ~static_cast<tcflag_t>(ECHO | ECHOE | ECHOK);
    unechoed.c_lflag |= ECHONL;
    unechoedFd = fd;
    for (std::size_t i = 0; i < kHandled.size(); ++i) {
      struct sigaction action {};
      action.sa_handler = kHandled[i] == SIGTSTP ? StopEchoed : RestoreEchoAndEnd;
      sigemptyset(&action.sa_mask);
      sigaction(kHandled[i], &action, &previous_[i]);
    }
    if (tcsetattr(fd, TCSANOW, &unechoed) != 0) Restore();
  }
  ~Unechoed() { Restore(); }
  Unechoed(const Unechoed&) = delete;
  Unechoed& operator=(const Unechoed&) = delete;

 private:
  // Ctrl-\, which ends ddhost by its default action, and Ctrl-Z; a run catches SIGTERM and SIGHUP
  // itself (RunSignals).
  static constexpr std::array<int, 2> kHandled = {SIGQUIT, SIGTSTP};

  void Restore() {
    if (unechoedFd < 0) return;
    for (std::size_t i = 0; i < kHandled.size(); ++i) sigaction(kHandled[i], &previous_[i], nullptr);
    tcsetattr(unechoedFd, TCSANOW, &echoed);
    unechoedFd = -1;
  }

  std::array<struct sigaction, kHandled.size()> previous_{};
};

// The user at a terminal: prompts written out, answers read a line each with read(2). Ctrl-C at a
// prompt, the end of input and the end of the session are the user's abort; an answer the prompt
// cannot take is asked again, with what it takes.
class TerminalUser final : public AnsweringUser {
 public:
  TerminalUser(int in, FdStream& out) : in_(in), out_(out) {}

  void Refused(const std::string& event) override { Keep("the answer cannot be taken: " + event); }

  // Enter is OK and a aborts; anything else is asked again.
  std::optional<Answer> Acknowledge(const std::string& prompt, refhost::Asked asked) override {
    if (asked == refhost::Asked::First) Write() << prompt << "\n";
    Keys() << "[Enter: OK, a: abort] ";
    const auto line = Line();
    if (!line || IsAbort(*line)) return Answer{Answer::Kind::Abort, 0, {}};
    if (!line->empty()) return Answer{Answer::Kind::Enter, 0, *line};
    return Answer{};
  }

  std::optional<Answer> Choose(const std::string& prompt, const std::vector<std::string>& options,
                               refhost::Asked asked) override {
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

  // The variable by its label, the entries it takes, and the value it holds (an entry with its
  // text), which Enter keeps.
  std::optional<Answer> Enter(const std::string& prompt, const refhost::EntryField& field,
                              refhost::Asked asked) override {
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

  bool AskAcknowledgementAgain() override {
    Write() << "not offered: press Enter for OK, or type a to abort\n";
    return true;
  }

  bool AskValueAgain() override {
    Write() << "no value to keep: type one, or a to abort\n";
    return true;
  }

  bool AskChoiceAgain(std::size_t options) override {
    Write() << "not offered: type a number from 1 to " << options << ", or a to abort\n";
    return true;
  }

  bool AskEntryAgain(const std::string& whatFits) override {
    Write() << "does not fit: " << whatFits << "\n";
    return true;
  }

  void Show(const std::string& prompt, std::int16_t seconds) override {
    Write() << prompt;
    if (seconds > 0) out_ << " (" << seconds << " s)";
    out_ << "\n";
  }

 private:
  // The stream, after a write given up (a second Ctrl-C) made it fail: each prompt tries anew.
  std::ostream& Write() {
    out_.clear();
    out_.Forget();
    PromptLineOpen(false);
    return out_;
  }
  // The line of a prompt's keys, which stays open for the answer: kept, to be shown again after
  // a stop.
  std::ostream& Keys() {
    out_.KeepFromHere();
    resumed.store(0);
    PromptLineOpen(true);
    return out_;
  }

  // The line typed, trimmed; nullopt when the user pressed Ctrl-C (as the prompt showed, too), the
  // input has ended (for good: every later prompt too) or the session ends. A line typed ahead
  // waits for the next prompt.
  std::optional<std::string> Line() {
    for (;;) {
      {
        // Held while the flags are read: a signal after the look ends the wait that follows.
        const HeldSignals held(kAtAPrompt);
        if (TakeInterrupt() || Ending() || ended_) break;
        if (const auto end = typed_.find('\n'); end != std::string::npos) {
          std::string line = typed_.substr(0, end);
          typed_.erase(0, end + 1);
          // The terminal ended the prompt's line as it showed the answer.
          if (Echoes()) PromptLineOpen(false);
          return Trim(std::move(line));
        }
        // Going on after Ctrl-Z: the line the answer is typed on is shown again, with the echo
        // as the prompt set it (off again for a secret).
        if (resumed.exchange(0) != 0) {
          out_.clear();
          (void)out_.WriteKeptAgain();
        }
        if (!held.Wait(in_, POLLIN)) continue;
      }
      // Read with the signals let in: should it wait after all (another reader came first), a
      // signal still ends it.
      std::array<char, 256> buf{};
      const ssize_t n = ::read(in_, buf.data(), buf.size());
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

  // Whether the terminal the answers are typed at shows the line break that ends one.
  bool Echoes() const {
    termios settings{};
    return isatty(in_) && tcgetattr(in_, &settings) == 0 && (settings.c_lflag & (ECHO | ECHONL)) != 0;
  }

  int in_;
  FdStream& out_;
  std::string typed_;   // read, not yet answered
  bool ended_ = false;  // the input has ended
};

// The user of a script: its answers in order, one to each prompt that asks.
class ScriptUser final : public AnsweringUser {
 public:
  ScriptUser(std::vector<Answer> answers, std::string file) : answers_(std::move(answers)), file_(std::move(file)) {}

  std::optional<Answer> Acknowledge(const std::string&, refhost::Asked) override { return Next(); }
  std::optional<Answer> Choose(const std::string&, const std::vector<std::string>&, refhost::Asked) override {
    return Next();
  }
  std::optional<Answer> Enter(const std::string&, const refhost::EntryField&, refhost::Asked) override {
    return Next();
  }
  void Refused(const std::string& event) override {
    Keep("bad script '" + file_ + "': answer " + std::to_string(next_) + " cannot be taken: " + event);
  }

  std::size_t Given() const { return next_; }
  std::size_t Total() const { return answers_.size(); }

 private:
  std::optional<Answer> Next() {
    // Once the session ends nobody answers for the user, as at the terminal: the script's answers
    // were for a run that went on.
    if (Ending()) return Answer{Answer::Kind::Abort, 0, {}};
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
    // A call at which the user cancels came when the run made that many calls of the builtin.
    const auto made = outcome.cancelCalls.find(builtin);
    const std::uint64_t came = made == outcome.cancelCalls.end() ? 0 : made->second;
    std::vector<std::uint64_t> missed;
    std::copy_if(calls.begin(), calls.end(), std::back_inserter(missed), [came](std::uint64_t n) { return n > came; });
    if (missed.empty()) continue;
    std::string listed;
    for (const auto n : missed) listed += (listed.empty() ? "" : ", ") + std::to_string(n);
    unused.push_back(in + "abort \"" + builtin + "\": " + (missed.size() == 1 ? "call " : "calls ") + listed +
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

// Whether the end of the session aborted the run (`ended by SIGTERM`, `... at ACKNOWLEDGE`).
bool EndAborted(const std::vector<std::string>& transcript) {
  return std::any_of(transcript.begin(), transcript.end(),
                     [](const std::string& line) { return line.starts_with("ended by "); });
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

int SessionEndedBy() { return ending.load(); }

RunResult RunMethod(const ServerLibrary& server, const RunOptions& options, int answers, int promptsFd,
                    int transcriptFd) {
  Script script = LoadScript(options.script);
  const DeviceImage image = LoadDeviceImage(options.device == kNoDevice ? std::string() : options.device);
  Session s(server);
  if (s.host.Items().KindOf(options.method) != host::ItemKind::METHOD) {
    throw UsageError(UnknownName(s, "method", options.method, host::ItemKind::METHOD));
  }
  CheckScriptNames(s, script);
  // The host has read the device before the run; what --set gives stands over it.
  auto assignments = ImageValues(s, image);
  for (auto& set : SetValues(s, options.values)) assignments.push_back(std::move(set));
  Assign(s, assignments);
  CheckReplyValues(s, script);
  ArmFailure(s, options.fail);

  const RunSignals signals;
  MessagesStopAt(kRunStops);
  FdStream prompts(promptsFd, kRunStops);
  std::unique_ptr<AnsweringUser> user;
  ScriptUser* scripted = nullptr;
  if (script.user) {
    auto owned = std::make_unique<ScriptUser>(*script.user, script.file);
    scripted = owned.get();
    user = std::move(owned);
  } else {
    user = std::make_unique<TerminalUser>(answers, prompts);
  }
  Transcript transcript(transcriptFd, kRunStops);
  refhost::RunSettings settings;
  settings.language = options.language;
  settings.maxSteps = options.maxSteps;
  settings.cancelAt = script.cancelAt;
  // A transcript that can no longer be written cancels the run as Ctrl-C does, once; the end of
  // the session ends it, once.
  bool cancelledForTranscript = false;
  bool toldOfTheEnd = false;
  settings.interrupted = [&transcript, &cancelledForTranscript, &toldOfTheEnd] {
    if (Ending() && !std::exchange(toldOfTheEnd, true)) return refhost::Interruption::End;
    const bool pressedNow = TakeInterrupt();
    const bool broken = transcript.Failed() && !std::exchange(cancelledForTranscript, true);
    return pressedNow || broken ? refhost::Interruption::Cancel : refhost::Interruption::None;
  };
  settings.endedBy = [] { return SignalName(ending.load()); };
  // Each line goes out as it happens, so that a piped run can be followed.
  settings.onEvent = [&transcript](const std::string& line) { transcript.Line(line); };
  if (options.calls) settings.onCall = [&transcript](const std::string& line) { transcript.Line(line, "  "); };
  const auto outcome =
      s.host.RunMethod(s.model.Get(), options.method, *user, script.device, options.inAbort, settings);
  if (EndAborted(outcome.transcript)) {
    transcript.Line("run ended by " + SignalName(ending.load()));
  } else if (UserAborted(outcome.transcript)) {
    transcript.Line("run aborted by the user");
  }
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
