// A text that only a string literal makes (or a constant array that lives as long): code that keeps
// a text by where it lies, or knows it again by its address, takes one of these, so that a text
// built at run time does not compile there.
#pragma once

#include <cstddef>
#include <string_view>

namespace platform {

class Literal {
 public:
  template <std::size_t N>
  consteval Literal(const char (&text)[N]) : text_(text, N - 1) {
    if (text[N - 1] != '\0') throw "a literal ends in its zero byte";
  }

  constexpr std::string_view View() const { return text_; }
  constexpr operator std::string_view() const { return text_; }

 private:
  std::string_view text_;
};

}  // namespace platform
