// The error barrier every member of the server's interfaces runs behind: whatever a request ends
// with comes back as a status, and nothing is thrown at the host.
#include <gtest/gtest.h>

#include <functional>
#include <stdexcept>

#include "engines/barrier.h"

namespace barrier_test {

TEST(Barrier, EveryEndOfARequestBecomesAStatus) {
  struct Case {
    const char* what;
    std::function<platform::HRESULT()> request;
    platform::HRESULT expected;
  };
  const Case cases[] = {
      {"the request's own status", [] { return platform::S_FALSE; }, platform::S_FALSE},
      {"a host failure", []() -> platform::HRESULT { throw engines::HostFailure{platform::Status(0x80041234)}; },
       platform::Status(0x80041234)},
      {"no memory", []() -> platform::HRESULT { throw std::bad_alloc(); }, platform::E_OUTOFMEMORY},
      {"any other exception", []() -> platform::HRESULT { throw std::runtime_error("x"); }, platform::E_UNEXPECTED},
      {"anything thrown", []() -> platform::HRESULT { throw 7; }, platform::E_UNEXPECTED},
  };
  for (const auto& c : cases) EXPECT_EQ(engines::Boundary(c.request), c.expected) << c.what;
  EXPECT_EQ(engines::Boundary([] {}), platform::S_OK) << "a request without a status of its own";
}

}  // namespace barrier_test
