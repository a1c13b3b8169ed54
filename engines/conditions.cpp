/*
 * Works out a postfix condition on an operand stack: Run walks the nodes in order, reads each
 * named variable through the kernel and leaves one operand, which Evaluate turns back into a
 * variant and Holds into a truth value. Small integer types travel as plain bits with a width;
 * other values stay variants in a side vector of the Stack and go through the platform's
 * operators. Both ways have to give the same result, so a change to one needs its match in the
 * other. The operand Run returns may refer to that side vector, so the Stack must outlive it.
 */
#include "engines/conditions.h"

#include <utility>
#include <vector>

#include "engines/refs.h"

namespace engines {

namespace {

// Serves the variant path; Compares makes the same six tests on plain integers. The return after
// the switch is reached only by a value outside the enum.
platform::CmpOp ToCmpOp(Cmp op) {
  switch (op) {
    case Cmp::EQ: return platform::CmpOp::Eq;
    case Cmp::NE: return platform::CmpOp::Ne;
    case Cmp::LT: return platform::CmpOp::Lt;
    case Cmp::LE: return platform::CmpOp::Le;
    case Cmp::GT: return platform::CmpOp::Gt;
    case Cmp::GE: return platform::CmpOp::Ge;
  }
  return platform::CmpOp::Eq;
}

bool NotZero(const platform::Variant& v) {
  bool truth = false;
  Check(platform::VariantIsTrue(v, truth));
  return truth;
}

// Integers and Booleans, nearly every value a condition meets, are worked on as their width and
// bits, with the results the automation operators give them; any other value goes through the variant
// operators.
enum class Width : std::uint8_t { Bool, Byte, Integer, Long };

struct Operand {
  bool direct;
  // Set on the masked value of a BitTest node. And reads it to choose between a logical and a
  // bitwise join; the results of comparisons, And, Or and Not do not carry it.
  bool bitTest;
  Width width;
  std::int32_t bits;  // direct: as the width holds them
  std::size_t other;  // not direct: its place among the other values
};

// Empty counts as Integer 0, so it compares equal to 0. On false, width and bits are left as they
// were and the caller takes the variant path.
bool DirectBits(const platform::Variant& v, Width& width, std::int32_t& bits) {
  switch (v.Vt()) {
    case platform::VT_BOOL: width = Width::Bool; bits = v.GetBool(); return true;
    case platform::VT_UI1: width = Width::Byte; bits = v.GetUI1(); return true;
    case platform::VT_EMPTY: width = Width::Integer; bits = 0; return true;
    case platform::VT_I2: width = Width::Integer; bits = v.GetI2(); return true;
    case platform::VT_I4: width = Width::Long; bits = v.GetI4(); return true;
    default: return false;
  }
}

// The width of a bitwise result. Bool with Byte gives Integer, not Byte: True And 5 is -1 & 5 = 5,
// held as an Integer.
Width Wider(Width a, Width b) {
  if (a == b) return a;
  if (a == Width::Long || b == Width::Long) return Width::Long;
  return Width::Integer;
}

// Cuts the bits back to what the width can hold, so a direct operand is in range before it is
// compared or combined. Not on the Byte 5 gives ~5 = -6, which becomes 250 here; a nonzero Bool
// becomes -1.
Operand Direct(Width width, std::int32_t bits, bool bitTest = false) {
  switch (width) {
    case Width::Bool: bits = bits != 0 ? platform::VARIANT_TRUE : platform::VARIANT_FALSE; break;
    case Width::Byte: bits = static_cast<std::uint8_t>(bits); break;
    case Width::Integer: bits = static_cast<std::int16_t>(bits); break;
    case Width::Long: break;
  }
  return {true, bitTest, width, bits, 0};
}

Operand Boolean(bool value) { return Direct(Width::Bool, value ? 1 : 0); }

bool Compares(std::int32_t a, Cmp op, std::int32_t b) {
  switch (op) {
    case Cmp::EQ: return a == b;
    case Cmp::NE: return a != b;
    case Cmp::LT: return a < b;
    case Cmp::LE: return a <= b;
    case Cmp::GT: return a > b;
    case Cmp::GE: return a >= b;
  }
  return false;
}

// The operand stack, in place for the conditions items have; no term leaves more than one value.
class Stack {
 public:
  // The callers pass the number of nodes. A node adds at most one value, so that many slots are
  // enough and Push makes no bounds check.
  explicit Stack(std::size_t most) {
    if (most > kInPlace) {
      spill_.resize(most);
      at_ = spill_.data();
    }
  }

  void Push(const Operand& operand) { at_[size_++] = operand; }
  // A variant result: held directly where it can be.
  void Push(platform::Variant value, bool bitTest) {
    Width width{};
    std::int32_t bits = 0;
    if (DirectBits(value, width, bits)) {
      Push(Direct(width, bits, bitTest));
      return;
    }
    // Variants are only appended: Pop drops the operand but leaves its variant here, so the place
    // stays valid for an operand already popped. Width and bits are mere fillers in this case.
    others_.push_back(std::move(value));
    Push(Operand{false, bitTest, Width::Long, 0, others_.size() - 1});
  }
  Operand Pop() {
    if (size_ == 0) throw engines::HostFailure{platform::E_UNEXPECTED};  // a malformed condition
    return at_[--size_];
  }
  std::size_t Size() const { return size_; }

