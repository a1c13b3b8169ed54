// Memory for what is made and dropped by the thousand in a few dozen sizes: host objects and the
// texts of strings. A freed block is kept, by its size, for the next block of that size on the
// thread that freed it.
#pragma once

#include <cstddef>

namespace platform {

void* TakeBlock(std::size_t size);
// `size` is the size the block was taken with.
void GiveBlock(void* block, std::size_t size);

}  // namespace platform
