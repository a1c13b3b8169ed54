#include "engines/conditions.h"

#include <utility>
#include <vector>

#include "engines/refs.h"

namespace engines {

namespace {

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

struct Operand {
  platform::Variant value;
  bool bitTest = false;
};

Operand Pop(std::vector<Operand>& stack) {
  if (stack.empty()) throw host::HostFailure{platform::E_UNEXPECTED};  // a malformed condition
  Operand top = std::move(stack.back());
  stack.pop_back();
  return top;
}

bool NotZero(const platform::Variant& v) {
  bool truth = false;
  Check(platform::VbIsTrue(v, truth));
  return truth;
}

}  // namespace

platform::Variant Evaluate(Condition condition, host::IKernel* Kernel) {
  std::vector<Operand> stack;
  stack.reserve(condition.size());  // no term leaves more than one value
  for (const CondNode& node : condition) {
    platform::Variant result;
    switch (node.kind) {
      case CondNode::Kind::Compare: {
        const platform::Variant value = ReadVariable(Kernel, node.variable);
        Check(platform::VbCompare(value, ToCmpOp(node.op), platform::Variant::I2(node.constant), result));
        stack.push_back({std::move(result), false});
        break;
      }
      case CondNode::Kind::MaskedCompare: {
        const platform::Variant value = ReadVariable(Kernel, node.variable);
        platform::Variant masked;
        Check(platform::VbAnd(value, platform::Variant::I2(node.mask), masked));
        Check(platform::VbCompare(masked, ToCmpOp(node.op), platform::Variant::I2(node.constant), result));
        stack.push_back({std::move(result), false});
        break;
      }
      case CondNode::Kind::BitTest: {
        const platform::Variant value = ReadVariable(Kernel, node.variable);
        Check(platform::VbAnd(value, platform::Variant::I2(node.constant), result));
        stack.push_back({std::move(result), true});
        break;
      }
      case CondNode::Kind::And:
      case CondNode::Kind::Or: {
        const Operand right = Pop(stack);
        const Operand left = Pop(stack);
        if (node.kind == CondNode::Kind::And && left.bitTest && right.bitTest) {
          result = platform::Variant::Bool(NotZero(left.value) && NotZero(right.value));
        } else if (node.kind == CondNode::Kind::And) {
          Check(platform::VbAnd(left.value, right.value, result));
        } else {
          Check(platform::VbOr(left.value, right.value, result));
        }
        stack.push_back({std::move(result), false});
        break;
      }
      case CondNode::Kind::Not: {
        const Operand operand = Pop(stack);
        Check(platform::VbNot(operand.value, result));
        stack.push_back({std::move(result), false});
        break;
      }
    }
  }
  if (stack.size() != 1) throw host::HostFailure{platform::E_UNEXPECTED};
  return std::move(stack.back().value);
}

bool Holds(Condition condition, host::IKernel* Kernel) { return NotZero(Evaluate(condition, Kernel)); }

}  // namespace engines
