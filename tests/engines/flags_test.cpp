// Flags are cleared before they are set: the three reset helpers, call by call.
#include <gtest/gtest.h>

#include "engines/flags.h"
#include "tests/support/server_fixture.h"

namespace flags_test {

using platform::ComPtr;

// Holds one fresh variable and one fresh method for the helpers to work on. Both are made by
// member initializers, which run after the base is constructed and before SetUp, so the host must
// already exist by then.
class Flags : public testing_support::ServerTest {
 protected:
  void TearDown() override {
    // Both references are dropped before the base teardown, so the fixture no longer holds host
    // objects when that runs.
    var.Reset();
    method.Reset();
    ServerTest::TearDown();
  }

  ComPtr<host::IVarAttrs> var = host->FreshAttrs(host::ItemKind::VARIABLE, "v").TryAs<host::IVarAttrs>();
  ComPtr<host::IMethodAttrs> method = host->FreshAttrs(host::ItemKind::METHOD, "m").TryAs<host::IMethodAttrs>();
};

TEST_F(Flags, EachHelperClearsEveryEntryInAscendingOrder) {
  ComPtr<host::IClassSet> classes;
  ASSERT_EQ(var->GetClassSet(classes.Put()), platform::S_OK);
  ComPtr<host::IMethodClassSet> methodClasses;
  ASSERT_EQ(method->GetClassSet(methodClasses.Put()), platform::S_OK);
  const auto classSetName = host->Rec().NameOf(classes.Get());
  const auto methodSetName = host->Rec().NameOf(methodClasses.Get());
  const auto varName = host->Rec().NameOf(var.Get());
  // Drops the GetClassSet calls made above, leaving only the helpers' own: 13 for the class set, 2
  // for handling and 11 for the method class set.
  host->Rec().ClearCalls();

  engines::ResetClassSet({host->KernelObject(), host->Model()}, classes);
  engines::ResetHandling({host->KernelObject(), host->Model()}, var);
  engines::ResetMethodClassSet({host->KernelObject(), host->Model()}, methodClasses);

  std::vector<std::string> expected;
  for (int i = 0; i <= 12; ++i) expected.push_back(classSetName + ".SetClass(" + std::to_string(i) + ", False)");
  expected.push_back(varName + ".SetHandling(0, False)");
  expected.push_back(varName + ".SetHandling(1, False)");
  for (int i = 0; i <= 10; ++i) expected.push_back(methodSetName + ".SetClass(" + std::to_string(i) + ", False)");
  EXPECT_EQ(host->Rec().Lines(), expected);
}

TEST_F(Flags, AFailureStopsTheHelperAndKeepsWhatWasCleared) {
  ComPtr<host::IClassSet> classes;
  ASSERT_EQ(var->GetClassSet(classes.Put()), platform::S_OK);
  // The count starts here, so calls 1 to 4 clear entries 0 to 3 and the fifth, for entry 4, fails.
  // Entries from 4 on stay unset, which differs from being set to false. The context pointers are
  // null, and the helper still reaches its target.
  host->Rec().FailNth(5, platform::E_FAIL);
  const auto hr = engines::Boundary([&] { engines::ResetClassSet({nullptr, nullptr}, classes); });
  EXPECT_EQ(hr, platform::E_FAIL);
  const auto& entries = refhost::Impl<refhost::VarAttrs>(var.Get())->Classes().Entries();
  for (std::size_t i = 0; i < entries.size(); ++i) {
    EXPECT_EQ(entries[i], i < 4 ? std::optional<bool>(false) : std::nullopt) << i;
  }
  host->Rec().FailNth(2, platform::E_FAIL);
  EXPECT_EQ(engines::Boundary([&] { engines::ResetHandling({nullptr, nullptr}, var); }), platform::E_FAIL);
  const auto& handling = refhost::Impl<refhost::VarAttrs>(var.Get())->Handling();
  EXPECT_EQ(handling[0], std::optional<bool>(false));
  EXPECT_EQ(handling[1], std::nullopt);
  // The injected failure was used up by ResetHandling, so this E_POINTER comes from the empty
  // reference itself.
  ComPtr<host::IMethodClassSet> none;
  EXPECT_EQ(engines::Boundary([&] { engines::ResetMethodClassSet({nullptr, nullptr}, none); }), platform::E_POINTER);
}

}  // namespace flags_test
