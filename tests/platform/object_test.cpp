// The object model: interface queries, reference counts and lifetime, ComPtr ownership, identity.
#include <utility>

#include "platform/comptr.h"
#include "test_support.h"

namespace object_test {

using platform::ComPtr;
using platform::IUnknown;
using platform_tests::IBar;
using platform_tests::IFoo;
using platform_tests::LeakCheckedTest;
using platform_tests::Thing;
using platform_tests::Widget;

// Exercises the object model with Widget, which has two interfaces, and Thing, which has only
// IDispatch. The tests follow the reference count through queries, copies, moves and releases, and
// compare objects by identity. The fixture compares the number of live objects before and after a
// test, so a reference taken by hand must be given back by hand. This id belongs to no interface
// of Widget and serves for a query that must be refused.
constexpr platform::Guid kUnservedIid = platform::Guid::Parse("{1FD29392-C70A-4062-8D71-9F222B941E8E}");

using ObjectTest = LeakCheckedTest;

TEST_F(ObjectTest, QueryInterfaceHandsOutEachListedInterfaceWithOneIdentity) {
  auto widget = platform::Make<Widget>();
  ASSERT_EQ(widget->RefCount(), 1u);

  // Raw pointers do not release anything by themselves, so the reference added by each query stays
  // in the count until the explicit releases at the end.
  void* foo = nullptr;
  void* bar = nullptr;
  void* unknownFromFoo = nullptr;
  void* unknownFromBar = nullptr;
  ASSERT_HR(widget->QueryInterface(IFoo::iid, &foo), platform::S_OK);
  ASSERT_HR(widget->QueryInterface(IBar::iid, &bar), platform::S_OK);
  EXPECT_EQ(widget->RefCount(), 3u) << "each successful query adds a reference";
  EXPECT_EQ(static_cast<IFoo*>(foo)->Foo(), 1);
  EXPECT_EQ(static_cast<IBar*>(bar)->Bar(), 2);

  // The same IUnknown whichever interface is asked.
  ASSERT_HR(static_cast<IFoo*>(foo)->QueryInterface(IUnknown::iid, &unknownFromFoo), platform::S_OK);
  ASSERT_HR(static_cast<IBar*>(bar)->QueryInterface(IUnknown::iid, &unknownFromBar), platform::S_OK);
  // COM's identity rule: two interface pointers belong to one object exactly when their IUnknown
  // pointers are equal.
  EXPECT_EQ(unknownFromFoo, unknownFromBar);
  // And back from the second interface to the first.
  void* fooAgain = nullptr;
  ASSERT_HR(static_cast<IBar*>(bar)->QueryInterface(IFoo::iid, &fooAgain), platform::S_OK);
  EXPECT_EQ(fooAgain, foo);

  // The count is 6 here: one reference held by widget and five from the queries. The five releases
  // bring it back to 1. Each void* is cast to the interface it was queried as, because the two
  // interfaces of a Widget lie at different addresses.
  for (void* p : {unknownFromFoo, unknownFromBar}) static_cast<IUnknown*>(p)->Release();
  static_cast<IFoo*>(fooAgain)->Release();
  static_cast<IFoo*>(foo)->Release();
  static_cast<IBar*>(bar)->Release();
  EXPECT_EQ(widget->RefCount(), 1u);
}

TEST_F(ObjectTest, QueryInterfaceRefusals) {
  auto widget = platform::Make<Widget>();
  // Starts out non-null, so the null check after the call proves that the refused query cleared
  // it.
  void* out = &out;
  EXPECT_HR(widget->QueryInterface(kUnservedIid, &out), platform::E_NOINTERFACE);
  EXPECT_EQ(out, nullptr);
  out = &out;
  // IDispatch only for classes whose first interface derives from it.
  EXPECT_HR(widget->QueryInterface(platform::IDispatch::iid, &out), platform::E_NOINTERFACE);
  EXPECT_EQ(out, nullptr);
  // Widget does have IFoo, so the error comes from the null output pointer alone.
  EXPECT_HR(widget->QueryInterface(IFoo::iid, nullptr), platform::E_POINTER);
  EXPECT_EQ(widget->RefCount(), 1u) << "a refused query adds no reference";
}

TEST_F(ObjectTest, DispatchObjectAnswersIDispatchButServesNoLateBinding) {
  auto thing = platform::Make<Thing>();
  ComPtr<platform::IDispatch> dispatch;
  ASSERT_HR(thing.As(dispatch), platform::S_OK);
  EXPECT_TRUE(platform::SameObject(dispatch.Get(), thing.Get()));

  // Starts at 7 so that the 0 must come from the call. Asking how much type information there is
  // succeeds with none, while asking for the information itself fails.
  std::uint32_t count = 7;
  EXPECT_HR(dispatch->GetTypeInfoCount(&count), platform::S_OK);
  EXPECT_EQ(count, 0u);
  void* info = &info;
  EXPECT_HR(dispatch->GetTypeInfo(0, 0, &info), platform::E_NOTIMPL);
  EXPECT_EQ(info, nullptr);
  EXPECT_HR(dispatch->Invoke(1, platform::Guid{}, 0, 1, nullptr, nullptr, nullptr, nullptr), platform::E_NOTIMPL);
}

TEST_F(ObjectTest, LastReleaseDestroysAndLiveCountFollows) {
  const long before = platform::LiveObjects();
  bool destroyed = false;
  // Detach gives up the reference without releasing it, so foo now carries the only one and the
  // test has to release it.
  IFoo* foo = platform::Make<Widget>(&destroyed).Detach();
  EXPECT_EQ(platform::LiveObjects(), before + 1);

  // AddRef and Release return the new count: 2, then 1, then 0. The object is destroyed within the
  // last Release, so foo must not be used after it.
  EXPECT_EQ(foo->AddRef(), 2u);
  EXPECT_EQ(foo->Release(), 1u);
  EXPECT_FALSE(destroyed);
  EXPECT_EQ(foo->Release(), 0u);
  EXPECT_TRUE(destroyed);
  EXPECT_EQ(platform::LiveObjects(), before);
}

TEST_F(ObjectTest, ComPtrOwnsExactlyOneReference) {
  auto widget = platform::Make<Widget>();
  // Holds no reference of its own and only serves to read the count; widget keeps the object alive
  // for the whole test.
  Widget* raw = widget.Get();
  {
    auto copy = ComPtr<Widget>::Copy(raw);
    EXPECT_EQ(raw->RefCount(), 2u) << "Copy takes a reference";
    ComPtr<Widget> copied(copy);
    EXPECT_EQ(raw->RefCount(), 3u);
    ComPtr<Widget> moved(std::move(copied));
    EXPECT_EQ(raw->RefCount(), 3u) << "a move takes none";
    // The source of a move has to be empty, or its destructor would release a reference it no
    // longer owns.
    EXPECT_FALSE(copied);
    ComPtr<IFoo> asBase(moved);  // converting copy
    EXPECT_EQ(raw->RefCount(), 4u);
    // A second name for moved, so the next line assigns the pointer to itself. The count stays at
    // 4: widget, copy, moved and asBase.
    const ComPtr<Widget>& same = moved;
    moved = same;  // self-assignment keeps the reference
    EXPECT_EQ(raw->RefCount(), 4u);
    asBase = nullptr;
    EXPECT_EQ(raw->RefCount(), 3u);
  }
  EXPECT_EQ(raw->RefCount(), 1u) << "each pointer released its reference";

  // Attach adopts the caller's reference, Detach hands it back.
  raw->AddRef();
  {
    auto adopted = ComPtr<Widget>::Attach(raw);
    // One reference is widget's, the other the one added by hand above. Attach adds none, and the
    // end of the block releases the adopted one.
    EXPECT_EQ(raw->RefCount(), 2u);
  }
  EXPECT_EQ(raw->RefCount(), 1u);

  // Assigning another object releases the old one.
  bool firstDestroyed = false;
  auto holder = platform::Make<Widget>(&firstDestroyed);
  // The first widget loses its only reference and is destroyed, while the second gains one.
  holder = widget;
  EXPECT_TRUE(firstDestroyed);
  EXPECT_EQ(raw->RefCount(), 2u);
}

TEST_F(ObjectTest, ComPtrAsAndTryAs) {
  auto widget = platform::Make<Widget>();
  ComPtr<IBar> bar;
  ASSERT_HR(widget.As(bar), platform::S_OK);
  EXPECT_EQ(bar->Bar(), 2);
  EXPECT_EQ(widget->RefCount(), 2u);

  // A failed As leaves the target empty, releasing what it held.
  ComPtr<platform::IDispatch> dispatch;
  EXPECT_HR(bar.As(dispatch), platform::E_NOINTERFACE);
  EXPECT_FALSE(dispatch);
  // TryAs reports failure by an empty pointer instead of a status. The temporary from the
  // successful call on the next line drops its reference at the end of that statement, so it does
  // not show in the final count.
  EXPECT_FALSE(widget.TryAs<platform::IDispatch>());
  EXPECT_TRUE(widget.TryAs<IFoo>());
  // An empty pointer has no object to ask. The target bar still held the widget, so clearing it
  // takes the count from 2 to 1.
  EXPECT_HR(ComPtr<IFoo>().As(bar), platform::E_POINTER);
  EXPECT_FALSE(bar);
  EXPECT_EQ(widget->RefCount(), 1u);
}

TEST_F(ObjectTest, SameObjectComparesIdentityNotPointers) {
  auto one = platform::Make<Widget>();
  auto other = platform::Make<Widget>();
  ComPtr<IFoo> foo = one;
  ComPtr<IBar> bar = one.TryAs<IBar>();
  ASSERT_TRUE(bar);
  // Different interface pointers of one object.
  EXPECT_NE(static_cast<void*>(foo.Get()), static_cast<void*>(bar.Get()));
  EXPECT_TRUE(platform::SameObject(foo.Get(), bar.Get()));
  // The temporary pointer lives until the comparison is done, so the raw pointer from Get stays
  // valid for the call.
  EXPECT_FALSE(platform::SameObject(foo.Get(), other.TryAs<IFoo>().Get()));
  // Two nulls count as the same object; a null and a real object do not, in either order.
  EXPECT_TRUE(platform::SameObject(nullptr, nullptr));
  EXPECT_FALSE(platform::SameObject(foo.Get(), nullptr));
  EXPECT_FALSE(platform::SameObject(nullptr, bar.Get()));
}

}  // namespace object_test
