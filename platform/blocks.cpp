#include "platform/blocks.h"

#include <array>
#include <new>
#include <utility>

namespace platform {

namespace {

// Blocks of up to kLargestKept bytes are kept, in lists by size rounded up to kGrain; a sanitized
// build gives every block back, so that a use after release is still caught.
constexpr std::size_t kGrain = 16;
constexpr std::size_t kLargestKept = 1024;
#if defined(__SANITIZE_ADDRESS__)
constexpr bool kKeepBlocks = false;
#else
constexpr bool kKeepBlocks = true;
#endif

struct FreeBlock {
  FreeBlock* next;
};
thread_local std::array<FreeBlock*, kLargestKept / kGrain + 1> freeBlocks{};

std::size_t SizeClass(std::size_t size) { return (size + kGrain - 1) / kGrain; }

}  // namespace

void* TakeBlock(std::size_t size) {
  if (!kKeepBlocks || size > kLargestKept) return ::operator new(size);
  FreeBlock*& head = freeBlocks[SizeClass(size)];
  if (head == nullptr) return ::operator new(SizeClass(size) * kGrain);
  return std::exchange(head, head->next);
}

void GiveBlock(void* block, std::size_t size) {
  if (!kKeepBlocks || size > kLargestKept) {
    ::operator delete(block);
    return;
  }
  FreeBlock*& head = freeBlocks[SizeClass(size)];
  head = new (block) FreeBlock{head};
}

}  // namespace platform
