// The error barrier every member of the server's interfaces runs behind: whatever a request ends
// with comes back as a status, and nothing is thrown at the host.
#include <gtest/gtest.h>

#include <functional>
#include <stdexcept>

#include "host/barrier.h"

namespace {

TEST(Barrier, EveryEndOfARequestBecomesAStatus) {
  struct Case {
    const char* what;
    std::function<plat::HRESULT()> request;
    plat::HRESULT expected;
  };
  const Case cases[] = {
      {"the request's own status", [] { return plat::S_FALSE; }, plat::S_FALSE},
      {"a host failure", []() -> plat::HRESULT { throw host::HostFailure{plat::Status(0x80041234)}; },
       plat::Status(0x80041234)},
      {"no memory", []() -> plat::HRESULT { throw std::bad_alloc(); }, plat::E_OUTOFMEMORY},
      {"any other exception", []() -> plat::HRESULT { throw std::runtime_error("x"); }, plat::E_UNEXPECTED},
      {"anything thrown", []() -> plat::HRESULT { throw 7; }, plat::E_UNEXPECTED},
  };
  for (const auto& c : cases) EXPECT_EQ(host::Boundary(c.request), c.expected) << c.what;
  EXPECT_EQ(host::Boundary([] {}), plat::S_OK) << "a request without a status of its own";
}

}  // namespace
