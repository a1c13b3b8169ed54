// The object model: interface queries, reference counts and lifetime, ComPtr ownership, identity.
#include <utility>

#include "platform/comptr.h"
#include "test_support.h"

namespace {

using plat::ComPtr;
using plat::IUnknown;
using platform_tests::IBar;
using platform_tests::IFoo;
using platform_tests::LeakCheckedTest;
using platform_tests::Thing;
using platform_tests::Widget;

constexpr plat::Guid kUnservedIid = plat::Guid::Parse("{1FD29392-C70A-4062-8D71-9F222B941E8E}");

using ObjectTest = LeakCheckedTest;

TEST_F(ObjectTest, QueryInterfaceHandsOutEachListedInterfaceWithOneIdentity) {
  auto widget = plat::Make<Widget>();
  ASSERT_EQ(widget->RefCount(), 1u);

  void* foo = nullptr;
  void* bar = nullptr;
  void* unknownFromFoo = nullptr;
  void* unknownFromBar = nullptr;
  ASSERT_HR(widget->QueryInterface(IFoo::iid, &foo), plat::S_OK);
  ASSERT_HR(widget->QueryInterface(IBar::iid, &bar), plat::S_OK);
  EXPECT_EQ(widget->RefCount(), 3u) << "each successful query adds a reference";
  EXPECT_EQ(static_cast<IFoo*>(foo)->Foo(), 1);
  EXPECT_EQ(static_cast<IBar*>(bar)->Bar(), 2);

  // The same IUnknown whichever interface is asked.
  ASSERT_HR(static_cast<IFoo*>(foo)->QueryInterface(IUnknown::iid, &unknownFromFoo), plat::S_OK);
  ASSERT_HR(static_cast<IBar*>(bar)->QueryInterface(IUnknown::iid, &unknownFromBar), plat::S_OK);
  EXPECT_EQ(unknownFromFoo, unknownFromBar);
  // And back from the second interface to the first.
  void* fooAgain = nullptr;
  ASSERT_HR(static_cast<IBar*>(bar)->QueryInterface(IFoo::iid, &fooAgain), plat::S_OK);
  EXPECT_EQ(fooAgain, foo);

  for (void* p : {unknownFromFoo, unknownFromBar}) static_cast<IUnknown*>(p)->Release();
  static_cast<IFoo*>(fooAgain)->Release();
  static_cast<IFoo*>(foo)->Release();
  static_cast<IBar*>(bar)->Release();
  EXPECT_EQ(widget->RefCount(), 1u);
}

TEST_F(ObjectTest, QueryInterfaceRefusals) {
  auto widget = plat::Make<Widget>();
  void* out = &out;
  EXPECT_HR(widget->QueryInterface(kUnservedIid, &out), plat::E_NOINTERFACE);
  EXPECT_EQ(out, nullptr);
  out = &out;
  // IDispatch only for classes whose first interface derives from it.
  EXPECT_HR(widget->QueryInterface(plat::IDispatch::iid, &out), plat::E_NOINTERFACE);
  EXPECT_EQ(out, nullptr);
  EXPECT_HR(widget->QueryInterface(IFoo::iid, nullptr), plat::E_POINTER);
  EXPECT_EQ(widget->RefCount(), 1u) << "a refused query adds no reference";
}

TEST_F(ObjectTest, DispatchObjectAnswersIDispatchButServesNoLateBinding) {
  auto thing = plat::Make<Thing>();
  ComPtr<plat::IDispatch> dispatch;
  ASSERT_HR(thing.As(dispatch), plat::S_OK);
  EXPECT_TRUE(plat::SameObject(dispatch.Get(), thing.Get()));

  std::uint32_t count = 7;
  EXPECT_HR(dispatch->GetTypeInfoCount(&count), plat::S_OK);
  EXPECT_EQ(count, 0u);
  void* info = &info;
  EXPECT_HR(dispatch->GetTypeInfo(0, 0, &info), plat::E_NOTIMPL);
  EXPECT_EQ(info, nullptr);
  EXPECT_HR(dispatch->Invoke(1, plat::Guid{}, 0, 1, nullptr, nullptr, nullptr, nullptr), plat::E_NOTIMPL);
}

TEST_F(ObjectTest, LastReleaseDestroysAndLiveCountFollows) {
  const long before = plat::LiveObjects();
  bool destroyed = false;
  IFoo* foo = plat::Make<Widget>(&destroyed).Detach();
  EXPECT_EQ(plat::LiveObjects(), before + 1);

  EXPECT_EQ(foo->AddRef(), 2u);
  EXPECT_EQ(foo->Release(), 1u);
  EXPECT_FALSE(destroyed);
  EXPECT_EQ(foo->Release(), 0u);
  EXPECT_TRUE(destroyed);
  EXPECT_EQ(plat::LiveObjects(), before);
}

TEST_F(ObjectTest, ComPtrOwnsExactlyOneReference) {
  auto widget = plat::Make<Widget>();
  Widget* raw = widget.Get();
  {
    auto copy = ComPtr<Widget>::Copy(raw);
    EXPECT_EQ(raw->RefCount(), 2u) << "Copy takes a reference";
    ComPtr<Widget> copied(copy);
    EXPECT_EQ(raw->RefCount(), 3u);
    ComPtr<Widget> moved(std::move(copied));
    EXPECT_EQ(raw->RefCount(), 3u) << "a move takes none";
    EXPECT_FALSE(copied);
    ComPtr<IFoo> asBase(moved);  // converting copy
    EXPECT_EQ(raw->RefCount(), 4u);
    moved = moved;  // self-assignment keeps the reference
    EXPECT_EQ(raw->RefCount(), 4u);
    asBase = nullptr;
    EXPECT_EQ(raw->RefCount(), 3u);
  }
  EXPECT_EQ(raw->RefCount(), 1u) << "each pointer released its reference";

  // Attach adopts the caller's reference, Detach hands it back.
  raw->AddRef();
  {
    auto adopted = ComPtr<Widget>::Attach(raw);
    EXPECT_EQ(raw->RefCount(), 2u);
  }
  EXPECT_EQ(raw->RefCount(), 1u);

  // Assigning another object releases the old one.
  bool firstDestroyed = false;
  auto holder = plat::Make<Widget>(&firstDestroyed);
  holder = widget;
  EXPECT_TRUE(firstDestroyed);
  EXPECT_EQ(raw->RefCount(), 2u);
}

TEST_F(ObjectTest, ComPtrAsAndTryAs) {
  auto widget = plat::Make<Widget>();
  ComPtr<IBar> bar;
  ASSERT_HR(widget.As(bar), plat::S_OK);
  EXPECT_EQ(bar->Bar(), 2);
  EXPECT_EQ(widget->RefCount(), 2u);

  // A failed As leaves the target empty, releasing what it held.
  ComPtr<plat::IDispatch> dispatch;
  EXPECT_HR(bar.As(dispatch), plat::E_NOINTERFACE);
  EXPECT_FALSE(dispatch);
  EXPECT_FALSE(widget.TryAs<plat::IDispatch>());
  EXPECT_TRUE(widget.TryAs<IFoo>());
  EXPECT_HR(ComPtr<IFoo>().As(bar), plat::E_POINTER);
  EXPECT_FALSE(bar);
  EXPECT_EQ(widget->RefCount(), 1u);
}

TEST_F(ObjectTest, SameObjectComparesIdentityNotPointers) {
  auto one = plat::Make<Widget>();
  auto other = plat::Make<Widget>();
  ComPtr<IFoo> foo = one;
  ComPtr<IBar> bar = one.TryAs<IBar>();
  ASSERT_TRUE(bar);
  // Different interface pointers of one object.
  EXPECT_NE(static_cast<void*>(foo.Get()), static_cast<void*>(bar.Get()));
  EXPECT_TRUE(plat::SameObject(foo.Get(), bar.Get()));
  EXPECT_FALSE(plat::SameObject(foo.Get(), other.TryAs<IFoo>().Get()));
  EXPECT_TRUE(plat::SameObject(nullptr, nullptr));
  EXPECT_FALSE(plat::SameObject(foo.Get(), nullptr));
  EXPECT_FALSE(plat::SameObject(nullptr, bar.Get()));
}

}  // namespace
