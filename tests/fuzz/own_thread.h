// What the fuzz targets share: an input's work on a thread of its own.
#pragma once

#include <thread>
#include <utility>

namespace fuzz {

// The blocks the platform keeps for a thread go back to the system when the thread ends: run on
// a thread of its own, an input leaves none kept. The leak check after an input would take a kept
// block for a leak, as it follows no pointer in poisoned memory (the links between kept blocks).
template <class Work>
void OnItsOwnThread(Work&& work) {
  std::thread(std::forward<Work>(work)).join();
}

}  // namespace fuzz
