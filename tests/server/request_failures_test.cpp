// Every request the server answers, run whole and with each of its host calls failed in turn.
#include <gtest/gtest.h>

#include "tests/support/hart_fixture.h"

namespace request_failures_test {

using host::ItemKind;
using platform::Bstr;
using platform::ComPtr;
using platform::HRESULT;

using Requests = testing_support::HartTest;

// Every item of every kind, every host call of its request failed in turn.
TEST_F(Requests, EveryRequestFailsCleanlyAtEachOfItsCalls) {
  constexpr HRESULT kStatus = platform::Status(0x80041234);
  std::vector<std::pair<ItemKind, std::string>> items;
  for (const auto& item : host->Items().Items()) {
    const auto* known = refhost::Impl<refhost::HostItem>(static_cast<platform::IUnknown*>(item.Get()));
    items.emplace_back(known->Kind(), known->ItemName().Str());
  }
  for (const auto& [kind, name] : items) {
    SCOPED_TRACE(name);
    host->Rec().ClearCalls();
    auto obj = host->FreshAttrs(kind, name);
    const auto clean = host->Compute(model.Get(), kind, name, obj);
    ASSERT_EQ(clean.status, platform::S_OK);
    EXPECT_TRUE(platform::SameObject(clean.result.Get(), obj.Get()));
    const auto total = host->Rec().Calls().size();
    for (std::uint64_t n = 1; n <= total; ++n) {
      auto again = host->FreshAttrs(kind, name);
      host->Rec().ClearCalls();
      host->Rec().FailNth(n, kStatus);
      const auto out = host->Compute(model.Get(), kind, name, again);
      EXPECT_EQ(out.status, kStatus) << "call " << n;
      EXPECT_EQ(out.result.Get(), nullptr) << "call " << n;
      EXPECT_TRUE(platform::SameObject(out.obj.Get(), again.Get())) << "call " << n;
    }
  }
}

TEST_F(Requests, VarTypeIsTheVariableRequest) {
  for (const char* name : {"operatingMode", "root_menu", ""}) {
    Bstr n(name);
    auto obj = host->FreshAttrs(ItemKind::VARIABLE, name).TryAs<host::IVarAttrs>();
    ComPtr<host::IVarAttrs> viaAttrs;
    host->Rec().ClearCalls();
    const HRESULT a = model->ComputeVarAttrs(host->KernelObject(), host->Model(), n, obj.Ref(), viaAttrs.Put());
    const auto attrsCalls = host->Rec().Lines();
    ComPtr<host::IVarAttrs> viaType;
    host->Rec().ClearCalls();
    const HRESULT t = model->ComputeVarType(host->KernelObject(), host->Model(), n, obj.Ref(), viaType.Put());
    EXPECT_EQ(a, t);
    EXPECT_EQ(viaAttrs.Get(), viaType.Get());
    EXPECT_EQ(viaType.Get(), obj.Get());
    // Both make the same calls; object numbers differ only where the request makes new objects.
    EXPECT_EQ(testing_support::Relative(attrsCalls), testing_support::Relative(host->Rec().Lines()));
  }
}

}  // namespace request_failures_test
