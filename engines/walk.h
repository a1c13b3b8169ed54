// The walk of engines::Resolve from the array to the last step, made where it is used with the way
// its index variable is read: the kernel's for an item's reference (engines/resolver.cpp), the
// run's ivar_value for a method body's (MethodRun::ReferenceName). Only those two include it.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>

#include "engines/refs.h"
#include "engines/resolver.h"

namespace engines::walk {

using platform::ComPtr;

// The kind of a step's item, through its reference.
[[gnu::always_inline]] inline std::int32_t KindOf(host::IItem& item) {
  ComPtr<host::IItemRef> itemRef;
  Check(item.GetItemRef(itemRef.Put()));
  std::int32_t kind = -1;
  Check(Need(itemRef)->GetKind(&kind));
  return kind;
}

// The column a member step's messages point at: step 1 the first member's, 2 the second's.
[[gnu::always_inline]] inline std::int32_t MemberColumn(const Ref& ref, std::size_t step) {
  const std::int32_t first = ref.memberColumn != 0 ? ref.memberColumn : ref.pos.column;
  return step == 1 || ref.member2Column == 0 ? first : ref.member2Column;
}

// One message to the error log at the step's place: step 0 the element, 1 and 2 the members. The
// element's place is the reference's own, so only a member's is made.
[[gnu::always_inline]] inline void ReportAt(host::IComponentModel* ComponentModel, const Ref& ref, std::size_t step,
                                            std::string_view reason) {
  if (step == 0) {
    ReportError(ComponentModel, ReferenceMessage(ref.pos, reason));
    return;
  }
  ReportError(ComponentModel, ReferenceMessage({ref.pos.path, ref.pos.line, MemberColumn(ref, step)}, reason));
}

// The reference of what the last step reached, where the policy accepts its kind; a refusal is
// reported at that step.
[[gnu::always_inline]] inline ComPtr<host::IItemRef> Accepted(const ComPtr<host::IItem>& reached,
                                                              const RefPolicy& policy,
                                                              host::IComponentModel* ComponentModel, const Ref& ref,
                                                              std::size_t step) {
  ComPtr<host::IItemRef> found;
  Check(reached->GetItemRef(found.Put()));
  Need(found);
  if (policy.accepted.empty()) return found;
  bool accepted = false;
  std::int32_t kind = -1;
  // Every comparison is made; with kindPerComparison each asks for the kind again.
  for (std::size_t i = 0; i < policy.accepted.size(); ++i) {
    if (i == 0 || policy.kindPerComparison) Check(found->GetKind(&kind));
    accepted = accepted || kind == host::Code(policy.accepted[i]);
  }
  if (!accepted) {
    ReportAt(ComponentModel, ref, step, policy.refusedReason);
    return {};
  }
  if (policy.refetchAfterCheck) {
    found.Reset();
    Check(reached->GetItemRef(found.Put()));
    Need(found);
  }
  return found;
}

// The one walk, made for each Walk and way of reading the index, so that neither walk pays for
// the other's tests, nor a body's reference for a call to read its index. The context comes first,
// where the engines that call it hold theirs; `readIndex(context, variable)` is taken by value and
// given the context, so that an item's, which holds nothing, costs the call nothing.
template <Walk kWalk, class ReadIndex>
ComPtr<host::IItemRef> Walked(Context context, const RefPolicy& policy, const Ref& ref, ReadIndex readIndex) {
  constexpr bool everyStep = kWalk == Walk::EveryStep;
  host::IKernel* const Kernel = context.Kernel;
  auto report = [&](std::size_t step, std::string_view reason) { ReportAt(context.ComponentModel, ref, step, reason); };

  auto arrayRef = NewRef(ref.array, host::ItemKind::ITEM_ARRAY);
  ComPtr<host::IArrayAttrs> array;
  Check(Need(Kernel)->ResolveItemArray(arrayRef.Ref(), array.Put()));
  // An item's walk asks the array's own item for the attributes it resolves the element in.
  ComPtr<host::IItem> arrayItem;
  if constexpr (everyStep) {
    Check(Need(array)->GetItem(arrayItem.Put()));
    Need(arrayItem);
  } else {
    if (!array) return {};
  }

  // What the last step reached: the element first, at an index that is done with once it is found.
  ComPtr<host::IItem> current;
  {
    platform::Variant index =
        ref.indexVariable.empty() ? platform::Variant::I2(ref.index) : readIndex(context, ref.indexVariable);
    if constexpr (everyStep) {
      ComPtr<host::IArrayAttrs> again;
      Check(arrayItem->GetArrayAttrs(again.Put()));
      Check(Kernel->ResolveElement(again.Ref(), index, current.Put()));
    } else {
      Check(Kernel->ResolveElement(array.Ref(), index, current.Put()));
    }
  }

  // One test per step: 0 the element, then each member. The members are walked while something is
  // reached; the test that finds nothing, and with an item's walk every later one, reports.
  std::size_t test = 0;
  for (; current; ++test) {
    const std::string_view member = test == 0 ? ref.member : (test == 1 ? ref.member2 : std::string_view{});
    if (member.empty()) break;
    if (!everyStep && KindOf(*current.Get()) != host::Code(host::ItemKind::COLLECTION)) {
      report(test, test == 0 ? "reference must evaluate to collections" : "reference must evaluate to collection");
      return {};
    }
    ComPtr<host::ICollectionAttrs> collection;
    Check(current->GetCollectionAttrs(collection.Put()));
    if constexpr (everyStep) {
      Need(collection);
    } else {
      if (!collection) return {};
    }
    platform::Variant name = platform::Variant::Str(platform::Bstr(member));
    ComPtr<host::IItem> next;
    Check(Kernel->ResolveMember(collection.Ref(), name, next.Put()));
    current = std::move(next);
  }
  const std::size_t steps = ref.member.empty() ? 0 : (ref.member2.empty() ? 1 : 2);
  if (!current) {
    if constexpr (everyStep) {
      for (; test <= steps; ++test) report(test, kEvaluatesToNothing);
    } else {
      if (test != 0) report(test, kEvaluatesToNothing);
    }
    return {};
  }
  return Accepted(current, policy, context.ComponentModel, ref, steps == 0 ? 1 : steps);
}

// What the policy's walk makes of the reference, its index variable read with `readIndex`.
template <class ReadIndex>
ComPtr<host::IItemRef> Resolve(const Ref& ref, const RefPolicy& policy, Context context, ReadIndex readIndex) {
  if (policy.walk == Walk::FirstFailure) return Walked<Walk::FirstFailure>(context, policy, ref, readIndex);
  return Walked<Walk::EveryStep>(context, policy, ref, readIndex);
}

}  // namespace engines::walk
