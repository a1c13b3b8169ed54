// The host calls of one request made again without the server: the same operations on the same
// objects with the same arguments, in the same order, on a host in the state the calls were
// recorded in. What the server costs beyond its host calls is the difference.
#pragma once

#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "platform/unknown.h"
#include "refhost/recorder.h"

namespace refhost {

class Replay {
 public:
  // `calls` as recorded; `entryNames` name the objects the request was handed (the kernel, the
  // component model, Obj, ...). Makes the calls once on a host in the recording host's state,
  // whose record is `dryRec` and whose objects of those names are `dryEntries`, to learn which
  // object each result is. A call that cannot be made again leaves Error() set. A method run's
  // calls ask for their run by the handle the host gave it: `handle` then, another one at Run.
  Replay(const std::vector<Call>& calls, const std::vector<std::string>& entryNames, Recorder& dryRec,
         std::span<platform::IUnknown* const> dryEntries, std::int32_t handle = 0);
  ~Replay();
  Replay(Replay&&) noexcept;
  Replay& operator=(Replay&&) noexcept;

  const std::string& Error() const;
  std::size_t Calls() const;
  // Makes the calls on another host in that state, with its objects of the entry names; what the
  // calls made or returned is released at the end.
  void Run(std::span<platform::IUnknown* const> entries, std::int32_t handle = 0);
  // Makes every call's arguments as Run does, on the same objects, and calls nothing: the
  // replay's own cost, which Run's time holds beside the host's.
  void RunArguments(std::span<platform::IUnknown* const> entries);

 private:
  void Steps(std::span<platform::IUnknown* const> entries, bool dry);

  struct State;
  std::unique_ptr<State> state_;
};

}  // namespace refhost
