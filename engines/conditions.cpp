#include "engines/conditions.h"

#include <vector>

#include "engines/refs.h"

namespace engines {

namespace {

plat::CmpOp ToCmpOp(Cmp op) {
  switch (op) {
    case Cmp::EQ: return plat::CmpOp::Eq;
    case Cmp::NE: return plat::CmpOp::Ne;
    case Cmp::LT: return plat::CmpOp::Lt;
    case Cmp::LE: return plat::CmpOp::Le;
    case Cmp::GT: return plat::CmpOp::Gt;
    case Cmp::GE: return plat::CmpOp::Ge;
  }
  return plat::CmpOp::Eq;
}

struct Operand {
  plat::Variant value;
  bool bitTest = false;
};

Operand Pop(std::vector<Operand>& stack) {
  if (stack.empty()) throw host::HostFailure{plat::E_UNEXPECTED};  // a malformed condition
  Operand top = std::move(stack.back());
  stack.pop_back();
  return top;
}

bool NotZero(const plat::Variant& v) {
  bool truth = false;
  Check(plat::VbIsTrue(v, truth));
  return truth;
}

}  // namespace

plat::Variant Evaluate(Condition condition, host::IKernel* Kernel) {
  std::vector<Operand> stack;
  for (const CondNode& node : condition) {
    plat::Variant result;
    switch (node.kind) {
      case CondNode::Kind::Compare: {
        const plat::Variant value = ReadVariable(Kernel, node.variable);
        Check(plat::VbCompare(value, ToCmpOp(node.op), plat::Variant::I2(node.constant), result));
        stack.push_back({result, false});
        break;
      }
      case CondNode::Kind::MaskedCompare: {
        const plat::Variant value = ReadVariable(Kernel, node.variable);
        plat::Variant masked;
        Check(plat::VbAnd(value, plat::Variant::I2(node.mask), masked));
        Check(plat::VbCompare(masked, ToCmpOp(node.op), plat::Variant::I2(node.constant), result));
        stack.push_back({result, false});
        break;
      }
      case CondNode::Kind::BitTest: {
        const plat::Variant value = ReadVariable(Kernel, node.variable);
        Check(plat::VbAnd(value, plat::Variant::I2(node.constant), result));
        stack.push_back({result, true});
        break;
      }
      case CondNode::Kind::And:
      case CondNode::Kind::Or: {
        const Operand right = Pop(stack);
        const Operand left = Pop(stack);
        if (node.kind == CondNode::Kind::And && left.bitTest && right.bitTest) {
          result = plat::Variant::Bool(NotZero(left.value) && NotZero(right.value));
        } else if (node.kind == CondNode::Kind::And) {
          Check(plat::VbAnd(left.value, right.value, result));
        } else {
          Check(plat::VbOr(left.value, right.value, result));
        }
        stack.push_back({result, false});
        break;
      }
      case CondNode::Kind::Not: {
        const Operand operand = Pop(stack);
        Check(plat::VbNot(operand.value, result));
        stack.push_back({result, false});
        break;
      }
    }
  }
  if (stack.size() != 1) throw host::HostFailure{plat::E_UNEXPECTED};
  return stack.back().value;
}

bool Holds(Condition condition, host::IKernel* Kernel) { return NotZero(Evaluate(condition, Kernel)); }

}  // namespace engines
