// A variable of the catalogue made of several runs of operations, where runs are shared between
// variables.
#pragma once

#include <algorithm>
#include <array>
#include <cstddef>

#include "items/catalogue/variables.h"

namespace items::vars {

// One variable's operations made of several runs, in order.
template <std::size_t... N>
constexpr std::array<Op, (N + ...)> Joined(const Op (&... runs)[N]) {
  std::array<Op, (N + ...)> out{};
  std::size_t at = 0;
  ((std::copy(runs, runs + N, out.begin() + static_cast<std::ptrdiff_t>(at)), at += N), ...);
  return out;
}

}  // namespace items::vars

// Used inside namespace items::vars.
#define DD_JOINED_VARIABLE(name, ...)                   \
  constexpr auto name##_ops = Joined(__VA_ARGS__);      \
  const Definition item::name { name##_ops }
