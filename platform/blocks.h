// Memory for what is made and dropped by the thousand in a few dozen sizes: host objects and the
// texts of strings. A freed block is kept, by its size, for the next block of that size on the
// thread that freed it; the thread's kept blocks go back to the system when it ends.
#pragma once

#include <cstddef>

// Defined where AddressSanitizer instruments the unit, as GCC or Clang tells it.
#if defined(__SANITIZE_ADDRESS__)
#define DD_ADDRESS_SANITIZED 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define DD_ADDRESS_SANITIZED 1
#endif
#endif

namespace platform {

void* TakeBlock(std::size_t size);
// `size` is the size the block was taken with.
void GiveBlock(void* block, std::size_t size);

// Blocks of the kept sizes taken from the system and not given back to it, whether in use or
// kept on a thread: for tests. Counted only where a block comes from or goes to the system.
std::size_t BlocksHeld();

}  // namespace platform
