// A method run driven by the input (method_input.h says how its bytes read): a method of the
// catalogue on a host set up anew for each input, the user's answers, the device's replies and
// the user's cancels from the input. The run is judged by what its transcript and status show,
// against the rules a run keeps:
// - it ends in a status a run can have (no internal error), at the step limit exactly when the
//   transcript says the limit came, and leaves no object alive;
// - it is marked aborted exactly when the transcript shows it aborted;
// - once the user aborted the method (at a prompt, or by a cancel the next prompt took), the
//   method sends no command: the abort methods start;
// - the abort methods that start after the method are those on its abort list, in the list's
//   order, each once: as the list stood when the run was aborted, or when the step limit stopped
//   the method (a run that fails among them, at the step limit or a prompt nobody answered, ends
//   there); none in a run as an abort method, and none after a prompt of the method that nobody
//   answered, which ends the run with E_ABORT;
// - a removal from the list finds the method there exactly when the list, as the transcript built
//   it, holds it;
// - each reply the device gave shows in a command's line, in order, with exactly the values the
//   device gave that the command's reply does not carry marked not carried (never written).
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/comptr.h"
#include "tests/fuzz/method_input.h"
#include "tests/fuzz/oracle/transcript_oracle.h"
#include "tests/fuzz/own_thread.h"

