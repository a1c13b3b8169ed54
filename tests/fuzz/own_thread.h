// What the fuzz targets share: an input's work on the targets' own thread, one for every input.
#pragma once

#include <condition_variable>
#include <exception>
#include <functional>
#include <mutex>
#include <thread>
#include <utility>

#include "platform/blocks.h"

namespace fuzz {

// One thread, made at the first input and kept for every later one: a thread made per input
// costs memory that stays after it ends, so that a long campaign grows with each input. After
// an input's work the blocks the platform kept on the thread go back to the system: libFuzzer's
// leak check, which follows no pointer in a kept block (poisoned), would take them for leaks.
class Worker {
 public:
  static Worker& Only() {
    static Worker worker;
    return worker;
  }
  Worker(const Worker&) = delete;
  Worker& operator=(const Worker&) = delete;

  // Runs `work` on the thread and waits for it; what it throws is thrown here.
  void Run(std::function<void()> work) {
    std::unique_lock lock(mutex_);
    work_ = std::move(work);
    thrown_ = nullptr;
    wake_.notify_all();
    wake_.wait(lock, [this] { return !work_; });
    if (thrown_) std::rethrow_exception(std::exchange(thrown_, nullptr));
  }

 private:
  Worker() : thread_([this] { Serve(); }) {}
  ~Worker() {
    {
      std::lock_guard lock(mutex_);
      stop_ = true;
    }
    wake_.notify_all();
    thread_.join();
  }

  void Serve() {
    std::unique_lock lock(mutex_);
    for (;;) {
      wake_.wait(lock, [this] { return stop_ || work_; });
      if (!work_) return;
      lock.unlock();
      try {
        work_();
      } catch (...) {
        thrown_ = std::current_exception();
      }
      platform::GiveBackKept();
      lock.lock();
      work_ = nullptr;
      wake_.notify_all();
    }
  }

  std::mutex mutex_;
  std::condition_variable wake_;
  std::function<void()> work_;
  std::exception_ptr thrown_;
  bool stop_ = false;
  std::thread thread_;  // last: it starts once the rest is made
};

template <class Work>
void OnItsOwnThread(Work&& work) {
  Worker::Only().Run(std::function<void()>(std::forward<Work>(work)));
}

}  // namespace fuzz
