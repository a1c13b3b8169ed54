// Shared helpers of the platform tests: readable failures, a leak check, and small test objects.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <ostream>

#include "platform/comptr.h"
#include "platform/registry.h"
#include "platform/status.h"
#include "platform/variant.h"

namespace platform {
// Lets gtest print a variant as "I2(5)" instead of raw bytes.
inline void PrintTo(const Variant& v, std::ostream* os) { *os << v.Describe(); }
}  // namespace platform

// Status codes compared by name, so a failure reads "DISP_E_OVERFLOW" rather than a number.
#define EXPECT_HR(actual, expected) EXPECT_EQ(platform::StatusName(actual), platform::StatusName(expected))
#define ASSERT_HR(actual, expected) ASSERT_EQ(platform::StatusName(actual), platform::StatusName(expected))

namespace platform_tests {

// Fails a test that leaves objects alive. Fixtures that hold objects release them in TearDown
// before calling this one.
class LeakCheckedTest : public ::testing::Test {
 protected:
  void TearDown() override { EXPECT_EQ(platform::LiveObjects(), baseline_) << "objects left alive"; }

 private:
  const long baseline_ = platform::LiveObjects();
};

struct IFoo : platform::IUnknown {
  static constexpr platform::Guid iid = platform::Guid::Parse("{5B755DA8-23D5-48B3-AA08-6DC82BAC86F6}");
  virtual int Foo() = 0;

 protected:
  ~IFoo() = default;
};

struct IBar : platform::IUnknown {
  static constexpr platform::Guid iid = platform::Guid::Parse("{3BFD9A2E-B8BE-41D3-AC1E-9696FFB55D06}");
  virtual int Bar() = 0;

 protected:
  ~IBar() = default;
};

// An object with two interfaces that reports its destruction.
class Widget final : public platform::Implements<IFoo, IBar> {
 public:
  explicit Widget(bool* destroyed = nullptr) : destroyed_(destroyed) {}
  ~Widget() override {
    if (destroyed_ != nullptr) *destroyed_ = true;
  }
  int Foo() override { return 1; }
  int Bar() override { return 2; }

 private:
  bool* destroyed_;
};

// A plain late-bound object, for variants that hold an object.
class Thing final : public platform::Implements<platform::IDispatch> {};

// A class registration revoked when the test leaves its scope, even after a failed assertion.
class ScopedRegistration {
 public:
  ScopedRegistration(const platform::Guid& clsid, platform::IClassFactory* factory) {
    EXPECT_HR(platform::RegisterClassObject(clsid, factory, &cookie_), platform::S_OK);
  }
  ~ScopedRegistration() { Revoke(); }
  ScopedRegistration(const ScopedRegistration&) = delete;
  ScopedRegistration& operator=(const ScopedRegistration&) = delete;

  platform::HRESULT Revoke() {
    if (revoked_) return platform::S_OK;
    revoked_ = true;
    return platform::RevokeClassObject(cookie_);
  }
  std::uint32_t Cookie() const { return cookie_; }

 private:
  std::uint32_t cookie_ = 0;
  bool revoked_ = false;
};

}  // namespace platform_tests
