// The list a method run keeps its locals in: elements stay where they are made, in order, the
// room's and those beyond it alike, each made and ended once; beyond the room alone it allocates.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstddef>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "engines/stable_list.h"

namespace stable_list_test {

using engines::StableList;

// Counts what its lists allocate.
std::size_t allocations = 0;

template <class T>
struct CountingAllocator {
  using value_type = T;
  CountingAllocator() = default;
  template <class U>
  CountingAllocator(const CountingAllocator<U>&) {}
  T* allocate(std::size_t n) {
    ++allocations;
    return std::allocator<T>().allocate(n);
  }
  void deallocate(T* p, std::size_t n) { std::allocator<T>().deallocate(p, n); }
  friend bool operator==(const CountingAllocator&, const CountingAllocator&) { return true; }
};

// An element that cannot be copied or moved, as a local cannot, and that tells when it ends.
struct Element {
  Element(int v, std::vector<int>& endedOnes) : value(v), ended(endedOnes) {
    if (v < 0) throw std::invalid_argument("negative");
  }
  Element(const Element&) = delete;
  Element& operator=(const Element&) = delete;
  ~Element() { ended.push_back(value); }
  int value;
  std::vector<int>& ended;
};

constexpr std::size_t kRoom = 8;
using List = StableList<Element, kRoom, CountingAllocator<Element>>;

TEST(StableList, AHundredElementsStayWhereTheyWereMadeInOrder) {
  std::vector<int> ended;
  {
    List list;
    std::vector<const Element*> made;
    for (int i = 0; i < 100; ++i) {
      made.push_back(&list.Emplace(i, ended));
      // Nothing made so far has moved.
      for (int j = 0; j <= i; ++j) ASSERT_EQ(made[static_cast<std::size_t>(j)]->value, j) << "after " << i;
    }
    EXPECT_EQ(list.Size(), 100U);
    EXPECT_EQ(list.BeyondRoom(), 100U - kRoom);
    std::vector<const Element*> seen;
    list.ForEach([&seen](Element& e) { seen.push_back(&e); });
    EXPECT_EQ(seen, made);
    EXPECT_TRUE(ended.empty());
  }
  // Each ended once, the room's and those beyond it.
  std::sort(ended.begin(), ended.end());
  std::vector<int> all(100);
  for (int i = 0; i < 100; ++i) all[static_cast<std::size_t>(i)] = i;
  EXPECT_EQ(ended, all);
}

TEST(StableList, AllocatesOnlyForElementsBeyondItsRoom) {
  std::vector<int> ended;
  allocations = 0;
  {
    List list;
    for (int i = 0; i < static_cast<int>(kRoom); ++i) list.Emplace(i, ended);
    EXPECT_EQ(allocations, 0U) << "a list within its room";
    list.Emplace(100, ended);
    list.Emplace(101, ended);
    EXPECT_EQ(allocations, 2U) << "one node for each beyond";
  }
  EXPECT_EQ(ended.size(), kRoom + 2);
}

TEST(StableList, AnElementThatCannotBeMadeLeavesTheListAsItWas) {
  for (const std::size_t before : {std::size_t{0}, kRoom - 1, kRoom, kRoom + 3}) {
    SCOPED_TRACE(before);
    std::vector<int> ended;
    {
      List list;
      for (std::size_t i = 0; i < before; ++i) list.Emplace(static_cast<int>(i), ended);
      EXPECT_THROW(list.Emplace(-1, ended), std::invalid_argument);
      EXPECT_EQ(list.Size(), before);
      list.Emplace(1000, ended);
      std::vector<int> values;
      list.ForEach([&values](Element& e) { values.push_back(e.value); });
      ASSERT_EQ(values.size(), before + 1);
      EXPECT_EQ(values.back(), 1000);
    }
    EXPECT_EQ(ended.size(), before + 1) << "nothing ended that was not made";
  }
}

}  // namespace stable_list_test
