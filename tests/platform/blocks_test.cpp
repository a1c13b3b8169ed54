// The block pool: what a thread keeps goes back to the system when the thread ends or asks, a sanitized
// build still catches a use of a block the pool holds, and the checking builds a size the pool
// cannot take.
#include <gtest/gtest.h>

#include <cstddef>
#include <cstdlib>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "platform/blocks.h"
#include "platform/contract.h"

namespace blocks_test {

using platform::BlocksHeld;
using platform::GiveBlock;
using platform::TakeBlock;

#if defined(DD_ADDRESS_SANITIZED)
constexpr bool kSanitized = true;
#else
constexpr bool kSanitized = false;
#endif

// A host that runs requests on short threads: each thread takes blocks of several sizes, the
// largest kept one among them, and frees them, so that its lists hold them when it ends.
constexpr std::size_t kSizes[] = {8, 24, 100, 1024};
constexpr std::size_t kEach = 5;
constexpr std::size_t kTaken = std::size(kSizes) * kEach;

// Blocks of every size, taken and freed: the thread's lists hold them.
std::vector<std::pair<void*, std::size_t>> TakenAndFreed() {
  std::vector<std::pair<void*, std::size_t>> taken;
  for (const std::size_t size : kSizes) {
    for (std::size_t i = 0; i < kEach; ++i) taken.emplace_back(TakeBlock(size), size);
  }
  for (const auto& [block, size] : taken) GiveBlock(block, size);
  return taken;
}

// The same blocks taken again and freed again.
void AgainTakenAndFreed(std::vector<std::pair<void*, std::size_t>>& taken) {
  for (auto& [block, size] : taken) block = TakeBlock(size);
  for (const auto& [block, size] : taken) GiveBlock(block, size);
}

TEST(Blocks, AThreadThatEndsGivesItsKeptBlocksBack) {
  const std::size_t before = BlocksHeld();
  std::thread([before] {
    auto taken = TakenAndFreed();
    EXPECT_EQ(BlocksHeld(), before + kTaken) << "kept on the thread";
    // Taken again, they come from the thread's lists.
    AgainTakenAndFreed(taken);
    EXPECT_EQ(BlocksHeld(), before + kTaken);
  }).join();
  EXPECT_EQ(BlocksHeld(), before);
}

// A thread that lives on gives its kept blocks back on request, and keeps what it frees after.
TEST(Blocks, AThreadGivesItsKeptBlocksBackWhenAsked) {
  const std::size_t before = BlocksHeld();
  std::thread([before] {
    auto taken = TakenAndFreed();
    platform::GiveBackKept();
    EXPECT_EQ(BlocksHeld(), before) << "none kept";
    AgainTakenAndFreed(taken);
    EXPECT_EQ(BlocksHeld(), before + kTaken) << "kept again";
    platform::GiveBackKept();
    EXPECT_EQ(BlocksHeld(), before);
  }).join();
  EXPECT_EQ(BlocksHeld(), before);
}

// A block that an object of the thread frees as the thread ends, after the thread's lists went
// back (the object was made before the thread first kept a block), goes to the system too.
struct FreedAtThreadEnd {
  void* block = nullptr;
  ~FreedAtThreadEnd() { GiveBlock(block, 24); }
};

TEST(Blocks, ABlockFreedAfterTheThreadsListsWentBackIsNotKept) {
  const std::size_t before = BlocksHeld();
  std::thread([] {
    thread_local FreedAtThreadEnd late;
    late.block = TakeBlock(24);
    GiveBlock(TakeBlock(24), 24);
  }).join();
  EXPECT_EQ(BlocksHeld(), before);
}

// An object of static storage that holds a block gives it back as the program exits, after the
// exiting thread's own storage is gone. That thread may never have kept a block (the program's
// work ran on others): the block still goes back to the system.
TEST(BlocksDeathTest, ABlockGivenBackAtExitIsNotKept) {
  const std::string style = GTEST_FLAG_GET(death_test_style);
  GTEST_FLAG_SET(death_test_style, "threadsafe");  // a process of its own, whose thread kept nothing yet
  EXPECT_EXIT(
      {
        static const std::size_t before = BlocksHeld();
        std::atexit([] { std::_Exit(BlocksHeld() == before ? 0 : 1); });
        std::thread([] { static FreedAtThreadEnd held{TakeBlock(24)}; }).join();
        std::exit(0);
      },
      testing::ExitedWithCode(0), "")
      << "the block is kept where nothing gives it back";
  GTEST_FLAG_SET(death_test_style, style);
}

TEST(BlocksDeathTest, ASanitizedBuildCatchesAUseOfABlockThePoolHolds) {
  if (!kSanitized) GTEST_SKIP() << "only a sanitized build checks each access";
  EXPECT_DEATH(
      {
        auto* block = static_cast<volatile char*>(TakeBlock(40));
        GiveBlock(const_cast<char*>(block), 40);
        block[0] = 1;
      },
      "use-after-poison")
      << "a block once freed";
  EXPECT_DEATH(
      {
        GiveBlock(TakeBlock(40), 40);
        auto* block = static_cast<volatile char*>(TakeBlock(40));
        block[40] = 1;
      },
      "use-after-poison")
      << "past the size it was taken with, within its list's block size";
}

// A block of no bytes, and a block given back with another size than it was taken with, whether
// that puts it in another list, in the same list, or among the sizes that are not kept.
TEST(BlocksDeathTest, TheCheckingBuildsRefuseASizeThePoolCannotTake) {
  if (!DD_CHECKED) GTEST_SKIP() << "only a debug or sanitized build checks the sizes";
  EXPECT_DEATH(TakeBlock(0), "broken promise at .*: TakeBlock takes at least one byte");
  if (!kSanitized) GTEST_SKIP() << "only a sanitized build knows the size a block was taken with";
  const std::string another = "broken promise at .*: GiveBlock takes a block with the size it was taken with";
  EXPECT_DEATH(GiveBlock(TakeBlock(40), 24), another) << "smaller, another list";
  EXPECT_DEATH(GiveBlock(TakeBlock(40), 48), another) << "larger, the same list";
  EXPECT_DEATH(GiveBlock(TakeBlock(40), 36), another) << "smaller, the same list";
  EXPECT_DEATH(GiveBlock(TakeBlock(2000), 40), another) << "taken among the sizes not kept";
  EXPECT_DEATH(GiveBlock(TakeBlock(40), 2000), "new-delete-type-mismatch") << "given among the sizes not kept";
  // The sizes they were taken with pass, at the edges of a list too.
  for (const std::size_t size : {1, 16, 17, 40, 1024, 1025}) GiveBlock(TakeBlock(size), size);
}

}  // namespace blocks_test
