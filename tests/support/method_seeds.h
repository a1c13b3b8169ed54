// The method tests' runs as seeds of the method run's fuzz target. With DD_METHOD_SEEDS set to a
// folder, each run of a catalogue method that the target's bytes can say, and that runs from them
// as it ran in its test, is written there as METHOD.SUITE.TEST.N: the test's N-th run, a "/" of
// the test's name written "_".
#pragma once

#include <memory>
#include <string_view>
#include <vector>

#include "refhost/host.h"

namespace fuzz {
struct Script;
}

namespace testing_support {

class SeedCapture {
 public:
  // What the run starts from, taken before it; nothing unless seeds are asked for.
  SeedCapture(refhost::Host& host, std::string_view method, const std::vector<refhost::Answer>& answers,
              const refhost::Device& device, bool inAbort, const refhost::RunSettings& settings);
  ~SeedCapture();
  SeedCapture(const SeedCapture&) = delete;
  SeedCapture& operator=(const SeedCapture&) = delete;
  // The run left `outcome`: its seed is written if the bytes run as it ran.
  void Write(const refhost::RunOutcome& outcome);

 private:
  refhost::Host& host_;
  std::unique_ptr<fuzz::Script> script_;
};

}  // namespace testing_support
