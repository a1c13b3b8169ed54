// The gate of every call on a method's run: the step limit, the user's cancel and the session's
// end, taken at the next prompt; the abort list; the transcript's lines.
#include "refhost/run_gate.h"

#include <algorithm>
#include <utility>

namespace refhost {

void RunLines::Note(std::string line) {
  // The calls that led to the event go out first.
  rec_.Flush();
  lines_.push_back(std::move(line));
  if (onEvent_) onEvent_(lines_.back());
}

RunGate::RunGate(Recorder& rec, RunLines& lines, const RunSettings& settings)
    : rec_(rec),
      lines_(lines),
      maxSteps_(settings.maxSteps),
      maxAbortSteps_(settings.maxAbortSteps),
      cancelAt_(settings.cancelAt),
      interruptions_(settings.interruptions) {}

void RunGate::Abort(std::string why) {
  end_.AbortedByMethod();
  lines_.Note(std::move(why));
}

platform::HRESULT RunGate::Step() {
  if (++steps_ > maxSteps_) {
    rec_.MarkLastFailed(E_STEPLIMIT);
    if (steps_ == maxSteps_ + 1) {
      limitStoppedMethod_ = limitStoppedMethod_ || bodies_ == 1;
      end_.StepLimitReached();
      lines_.Note("step limit of " + std::to_string(maxSteps_) + " builtin calls reached");
    }
    return E_STEPLIMIT;
  }
  return platform::S_OK;
}

namespace {

// The prompts: where a user can abort.
bool IsPrompt(std::string_view builtin) {
  return builtin == "ACKNOWLEDGE" || builtin == "SELECT_FROM_LIST" || builtin == "GET_DEV_VAR_VALUE" ||
         builtin == "DELAY" || builtin == "PUT_MESSAGE";
}

// The calls a body's runtime makes around a builtin of the method: the hand-over of the locals
// before a prompt, the abort check after a builtin and the abort list it reads.
bool IsRunsOwn(std::string_view call) {
  return call == "GetAborted" || call == "SetLocals" || call == "GetAbortMethods";
}

}  // namespace

platform::HRESULT RunGate::Counted(platform::Literal op) {
  if (platform::HRESULT hr = Step(); platform::Failed(hr)) return hr;
  const std::string_view name = op;
  // A cancel since the call before came while that call ran; before the first, as it comes. A
  // run nothing interrupts, or that no one cancels during a builtin, asks nothing at each call.
  if (interruptions_ != nullptr) {
    if (const auto by = TakeInterruption()) Cancelled(previous_.empty() ? name : previous_, !previous_.empty(), *by);
  }
  // Only the calls of a builtin the user cancels during are counted: no other count is read.
  if (!cancelAt_.empty()) {
    if (const auto it = cancelAt_.find(name); it != cancelAt_.end() && it->second.contains(++callsOf_[name])) {
      Cancelled(name, false, Canceller{});
    }
  }
  previous_ = name;
  if (!IsRunsOwn(name)) lastBuiltin_ = name;
  return platform::S_OK;
}

std::optional<RunGate::Canceller> RunGate::TakeInterruption() {
  if (interruptions_ == nullptr) return std::nullopt;
  const Interruption how = interruptions_->Take();
  if (how == Interruption::None) return std::nullopt;
  if (how == Interruption::Cancel) return Canceller{};
  // The session ends: the run goes on to the end its abort methods make, on their budget. Its end
  // is a cancel as the user's is, aborted or not, unless the prompt that was waiting as it came
  // took it already (answered abort in its name).
  maxSteps_ = std::min(maxSteps_, steps_ + maxAbortSteps_);
  const bool taken = end_.SessionEnded();
  const Canceller by = Answering();
  end_.EndedBy(by.endedBy);
  if (taken) return std::nullopt;
  return by;
}

RunGate::Canceller RunGate::Answering() const { return Canceller{interruptions_ != nullptr ? interruptions_->EndedBy() : std::string()}; }

void RunGate::Cancelled(std::string_view call, bool over, const Canceller& by) {
  if (held_) {
    // The first cancel stands until a prompt takes it; the session's end names it.
    if (!by.endedBy.empty()) held_->by = by;
    return;
  }
  // The hand-over of the locals comes right before its prompt: that prompt, like one not over,
  // shows as the cancel comes.
  if (call == "SetLocals" || (!over && IsPrompt(call))) {
    held_ = HeldCancel{{}, by};
    return;
  }
  // An abort check, and the abort list it reads, are the run's part of the builtin before them.
  const bool runsOwn = IsRunsOwn(call) && !lastBuiltin_.empty();
  held_ = HeldCancel{std::string(runsOwn ? lastBuiltin_ : call), by};
}

void RunGate::AbortedByCancel(const Canceller& by, std::string why) {
  // The abort methods of the method itself get a budget of their own, however little of the
  // run's limit is left; once aborted, or inside them, a cancel gives none, so that they end.
  if (!end_.Aborted() && bodies_ == 1 && !asAbortMethod_) RestartSteps(maxAbortSteps_);
  if (by.endedBy.empty()) {
    end_.AbortedByUser();
  } else {
    end_.AbortedBySessionEnd(by.endedBy);
  }
  lines_.Note(std::move(why));
}

void RunGate::AbortAnswered(const std::string& line) {
  lines_.Note(line + " -> abort");
  const Canceller by = Answering();
  AbortedByCancel(by, by.Aborted());
}

void RunGate::Finish() {
  if (const auto by = TakeInterruption()) Cancelled(previous_, true, *by);
  if (!held_) return;
  const std::string during = held_->during.empty() ? std::string() : " during " + held_->during;
  const std::string who = held_->by.endedBy.empty() ? "user cancelled" : held_->by.endedBy + " came";
  held_.reset();
  lines_.Note(who + during + ", too late: no prompt came before the end");
}

std::map<std::string, std::uint64_t, std::less<>> RunGate::CancelCalls() const {
  std::map<std::string, std::uint64_t, std::less<>> calls;
  for (const auto& [builtin, at] : cancelAt_) {
    const auto it = callsOf_.find(builtin);
    calls[builtin] = it == callsOf_.end() ? 0 : it->second;
  }
  return calls;
}

bool RunGate::RemoveAbortMethod(const std::string& name) {
  const auto it = std::find(abortList_.begin(), abortList_.end(), name);
  if (it == abortList_.end()) return false;
  abortList_.erase(it);
  return true;
}

}  // namespace refhost
