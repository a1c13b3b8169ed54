// The class registry: registrations stack per class and revoking uncovers the one below; the
// layer serves its own keyed collection and picture classes.
#include <cstdint>

#include "platform/keyed_collection.h"
#include "platform/picture.h"
#include "platform/registry.h"
#include "test_support.h"

namespace {

using plat::ComPtr;
using plat::FunctionFactory;
using plat::Guid;
using plat::HRESULT;
using platform_tests::IFoo;
using platform_tests::LeakCheckedTest;
using platform_tests::ScopedRegistration;
using platform_tests::Widget;

constexpr Guid kClsid = Guid::Parse("{F2D2A9DF-BEFC-40A2-9E00-884E4E25F29D}");
constexpr Guid kUnregisteredClsid = Guid::Parse("{6F114513-437B-4C4C-84DE-FC1D8837D94D}");

// A factory of widgets that counts how often it was asked.
ComPtr<FunctionFactory> CountingFactory(int& calls) {
  return plat::Make<FunctionFactory>([&calls](const Guid& riid, void** object) {
    ++calls;
    return plat::MakeAndQuery<Widget>(riid, object);
  });
}

using RegistryTest = LeakCheckedTest;

TEST_F(RegistryTest, UnknownClassIsNotRegistered) {
  void* object = &object;
  EXPECT_HR(plat::CreateInstance(kUnregisteredClsid, nullptr, IFoo::iid, &object), plat::REGDB_E_CLASSNOTREG);
  EXPECT_EQ(object, nullptr);
  object = &object;
  EXPECT_HR(plat::GetClassObject(kUnregisteredClsid, plat::IClassFactory::iid, &object),
            plat::REGDB_E_CLASSNOTREG);
  EXPECT_EQ(object, nullptr);
}

TEST_F(RegistryTest, LatestRegistrationWinsAndRevokingRestoresTheOneBelow) {
  int firstCalls = 0;
  int secondCalls = 0;
  ScopedRegistration first(kClsid, CountingFactory(firstCalls).Get());
  {
    ScopedRegistration second(kClsid, CountingFactory(secondCalls).Get());
    ComPtr<IFoo> made;
    EXPECT_HR(plat::CreateInstance(kClsid, made), plat::S_OK);
    EXPECT_TRUE(made);
    EXPECT_EQ(secondCalls, 1);
    EXPECT_EQ(firstCalls, 0);
  }
  ComPtr<IFoo> made;
  EXPECT_HR(plat::CreateInstance(kClsid, made), plat::S_OK);
  EXPECT_EQ(firstCalls, 1);
  EXPECT_EQ(secondCalls, 1);

  const std::uint32_t cookie = first.Cookie();
  EXPECT_HR(first.Revoke(), plat::S_OK);
  EXPECT_HR(plat::CreateInstance(kClsid, made), plat::REGDB_E_CLASSNOTREG);
  EXPECT_FALSE(made);
  EXPECT_TRUE(plat::Failed(plat::RevokeClassObject(cookie))) << "a cookie is revoked once";
}

TEST_F(RegistryTest, GetClassObjectGivesTheRegisteredFactory) {
  int calls = 0;
  auto factory = CountingFactory(calls);
  ScopedRegistration registration(kClsid, factory.Get());
  ComPtr<plat::IClassFactory> found;
  ASSERT_HR(plat::GetClassObject(kClsid, plat::IClassFactory::iid, reinterpret_cast<void**>(found.Put())),
            plat::S_OK);
  EXPECT_TRUE(plat::SameObject(found.Get(), factory.Get()));
}

TEST_F(RegistryTest, RegistryKeepsTheFactoryAliveUntilRevoked) {
  const long before = plat::LiveObjects();
  int calls = 0;
  ScopedRegistration registration(kClsid, CountingFactory(calls).Get());
  EXPECT_EQ(plat::LiveObjects(), before + 1) << "the registry holds the factory";
  ComPtr<IFoo> made;
  EXPECT_HR(plat::CreateInstance(kClsid, made), plat::S_OK);
  made.Reset();
  EXPECT_HR(registration.Revoke(), plat::S_OK);
  EXPECT_EQ(plat::LiveObjects(), before);
}

TEST_F(RegistryTest, RegistrationCoversABuiltinClassUntilRevoked) {
  int calls = 0;
  {
    ScopedRegistration registration(plat::CLSID_KeyedCollection, CountingFactory(calls).Get());
    ComPtr<IFoo> widget;
    EXPECT_HR(plat::CreateInstance(plat::CLSID_KeyedCollection, widget), plat::S_OK);
    EXPECT_EQ(calls, 1);
  }
  ComPtr<plat::IKeyedCollection> collection;
  EXPECT_HR(plat::CreateInstance(plat::CLSID_KeyedCollection, collection), plat::S_OK);
  EXPECT_TRUE(collection);
  EXPECT_EQ(calls, 1);
}

TEST_F(RegistryTest, AggregationIsRefused) {
  int calls = 0;
  ScopedRegistration registration(kClsid, CountingFactory(calls).Get());
  auto outer = plat::Make<Widget>();
  ComPtr<IFoo> outerFoo = outer;
  for (const Guid& clsid : {kClsid, plat::CLSID_KeyedCollection, plat::CLSID_StdPicture}) {
    SCOPED_TRACE(clsid.ToString());
    void* object = &object;
    EXPECT_HR(plat::CreateInstance(clsid, outerFoo.Get(), plat::IUnknown::iid, &object),
              plat::CLASS_E_NOAGGREGATION);
    EXPECT_EQ(object, nullptr);
  }
  EXPECT_EQ(calls, 0) << "nothing is made for a refused request";
}

TEST_F(RegistryTest, BuiltinKeyedCollectionsAreDistinctAndStartEmpty) {
  ComPtr<plat::IKeyedCollection> a;
  ComPtr<plat::IKeyedCollection> b;
  ASSERT_HR(plat::CreateInstance(plat::CLSID_KeyedCollection, a), plat::S_OK);
  ASSERT_HR(plat::CreateInstance(plat::CLSID_KeyedCollection, b), plat::S_OK);
  EXPECT_FALSE(plat::SameObject(a.Get(), b.Get()));
  std::int32_t count = -1;
  EXPECT_HR(a->Count(&count), plat::S_OK);
  EXPECT_EQ(count, 0);
  plat::Variant item = plat::Variant::I2(1);
  ASSERT_HR(a->Add(item, plat::Missing(), plat::Missing(), plat::Missing()), plat::S_OK);
  count = -1;
  EXPECT_HR(b->Count(&count), plat::S_OK);
  EXPECT_EQ(count, 0) << "adding to one collection leaves the other alone";
}

TEST_F(RegistryTest, BuiltinPictureServesBothPictureInterfaces) {
  ComPtr<plat::IPictureLoad> loader;
  ASSERT_HR(plat::CreateInstance(plat::CLSID_StdPicture, loader), plat::S_OK);
  ComPtr<plat::IPicture> picture;
  EXPECT_HR(loader.As(picture), plat::S_OK);
  EXPECT_TRUE(plat::SameObject(loader.Get(), picture.Get()));

  // Asking a built-in class for an interface it lacks makes nothing that stays alive.
  ComPtr<IFoo> foo;
  EXPECT_HR(plat::CreateInstance(plat::CLSID_StdPicture, foo), plat::E_NOINTERFACE);
  EXPECT_FALSE(foo);
}

}  // namespace