  platform::Variant ValueOf(const Operand& operand) const {
    if (!operand.direct) return others_[operand.other];
    switch (operand.width) {
      case Width::Bool: return platform::Variant::Bool(operand.bits != 0);
      case Width::Byte: return platform::Variant::UI1(static_cast<std::uint8_t>(operand.bits));
      case Width::Integer: return platform::Variant::I2(static_cast<std::int16_t>(operand.bits));
      case Width::Long: return platform::Variant::I4(operand.bits);
    }
    return {};
  }
  bool Truth(const Operand& operand) const {
    return operand.direct ? operand.bits != 0 : NotZero(others_[operand.other]);
  }

 private:
  static constexpr std::size_t kInPlace = 16;
  Operand inPlace_[kInPlace];
  std::vector<Operand> spill_;
  // Points into this same object unless the slots have spilled, so the Stack is handed on by
  // reference.
  Operand* at_ = inPlace_;
  std::size_t size_ = 0;
  std::vector<platform::Variant> others_;
};

// value op constant, as VariantCompare gives it.
void PushCompare(Stack& stack, const platform::Variant& value, Cmp op, std::int16_t constant) {
  Width width{};
  std::int32_t bits = 0;
  if (DirectBits(value, width, bits)) {
    // A Boolean True takes part as -1, so it equals the constant -1 and not 1.
    stack.Push(Boolean(Compares(bits, op, constant)));
    return;
  }
  platform::Variant result;
  Check(platform::VariantCompare(value, ToCmpOp(op), platform::Variant::I2(constant), result));
  stack.Push(std::move(result), false);
}

// value And mask, as VariantAnd gives it.
void PushMasked(Stack& stack, platform::Variant value, std::int16_t mask, bool bitTest) {
  Width width{};
  std::int32_t bits = 0;
  if (DirectBits(value, width, bits)) {
    // The result is at least an Integer: Byte 6 with mask 4 gives Integer 4, while a Long stays
    // Long. The mask is sign-extended, so a negative one keeps the upper 16 bits of a Long.
    stack.Push(Direct(Wider(width, Width::Integer), bits & mask, bitTest));
    return;
  }
  platform::Variant result;
  Check(platform::VariantAnd(value, platform::Variant::I2(mask), result));
  stack.Push(std::move(result), bitTest);
}

Operand Run(Condition condition, host::IKernel* Kernel, Stack& stack) {
  for (const CondNode& node : condition) {
    switch (node.kind) {
      case CondNode::Kind::Compare:
        PushCompare(stack, ReadVariable(Kernel, node.variable), node.op, node.constant);
        break;
      case CondNode::Kind::MaskedCompare: {
        PushMasked(stack, ReadVariable(Kernel, node.variable), node.mask, false);
        // The masked value comes straight off again, so the comparison takes its place and the
        // node leaves one value.
        const Operand masked = stack.Pop();
        PushCompare(stack, stack.ValueOf(masked), node.op, node.constant);
        break;
      }
      case CondNode::Kind::BitTest:
        // A bit test carries its mask in constant, where the BitTest helper puts it; its mask
        // field stays 0.
        PushMasked(stack, ReadVariable(Kernel, node.variable), node.constant, true);
        break;
      case CondNode::Kind::And:
      case CondNode::Kind::Or: {
        // The right operand was pushed last, so it comes off first.
        const Operand right = stack.Pop();
        const Operand left = stack.Pop();
        const bool both = left.direct && right.direct;
        if (node.kind == CondNode::Kind::And && left.bitTest && right.bitTest) {
          // Gives -1 or 0, no longer a bit test. A third test, say for bit 16, therefore joins
          // bitwise and still works: -1 & 16 = 16. Skipping the right truth test skips no read, as
          // both variables were read when pushed.
          stack.Push(Boolean(stack.Truth(left) && stack.Truth(right)));
        } else if (both) {
          const std::int32_t bits = node.kind == CondNode::Kind::And ? (left.bits & right.bits) : (left.bits | right.bits);
          stack.Push(Direct(Wider(left.width, right.width), bits));
        } else {
          platform::Variant result;
          const auto a = stack.ValueOf(left);
          const auto b = stack.ValueOf(right);
          Check(node.kind == CondNode::Kind::And ? platform::VariantAnd(a, b, result) : platform::VariantOr(a, b, result));
          stack.Push(std::move(result), false);
        }
        break;
      }
      case CondNode::Kind::Not: {
        const Operand operand = stack.Pop();
        if (operand.direct) {
          // Not flips bits, not truth: True (-1) becomes 0, but a masked 4 becomes -5, which still
          // counts as true.
          stack.Push(Direct(operand.width, ~operand.bits));
        } else {
          platform::Variant result;
          Check(platform::VariantNot(stack.ValueOf(operand), result));
          stack.Push(std::move(result), false);
        }
        break;
      }
    }
  }
  // An empty condition ends here too, with nothing on the stack, so a caller that takes "no
  // condition" as true must test for it first, as the menu labels do.
  if (stack.Size() != 1) throw engines::HostFailure{platform::E_UNEXPECTED};
  return stack.Pop();
}

}  // namespace

platform::Variant Evaluate(Condition condition, host::IKernel* Kernel) {
  Stack stack(condition.size());
  return stack.ValueOf(Run(condition, Kernel, stack));
}

bool Holds(Condition condition, host::IKernel* Kernel) {
  Stack stack(condition.size());
  return stack.Truth(Run(condition, Kernel, stack));
}

}  // namespace engines
