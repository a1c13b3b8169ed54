// The reference host's record of every call the server makes on it, in order, with arguments;
// and the switch that makes a chosen call fail.
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/unknown.h"

namespace refhost {

using plat::HRESULT;

struct Call {
  std::string object;  // "VarAttrs#3"; empty for the creation of an object
  std::string op;      // "SetLabel", or "new"
  std::vector<std::string> args;
  HRESULT status = plat::S_OK;

  // VarAttrs#3.SetLabel("Tag") / new VarAttrs#3; a failure adds " -> E_FAIL".
  std::string Line() const;
};

class Recorder {
 public:
  // Records a call; returns the status it is to fail with, or S_OK to go on.
  HRESULT Enter(std::string_view object, std::string_view op, std::vector<std::string> args);

  // Fails the n-th call (1-based) from now on with the status; with an operation name ("Add") or
  // an object's operation ("ItemRefList#1.Add"), only those calls count. One failure, then calls
  // succeed again.
  void FailNth(std::uint64_t n, HRESULT status, std::string op = {});
  void ClearFailure() { rule_.reset(); }
  bool FailurePending() const { return rule_.has_value(); }

  // Replaces the arguments of the last recorded call (a creation names its object once made).
  // Nothing while paused: the creation was not recorded.
  void ReplaceLastArgs(std::vector<std::string> args) {
    if (paused_ == 0 && !calls_.empty()) calls_.back().args = std::move(args);
  }

  // Marks the last recorded call as failed with this status (the host refused it after recording).
  void MarkLastFailed(HRESULT status) {
    if (paused_ == 0 && !calls_.empty()) calls_.back().status = status;
  }

  const std::vector<Call>& Calls() const { return calls_; }

  // From now on each call recorded goes to `listener` as its line, once that line is final: when
  // the next call is recorded, or at Flush. An empty listener stops the stream.
  void Stream(std::function<void(const std::string&)> listener);
  void Flush();

  // While paused, calls are neither recorded nor counted, nor made to fail: the host's own work
  // between the server's requests.
  class Pause {
   public:
    explicit Pause(Recorder& rec) : rec_(rec) { ++rec_.paused_; }
    ~Pause() { --rec_.paused_; }
    Pause(const Pause&) = delete;
    Pause& operator=(const Pause&) = delete;

   private:
    Recorder& rec_;
  };
  std::vector<std::string> Lines() const;
  void ClearCalls() {
    Flush();
    calls_.clear();
    streamed_ = 0;
  }
  std::uint64_t Total() const { return total_; }

  // Names of live host objects, by identity, so that arguments show which object was passed.
  std::string Adopt(plat::IUnknown* identity, std::string_view className);
  void Forget(plat::IUnknown* identity);
  std::string NameOf(plat::IUnknown* object) const;

 private:
  struct Rule {
    std::uint64_t n;
    HRESULT status;
    std::string op;
    std::uint64_t seen = 0;
  };
  std::vector<Call> calls_;
  std::function<void(const std::string&)> listener_;
  std::size_t streamed_ = 0;  // calls already given to the listener
  std::uint64_t total_ = 0;
  int paused_ = 0;
  std::optional<Rule> rule_;
  std::map<std::string, std::uint64_t, std::less<>> serials_;
  std::map<plat::IUnknown*, std::string> names_;
};

}  // namespace refhost
