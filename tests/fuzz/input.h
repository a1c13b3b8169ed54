// What the fuzz targets read their inputs with.
#pragma once

#include <cstddef>
#include <cstdint>

namespace fuzz {

// The bytes of an input, from the front.
class Input {
 public:
  Input(const std::uint8_t* data, std::size_t size) : data_(data), size_(size) {}
  bool Done() const { return at_ == size_; }
  // 0 once the input is used up.
  std::uint8_t Byte() { return Done() ? 0 : data_[at_++]; }
  template <class T>
  T Number() {
    std::uint64_t n = 0;
    for (std::size_t i = 0; i < sizeof(T); ++i) n |= std::uint64_t{Byte()} << (8 * i);
    return static_cast<T>(n);
  }

 private:
  const std::uint8_t* data_;
  std::size_t size_;
  std::size_t at_ = 0;
};

}  // namespace fuzz
