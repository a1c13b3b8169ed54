// Conditions on live values, as the device description writes them: comparisons of a variable's
// current value with a constant, bit tests, joined by And, Or and Not.
//
// A condition is written in postfix order, so it is evaluated left to right exactly as written:
// every term reads its variable anew (a variable named twice is read twice), no term is skipped,
// comparisons give automation Booleans (-1/0) and And/Or/Not are the automation bitwise operators. A guarded block
// runs when the result is not 0.
#pragma once

#include <cstdint>
#include <span>
#include <string_view>

#include "platform/variant.h"
#include "host/core.h"

namespace engines {

enum class Cmp : std::uint8_t { EQ, NE, LT, LE, GT, GE };

struct CondNode {
  enum class Kind : std::uint8_t { Compare, BitTest, MaskedCompare, And, Or, Not };
  Kind kind;
  std::string_view variable{};
  Cmp op = Cmp::EQ;
  std::int16_t constant = 0;
  std::int16_t mask = 0;
};

// variable op constant
constexpr CondNode Is(std::string_view variable, Cmp op, std::int16_t constant) {
  return {CondNode::Kind::Compare, variable, op, constant};
}
// variable And mask: the masked value, not a Boolean
constexpr CondNode BitTest(std::string_view variable, std::int16_t mask) {
  return {CondNode::Kind::BitTest, variable, Cmp::EQ, mask};
}
// (variable And mask) op constant
constexpr CondNode IsMasked(std::string_view variable, std::int16_t mask, Cmp op, std::int16_t constant) {
  return {CondNode::Kind::MaskedCompare, variable, op, constant, mask};
}
inline constexpr CondNode AND{CondNode::Kind::And};
inline constexpr CondNode OR{CondNode::Kind::Or};
inline constexpr CondNode NOT{CondNode::Kind::Not};

using Condition = std::span<const CondNode>;

// The value of the condition. Two bit tests joined by And are taken as "both bits set": their
// bitwise And would be 0 for two different bits although both tests hold.
platform::Variant Evaluate(Condition condition, host::IKernel* Kernel);
bool Holds(Condition condition, host::IKernel* Kernel);

}  // namespace engines
