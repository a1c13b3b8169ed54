// The class registry: registrations stack per class and revoking uncovers the one below; the
// layer serves its own keyed collection and picture classes.
#include <cstdint>

#include "platform/keyed_collection.h"
#include "platform/picture.h"
#include "platform/registry.h"
#include "test_support.h"

namespace registry_test {

using platform::ComPtr;
using platform::FunctionFactory;
using platform::Guid;
using platform::HRESULT;
using platform_tests::IFoo;
using platform_tests::LeakCheckedTest;
using platform_tests::ScopedRegistration;
using platform_tests::Widget;

// Registers factories that count their calls, then creates objects by class id and reads the
// counters to see which factory answered. Registrations outlast the call that makes them, so
// ScopedRegistration takes each one back at the end of its scope; several tests can therefore use
// this same id. A registered factory is itself a live object, which the fixture's leak check would
// report if it were left behind.
constexpr Guid kClsid = Guid::Parse("{F2D2A9DF-BEFC-40A2-9E00-884E4E25F29D}");
// No test registers this id, so a lookup has to fail.
constexpr Guid kUnregisteredClsid = Guid::Parse("{6F114513-437B-4C4C-84DE-FC1D8837D94D}");

// A factory of widgets that counts how often it was asked.
ComPtr<FunctionFactory> CountingFactory(int& calls) {
  // The lambda keeps a reference to the caller's counter, so the counter must outlive the factory,
  // including the time the registry holds it. That is why the tests declare it before the
  // registration.
  return platform::Make<FunctionFactory>([&calls](const Guid& riid, void** object) {
    ++calls;
    return platform::MakeAndQuery<Widget>(riid, object);
  });
}

using RegistryTest = LeakCheckedTest;

TEST_F(RegistryTest, UnknownClassIsNotRegistered) {
  // Non-null at first, so the checks below show that a failed request clears the output.
  void* object = &object;
  EXPECT_HR(platform::CreateInstance(kUnregisteredClsid, nullptr, IFoo::iid, &object), platform::REGDB_E_CLASSNOTREG);
  EXPECT_EQ(object, nullptr);
  object = &object;
  EXPECT_HR(platform::GetClassObject(kUnregisteredClsid, platform::IClassFactory::iid, &object),
            platform::REGDB_E_CLASSNOTREG);
  EXPECT_EQ(object, nullptr);
}

TEST_F(RegistryTest, LatestRegistrationWinsAndRevokingRestoresTheOneBelow) {
  int firstCalls = 0;
  int secondCalls = 0;
  // The pointer returned by CountingFactory is gone at the end of this statement; from then on the
  // registry's reference alone keeps the factory alive.
  ScopedRegistration first(kClsid, CountingFactory(firstCalls).Get());
  {
    ScopedRegistration second(kClsid, CountingFactory(secondCalls).Get());
    ComPtr<IFoo> made;
    EXPECT_HR(platform::CreateInstance(kClsid, made), platform::S_OK);
    EXPECT_TRUE(made);
    EXPECT_EQ(secondCalls, 1);
    EXPECT_EQ(firstCalls, 0);
  }
  ComPtr<IFoo> made;
  // The end of the block revoked the upper registration, so this request reaches the first
  // factory: its counter goes from 0 to 1 and the other stays at 1.
  EXPECT_HR(platform::CreateInstance(kClsid, made), platform::S_OK);
  EXPECT_EQ(firstCalls, 1);
  EXPECT_EQ(secondCalls, 1);

  // Kept for the last check, which has to call RevokeClassObject directly: a second Revoke on the
  // ScopedRegistration returns S_OK without asking the registry.
  const std::uint32_t cookie = first.Cookie();
  EXPECT_HR(first.Revoke(), platform::S_OK);
  // Here made still holds the widget from the call above, so the failed request must also release
  // it and leave the pointer empty.
  EXPECT_HR(platform::CreateInstance(kClsid, made), platform::REGDB_E_CLASSNOTREG);
  EXPECT_FALSE(made);
  EXPECT_TRUE(platform::Failed(platform::RevokeClassObject(cookie))) << "a cookie is revoked once";
}

TEST_F(RegistryTest, GetClassObjectGivesTheRegisteredFactory) {
  int calls = 0;
  auto factory = CountingFactory(calls);
  ScopedRegistration registration(kClsid, factory.Get());
  ComPtr<platform::IClassFactory> found;
  // This overload takes a void**, so the cast hides the type from the compiler; the interface id
  // passed has to match the type of found.
  ASSERT_HR(platform::GetClassObject(kClsid, platform::IClassFactory::iid, reinterpret_cast<void**>(found.Put())),
            platform::S_OK);
  EXPECT_TRUE(platform::SameObject(found.Get(), factory.Get()));
}

TEST_F(RegistryTest, RegistryKeepsTheFactoryAliveUntilRevoked) {
  // Read before the factory exists, so the factory itself accounts for the one extra object below.
  const long before = platform::LiveObjects();
  int calls = 0;
  ScopedRegistration registration(kClsid, CountingFactory(calls).Get());
  EXPECT_EQ(platform::LiveObjects(), before + 1) << "the registry holds the factory";
  ComPtr<IFoo> made;
  EXPECT_HR(platform::CreateInstance(kClsid, made), platform::S_OK);
  // The widget counts as a live object too and must go before the final comparison.
  made.Reset();
  // Drops the last reference to the factory, which destroys it at once.
  EXPECT_HR(registration.Revoke(), platform::S_OK);
  EXPECT_EQ(platform::LiveObjects(), before);
}

TEST_F(RegistryTest, RegistrationCoversABuiltinClassUntilRevoked) {
  int calls = 0;
  {
    // The factory makes widgets, so getting an IFoo under the collection's class id shows that a
    // registration is asked before the built-in class.
    ScopedRegistration registration(platform::CLSID_KeyedCollection, CountingFactory(calls).Get());
    ComPtr<IFoo> widget;
    EXPECT_HR(platform::CreateInstance(platform::CLSID_KeyedCollection, widget), platform::S_OK);
    EXPECT_EQ(calls, 1);
  }
  ComPtr<platform::IKeyedCollection> collection;
  EXPECT_HR(platform::CreateInstance(platform::CLSID_KeyedCollection, collection), platform::S_OK);
  EXPECT_TRUE(collection);
  // Still 1, so the revoked factory had no part in making the collection.
  EXPECT_EQ(calls, 1);
}

TEST_F(RegistryTest, AggregationIsRefused) {
  int calls = 0;
  ScopedRegistration registration(kClsid, CountingFactory(calls).Get());
  auto outer = platform::Make<Widget>();
  // A non-null outer object is what asks for aggregation. Widget derives from IUnknown twice,
  // through IFoo and through IBar, so the pointer goes through IFoo to settle which one is passed.
  ComPtr<IFoo> outerFoo = outer;
  // One registered class and two built-in ones, as both kinds have to refuse. The call asks for
  // IUnknown, the interface COM demands for aggregation, so the refusal cannot be blamed on the
  // interface.
  for (const Guid& clsid : {kClsid, platform::CLSID_KeyedCollection, platform::CLSID_StdPicture}) {
    SCOPED_TRACE(clsid.ToString());
    void* object = &object;
    EXPECT_HR(platform::CreateInstance(clsid, outerFoo.Get(), platform::IUnknown::iid, &object),
              platform::CLASS_E_NOAGGREGATION);
    EXPECT_EQ(object, nullptr);
  }
  EXPECT_EQ(calls, 0) << "nothing is made for a refused request";
}

TEST_F(RegistryTest, BuiltinKeyedCollectionsAreDistinctAndStartEmpty) {
  ComPtr<platform::IKeyedCollection> a;
  ComPtr<platform::IKeyedCollection> b;
  ASSERT_HR(platform::CreateInstance(platform::CLSID_KeyedCollection, a), platform::S_OK);
  ASSERT_HR(platform::CreateInstance(platform::CLSID_KeyedCollection, b), platform::S_OK);
  EXPECT_FALSE(platform::SameObject(a.Get(), b.Get()));
  // A count cannot be -1, so reading 0 proves that the call wrote it. The variable is set back to
  // -1 before the second collection is asked for the same reason.
  std::int32_t count = -1;
  EXPECT_HR(a->Count(&count), platform::S_OK);
  EXPECT_EQ(count, 0);
  platform::Variant item = platform::Variant::I2(1);
  // Only the item is given; Missing() fills the places of the three arguments left out.
  ASSERT_HR(a->Add(item, platform::Missing(), platform::Missing(), platform::Missing()), platform::S_OK);
  count = -1;
  EXPECT_HR(b->Count(&count), platform::S_OK);
  EXPECT_EQ(count, 0) << "adding to one collection leaves the other alone";
}

TEST_F(RegistryTest, BuiltinPictureServesBothPictureInterfaces) {
  ComPtr<platform::IPictureLoad> loader;
  ASSERT_HR(platform::CreateInstance(platform::CLSID_StdPicture, loader), platform::S_OK);
  ComPtr<platform::IPicture> picture;
  EXPECT_HR(loader.As(picture), platform::S_OK);
  EXPECT_TRUE(platform::SameObject(loader.Get(), picture.Get()));

  // Asking a built-in class for an interface it lacks makes nothing that stays alive.
  ComPtr<IFoo> foo;
  EXPECT_HR(platform::CreateInstance(platform::CLSID_StdPicture, foo), platform::E_NOINTERFACE);
  // The test itself sees only the empty pointer. A picture left alive would show in the fixture's
  // object count at TearDown.
  EXPECT_FALSE(foo);
}

}  // namespace registry_test
