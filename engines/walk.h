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

// Where a step's messages point: step 0 the element, 1 and 2 the members.
SourcePos StepPos(const Ref& ref, std::size_t step);

// The reference of what the last step reached, where the policy accepts its kind; a refusal is
// reported at that step.
[[gnu::always_inline]] inline ComPtr<host::IItemRef> Accepted(host::IItem& reached, const RefPolicy& policy,
                                                              host::IComponentModel* ComponentModel, const Ref& ref,
                                                              std::size_t step) {
  ComPtr<host::IItemRef> found;
  Check(reached.GetItemRef(found.Put()));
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
    ReportError(ComponentModel, ReferenceMessage(StepPos(ref, step), policy.refusedReason));
    return {};
  }
  if (policy.refetchAfterCheck) {
    found.Reset();
    Check(reached.GetItemRef(found.Put()));
    Need(found);
  }
  return found;
}

// The one walk, made for each Walk and way of reading the index, so that neither walk pays for
// the other's tests, nor a body's reference for a call to read its index.
template <Walk kWalk, class ReadIndex>
ComPtr<host::IItemRef> Walked(const Ref& ref, const RefPolicy& policy, Context context, const ReadIndex& readIndex) {
  constexpr bool everyStep = kWalk == Walk::EveryStep;
  host::IKernel* const Kernel = context.Kernel;
  auto report = [&](std::size_t step, std::string_view reason) {
    ReportError(context.ComponentModel, ReferenceMessage(StepPos(ref, step), reason));
  };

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

  platform::Variant index =
      ref.indexVariable.empty() ? platform::Variant::I2(ref.index) : readIndex(ref.indexVariable);

  ComPtr<host::IItem> element;
  if constexpr (everyStep) {
    ComPtr<host::IArrayAttrs> again;
    Check(arrayItem->GetArrayAttrs(again.Put()));
    Check(Kernel->ResolveElement(again.Ref(), index, element.Put()));
  } else {
    Check(Kernel->ResolveElement(array.Ref(), index, element.Put()));
  }

  // One test per step: 0 the element, then each member.
  const std::string_view members[] = {ref.member, ref.member2};
  const std::size_t steps = ref.member.empty() ? 0 : (ref.member2.empty() ? 1 : 2);
  ComPtr<host::IItem> current = std::move(element);
  for (std::size_t test = 0; test <= steps; ++test) {
    if (!current) {
      if (!everyStep && test == 0) return {};
      report(test, kEvaluatesToNothing);
      if (!everyStep) return {};
      continue;
    }
    if (test == steps) break;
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
    platform::Variant name = platform::Variant::Str(platform::Bstr(members[test]));
    ComPtr<host::IItem> next;
    Check(Kernel->ResolveMember(collection.Ref(), name, next.Put()));
    current = std::move(next);
  }
  if (!current) return {};
  return Accepted(*current.Get(), policy, context.ComponentModel, ref, steps == 0 ? 1 : steps);
}

// What the policy's walk makes of the reference, its index variable read with `readIndex`.
template <class ReadIndex>
ComPtr<host::IItemRef> Resolve(const Ref& ref, const RefPolicy& policy, Context context, const ReadIndex& readIndex) {
  if (policy.walk == Walk::FirstFailure) return Walked<Walk::FirstFailure>(ref, policy, context, readIndex);
  return Walked<Walk::EveryStep>(ref, policy, context, readIndex);
}

}  // namespace engines::walk
