// A list of elements made in place, in order, that never move: whoever holds a reference to one
// keeps it for the list's lifetime. The first N live inside the list itself; any beyond go on in
// nodes made only for them, so a list that never outgrows its room allocates nothing.
#pragma once

#include <cstddef>
#include <list>
#include <memory>
#include <span>
#include <type_traits>
#include <utility>

namespace engines {

template <class T, std::size_t N, class Allocator = std::allocator<T>>
class StableList {
 public:
  StableList() noexcept {}
  StableList(const StableList&) = delete;
  StableList& operator=(const StableList&) = delete;
  ~StableList() { std::destroy_n(room_, InRoom().size()); }

  // The element made from `args`, at the end. An element whose making throws leaves the list as it was.
  template <class... Args>
  T& Emplace(Args&&... args) {
    T& made = size_ < N ? *std::construct_at(&room_[size_], std::forward<Args>(args)...)
                        : Beyond(std::forward<Args>(args)...);
    ++size_;
    return made;
  }

  std::size_t Size() const { return size_; }
  // How many stand beyond the room, in nodes of their own.
  std::size_t BeyondRoom() const { return beyond_.size(); }

  // Each element in the order made.
  template <class F>
  void ForEach(F f) {
    for (T& element : InRoom()) f(element);
    for (T& element : beyond_) f(element);
  }

 private:
  std::span<T> InRoom() { return {room_, size_ < N ? size_ : N}; }
  template <class... Args>
  [[gnu::noinline]] T& Beyond(Args&&... args) {
    return beyond_.emplace_back(std::forward<Args>(args)...);
  }

  std::size_t size_ = 0;
  union {
    T room_[N];  // the first size_ are made
  };
  std::list<T, Allocator> beyond_;  // a node's element never moves
  static_assert(std::is_nothrow_default_constructible_v<std::list<T, Allocator>>, "made without allocating");
};

}  // namespace engines
