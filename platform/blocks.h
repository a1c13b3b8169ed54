// Memory for what is made and dropped by the thousand in a few dozen sizes: host objects and the
// texts of strings. A freed block is kept, by its size, for the next block of that size on the
// thread that freed it; the thread's kept blocks go back to the system when it ends, or when it
// gives them back.
#pragma once

#include <cstddef>

#include "platform/sanitized.h"

namespace platform {

// `size` is at least one byte. A debug or sanitized build checks it.
void* TakeBlock(std::size_t size);
// `size` is the size the block was taken with; a sanitized build checks it.
void GiveBlock(void* block, std::size_t size);

// The blocks this thread keeps go back to the system now; it keeps the blocks freed after as
// before. For a thread that outlives a piece of work after which nothing may be kept (a leak
// check follows no pointer in a kept block, which is poisoned in a sanitized build).
void GiveBackKept();

// Blocks of the kept sizes taken from the system and not given back to it, whether in use or
// kept on a thread: for tests. Counted only where a block comes from or goes to the system.
std::size_t BlocksHeld();

}  // namespace platform
