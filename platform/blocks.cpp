#include "platform/blocks.h"

#include <array>
#include <atomic>
#include <cstdint>
#include <new>

#include "platform/contract.h"

#if defined(DD_ADDRESS_SANITIZED)
#include <sanitizer/asan_interface.h>
#else
#define ASAN_POISON_MEMORY_REGION(addr, size) ((void)(addr), (void)(size))
#define ASAN_UNPOISON_MEMORY_REGION(addr, size) ((void)(addr), (void)(size))
#endif

namespace platform {

namespace {

// Blocks of up to kLargestKept bytes are kept, in lists by size rounded up to kGrain. A sanitized
// build keeps them alike, poisoned while kept and past the size they were taken with, so that a
// use after release or beyond the end is still caught on the path that ships.
constexpr std::size_t kGrain = 16;
constexpr std::size_t kLargestKept = 1024;

struct FreeBlock {
  FreeBlock* next;
};

// Whether the thread's lists go back to the system when it ends: arranged when it first keeps a
// block; once they have gone back, a block freed on the thread goes straight to the system.
enum class Ending : std::uint8_t { Unarranged, Arranged, Past };

struct Kept {
  std::array<FreeBlock*, kLargestKept / kGrain + 1> heads;
  Ending ending;
};
// Plain data, so that reaching it costs no test of whether it is made yet.
thread_local Kept kept{};

std::atomic<std::size_t> held{0};

std::size_t SizeClass(std::size_t size) { return (size + kGrain - 1) / kGrain; }
std::size_t ClassBytes(std::size_t sizeClass) { return sizeClass * kGrain; }

// A block handed out: its size open, the rest of its size class closed.
void Open(void* block, std::size_t size, std::size_t sizeClass) {
  ASAN_UNPOISON_MEMORY_REGION(block, size);
  ASAN_POISON_MEMORY_REGION(static_cast<char*>(block) + size, ClassBytes(sizeClass) - size);
}

void FreeKept() {
  for (FreeBlock*& head : kept.heads) {
    while (head != nullptr) {
      FreeBlock* block = head;
      ASAN_UNPOISON_MEMORY_REGION(block, sizeof(FreeBlock));
      head = block->next;
      ::operator delete(block);
      held.fetch_sub(1, std::memory_order_relaxed);
    }
  }
}

void ReturnKept() {
  kept.ending = Ending::Past;
  FreeKept();
}

struct ThreadEnd {
  ~ThreadEnd() { ReturnKept(); }
};

// Out of line: only a list that is empty gets here. False once the thread's lists have gone back.
[[gnu::noinline]] bool ArrangeEnd() {
  if (kept.ending == Ending::Past) return false;
  [[maybe_unused]] thread_local ThreadEnd end;
  kept.ending = Ending::Arranged;
  return true;
}

// The thread that loads the platform, a program's first, has its end arranged from the start. Objects
// of static storage are destroyed as the program exits, after the exiting thread's own storage:
// what they give back then goes straight to the system, even where that thread kept nothing
// before (a program whose work ran on other threads), instead of to lists nothing returns.
[[maybe_unused]] const bool loaderArranged = ArrangeEnd();

// Whether a kept size is the one the block was taken with: exactly its first `size` bytes are open
// (Open). Only a sanitized build can tell.
bool TakenWith([[maybe_unused]] void* block, [[maybe_unused]] std::size_t size) {
#if defined(DD_ADDRESS_SANITIZED)
  const std::size_t sizeClass = SizeClass(size);
  return __asan_region_is_poisoned(block, size) == nullptr &&
         (size == ClassBytes(sizeClass) || __asan_address_is_poisoned(static_cast<char*>(block) + size) != 0);
#else
  return true;
#endif
}

[[gnu::noinline]] void* TakeNew(std::size_t size, std::size_t sizeClass) {
  void* block = ::operator new(ClassBytes(sizeClass));
  held.fetch_add(1, std::memory_order_relaxed);
  Open(block, size, sizeClass);
  return block;
}

}  // namespace

void* TakeBlock(std::size_t size) {
  DD_EXPECTS(size > 0, "TakeBlock takes at least one byte");
  if (size > kLargestKept) return ::operator new(size);
  const std::size_t sizeClass = SizeClass(size);
  FreeBlock*& head = kept.heads[sizeClass];
  if (head == nullptr) [[unlikely]] return TakeNew(size, sizeClass);
  FreeBlock* block = head;
  ASAN_UNPOISON_MEMORY_REGION(block, sizeof(FreeBlock));
  head = block->next;
  Open(block, size, sizeClass);
  return block;
}

void GiveBlock(void* block, std::size_t size) {
  if (size > kLargestKept) {
    // Sized, so that a sanitized build checks the size against the one the block was made with.
    ::operator delete(block, size);
    return;
  }
  DD_EXPECTS(TakenWith(block, size), "GiveBlock takes a block with the size it was taken with");
  const std::size_t sizeClass = SizeClass(size);
  FreeBlock*& head = kept.heads[sizeClass];
  if (head == nullptr && kept.ending != Ending::Arranged && !ArrangeEnd()) [[unlikely]] {
    ::operator delete(block);
    held.fetch_sub(1, std::memory_order_relaxed);
    return;
  }
  ASAN_UNPOISON_MEMORY_REGION(block, sizeof(FreeBlock));
  head = new (block) FreeBlock{head};
  ASAN_POISON_MEMORY_REGION(block, ClassBytes(sizeClass));
}

void GiveBackKept() { FreeKept(); }

std::size_t BlocksHeld() { return held.load(std::memory_order_relaxed); }

}  // namespace platform
