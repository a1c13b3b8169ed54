// The host calls of one request made again without the server, as a program: each recorded call's
// operation, object and arguments are resolved once, when the program is made, so that a run makes
// the calls in order on another host in the state they were recorded in, and reads, looks up and
// records nothing on the way. What the server costs beyond its host calls is the difference; what
// the program costs of its own is measured with RunEmpty.
#pragma once

#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "platform/unknown.h"
#include "refhost/recorder.h"

namespace replay {

// An object a request is handed, as the interface it is handed through.
struct Entry {
  platform::IUnknown* object = nullptr;
  platform::Guid iid{};

  template <class I>
  static Entry Of(I* object) {
    return {object, I::iid};
  }
};

class Program {
 public:
  // `calls` as recorded; `entryNames` name the objects the request was handed (the kernel, the
  // component model, Obj, ...) in the record. The calls are made once while the program is made,
  // on a host in the recording host's state whose record is `dryRec` and whose objects of those
  // names are `dryEntries`, to learn which object each result is. A call that cannot be made again
  // leaves Error() set. A method run's calls ask for their run by the handle the host gave it:
  // `handle` then, another one at Run.
  Program(const std::vector<refhost::Call>& calls, const std::vector<std::string>& entryNames, refhost::Recorder& dryRec,
          std::span<const Entry> dryEntries, std::int32_t handle = 0);
  ~Program();
  Program(Program&&) noexcept;
  Program& operator=(Program&&) noexcept;

  const std::string& Error() const;
  // The recorded calls the program makes.
  std::size_t Calls() const;

  // Makes the texts and variants the next Run hands over by value or by reference, so that the run
  // only hands them over; Run makes them first itself when they were not made since the last run.
  void Stage();
  // Makes the calls on another host in that state, handed its objects of the entry names as the
  // same interfaces; what the calls returned is let go of after the last call that uses it.
  void Run(std::span<const Entry> entries, std::int32_t handle = 0);
  // Every step as Run takes it, each call made on a function of the same parameters that does
  // nothing (a text or variant by value made empty, so that the staged ones stay), an object's
  // making, asking for another interface and letting go of it included: the program's own cost,
  // which Run's time holds beside the host's. Calls nothing on the entries.
  void RunEmpty(std::span<const Entry> entries);

  // The steps, their arguments and the slots of a run; known only where programs are made.
  struct State;

 private:
  std::unique_ptr<State> state_;
};

// A record's calls as lines.
std::vector<std::string> Lines(const std::vector<refhost::Call>& calls);
// The same with each object named by its class and the order in which the record first names an
// object of that class, and each method run's handle by the order of its runs: the records of a
// request made on hosts alike but for how many objects and runs they made before read the same.
std::vector<std::string> LinesByFirstUse(const std::vector<refhost::Call>& calls);
// The first line where a record parts from the one expected, or nothing.
std::string FirstDifference(const std::vector<std::string>& expected, const std::vector<std::string>& made);

}  // namespace replay
