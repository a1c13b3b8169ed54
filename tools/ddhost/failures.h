// A host call failed on purpose (--fail N): armed on the host's record before the request or the
// run, and checked after it to have come.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

#include "refhost/host.h"

namespace ddhost {

// A count given to an option, as typed: a whole number from 1.
std::uint64_t CountOf(const std::string& option, const std::string& text);

// The host call to fail, as typed: none when `call` is empty.
struct FailOptions {
  std::string call;  // the n-th host call, counted from 1
  std::string status = "E_FAIL";
  std::string op;  // count only calls of this operation ("SetLabel", "ItemRefList#1.Add")
};

// The failure asked for, armed: the n-th host call from here on fails (nothing is armed when none
// is asked). Only an armed failure can be checked, and it counts the calls made since its arming.
class ArmedFailure {
 public:
  // A UsageError for a count or a status that is none.
  ArmedFailure(refhost::Host& host, FailOptions fail);
  ArmedFailure(const ArmedFailure&) = delete;
  ArmedFailure& operator=(const ArmedFailure&) = delete;

  // After the request or the run (`what`): a failure asked for that never came is bad input, since
  // nothing was injected.
  void CheckCame(const std::string& what) const;

 private:
  // The calls recorded since the arming that the failure counted.
  std::uint64_t CountedCalls() const;

  refhost::Host& host_;
  FailOptions fail_;
  std::size_t armedAt_ = 0;  // the record's length when the failure was armed
};

}  // namespace ddhost