namespace {

using platform::HRESULT;
using Lines = std::vector<std::string>;

[[noreturn]] void Fail(const fuzz::InputRun& run, const std::string& why) {
  std::fprintf(stderr, "%s%s: %s\n", run.method.c_str(), run.inAbort ? " (as an abort method)" : "", why.c_str());
  std::fprintf(stderr, "status %s, transcript:\n", platform::StatusHex(run.outcome.status).c_str());
  for (const auto& line : run.outcome.transcript) std::fprintf(stderr, "  %s\n", line.c_str());
  std::abort();
}

std::string Joined(const Lines& names) {
  std::string out = "[";
  for (const auto& name : names) out += (out.size() > 1 ? ", " : "") + name;
  return out + "]";
}

constexpr std::string_view kBodyStart = "method ";
constexpr std::string_view kLimitRun = "abort methods run after the step limit";

bool StepLimit(std::string_view line) {
  return line.starts_with("step limit of ") && line.ends_with(" builtin calls reached");
}

// A line that marks the run aborted: by the method, a response code, a command not sent, the user.
bool AbortMark(std::string_view line) {
  return line == "abort" || line == "process_abort" || line == "communication error aborts the run" ||
         line.starts_with("user aborted") || (line.starts_with("response code ") && line.ends_with(" aborts the run"));
}

// A command sent: the four sending builtins and the additional status's read.
bool Command(std::string_view line) {
  constexpr std::string_view kSending[] = {"send ", "send_command ", "send_trans ", "send_command_trans ",
                                           "get_more_status "};
  return std::any_of(std::begin(kSending), std::end(kSending), [line](auto b) { return line.starts_with(b); });
}

// The statuses a run can have: it ran (aborted or not), a prompt nobody answered (or an abort
// method that gave up), an answer the prompt could not take or a builtin that named no variable,
// the step limit, and what checked arithmetic and conversions of a value report.
constexpr HRESULT kStatuses[] = {platform::S_OK,           platform::E_ABORT,          platform::E_INVALIDARG,
                                 refhost::E_STEPLIMIT,     platform::DISP_E_OVERFLOW,  platform::DISP_E_TYPEMISMATCH,
                                 platform::DISP_E_DIVBYZERO, platform::DISP_E_BADINDEX};

void Judge(const fuzz::InputRun& run) {
  const auto& out = run.outcome;
  const Lines& lines = out.transcript;
  if (std::find(std::begin(kStatuses), std::end(kStatuses), out.status) == std::end(kStatuses)) {
    Fail(run, "a status no run can have");
  }
  if (lines.empty() || lines.front() != std::string(kBodyStart) + run.method) Fail(run, "the run starts elsewhere");

  // The method's own part, up to the first abort method.
  std::size_t end = 1;
  while (end < lines.size() && !lines[end].starts_with(kBodyStart) && lines[end] != kLimitRun) ++end;
  Lines list;
  std::optional<Lines> atAbort;
  std::optional<Lines> atLimit;
  bool userAborted = false;
  bool unanswered = false;
  for (std::size_t i = 1; i < end; ++i) {
    const std::string_view line = lines[i];
    if (userAborted && !run.inAbort && Command(line)) Fail(run, "a command after the user aborted: " + lines[i]);
    if (line.starts_with("add_abort_method ")) {
      list.emplace_back(line.substr(std::string_view("add_abort_method ").size()));
    } else if (line.starts_with("remove_abort_method ")) {
      std::string_view name = line.substr(std::string_view("remove_abort_method ").size());
      constexpr std::string_view kAbsent = " (not in the list)";
      const bool absent = name.ends_with(kAbsent);
      if (absent) name.remove_suffix(kAbsent.size());
      const auto at = std::find(list.begin(), list.end(), name);
      if ((at == list.end()) != absent) Fail(run, "removed against the list " + Joined(list) + ": " + lines[i]);
      if (at != list.end()) list.erase(at);
    } else if (line == "remove_all_abort") {
      list.clear();
    }
    if (AbortMark(line) && !atAbort) atAbort = list;
    if (StepLimit(line) && !atLimit) atLimit = list;
    userAborted = userAborted || line.starts_with("user aborted");
    unanswered = unanswered || line.ends_with("-> no answer");
  }

  Lines started;
  for (std::size_t i = end; i < lines.size(); ++i) {
    if (lines[i].starts_with(kBodyStart)) started.push_back(lines[i].substr(kBodyStart.size()));
  }
  Lines expected;
  if (!run.inAbort && atAbort) {
    expected = *atAbort;
  } else if (!run.inAbort && atLimit) {
    expected = *atLimit;
  }
  // A run that fails among them (the step limit, a prompt nobody answered) ends there.
  const bool cut = platform::Failed(out.status) && started.size() <= expected.size() &&
                   std::equal(started.begin(), started.end(), expected.begin());
  if (started != expected && !cut) {
    Fail(run, "abort methods " + Joined(started) + " where the list was " + Joined(expected));
  }
  if (unanswered && (out.status != platform::E_ABORT || !started.empty())) {
    Fail(run, "a prompt nobody answered did not end the run with E_ABORT");
  }

  bool limited = false;
  bool marked = false;
  std::size_t replies = 0;
  for (const auto& line : lines) {
    limited = limited || StepLimit(line);
    marked = marked || AbortMark(line);
    if (!Command(line)) continue;
    const auto exchange = oracle::ReadExchange(line);
    if (!exchange.replied) continue;
    if (replies == run.notCarried.size()) Fail(run, "a reply the device did not give: " + line);
    const Lines& given = run.notCarried[replies++];
    if (exchange.notCarried != given) {
      Fail(run, "marked not carried " + Joined(exchange.notCarried) + " where the device gave " + Joined(given) +
                    " that the reply does not carry: " + line);
    }
  }
  if (replies != run.notCarried.size()) Fail(run, "a reply the device gave that no line shows");
  if (limited != (out.status == refhost::E_STEPLIMIT)) Fail(run, "the step limit and the status disagree");
  if (marked != out.end.Aborted()) {
    Fail(run, out.end.Aborted() ? "aborted with no line that says so" : "not marked aborted");
  }
}

void Run(const std::uint8_t* data, std::size_t size) {
  const long alive = platform::LiveObjects();
  const auto run = fuzz::RunInput(data, size);
  if (platform::LiveObjects() != alive) Fail(run, "objects left alive");
  Judge(run);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size == 0) return 0;
  fuzz::OnItsOwnThread([&] { Run(data, size); });
  return 0;
}
