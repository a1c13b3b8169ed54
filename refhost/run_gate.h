// What every call on a method's run passes, and what the run keeps of its course: the lines of its
// transcript, the step limit, the cancels of the user and the session's end with the prompt that
// takes them, the abort list and how the run ended.
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <utility>
#include <unordered_map>
#include <vector>

#include "platform/literal.h"
#include "platform/status.h"
#include "refhost/recorder.h"
#include "refhost/run_end.h"
#include "refhost/run_settings.h"

namespace refhost {

// The transcript as the run writes it: each line after the host calls that led to it, and to the
// host's sink as it comes.
class RunLines {
 public:
  RunLines(Recorder& rec, std::function<void(const std::string&)> onEvent)
      : rec_(rec), onEvent_(std::move(onEvent)) {}
  void Note(std::string line);
  const std::string& Last() const { return lines_.back(); }
  const std::vector<std::string>& Lines() const { return lines_; }
  std::vector<std::string> Take() { return std::move(lines_); }

 private:
  Recorder& rec_;
  std::function<void(const std::string&)> onEvent_;
  std::vector<std::string> lines_;
};

// The gate of every call on the run and the abort list.
class RunGate {
 public:
  RunGate(Recorder& rec, RunLines& lines, const RunSettings& settings);

  // Who cancelled: the user, or the end of the session, named by what ends it.
  struct Canceller {
    std::string endedBy;  // empty: the user
    // "user aborted", "ended by SIGTERM": how the line of the run aborted so starts.
    std::string Aborted() const { return endedBy.empty() ? "user aborted" : "ended by " + endedBy; }
  };
  // A cancel no prompt has taken yet: the builtin it came during, or none when the prompt being
  // called came up as it came (it shows).
  struct HeldCancel {
    std::string during;
    Canceller by;
  };

  // Every call on the run, once recorded: counted against the step limit, checked for a cancel.
  platform::HRESULT Counted(platform::Literal op);
  // One more step of the run (a call on it, or an answer asked again), against the step limit.
  platform::HRESULT Step();
  // Takes what interrupted the run since last asked, and who: the user's cancel, or the session's
  // end, which also caps the calls the run has left (Interruptions::Take). Nullopt: nothing.
  std::optional<Canceller> TakeInterruption();
  // The cancel a prompt being called takes, if one came before it or as it came up; it is taken.
  std::optional<HeldCancel> TakeHeld() { return std::exchange(held_, std::nullopt); }
  // The run aborted by a cancel a prompt takes (`why` its line), the user's or the session's end's:
  // see Interruptions::Take for the budget it gives the abort methods.
  void AbortedByCancel(const Canceller& by, std::string why);
  // The prompt of this line answered abort: by the user, or by nobody once the session ends.
  void AbortAnswered(const std::string& line);
  // The method aborts the run itself (`why` its line).
  void Abort(std::string why);

  // A body takes the run: the method, then its abort methods.
  void Started() { ++bodies_; }
  // The end of the run: a cancel that no prompt took came too late, and is said so.
  void Finish();
  // A budget of `steps` calls from now on, for the abort methods the host runs after the limit.
  void RestartSteps(std::uint64_t steps) {
    steps_ = 0;
    maxSteps_ = steps;
  }
  // The method runs as an abort method (InAbort): a cancel at its prompts gives no budget.
  void RunsAsAbortMethod() { asAbortMethod_ = true; }
  // Whether the step limit stopped the method itself, before any abort method took the run.
  bool LimitStoppedMethod() const { return limitStoppedMethod_; }
  // How the run ended, or has so far: kept as it goes.
  const RunEnd& End() const { return end_; }
  // How many calls of each builtin in the settings' cancelAt the run made.
  std::map<std::string, std::uint64_t, std::less<>> CancelCalls() const;

  // The abort list, in order.
  const std::vector<std::string>& AbortList() const { return abortList_; }
  void AddAbortMethod(std::string name) { abortList_.push_back(std::move(name)); }
  // False when the method is not in the list.
  bool RemoveAbortMethod(const std::string& name);
  void RemoveAllAbort() { abortList_.clear(); }

 private:
  // Who aborts at a prompt answered abort now: the session's end once it has come, else the user.
  Canceller Answering() const;
  // A cancel during this call: one `over` has run on, one not over (a prompt) shows now.
  void Cancelled(std::string_view call, bool over, const Canceller& by);

  Recorder& rec_;
  RunLines& lines_;
  std::uint64_t maxSteps_;
  std::uint64_t maxAbortSteps_;
  std::uint64_t steps_ = 0;
  std::size_t bodies_ = 0;  // bodies that took the run: the method, then its abort methods
  bool limitStoppedMethod_ = false;
  bool asAbortMethod_ = false;
  std::map<std::string, std::set<std::uint64_t>, std::less<>> cancelAt_;
  Interruptions* interruptions_;
  // Calls of the builtins in cancelAt_, under the literal that names the operation.
  std::unordered_map<std::string_view, std::uint64_t> callsOf_;
  // The calls before this one: any, and the last that the method made itself (not a hand-over
  // of its locals or an abort check, which are the run's part of a builtin).
  std::string_view previous_;
  std::string_view lastBuiltin_;
  std::optional<HeldCancel> held_;
  RunEnd end_;
  std::vector<std::string> abortList_;
};

}  // namespace refhost
