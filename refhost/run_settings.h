// How a method run goes on the reference host, besides its user and its device: its language,
// its transcript's sinks, its step limits, the cancels the user makes and the session's end.
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <set>
#include <string>

#include "platform/status.h"

namespace refhost {

// The status of a run stopped because it made more builtin calls than its settings allow: a run
// that would never end (a menu the script keeps feeding, a device that keeps refusing).
inline constexpr platform::HRESULT E_STEPLIMIT = platform::Status(0x80045350);
inline constexpr std::uint64_t kDefaultMaxSteps = 10000;
// The calls the abort methods may make when the host runs them after the step limit stopped the
// method: enough for any of them, bounded for one whose device keeps refusing.
inline constexpr std::uint64_t kDefaultMaxAbortSteps = 1000;

// What the user, or the session the run belongs to, did since the host last asked.
enum class Interruption : std::uint8_t {
  None,
  Cancel,  // the user cancelled (Ctrl-C at a terminal)
  End,     // the session ends (the host is told to stop): a cancel, on a budget
};

// What interrupts a run from outside it, asked as it goes: the user's cancel and the session's end,
// with what ended the session. It outlives the runs it is given to.
class Interruptions {
 public:
  // What came since the run last asked: asked at every call on the run, and as a message or delay
  // shows. A cancel since the last call came while the builtin before it ran, as one of cancelAt
  // does. From an End on, the run has maxAbortSteps calls left at most; it cancels a run not
  // aborted yet. A cancel that a prompt of the method itself takes (the run not aborted yet, not
  // run as an abort method), and an abort the user answers there, give the abort methods
  // maxAbortSteps calls of their own from there on, once: an abort answered inside them gives no
  // more.
  virtual Interruption Take() = 0;
  // What ends the session, by name ("SIGTERM"), from the moment it does; empty before, and for a
  // host that does not tell. The lines the end writes name it in place of the user: a prompt that
  // takes it, one answered abort once it has come, one that came too late.
  virtual std::string EndedBy() const = 0;

 protected:
  ~Interruptions() = default;
};

// How a run goes, besides its user and its device.
struct RunSettings {
  std::string language = "en";
  // Each transcript line as the run writes it, and each host call once recorded: the host's sinks.
  std::function<void(const std::string&)> onEvent{};
  std::function<void(const std::string&)> onCall{};
  // Calls on the run object (builtins of the body and of its abort methods, abort checks
  // included) before the next one fails with E_STEPLIMIT.
  std::uint64_t maxSteps = kDefaultMaxSteps;
  // When the step limit stops the method itself, the host runs its abort methods (Host::RunMethod)
  // with this many calls of their own.
  std::uint64_t maxAbortSteps = kDefaultMaxAbortSteps;
  // The user cancels the run during these calls of a builtin: its name and the 1-based numbers of
  // its calls, counted over the whole run. A user can abort only at a prompt: a prompt cancelled
  // while it shows takes no answer and the run is aborted there; any other builtin does its work,
  // and the next prompt takes the cancel (shown, no answer asked). A run that ends before another
  // prompt ends as it would have.
  std::map<std::string, std::set<std::uint64_t>, std::less<>> cancelAt{};
  // What interrupts the run from outside it (see Interruptions); null: nothing does.
  Interruptions* interruptions = nullptr;
  // What VARID answers for "!Nothing!".
  std::int16_t nothingId = 0;
};

}  // namespace refhost
