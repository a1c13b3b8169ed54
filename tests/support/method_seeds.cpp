/*
 * Captures the start of a method run and, once the run has ended, turns it into a seed file if
 * replaying the seed gives the same result. The constructor fills script_ before the run, and
 * Write reads it afterwards. An empty script_ means there is nothing to write, so both are idle in
 * ordinary test runs.
 */
#include "tests/support/method_seeds.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <map>
#include <string>

#include "tests/fuzz/method_input.h"

namespace testing_support {

namespace {

const char* SeedFolder() {
  // Read once per process: later changes to the variable go unseen. An empty value counts as
  // unset.
  static const char* folder = std::getenv("DD_METHOD_SEEDS");
  return folder != nullptr && *folder != '\0' ? folder : nullptr;
}

// METHOD.SUITE.TEST.N for the test's N-th run.
std::string SeedName(const std::string& method) {
  static std::map<std::string, int> runs;
  const auto* test = testing::UnitTest::GetInstance()->current_test_info();
  std::string name = test != nullptr ? std::string(test->test_suite_name()) + "." + test->name() : "none.none";
  std::replace(name.begin(), name.end(), '/', '_');
  // Counted per test, not per method: runs of A then B give A.S.T.1 and B.S.T.2. A seed that Write
  // then drops still uses up its number.
  return method + "." + name + "." + std::to_string(++runs[name]);
}

}  // namespace

SeedCapture::SeedCapture(refhost::Host& host, std::string_view method, const std::vector<refhost::Answer>& answers,
                         const refhost::Device& device, bool inAbort, const refhost::RunSettings& settings)
    : host_(host) {
  if (SeedFolder() == nullptr || settings.interruptions != nullptr) return;
  auto values = fuzz::ValuesBeyondStart(host);
  // Comes before the early return so that the test's own host is activated on either path.
  host.Activate();
  if (!values) return;
  script_ = std::make_unique<fuzz::Script>(fuzz::Script{std::string(method), inAbort, settings.maxSteps,
                                                        settings.maxAbortSteps, std::move(*values),
                                                        settings.cancelAt, answers, device});
}

// Defined here because unique_ptr needs the complete fuzz::Script to delete it, and the header
// only declares it.
SeedCapture::~SeedCapture() = default;

void SeedCapture::Write(const refhost::RunOutcome& outcome) {
  if (!script_) return;
  const auto name = SeedName(script_->method);
  const auto seed = fuzz::SeedOf(*script_);
  host_.Activate();
  if (!seed || seed->outcome.status != outcome.status || seed->outcome.transcript != outcome.transcript ||
      seed->outcome.abortList != outcome.abortList) {
    return;
  }
  // SeedFolder() cannot be null here, as script_ is set only when a folder was given. A file that
  // fails to open is skipped silently.
  std::ofstream file(std::string(SeedFolder()) + "/" + name, std::ios::binary);
  file.write(reinterpret_cast<const char*>(seed->bytes.data()), static_cast<std::streamsize>(seed->bytes.size()));
}

}  // namespace testing_support
